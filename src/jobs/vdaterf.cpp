#include "jobs/vdaterf.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockwatch.h"
#include "data/recordofnumber.h"
#include "editor/helpids.h"
#include "state/areas.h"
#include "data/netfunkt.h"
#include "data/numberintable.h"
#include "data/readgui.h"
#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "jobs/aufsuch.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobmaster.h"
#include "jobs/jobnumberwriter.h"
#include "jobs/jobnumbercarriers.h"
#include "state/jobcontext.h"
#include "jobs/vdaterf1.h"
#include "jobs/vorsuch.h"
#include "ui/anchor.h"
#include "ui/keys.h"
#include "tables/startvalues.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr double kFirstJob = kFirstJobNumber;
constexpr double kLastJob = 99999;

// How the counter record is locked: not at all (it is only read), with the lock
// function of the tables (its conflict question gives up), or for taking a number:
// waited for, and while it stays refused the user waits or leaves with ESC.
enum class CounterLock { None, Once, UntilGiven };

// The workstation that takes a number holds the counter for its write only; it is
// waited for this long before the user is told, each pause spent watching it.
constexpr int kCounterTries = 50;
constexpr auto kCounterWait = std::chrono::milliseconds(20);

bool counterLockWaited(dbf::WorkArea& f) {
    if (!g<Network>().netz) return true;
    while (true) {
        for (int n = 0; n < kCounterTries; ++n) {
            if (f.lockRecord() || watchedPause([&f] { return f.lockRecord(); }, kCounterWait)) return true;
        }
        bool waits = true;
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Zugriff durch anderen Benutzer bei der Anlage eines Auftrags gesperrt", "Abwarten oder Ende mit ESC"},
             &waits);
        if (!waits) return false;
    }
}

// The job counter record of FIKONST1, open shared in work area 6 while an object of this
// kind lives; locked when `locked()` says so. The table is closed at the end, which
// releases the lock.
class Counter {
public:
    explicit Counter(CounterLock lock) : ws_(dbf::workspace()), selealt_(ws_.selected()) {
        dbf::WorkArea& f = ws_.select(area::FIKONST1);
        f.close();
        open_ = netopen("FIKONST1", "S", 0, g<Network>().netdf, g<Folders>().stpfad, {}, "H");
        if (open_) f.goTop();
        if (open_ && !f.eof() && lock == CounterLock::Once) locked_ = reclockOrSkip();
        if (open_ && !f.eof() && lock == CounterLock::UntilGiven) locked_ = counterLockWaited(f);
        ws_.select(selealt_);
    }
    ~Counter() {
        ws_.area(area::FIKONST1).close();
        ws_.select(selealt_);
    }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    bool open() const { return open_; }
    bool locked() const { return locked_; }
    double vnr() const { return open_ ? ws_.area(area::FIKONST1).fieldGet("VNR").number() : 0; }
    void setVnr(double v) {
        if (locked_) ws_.area(area::FIKONST1).fieldPut("VNR", xb::Value(v, 0));
    }

private:
    dbf::Workspace& ws_;
    int selealt_;
    bool open_ = false;
    bool locked_ = false;
};

void raiseCounterTo(double job) {
    Counter c(CounterLock::Once);
    if (c.locked() && job > c.vnr()) c.setVnr(job);
}

dbf::WorkArea& jobsInNumberOrder() {
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    return jobs;
}

// The counter goes back to `before` while it still holds the number this entry took.
void giveBack(double number, double before) {
    Counter c(CounterLock::Once);
    if (c.locked() && c.vnr() == number) c.setVnr(before);
}

// The record this entry appended for `number`, while it still names no customer:
// deleted, so the number is free again.
void deleteReserved(double number) {
    DialogState& ds = g<DialogState>();
    const bool esca = ds.esca;
    dbf::WorkArea& jobs = jobsInNumberOrder();
    if (recordOfNumber(jobs, kJobNumber, number) && xb::alltrim(fieldText(jobs, "PERSNR")).empty() && reclockOrSkip()) {
        auftragssatzLoeschen(jobs, "H07-99");
        jobs.unlock();
    }
    ds.esca = esca;
}

// The record this entry appended for a number the user then left: deleted, and the
// counter given back for it.
void dropReservation() {
    JobContext& js = g<JobContext>();
    if (js.reserved == 0) return;
    const double number = js.reserved;
    js.reserved = 0;
    deleteReserved(number);
    const bool esca = g<DialogState>().esca;
    giveBack(number, js.vnrBefore);
    g<DialogState>().esca = esca;
}

