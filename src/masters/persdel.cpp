#include "masters/persdel.h"

#include <optional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/numbercarriers.h"
#include "common/numberrecords.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "masters/masterentry.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "masters/masterkit.h"
#include "print/belegbuch.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kLookup = "kdsuchn(persnrsuch,\"Q\",.F.)";
const std::string kThreeNbsp = xb::replicate(xb::kHardBlank, 3);

bool tableFile(const std::string& name, const std::string& folder) {
    return os::isFile(netpath(name, folder) + ".DBF");
}

// Opens a table into its area unless the area holds it already.
bool opened(int area, const char* name, const std::string& folder, const std::vector<std::string>& indexes,
            const char* abort = "H") {
    dbf::WorkArea& a = dbf::workspace().select(area);
    if (a.used()) return true;
    return netopen(name, "S", static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes, abort);
}

// The customer's number entry; the lookup leaves the customer's number in persnrdf.
bool customerKeyEntry(std::string& persnrsuch) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    JobContext& js = g<JobContext>();
    ds.wnr = "H0520";
    g<DocumentContext>().wnr1 = "H0526";
    g<LookupState>().foart = "K";
    ses.c1 = 30;
    g<StartUp>().ovar = "ostatic1";
    persnrsuch = std::string(5, ' ');
    ses.persnrdf = 0;
    js.kundenname = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Eingabe Kundennummer").withColours(w.color1, w.color2);
    list.get(10 + w.hz, 30, ui::anchor(persnrsuch, "persnrsuch"), "!!!!!").withValid([&persnrsuch] {
        g<DialogState>().persnrsuch = xb::Value(persnrsuch);
        if (available(kLookup)) callAction(kLookup);
        if (ui::Dialog* dlg = ui::runningDialog()) {
            if (ui::Item* name = dlg->item("kundenname")) name->caption = g<JobContext>().kundenname;
            dlg->refresh();
            dlg->redraw();
        }
        return true;
    });
    list.text(10, 50, js.kundenname).withFont(w.textfont1).withColours(w.color1, w.color2).withId("kundenname");
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}

// Name, addition and town of the customer, as the confirmation and the refusals show it.
std::string customerLine(const dbf::WorkArea& pers) {
    return xb::alltrim(fieldText(pers, "ADR1")) + "  " + xb::alltrim(fieldText(pers, "ADR2")) + "  " +
           xb::alltrim(fieldText(pers, "ORT")) + kThreeNbsp;
}

// Whether a record of the table open in `a` carries the customer's number, the table read
// whole (common/numbercarriers.h, kept while it stays as it was): asked where the index
// found none, which a damaged index does not prove.
bool carriedBesideIndex(const dbf::WorkArea& a, const std::string& persnr) {
    const CarriedNumbers carried = carriedNumbers(a.path(), "PERSNR", 0);
    return !carried || carried->count(xb::val(persnr).value) != 0;
}

// The lowest number of the customer's jobs, read over the jobs' order by customer number;
// where that order finds none and the table carries his number, read over the table
// (`besideIndex` then true).
std::optional<double> lowestJob(const std::string& persnr, bool& besideIndex) {
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    std::optional<double> lowest;
    const auto take = [&jobs, &lowest] {
        const double job = jobs.fieldGet("VORGANG").number();
        if (!lowest || job < *lowest) lowest = job;
        return true;
    };
    eachRecordOfNumber(jobs, kJobsByCustomer, "PERSNR", persnr, take);
    besideIndex = !lowest && jobs.orderCount() >= kJobsByCustomer && carriedBesideIndex(jobs, persnr);
    if (besideIndex) eachRecordOfNumber(jobs, 0, "PERSNR", persnr, take);
    jobs.setOrder(1);
    return lowest;
}

void refuse(const std::string& helpId, const std::string& ganzzeile, const std::string& reason,
            bool besideIndex = false) {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Löschung Kundennummer";
    ds.wnr = helpId;
    std::vector<std::string> lines{"Kunde " + ganzzeile, reason};
    if (besideIndex) lines.push_back(indexMissTold("seiner Nummer"));
    nbox(g<Messages>().wz1, helpId, static_cast<int>(lines.size()), lines);
}

