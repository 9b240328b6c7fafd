/*
 * Deletes the documents of chosen kinds for a range of job numbers and, on request, the job
 * records left without any. vordele opens the tables and repeats the dialog; for each number it
 * calls delproc and then offerMasterDeletion. The static state() carries the current number, the
 * ticks and the kept files between them, so x and kop must be set before delproc runs. diff takes
 * its bounds from JobContext instead and reports a refusal through esca.
 */
#include "jobs/vordele.h"

#include <array>
#include <string>
#include <vector>

#include "common/docnumbers.h"
#include "common/format.h"
#include "data/recordofnumber.h"
#include "state/areas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "print/sorech3.h"
#include "common/dialogkit.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobmaster.h"
#include "jobs/jobtexts.h"
#include "jobs/jobnumberwriter.h"
#include "state/jobcontext.h"
#include "ui/anchor.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The named variables of one run of vordele that delproc and diff read.
struct VordeleState {
    double x = 0;
    // The position is the link: kop[n] belongs to kPrompts[n] in the dialog and to
    // documentKinds()[n] in delproc, so the three orders must agree.
    std::array<std::string, 5> kop = {"N", "N", "N", "N", "N"};  // vkop, akop, rkop, lkop, gkop
    // Names of the files that could not be erased, collected over the whole range and reported
    // once after it.
    std::vector<std::string> kept;
};

VordeleState& state() {
    static VordeleState s;
    return s;
}

const char* kDeleteDocumentsTitle = "Löschung von Auftragsvordfen";
const char* kPrompts[] = {"Vorgang", "Angebot", "Rechnung", "LVZ", "Gutschrift"};

bool dialogConfirmed() {
    DialogState& ds = g<DialogState>();
    VordeleState& st = state();
    ds.wnr = "H3200";
    ds.titelzeile = kDeleteDocumentsTitle;
    // Each showing starts with nothing ticked, so the choice of one round does not carry over to
    // the next range.
    st.kop.fill("N");
    ds.esca = false;
    ui::GetList list;
    frameTop(list);
    list.text(6, 5, "Achtung! Die gewählten Dateien werden unwiderruflich gelöscht werden");
    rangeFields(list, {"Dateien von Auftrag Nr.", 8, 5, 32}, {"bis Auftrag Nr.", 8, 45, 62}, [] { diff(); });
    list.text(10, 5, "Welche Dateienarten sollen gelöscht werden:");
    for (std::size_t k = 0; k < st.kop.size(); ++k) {
        const double row = 11 + static_cast<double>(k);
        list.text(row, 5, kPrompts[k]);
        // Takes the letter at position k: k = 2 gives "r" and so the name "rkop".
        const std::string name = std::string(1, "varlg"[k]) + "kop";  // vkop, akop, rkop, lkop, gkop
        list.get(row + g<Workstation>().hz, 32, ui::anchor(st.kop[k], name), "!").withValid(oneOf(st.kop[k], "JN"));
    }
    frameButtons(list);
    // A refusal in diff shows only in esca, as diff itself answers true; hence both are tested.
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

bool allNone(const dbf::WorkArea& jobs) {
    for (const DocumentKind& k : documentKinds())
        if (xb::rtrim(jobs.fieldGet(k.letter).text()) != "N") return false;
    return true;
}

// The master-data question for a job left without documents; its record is deleted on "J".
void offerMasterDeletion(dbf::WorkArea& jobs, double x) {
    DialogState& ds = g<DialogState>();
    jobs.setOrder(1);
    // A blank letter is not "N" either, so allNone fails and such a job is not offered for
    // deletion.
    if (!recordOfNumber(jobs, kJobNumber, x) || !allNone(jobs)) return;
    std::string cfrage = "N";
    ds.wnr = "H3202";
    if (!askJN({"Sollen auch die Stammdaten von Auftrag " + wholeNumberRounded(x) + " gelöscht werden J/N"}, cfrage, ds.titelzeile))
        return;
    if (cfrage == "J" && reclockOrSkip()) {
        auftragssatzLoeschen(jobs, "H3202");
        jobs.unlock();
    }
}

}  // namespace