// Whatever way an entry ends, the job it held is given free.
struct ReservationRelease {
    ReservationRelease() = default;
    ReservationRelease(const ReservationRelease&) = delete;
    ReservationRelease& operator=(const ReservationRelease&) = delete;
    ~ReservationRelease() {
        dropReservation();
        if (dbf::workspace().area(area::VORDAT).used()) dbf::workspace().area(area::VORDAT).unlock();
    }
};

// Whether the job record the area stands on is as a claim leaves it: every field but its
// number blank. A saved job has at least its date.
bool asClaimed(const dbf::WorkArea& jobs) {
    const int number = jobs.fieldPos("VORGANG");
    for (int pos = 1; pos <= jobs.fieldCount(); ++pos)
        if (pos != number && !jobs.fieldView(pos).blank()) return false;
    return true;
}

// The job record the area stands on, when an entry claimed it and never filled it (as
// claimed, and nobody holding its lock: an entry holds the record it claimed until it
// ends, and gives it back when it ends without saving; a workstation that died in the
// entry left it): deleted, so that its number is free again. Inside the change of the
// claim that meets it: no other workstation claims the number meanwhile.
bool unfilledClaimTakenBack(dbf::WorkArea& jobs) {
    if (jobs.deleted() || !asClaimed(jobs) || !jobs.lockRecord()) return false;
    // Read again under the lock: an entry may have saved it just before.
    const bool taken = asClaimed(jobs) && auftragssatzLoeschen(jobs, "H07-99");
    jobs.unlock();
    return taken;
}

// OnFileBesideIndex: a job carries the number the index does not find; IndexHoldsOther:
// the index holds the number for a job that carries another.
enum class Taken { Reserved, Exists, OnFileBesideIndex, IndexHoldsOther, Refused, TableLocked, Carried, NoneFree };

// The number, when no job holds it, secured by a locked record of its own, and then,
// with `raise`, the counter raised to it. The seek and the append are one change of the
// job table, so two workstations never make one number, and the counter is held only
// for its own write: the draws of the other workstations wait for neither the job table
// nor the counter meanwhile. No question stands inside the change, so one append is
// tried only. With `movesOn` (the number as proposed) a number another workstation took
// since the proposal moves on to the next free one in the same change: workstations
// proposed the same number each wait for the table once, not once more for every
// number taken before them. A counter the user stops waiting for gives the record up.
// A number the index does not find is looked for in the table itself before it is
// given, and one it holds for a job of another number is not given (numberintable.h):
// a damaged index never makes a second job of one number. A record an entry claimed and
// never filled is taken back on the way (unfilledClaimTakenBack).
Taken takeNumber(dbf::WorkArea& jobs, double& vordf, bool raise, bool movesOn, JobNumberCarriers::Documents documents,
                 std::string& carrier) {
    JobContext& js = g<JobContext>();
    // Read whole before the change (a table a colleague holds alone waited for outside
    // it): the carrying tables are no tables of the change.
    JobNumberCarriers carriers(documents);
    if (!carriersReadOrTold(carriers)) return Taken::Refused;
    dbf::workspace().select(area::VORDAT);
    {
        const dbf::TableChange change(jobs);
        for (;; ++vordf) {
            // The numbers the printouts carry are passed over before the table is read.
            NumberOnFile sought = seekNumber(jobs, vordf);
            // A claim left unfilled is taken back only where nothing else carries its
            // number (a job list the killed entry made stays with its number).
            if (sought == NumberOnFile::Indexed && carriers.carrier(vordf).empty() && unfilledClaimTakenBack(jobs))
                sought = seekNumber(jobs, vordf);
            if (sought == NumberOnFile::Indexed) {
                if (!movesOn) return Taken::Exists;
            } else if (sought == NumberOnFile::UnderOther) {
                return Taken::IndexHoldsOther;
            } else if (carrier = carriers.carrier(vordf); carrier.empty() || !movesOn) {
                // A job the index misses is told before what carries its number (its
                // own documents do).
                if (numberOnFile(jobs, "VORGANG", vordf) != NumberOnFile::Free) return Taken::OnFileBesideIndex;
                if (!carrier.empty()) return Taken::Carried;
                break;
            }
            if (vordf >= kLastJob) return Taken::NoneFree;
        }
        if (!jobs.appendBlank()) return Taken::TableLocked;
        jobs.fieldPut("VORGANG", xb::Value(vordf, 0));
    }
    Counter counter(CounterLock::UntilGiven);
    if (!counter.locked()) {
        // Nobody raised the counter for it: the number is only given up.
        deleteReserved(vordf);
        return Taken::Refused;
    }
    js.reserved = vordf;
    js.vnrBefore = counter.vnr();
    if (raise && vordf > counter.vnr()) counter.setVnr(vordf);
    return Taken::Reserved;
}

