#include "maintenance/avlookup.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "jobs/jobbrowse.h"
#include "jobs/vdetail.h"
#include "lookup/perssuch.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/session.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// What the archive's lookups would leave in the live job and customer context (the
// browse's handler copies the customer under the cursor; the detail window names its
// customer): put back when they end, so that the live work goes on where it was.
class LiveContextBack {
public:
    LiveContextBack()
        : persnrsuch_(g<DialogState>().persnrsuch),
          persnrdf_(g<Session>().persnrdf),
          faktart_(g<Session>().faktart),
          vorselect_(g<DocumentContext>().vorselect) {}
    ~LiveContextBack() {
        g<DialogState>().persnrsuch = persnrsuch_;
        g<Session>().persnrdf = persnrdf_;
        g<Session>().faktart = faktart_;
        g<DocumentContext>().vorselect = vorselect_;
    }
    LiveContextBack(const LiveContextBack&) = delete;
    LiveContextBack& operator=(const LiveContextBack&) = delete;

private:
    xb::Value persnrsuch_;
    double persnrdf_;
    std::string faktart_;
    double vorselect_;
};

void settle(ArchivePick& pick, const dbf::WorkArea& jobs) {
    pick.nummerdf = fieldNumber(jobs, "VORGANG");
    pick.cnummerdf = pick.qnummerdf = wholeNumberRounded(pick.nummerdf);
    pick.cauftrag = fieldText(jobs, "KURZNAME");
    pick.persnrsuch = fieldText(jobs, "PERSNR");
    pick.settled = true;
}

// A customer of `areaNo` with that number, sought in order 1 (the order kept).
bool hasCustomer(int areaNo, double persnr) {
    dbf::WorkArea& a = dbf::workspace().area(areaNo);
    if (!a.used() || a.orderCount() == 0) return false;
    return recordOfNumber(a, kCustomerNumber, persnr);
}

}  // namespace

std::string ArchivePick::documentStem(const std::string& kind) const {
    return folders.ofKind(kind) + kind + xb::alltrim(cnummerdf);
}

void avcnumsuch(ArchivePick& pick, const std::string& entry) {
    g<DialogState>().esca = false;
    pick.nummerex = false;
    pick.settled = false;
    pick.documentMissing = false;
    const int caller = dbf::workspace().selected();
    if (!dbf::workspace().area(area::AVORDAT).used() && !archivstart()) {
        dbf::workspace().select(caller);
        return;
    }
    dbf::WorkArea& jobs = dbf::workspace().select(area::AVORDAT);
    const double number = ui::entry::typedWholeNumber(entry);
    if (number > 0) {
        jobs.setOrder(1);
        if (positionBrowse(jobs, xb::Value(number, 0)) && fieldNumber(jobs, "VORGANG") == number) {
            settle(pick, jobs);
            pick.nummerex = true;
        }
        return;
    }
    jobs.setOrder(2);
    const std::string name = xb::upper(xb::alltrim(entry));
    if (name.empty()) jobs.goTop();
    else positionBrowse(jobs, xb::Value(name));
}

void avcaufsuch(ArchivePick& pick) {
    DialogState& ds = g<DialogState>();
    if (pick.nummerex) return;
    dbf::WorkArea& jobs = dbf::workspace().select(area::AVORDAT);
    if (!jobs.used()) return;
    {
        LiveContextBack live;
        g<Session>().faktart = "K";
        if (jobs.eof()) jobs.goBottom();  // a key after the last opens at the end
        if (jobs.eof()) {
            nbox(g<Messages>().wz, "H31524", 1, {"Keine Aufträge im Archiv"});
            pick.abbruch = true;
            ds.esca = true;
            return;
        }
        const bool confirmed = runJobBrowse(archiveBrowseLook(), area::AVORDAT, archivedJobDetail);
        dbf::workspace().select(area::AVORDAT);
        pick.abbruch = !confirmed || ds.esca || jobs.eof();
        if (pick.abbruch) {
            jobs.setOrder(1);
            ds.esca = true;
            return;
        }
        settle(pick, jobs);
        jobs.setOrder(1);
    }
    if (pick.vor != "N" && !os::isFile(pick.documentStem() + ".DBF")) {
        nbox(g<Messages>().wz, "H31598", 1, {"Datei " + pick.documentStem() + " existiert nicht"});
        pick.documentMissing = true;
        ds.esca = true;
    }
    dbf::WorkArea& customers = dbf::workspace().area(area::APERSDAT);
    if (customers.used() && customers.orderCount() >= 3) {
        customers.setOrder(3);
        recordOfNumber(customers, kCustomerNumber, xb::val(pick.persnrsuch).value);
        customers.setOrder(1);
    }
    dbf::workspace().select(area::AVORDAT);
}

bool archivedJobField(ArchivePick& pick) {
    avcnumsuch(pick, pick.cnummerdf);
    avcaufsuch(pick);
    refreshRunning();
    return true;
}

void archivedJobDetail() {
    LiveContextBack live;
    const dbf::WorkArea& job = dbf::workspace().current();
    const double persnr = xb::val(fieldText(job, "PERSNR")).value;
    if (hasCustomer(area::APERSDAT, persnr)) vdetail(area::APERSDAT, "Kunde aus dem Archiv");
    else if (hasCustomer(area::PERSDAT, persnr))
        vdetail(area::PERSDAT, "Kunde nicht im Archiv: aus dem aktuellen Kundenstamm");
    else vdetail(area::APERSDAT, "Kunde weder im Archiv noch im Kundenstamm");
}

void avkdsuchn(ArchivedCustomer& c, const std::string& entry) {
    KeepSelected caller;
    c.found = false;
    dbf::WorkArea& customers = dbf::workspace().area(area::APERSDAT);
    if (!customers.used() && !archivstart()) return;
    dbf::workspace().select(area::APERSDAT);
    g<Session>().faktart = "K";
    const std::string trimmed = xb::alltrim(entry);
    const double number = ui::entry::typedWholeNumber(entry);
    if (number != 0 || trimmed == "0") {
        customers.setOrder(1);
        if (!recordOfNumber(customers, kCustomerNumber, number)) {
            nbox(g<Messages>().wz, "H31580", 1, {"Kunde " + trimmed + " nicht im Archiv"});
            c.kundenname.clear();
            return;
        }
    } else {
        customers.setOrder(2);
        LiveContextBack live;
        const xb::Value choice = perssuch(xb::upper(xb::ltrim(entry)), 2, area::APERSDAT);
        dbf::workspace().select(area::APERSDAT);
        customers.setOrder(1);
        if ((choice.isLogical() && !choice.logical()) || customers.eof()) return;
    }
    c.persnrsuch = fieldText(customers, "PERSNR");
    c.kundenname = fieldText(customers, "ADR1");
    c.found = true;
    customers.setOrder(1);
}

}  // namespace veq