bool delproc() {
    VordeleState& st = state();
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    const auto& kinds = documentKinds();
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        if (st.kop[n] != "J") continue;
        const DocumentKind& k = kinds[n];
        uvsuch(k.letter);
        // The folder is read from uverz after the uvsuch call for this kind, so the two steps must
        // keep their order.
        const std::string stem = documentStem(g<Session>().uverz, k, st.x);
        jobs.setOrder(1);
        dbf::workspace().select(area::VORDAT);
        // A number without a job record still gets its document erased; only the lock and the
        // resetting of fields fall away.
        const bool hasRecord = recordOfNumber(jobs, kJobNumber, st.x);
        if (hasRecord && !reclockOrSkip()) continue;  // nothing erased for a job being edited
        // The job's fields are reset only once the file is gone, so a document that stays keeps
        // its entry in the job record.
        if (!eraseDocument(stem)) {
            st.kept.push_back(stem + ".DBF");
        } else if (hasRecord) {
            auftragsbelegLeeren(jobs, k, "H3202");
        }
        // The lock is taken anew for each kind, so it is released here whether or not the file
        // could be erased.
        if (hasRecord) jobs.unlock();
    }
    return true;
}

bool diff() {
    DialogState& ds = g<DialogState>();
    const JobContext& js = g<JobContext>();
    // The difference is compared: 100 to 150 gives 50 and passes unasked, 100 to 151 asks. A range
    // entered backwards gives a negative value and passes too.
    if (js.vordf2 - js.vordf1 <= 50) return true;
    std::string lantwort = "J";
    ds.wnr = "H3201";
    const bool ok = askJN({"Löschung nimmt bei dieser Zahl von Dateien einige Zeit in Anspruch",
                           "Soll trotzdem gelöscht werden J/N"},
                          lantwort, ds.titelzeile);
    if (!ok || ds.esca || lantwort == "N") ds.esca = true;
    return true;
}

void vordele() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    JobContext& js = g<JobContext>();
    VordeleState& st = state();
    // The state is static and outlives the call, so each run starts by replacing it whole.
    st = VordeleState{};
    g<StartUp>().bsp = 45;
    ses.nummerdf = 0;
    ses.uverz.clear();
    w.w_rahmtext1 = "Löschung von Auftragsdateien - Die Dateien sollten vorher auf Diskette";
    w.w_rahmtext2 = "gesichert werden (Sicherung Auftragsdateien)";
    js.vordf1 = js.vordf2 = js.vordf3 = 0;
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::PERSDAT);
    if (!netopen("PERSDAT", "S", 9, g<Network>().netdf, g<Folders>().stpfad,
                 {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"}))
        return;
    if (!jobMasterOpen()) return;
    dbf::WorkArea& jobs = ws.area(area::VORDAT);
    jobs.clearRelations();
    jobs.setRelation(ws.area(area::PERSDAT), "PERSNR");
    for (;;) {
        if (!dialogConfirmed()) {
            ds.esca = true;
            return;
        }
        st.kept.clear();
        // The receivables and bookings, to tell a job's number that neither carries; held
        // elsewhere, they give the deletion up, never the program.
        OpenedTables ledgers;
        // Must come before forderungstabellen; afterwards used() could no longer tell which tables
        // were open beforehand.
        for (int a : {area::FORD, area::DEBIT})
            if (!ws.area(a).used()) ledgers.add(a);
        // The guard lives only as long as this if statement, so it covers the opening of the
        // tables and not the deletions below.
        if (const LockGivesUp givesUp; !forderungstabellen()) return;
        ws.select(area::VORDAT);
        // Both ends are included, and a first number above the last runs no pass.
        for (st.x = js.vordf1; st.x <= js.vordf2; ++st.x) {
            jobs.setOrder(1);
            // A job for which auftragHaeltBeleg answers true is passed over whole, documents and
            // record alike. A number missing from the master goes on, since delproc can work
            // without a record.
            if (recordOfNumber(jobs, kJobNumber, st.x) && auftragHaeltBeleg(jobs, "H3202")) continue;
            delproc();
            offerMasterDeletion(jobs, st.x);
        }
        reportKept(st.kept);
        std::string antwort = "N";
        ds.wnr = "H3202";
        // A cancelled question leaves esca set for the caller, while a plain "N" ends the run
        // without it.
        if (!askJN({"Noch eine Löschung J/N"}, antwort, ds.titelzeile)) {
            ds.esca = true;
            return;
        }
        if (antwort != "J") return;
    }
}

}  // namespace veq