// takeNumber, asked again while another workstation holds the job table; the job
// master afterwards in number order.
Taken takeNumberAsked(double& vordf, bool raise, bool movesOn, std::string& carrier,
                      JobNumberCarriers::Documents documents = JobNumberCarriers::Documents::Carry) {
    dbf::WorkArea& jobs = jobsInNumberOrder();
    jobs.unlock();
    Taken taken = takeNumber(jobs, vordf, raise, movesOn, documents, carrier);
    while (taken == Taken::TableLocked && netmelde("J", "Neuer Satz in " + jobs.alias(), jobs.alias(), "H"))
        taken = takeNumber(jobs, vordf, raise, movesOn, documents, carrier);
    jobsInNumberOrder();
    return taken;
}

// Whether `taken` is a number the damaged index misses or holds for another job; told so.
bool toldBesideIndex(Taken taken, double vordf) {
    if (taken != Taken::OnFileBesideIndex && taken != Taken::IndexHoldsOther) return false;
    DialogState& ds = g<DialogState>();
    ds.wnr = "H07-99";
    const NumberOnFile how = taken == Taken::IndexHoldsOther ? NumberOnFile::UnderOther : NumberOnFile::BesideIndex;
    tellIndexMissesNumber(jobsInNumberOrder(), "Auftragsnummer " + xb::alltrim(xb::str(vordf, 5, 0)), how, ds.wnr);
    return true;
}

void noFreeNumber() {
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr0;
    nbox(g<Messages>().wz, ds.wnr, 1, {"Keine freie Auftragsnummer"});
}

// The help ids of the entry's windows.
void jobHelpIds() {
    DocumentContext& doc = g<DocumentContext>();
    std::string* helpIds[] = {&doc.wnr0, &doc.wnr1, &doc.wnr2, &doc.wnr3, &doc.wnr4,
                              &doc.wnr5, &doc.wnr6, &doc.wnr7, &doc.wnr8};
    for (int n = 0; n < 9; ++n) *helpIds[n] = "H070" + std::to_string(n);
}

// Opens the job of number `vordf` for this entry or reserves the number for a new job.
// The number as proposed, which another workstation took since the proposal, stays the
// new job the user meant, under the next free number.
void openOrReserve(double vordf) {
    DialogState& ds = g<DialogState>();
    Messages& msgs = g<Messages>();
    JobContext& js = g<JobContext>();
    if (vordf == js.reserved) {
        js.neusatz = true;
        return;
    }
    dropReservation();
    const bool proposed = vordf == js.vordfneu;
    std::string carrier;
    const Taken taken = takeNumberAsked(vordf, true, proposed, carrier);
    if (toldBesideIndex(taken, vordf)) {
        ds.esca = true;
        return;
    }
    switch (taken) {
        case Taken::Reserved:
            if (proposed) js.vordf = js.vordfneu = vordf;
            js.neusatz = true;
            ds.esca = false;
            return;
        case Taken::Exists:
            js.neusatz = false;
            if (!reclockOrSkip()) {
                msgs.msg1 = "Satz von anderem Anwender gesperrt";
                ds.wnr = "H07-02";
                ds.esca = true;
            }
            return;
        case Taken::OnFileBesideIndex:
        case Taken::IndexHoldsOther:
        case Taken::Refused: ds.esca = true; return;
        case Taken::Carried:
            ds.wnr = "H07-99";
            nbox(msgs.wz, ds.wnr, 2,
                 {"Die Auftragsnummer " + xb::alltrim(xb::str(vordf, 5, 0)) + " gehört " + carrier,
                  "Bitte eine andere Nummer wählen"});
            ds.esca = true;
            return;
        case Taken::TableLocked:
            js.neusatz = true;
            ds.wnr = "H07-99";
            nbox(msgs.wz, ds.wnr, 1, {"Satz kann nicht angelegt werden"});
            ds.esca = true;
            return;
        case Taken::NoneFree:
            noFreeNumber();
            ds.esca = true;
            return;
    }
}

// Marks the numbers the visible jobs of `jobs` hold: one pass over the table in its own
// order (block reads), since walking the index would read the records one by one.
void markJobs(dbf::WorkArea& jobs, std::vector<bool>& taken) {
    taken.assign(static_cast<std::size_t>(kLastJob) + 1, false);
    const int pos = jobs.fieldPos("VORGANG");
    xb::Value v;
    jobs.setOrder(0);
    for (jobs.goTop(); !jobs.eof(); jobs.skip(1)) {
        jobs.fieldGet(pos, v);
        const double n = v.number();
        if (n >= 1 && n <= kLastJob && !asClaimed(jobs)) taken[static_cast<std::size_t>(n)] = true;
    }
}