// Whether the table open in `a` carries the customer's number: in the record its order 1
// finds, else in the table read whole (`besideIndex`).
bool carriesCustomer(dbf::WorkArea& a, const std::string& persnr, bool& besideIndex) {
    a.setOrder(1);
    besideIndex = false;
    if (a.seek(xb::Value(xb::padr(persnr, 5))) && sameWholeNumber(a.fieldGet("PERSNR").text(), persnr))
        return true;
    besideIndex = carriedBesideIndex(a, persnr);
    return besideIndex;
}

// What the archive keeps of the customer: the lowest of his archived jobs (AVORDAT) when
// the archive holds no copy of him (APERSDAT), whose customer his deletion would leave on
// file nowhere; why it can't be told where an archive master there can't be read
// (`unread`). Both read whole: an index restored from another day would miss him.
struct ArchivedJobs {
    std::optional<double> withoutCustomer;
    std::string unread;
};
ArchivedJobs archivedJobsOf(const std::string& persnr) {
    ArchivedJobs out;
    const std::string folder = g<Folders>().avstammpfad;
    if (xb::alltrim(folder).empty() || !tableFile("AVORDAT", folder)) return out;
    const double number = xb::val(persnr).value;
    try {
        dbf::Workspace ws;
        ws.setHideDeleted(true);
        dbf::WorkArea& jobs = ws.select(1);
        if (!jobs.open(os::native(netpath("AVORDAT", folder) + ".DBF"), "AVORDAT", dbf::OpenMode::ReadOnly)) {
            out.unread = netpath("AVORDAT", folder) + ".DBF ist von einer anderen Anwendung allein geöffnet";
            return out;
        }
        std::optional<double> lowest;
        for (jobs.goTop(); !jobs.eof(); jobs.skip(1)) {
            if (wholeNumberIn(fieldText(jobs, "PERSNR")) != number) continue;
            const double job = jobs.fieldGet("VORGANG").number();
            if (!lowest || job < *lowest) lowest = job;
        }
        if (!lowest) return out;
        const std::string customers = os::native(netpath("APERSDAT", folder) + ".DBF");
        if (tableFile("APERSDAT", folder)) {
            const CarriedNumbers kept = carriedNumbers(customers, "PERSNR", 0);
            if (!kept) {
                out.unread = netpath("APERSDAT", folder) + ".DBF ist von einer anderen Anwendung allein geöffnet";
                return out;
            }
            if (kept->count(number) != 0) return out;
        }
        out.withoutCustomer = lowest;
    } catch (const dbf::Error& e) {
        out.unread = std::string("das Archiv ist beschädigt: ") + e.what();
    }
    return out;
}

enum class Checks { Allowed, Refused, Failed };

// Jobs, receivables and the customer-service links each keep the customer; every check
// that applies runs, so that the user learns every reason at once.
Checks deletionChecks(const std::string& persnr, const std::string& ganzzeile) {
    const Folders& dirs = g<Folders>();
    bool allowed = true;
    bool besideIndex = false;
    if (tableFile("VORDAT", dirs.stpfad)) {
        if (const std::optional<double> job = lowestJob(persnr, besideIndex)) {
            refuse("H0522", ganzzeile,
                   "Löschung abgelehnt - Kundendaten  mindestens in Auftrag:" + xb::kHardBlank + xb::str(*job, 5, 0) +
                       kThreeNbsp,
                   besideIndex);
            allowed = false;
        }
    }
    if (tableFile("FORD", dirs.faktpfad)) {
        if (!opened(area::FORD, "FORD", dirs.faktpfad, {"FORD"})) return Checks::Failed;
        dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
        if (carriesCustomer(ford, persnr, besideIndex)) {
            refuse("H0527", ganzzeile, "Löschung abgelehnt - für den Kunden bestehen noch Forderungen", besideIndex);
            allowed = false;
        }
    }
    // An immediate invoice kept for him and not handed over is booked only by his reprint
    // under its number: a new customer under his number would be another.
    for (const std::string& nummer : ungebuchteSofortrechnungen(persnr, kundenkennung(persnr))) {
        refuse("H0527", ganzzeile,
               "Löschung abgelehnt - Sofortrechnung " + nummer +
                   " ist gedruckt, aber nicht übergeben: bitte erst unter ihrer Nummer erneut drucken");
        allowed = false;
    }
    // A job archived without him (the archive moved it while it could not read him) names
    // him alone: he stays until the archive keeps him too.
    if (const ArchivedJobs archived = archivedJobsOf(persnr); !archived.unread.empty()) {
        refuse("H0522", ganzzeile, "Löschung abgelehnt - die archivierten Aufträge sind nicht zu prüfen: " + archived.unread);
        allowed = false;
    } else if (archived.withoutCustomer) {
        refuse("H0522", ganzzeile,
               "Löschung abgelehnt - Kundendaten  mindestens in archiviertem Auftrag:" + xb::kHardBlank +
                   xb::str(*archived.withoutCustomer, 5, 0) + ", das Archiv hat keine Kopie des Kunden" + kThreeNbsp);
        allowed = false;
    }
    if (tableFile("PERSKD", dirs.kdpfad)) {
        if (!opened(area::PERSKD, "PERSKD", dirs.kdpfad, {"PERSKD"})) return Checks::Failed;
        dbf::WorkArea& links = dbf::workspace().area(area::PERSKD);
        if (carriesCustomer(links, persnr, besideIndex)) {
            refuse("H0523", ganzzeile, "Löschung abgelehnt - Kundendaten werden in KEST benötigt", besideIndex);
            allowed = false;
        }
    }
    return allowed ? Checks::Allowed : Checks::Refused;
}

