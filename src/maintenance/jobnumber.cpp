/*
 * Finds the highest job number given out and lifts the counter VNR to it, and answers what else
 * carries a number and which date order the job master uses. The highest number comes from the
 * last record of a job master's number order. A master that can't be opened is reported as -1:
 * raiseJobNumber stops on it, while in highestJobGivenBeside it loses against the counter's 0 or
 * more.
 */
#include "maintenance/jobnumber.h"

#include <algorithm>

#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "jobs/jobnumbercarriers.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

// The highest job number of a job master, read by its number order; 0 without the table.
double highestJob(const char* name, const std::string& folder, int areaNo) {
    if (!dbf::fileExists(os::native(netpath(name, folder) + ".dbf"))) return 0;
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    // -1 keeps a table that is held apart from an absent or empty one, which gives 0.
    if (!netopen(name, "S", 1, g<Network>().netdf, folder, {name}, "A")) return -1;
    a.goBottom();
    const double n = a.eof() ? 0 : a.fieldGet("VORGANG").number();
    a.close();
    return n;
}

// The counter VNR of FIKONST1; 0 where the table does not open.
double counterVnr() {
    const std::string folder = g<Folders>().stpfad;
    if (!dbf::fileExists(os::native(netpath("FIKONST1", folder) + ".dbf"))) return 0;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FIKONST1);
    a.close();
    if (!netopen("FIKONST1", "S", 0, g<Network>().netdf, folder, {}, "A")) return 0;
    a.goTop();
    return a.eof() ? 0 : a.fieldGet("VNR").number();
}

}  // namespace

double highestJobGivenBeside() {
    // Both helpers select other work areas, so the caller's selection is kept here.
    const KeepSelected keep;
    return std::max(counterVnr(), highestJob("AVORDAT", g<Folders>().avstammpfad, area::AVORDAT));
}

std::string jobNumberCarrier(double number) {
    JobNumberCarriers carriers;
    // The answer is not empty here, so a caller that tests for empty treats a number that can't be
    // checked as taken.
    if (const std::optional<JobNumberCarriers::Unreadable>& u = carriers.unreadable())
        return "vielleicht einem Satz von " + u->table +
               (u->held ? ", das eine andere Anwendung allein geöffnet hat" : ", das beschädigt ist");
    return carriers.carrier(number);
}

bool jobsByUpdate() {
    dbf::WorkArea& a = dbf::workspace().select(area::FIKONST7);
    a.close();
    const std::string folder = g<Folders>().stpfad;
    // A missing table, or one that can't be opened, counts as "U" too; false takes a V850 that is
    // read and holds something else.
    if (!dbf::fileExists(os::native(netpath("FIKONST7", folder) + ".dbf"))) return true;
    if (!netopen("FIKONST7", "S", 0, g<Network>().netdf, folder, {}, "A")) return true;
    a.goTop();
    // A blank switch (a new installation) keeps the last change, as the installation builds it.
    const std::string v850 = a.hasField("V850") ? xb::alltrim(a.fieldGet("V850").text()) : "U";
    const bool byUpdate = v850 == "U" || v850.empty();
    a.close();
    return byUpdate;
}

// With VNR 1200, job master 1250 and archive 1100, VNR becomes 1250; with VNR 1300 nothing is
// written and no repair is reported.
StepResult raiseJobNumber(RunReport& report) {
    Folders& f = g<Folders>();
    const double jobs = highestJob("VORDAT", f.stpfad, area::VORDAT);
    const double archived = highestJob("AVORDAT", f.avstammpfad, area::AVORDAT);
    TableReport& rep = report.add("FIKONST1");
    // Both masters must have been read: raising VNR from one alone could leave it below a number
    // the other holds.
    if (jobs < 0 || archived < 0) {
        rep.skipped = "Auftragsstamm gesperrt, Auftragsnummer nicht geprüft";
        return StepResult::Stopped;
    }
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FIKONST1);
    a.close();
    if (!dbf::fileExists(os::native(netpath("FIKONST1", f.stpfad) + ".dbf"))) {
        rep.skipped = "Datei fehlt";
        return StepResult::Skipped;
    }
    if (!netopen("FIKONST1", "S", 0, g<Network>().netdf, f.stpfad, {}, "A")) {
        rep.skipped = "von einer anderen Anwendung im Netz gesperrt";
        return StepResult::Stopped;
    }
    a.goTop();
    // The count is the same before and after, since at most a field changes.
    rep.before = rep.after = a.recCount();
    if (a.eof()) return StepResult::Done;
    LockGivesUp givesUp;
    RecordLock lock(RecordLock::CurrentRecord);
    if (!lock.held()) {
        rep.skipped = "Satz gesperrt, Auftragsnummer nicht geprüft";
        return StepResult::Stopped;
    }
    // VNR is read under the lock, so a number another workstation has just counted up is not
    // overwritten with an older one.
    const double vnr = a.fieldGet("VNR").number();
    const double highest = std::max({vnr, jobs, archived});
    if (highest != vnr) {
        a.fieldPut("VNR", xb::Value(static_cast<int>(highest)));
        rep.repairs.emplace_back("Auftragsnummer auf die höchste vergebene gesetzt", static_cast<long>(highest));
    }
    return StepResult::Done;
}

}  // namespace veq