// So many numbers are sought in the job index one by one; past them the job table is
// read in one pass, as the pass costs less than so many seeks.
constexpr double kSoughtJobs = 256;

// Whether a job holds `n`, the `n - start + 1`th number asked from `start`: sought in the
// number index (a job the index misses is found at the claim, takeNumber), past
// kSoughtJobs numbers from the marks of one pass. A record as claimed holds it for the
// claim alone, which takes it back where no entry holds it (else it moves on).
bool jobHolds(dbf::WorkArea& jobs, double n, double start, std::vector<bool>& taken) {
    if (n - start < kSoughtJobs) {
        const NumberOnFile sought = seekNumber(jobs, n);
        return sought != NumberOnFile::Free && !(sought == NumberOnFile::Indexed && asClaimed(jobs));
    }
    if (taken.empty()) markJobs(jobs, taken);
    return taken[static_cast<std::size_t>(n)];
}

// The proposed number; 0 when none is free; nothing when the numbers carried could not
// be read and the user left (the message said why).
std::optional<double> proposal(double vnr, const std::string& neuende, double aufstart) {
    // A number below the first job number would end the entry: a blank start number
    // or a counter that never moved proposes the first job number.
    const double start = std::max(neuende == "N" ? aufstart : vnr + 1, kFirstJob);
    if (start > kLastJob) {
        noFreeNumber();
        return 0;
    }
    const std::optional<double> free = firstFreeJobNumber(start);
    if (free && *free == 0) noFreeNumber();
    return free;
}

bool numberWindow() {
    DialogState& ds = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    JobContext& js = g<JobContext>();
    ds.esca = false;
    doc.vor = "V";
    js.text3.clear();
    ds.wnr = doc.wnr0;
    ds.titelzeile = "Erfassung Auftragsstammdaten";
    ui::GetList list;
    frameTop(list);
    list.text(7, 5, "Auftragsnummer");
    list.get(7 + g<Workstation>().hz, 25, ui::anchor(js.vordf, "vordf"), "99999").withValid([] {
        aufsuche();
        refreshRunning();
        return true;
    });
    frameButtons(list);
    return ReadGui(list, ds.titelzeile);
}

// A new job with its customer goes on to its job list in the document editor: the
// opener takes the job as given, without its job dialog.
void openJobList() {
    DocumentContext& doc = g<DocumentContext>();
    JobContext& js = g<JobContext>();
    dbf::Workspace& ws = dbf::workspace();
    const std::string customer = fieldText(ws.area(area::VORDAT), "PERSNR");
    doc.vor = "V";
    doc.text1 = "Vorgang ";
    doc.num = true;
    doc.numdf = js.vnrdf;
    doc.fcopy = true;
    g<DialogState>().esca = false;
    ws.closeAll();
    ws.select(1);
    datopen("S");
    dbf::WorkArea& customers = ws.select(area::PERSDAT);
    if (customers.used() && customers.orderCount() >= 3) {
        customers.setOrder(3);
        recordOfNumber(customers, kCustomerNumber, xb::val(customer).value);
    }
    js.datei3 = g<Folders>().veqpfad + "V" + wholeNumberRounded(js.vnrdf);
    editorHelpIds();
    vorsuch();
    jobMasterOpen("H");
    doc.fcopy = false;
}

}  // namespace

bool eachFreeJobNumber(double start, double last, const std::function<bool(double)>& each) {
    JobNumberCarriers carriers;
    if (!carriersReadOrTold(carriers)) return false;
    // The job master stays in number order, on the record it stood on.
    dbf::WorkArea& jobs = jobsInNumberOrder();
    const std::uint32_t recno = static_cast<std::uint32_t>(jobs.recno());
    std::vector<bool> taken;
    for (double n = start; n <= std::min(last, kLastJob); ++n) {
        if (jobHolds(jobs, n, start, taken)) continue;
        if (carriers.carrier(n).empty() && !each(n)) break;
    }
    jobs.setOrder(1);
    jobs.goTo(recno);
    return true;
}

std::optional<double> firstFreeJobNumber(double start) {
    double free = 0;
    if (!eachFreeJobNumber(start, kLastJob, [&free](double n) {
            free = n;
            return false;
        }))
        return std::nullopt;
    return free;
}