// One customer: entry, confirmation, checks and the deletion mark.
Step deleteCustomer() {
    std::string persnrsuch;
    if (!customerKeyEntry(persnrsuch)) return Step::End;
    dbf::WorkArea& pers = dbf::workspace().select(area::PERSDAT);
    pers.setOrder(1);
    const double persnrdf = g<Session>().persnrdf;
    if (persnrdf == 0 || !recordOfNumber(pers, kCustomerNumber, persnrdf)) {
        nbox(g<Messages>().wz, "H0524", 1, {"Kundennummer nicht vorhanden"});
        return Step::Next;
    }
    const std::string persnr = xb::alltrim(fieldText(pers, "PERSNR"));
    const std::string ganzzeile = customerLine(pers);
    // Every customer is asked afresh: a J taken over from the one before would delete on
    // a single key.
    std::string antwort2 = "N";
    g<DialogState>().wnr = "H0521";
    if (!deletionConfirmed("Kundennummer", persnr, ganzzeile, "Soll dieser Kundensatz gelöscht werden J/N", antwort2))
        return Step::End;
    if (antwort2 != "J") return Step::Next;
    const Checks checks = deletionChecks(persnr, ganzzeile);
    if (checks == Checks::Failed) return Step::End;
    if (checks == Checks::Refused) return Step::Next;
    dbf::workspace().select(area::PERSDAT);
    pers.setOrder(1);
    if (!recordOfNumber(pers, kCustomerNumber, persnrdf)) return Step::Next;
    const RecordLock lock;
    if (!lock.held()) return Step::End;
    pers.deleteRecord();
    return Step::Next;
}

}  // namespace

void persdel() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    RunState& run = g<RunState>();
    const Folders& dirs = g<Folders>();
    const double parentproc = run.parentproc;
    run.parentproc = 1;
    g<JobContext>().neusatz = false;
    g<Session>().faktart = "K";
    w.w_rahmtext1 = "Löschen von Kundenstammdaten";
    w.w_rahmtext2.clear();
    g<FrameState>().bridge2 = false;
    ds.wnr = "H0520";
    ds.titelzeile = "Löschung Kundenstammdaten";
    const bool tablesOpen =
        (!tableFile("VORDAT", dirs.stpfad) ||
         opened(area::VORDAT, "VORDAT", dirs.stpfad, {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}, "A")) &&
        opened(area::PERSDAT, "PERSDAT", dirs.stpfad,
               {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"});
    std::string antwort = "J";
    while (tablesOpen && antwort == "J" && deleteCustomer() == Step::Next) {
        ds.wnr = "H0525";
        if (!askAgain(antwort, "Noch eine Löschung J/N", 3 + w.hz, 29, ds.titelzeile)) break;
    }
    run.parentproc = parentproc;
}

}  // namespace veq
