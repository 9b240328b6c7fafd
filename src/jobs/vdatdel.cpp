#include "jobs/vdatdel.h"

#include <string>
#include <vector>

#include "common/format.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "print/belegdruck.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
#include "state/areas.h"
#include "state/messages.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobmaster.h"
#include "state/jobcontext.h"
#include "os/filetools.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* kDeleteJobsTitle = "Löschen von Auftragsstammdaten";

bool deleteRangeConfirmed() {
    DialogState& ds = g<DialogState>();
    JobContext& js = g<JobContext>();
    ds.wnr = "H0725";
    ds.titelzeile = kDeleteJobsTitle;
    js.vordf3 = 0;
    ui::GetList list;
    frameTop(list);
    rangeFields(list, {"Löschen von Auftrag", 7, 5, 30}, {"bis Auftrag", 9, 5, 30});
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

// The tables named after job `x` that are there: its documents and its measurement,
// which belong to the job and go with it.
std::vector<JobTable> tablesOf(double x) {
    std::vector<JobTable> found;
    for (JobTable& t : jobTables())
        if (!t.folder.empty() && os::isFile(tableStem(t, x) + ".dbf")) found.push_back(std::move(t));
    return found;
}

bool asked(double x, const std::vector<JobTable>& tables, std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0723";
    ds.titelzeile = kDeleteJobsTitle;
    if (tables.empty())
        return askJN({"Sollen Auftragsstammdaten Auftrag " + wholeNumberRounded(x) + " gelöscht werden J/N"}, antwort2, ds.titelzeile);
    std::string names;
    for (const JobTable& t : tables) names += (names.empty() ? "" : ",  ") + t.name;
    return askJN({"Es existieren folgende Auftragsdateien: " + names,
                  "Sollen Auftragsdateien und Auftragsstammdaten Auftrag " + wholeNumberRounded(x) + " gelöscht werden J/N"},
                 antwort2, ds.titelzeile);
}

// The documents of the job in `jobs` that went out, or may have, under a number that
// neither a receivable nor a booking carries ("Rechnung 10000"): the job holds that
// number (an invoice's or credit note's in the job, a partial invoice's reservation in
// TEILZAHL), for the document to be printed again under it and booked.
std::vector<std::string> ungebuchteBelege(const dbf::WorkArea& jobs) {
    std::vector<std::string> out;
    for (const auto& [feld, art] : {std::pair{"RNR", "Rechnung"}, std::pair{"GNR", "Gutschrift"}})
        if (const std::string nr = ungebuchteAuftragsnummer(jobs, feld); !nr.empty())
            out.push_back(std::string(art) + " " + nr);
    if (const std::string nr = offeneTeilrechnung(jobs.fieldGet("VORGANG").number()); !nr.empty())
        out.push_back("Teilrechnung " + nr);
    return out;
}

// A job holding an unbooked number is kept, and the user told why and what to do.
bool behaeltUngebuchtenBeleg(double x, const dbf::WorkArea& jobs) {
    const std::vector<std::string> belege = ungebuchteBelege(jobs);
    if (belege.empty()) return false;
    std::string namen;
    for (const std::string& b : belege) namen += (namen.empty() ? "" : " und ") + b;
    g<DialogState>().wnr = "H0723";
    nbox(g<Messages>().wz, "H0723", 3,
         {"Auftrag " + wholeNumberRounded(x) + " wird nicht gelöscht: er trägt " + namen + ",",
          "gedruckt oder begonnen, aber weder als Forderung noch als Buchung übergeben",
          "Bitte den Beleg unter derselben Nummer erneut drucken, danach kann der Auftrag gelöscht werden"});
    return true;
}

enum class Run { Complete, Ended };

// One question per job of the range; the job's record is locked while it is asked about.
Run deleteRange(std::vector<std::string>& kept) {
    DialogState& ds = g<DialogState>();
    const JobContext& js = g<JobContext>();
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    std::string antwort2 = "N";
    for (double x = js.vordf1; x <= js.vordf2; ++x) {
        jobs.seek(xb::Value(x, 0), true);
        if (jobs.eof()) return Run::Ended;
        x = jobs.fieldGet("VORGANG").number();
        if (x > js.vordf2) return Run::Ended;
        if (!reclockOrSkip()) return Run::Ended;
        if (behaeltUngebuchtenBeleg(x, jobs)) {
            jobs.unlock();
            continue;
        }
        const std::vector<JobTable> tables = tablesOf(x);
        if (!asked(x, tables, antwort2) || ds.esca) {
            ds.esca = true;
            jobs.unlock();
            return Run::Ended;
        }
        if (antwort2 == "J") {
            bool whole = true;
            for (const JobTable& t : tables) {
                const std::string stem = tableStem(t, x);
                if (!eraseDocument(stem)) {
                    kept.push_back(stem + ".DBF");
                    whole = false;
                } else if (t.kind && jobs.hasField(t.kind->letter)) {
                    jobs.fieldPut(t.kind->letter, xb::Value("N"));  // no longer leads to a document
                }
            }
            // A job whose document or measurement stayed keeps its record, so that its
            // letters still lead to the document and no new job takes up the measurement.
            if (whole) jobs.deleteRecord();
            else jobs.commit();
        }
        jobs.unlock();
    }
    return Run::Complete;
}

}  // namespace

void vdatdel() {
    Workstation& w = g<Workstation>();
    JobContext& js = g<JobContext>();
    w.w_rahmtext1 = "Löschung von Vorgängen aus der Auftragsstammdatei";
    w.w_rahmtext2 = "die Vorgänge müssen vorher gelöscht sein";
    js.vordf1 = js.vordf2 = 0;
    if (dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT); pers.used() && pers.orderCount() >= 3)
        pers.setOrder(3);
    if (!jobMasterOpen()) return;
    if (!deleteRangeConfirmed()) {
        g<DialogState>().esca = true;
        return;
    }
    // The receivables and bookings, to tell a job's number that neither carries; held
    // elsewhere, they give the deletion up, never the program.
    OpenedTables ledgers;
    for (int a : {area::FORD, area::DEBIT})
        if (!dbf::workspace().area(a).used()) ledgers.add(a);
    if (const LockGivesUp givesUp; !forderungstabellen()) return;
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    std::vector<std::string> kept;
    const Run run = deleteRange(kept);
    if (run == Run::Complete && packJobMaster()) {
        dbf::WorkArea& packed = dbf::workspace().select(area::VORDAT);
        packed.goBottom();
        const double aufstart = packed.eof() ? 0 : packed.fieldGet("VORGANG").number();
        packed.goTop();
        setJobCounter(aufstart);
    }
    reportKept(kept);
}

}  // namespace veq