bool enterJobWithNumber(double vordf) {
    DialogState& ds = g<DialogState>();
    JobContext& js = g<JobContext>();
    ds.esca = false;
    jobHelpIds();
    js.reserved = 0;
    if (!jobMasterOpen("H")) {
        ds.esca = true;
        return false;
    }
    const ReservationRelease release;
    std::string carrier;
    const Taken taken = takeNumberAsked(vordf, false, false, carrier, JobNumberCarriers::Documents::OfTheJob);
    toldBesideIndex(taken, vordf);
    if (taken != Taken::Reserved) {
        ds.esca = true;
        return false;
    }
    js.vordf = js.vnrdf = js.vordfneu = vordf;
    js.neusatz = true;
    vdaterf1();
    js.vordf = js.vnrdf;
    if (!ds.esca && js.reserved == vordf) js.reserved = 0;
    // The job list the dialog made is left to the caller, closed.
    dbf::workspace().area(area::DOCUMENT).close();
    jobsInNumberOrder();
    return !ds.esca;
}

bool vnrzurueck(double vnrdf1, bool immer) {
    if (!immer) {
        giveBack(vnrdf1, vnrdf1 - 1);
        return true;
    }
    Counter c(CounterLock::Once);
    if (c.locked()) c.setVnr(c.vnr() - 1);
    return true;
}

bool aufsuche() {
    JobContext& js = g<JobContext>();
    dbf::WorkArea& jobs = jobsInNumberOrder();
    if (js.vordf >= kFirstJob) {
        openOrReserve(js.vordf);
        return true;
    }
    js.vordf = 0;
    jobs.setOrder(2);
    jobs.goTop();
    // Every browse of the window hands its choice back into the number field.
    g<DocumentContext>().vdaterf = true;
    aufsuch(js.vordf, true);
    return true;
}

int MyHandlerVt(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    if (e.mp1 == ui::key::Enter) return ui::Confirmed;
    if (e.mp1 == ui::key::Esc) return ui::Cancelled;
    return ui::Default;
}

void vdaterf9() {
    Session& ses = g<Session>();
    const std::string uverz_alt = ses.uverz;
    ses.uverz = g<Folders>().vorpfad;
    vdaterf();
    ses.uverz = uverz_alt;
}

void vdaterf() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    PrintOptions& po = g<PrintOptions>();
    JobContext& js = g<JobContext>();
    js.neusatz = false;
    js.reserved = 0;
    jobHelpIds();
    if (!jobMasterOpen("H")) return;
    g<DocumentContext>().vdaterf = true;
    ses.persnrdf = 0;
    ds.esca = false;
    w.w_rahmtext1 = "Bearbeitung der Stammdaten für einen Auftrag";
    w.w_rahmtext2 = " ";
    g<StartUp>().datumdf = ses.arbdatum;
    g<DocumentContext>().einkopnr = 1;
    datopen("S");
    g<DocumentContext>().lpvkdf = " ";

    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::FIKONST7);
    if (!netopen("FIKONST7", "S", 0, g<Network>().netdf, g<Folders>().stpfad, {}, "H")) return;
    ws.current().goTop();
    const std::string neuende = xb::alltrim(fieldText(ws.current(), "V708"));
    const double aufstart = xb::val(fieldText(ws.current(), "V814")).value;
    po.drucker1r = po.drucker1;
    ws.current().close();
    double vnr = 0;
    {
        Counter c(CounterLock::None);
        if (!c.open()) return;
        vnr = c.vnr();
    }
    if (!jobMasterOpen("H")) return;
    dbf::WorkArea& jobs = ws.area(area::VORDAT);

    const ReservationRelease release;

    const std::optional<double> proposed = proposal(vnr, neuende, aufstart);
    if (!proposed) {
        ds.esca = true;
        return;
    }
    js.vordf = *proposed;
    js.vordfneu = js.vordf;
    jobsInNumberOrder();
    if (!numberWindow() || ds.esca) return;
    if (js.vordf < kFirstJob) return;
    js.vnrdf = js.vordf;
    vdaterf1();
    js.vordf = js.vnrdf;
    if (ds.esca) return;
    // The saved job keeps its number: no longer a reservation to give back.
    if (js.reserved == js.vordf) js.reserved = 0;
    raiseCounterTo(js.vordf);
    dbf::workspace().select(area::PERSDAT).setOrder(1);
    if (js.neusatz && ses.persnrdf != 0 && !ds.esca) {
        jobs.unlock();
        openJobList();
    }
    ws.select(area::VORDAT);
}

}  // namespace veq
