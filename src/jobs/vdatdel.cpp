#include "jobs/vdatdel.h"

#include <string>
#include <vector>

#include "common/format.h"
#include "data/guards.h"
#include "data/numberrange.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobmaster.h"
#include "jobs/jobnumberwriter.h"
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

enum class Run { Complete, Ended };

// One question per job of the range; the job's record is locked while it is asked about.
Run deleteRange(std::vector<std::string>& kept) {
    DialogState& ds = g<DialogState>();
    const JobContext& js = g<JobContext>();
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    std::string antwort2 = "N";
    for (NumberRange range(jobs, "VORGANG", js.vordf1, js.vordf2); range.next();) {
        const double x = range.number();
        if (!reclockOrSkip()) return Run::Ended;
        if (auftragHaeltBeleg(jobs, "H0723")) {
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
            if (!whole || !auftragssatzLoeschen(jobs, "H0723")) jobs.commit();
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
