// A customer entered while a colleague holds this year's order lines (BESTEL<yy>) alone:
// the order capture's hold is passed over, so that the customer entry goes on while
// material is ordered; any other holder's (a plain exclusive open, as the capture's own
// open takes it before it marks its hold, or the reorganisation's pack) is waited for as a
// table lock is, so that a number only the year's lines carry is not given meanwhile and
// no entry is told that no number is free; and the capture's hold counts only while its
// program holds the table: once the capture ended or its program was killed, a holder
// after it is any holder. The capture, the other way round, waits for a colleague's read
// of the year's lines, and is refused only by a colleague's capture.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ordercapturehold.h"
#include "common/orderlinenames.h"
#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "data/workstation.h"
#include "masters/pdaterf.h"
#include "purchasing/bestell3n.h"
#include "purchasing_fixture.h"
#include "support/scopedhook.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

using ui::key::Esc;

constexpr int kCaptureYear = 2025;
xb::Date dayOfTheCapture() { return xb::Date::fromYmd(kCaptureYear, 3, 2); }

// A colleague's order capture over this year's table, in a program of its own: its window
// open until the colleague is let go (the window left, the program ended) or killed.
class CapturingColleague {
public:
    explicit CapturingColleague(ui::headless::Script& script) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            script.dialog("H1900").type("lieferer", "GR").press("OK");
            script.dialog("Bestellerfassung").check([&up, &down](ui::Dialog&) {
                char c = 'Y';
                (void)!::write(up[1], &c, 1);
                (void)!::read(down[0], &c, 1);  // until the parent lets go
                ::_exit(0);
            });
            bestell3(dayOfTheCapture);
            ::_exit(1);  // the window never came
        }
        ::close(up[1]);
        ::close(down[0]);
        toChild_ = down[1];
        char c = 'N';
        (void)!::read(up[0], &c, 1);
        ::close(up[0]);
        capturing_ = c == 'Y';
    }
    ~CapturingColleague() { letGo(); }
    CapturingColleague(const CapturingColleague&) = delete;
    CapturingColleague& operator=(const CapturingColleague&) = delete;

    bool capturing() const { return capturing_; }
    void letGo() {
        if (pid_ <= 0) return;
        ::close(toChild_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::close(toChild_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    bool capturing_ = false;
};

class CustomerBesideTheYearsOrders : public PurchasingTest {
protected:
    const std::string yearFile = os::native(g<Folders>().veqpfad + orderLinesOfYear(kCaptureYear) + ".DBF");

    // This year's table as the capture makes it, one line of it ordered for customer 1,
    // whom no other table holds: the next customer gets 2 while the line is read.
    void SetUp() override {
        lieferer("GR", "Grosso", "00007", "K-4711");
        script.dialog("H1900").key(Esc);
        bestell3(dayOfTheCapture);
        ASSERT_TRUE(script.done()) << script.transcript();
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(yearFile, "ZEILEN", dbf::OpenMode::Exclusive));
        for (const char* index : {"BESTEL", "BESTEM", "BESTEN"})
            a.addIndex(os::native(g<Folders>().veqpfad + index + std::to_string(kCaptureYear % 100) + ".NTX"));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("PERSNR", xb::Value(std::string("1")));
        a.fieldPut("BESTNR", xb::Value(std::string("1")));
        a.commit();
    }

    // The number the customer entry proposes, left with Esc.
    std::string proposal() {
        std::string shown;
        script.dialog("H0500")
            .check([&shown](ui::Dialog& d) { shown = xb::alltrim(ui::headless::findItem(d, "persnrsuch")->buffer); })
            .key(Esc);
        pdaterfneu();
        EXPECT_TRUE(script.done()) << script.transcript();
        return shown;
    }
    // The question after the usual wait for a table another workstation holds alone,
    // answered `answer` once `meanwhile` (the colleague letting go) ran.
    void waitedFor(const char* answer, std::function<void()> meanwhile = {}) {
        script.dialog("Netzzugriff gesperrt")
            .check([meanwhile](ui::Dialog&) {
                if (meanwhile) meanwhile();
            })
            .type("zugriff", answer)
            .key(ui::key::Enter);
    }
    // The lines a message window said, under its help id's line.
    static std::vector<std::string> said(const ui::headless::MessageExpectation& shown) {
        const std::vector<std::string>& lines = shown.lines();
        return lines.empty() ? lines : std::vector<std::string>(lines.begin() + 1, lines.end());
    }
    // Whether this program is inside a change of the customer table (its change lock, as
    // another opener sees it).
    bool customerTableInAChange() const {
        const dbf::FileHandle customers = dbf::FileHandle::open(os::native(g<Folders>().stpfad + "PERSDAT.DBF"), false);
        return customers.lockedElsewhere(dbf::region::change, 1);
    }
};

// Held by the capture, the year's table is passed over: the entry proposes customer 1,
// whose line there it meets again after the capture.
TEST_F(CustomerBesideTheYearsOrders, TheOrderCapturesHoldIsPassedOver) {
    EXPECT_EQ(proposal(), "2");
    CapturingColleague colleague(script);
    ASSERT_TRUE(colleague.capturing());
    EXPECT_TRUE(heldByTheOrderCapture(yearFile));
    EXPECT_EQ(proposal(), "1");
    colleague.letGo();
    EXPECT_FALSE(heldByTheOrderCapture(yearFile));
    EXPECT_EQ(proposal(), "2");
}

// Held alone by anything but the capture, or after the capture: before another holder
// the capture ended in this program, or its program was killed in its window. The table
// is then waited for as a table lock is, the question after the usual wait: given up,
// the entry ends, told, with no number and never "no free number"; let go, the proposal
// reads it. Customer 1 typed while it is held is claimed once it is let go, outside the
// change of the customer table meanwhile, and refused, naming the order line.
TEST_F(CustomerBesideTheYearsOrders, AnyOtherHoldOfTheYearsTableIsWaitedForAsATableLock) {
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const std::string file = yearFile;
    const struct {
        const char* before;
        std::function<void()> capture;
    } cases[] = {
        {"nothing", [] {}},
        {"the capture here, ended",
         [this, &file] {
             script.dialog("H1900").type("lieferer", "GR").press("OK");
             script.dialog("Bestellerfassung")
                 .check([&file](ui::Dialog&) { EXPECT_TRUE(heldByTheOrderCapture(file)); })
                 .key(Esc);
             bestell3(dayOfTheCapture);
             EXPECT_TRUE(script.done()) << script.transcript();
         }},
        {"the capture's program, killed",
         [this, &file] {
             CapturingColleague colleague(script);
             ASSERT_TRUE(colleague.capturing());
             ASSERT_TRUE(heldByTheOrderCapture(file));
             colleague.kill();
             EXPECT_FALSE(heldByTheOrderCapture(file)) << "the killed capture's mark is gone";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("before the holder: ") + c.before);
        c.capture();
        auto pack = std::make_unique<OtherWorkstation>(OtherWorkstation::opens(file, dbf::OpenMode::Exclusive));
        ASSERT_TRUE(pack->held());
        EXPECT_FALSE(heldByTheOrderCapture(file));
        waitedFor("N");
        auto& gaveUp = script.message("H9010");
        pdaterfneu();
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(said(gaveUp), (std::vector<std::string>{"Datei BESTEL25 von einer anderen Anwendung im Netz gesperrt",
                                                          "Zurück zum Grundmenü"}));
        waitedFor("J", [&pack] { pack.reset(); });
        EXPECT_EQ(proposal(), "2");
        // Held again after the proposal, while customer 1 is typed for a new customer.
        script.dialog("H0500")
            .check([&pack, &file](ui::Dialog&) {
                pack = std::make_unique<OtherWorkstation>(OtherWorkstation::opens(file, dbf::OpenMode::Exclusive));
            })
            .type("persnrsuch", "1")
            .press("OK");
        waitedFor("J", [this, &pack] {
            EXPECT_TRUE(pack->held());
            EXPECT_FALSE(customerTableInAChange()) << "the question stands outside the customer table's change";
            pack.reset();
        });
        auto& refused = script.message("H0500");
        script.dialog("H0500").key(Esc);
        pdaterfneu();
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(said(refused),
                  (std::vector<std::string>{"Kundennummer 1 ist bereits vergeben", "Sie gehört einer Bestellposition"}));
    }
}

// The capture opens the year's table alone. A colleague's customer entry reading its
// lines at that moment (a shared open) is waited for, as is any other hold that is not a
// capture's, the question after the usual wait: let go, the capture goes on; given up,
// the capture ends, told that the table is held. Only a colleague's capture refuses it
// at once, named as such.
TEST_F(CustomerBesideTheYearsOrders, TheCaptureWaitsForAColleaguesReadAndIsRefusedOnlyByACapture) {
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    for (const dbf::OpenMode held : {dbf::OpenMode::ReadOnly, dbf::OpenMode::Shared, dbf::OpenMode::Exclusive}) {
        SCOPED_TRACE(int(held));
        auto colleague = std::make_unique<OtherWorkstation>(OtherWorkstation::opens(yearFile, held));
        ASSERT_TRUE(colleague->held());
        waitedFor("J", [&colleague] { colleague.reset(); });
        script.dialog("H1900").type("lieferer", "GR").press("OK");
        script.dialog("Bestellerfassung")
            .check([this](ui::Dialog&) { EXPECT_TRUE(heldByTheOrderCapture(yearFile)); })
            .key(Esc);
        bestell3(dayOfTheCapture);
        EXPECT_TRUE(script.done()) << script.transcript();

        colleague = std::make_unique<OtherWorkstation>(OtherWorkstation::opens(yearFile, held));
        waitedFor("N");
        auto& gaveUp = script.message("H9010");
        bestell3(dayOfTheCapture);
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(said(gaveUp).at(0), "Datei BESTEL25 von einer anderen Anwendung im Netz gesperrt");
    }
    CapturingColleague colleague(script);
    ASSERT_TRUE(colleague.capturing());
    auto& refused = script.message("");
    bestell3(dayOfTheCapture);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(said(refused), (std::vector<std::string>{"Die Bestelldatei BESTEL25 ist an einem anderen Arbeitsplatz geöffnet",
                                                       "Bitte dort die Materialbestellung beenden"}));
}

// The year's table whose mark each write looks at while its indexes are missing, and what
// each saw: whether the capture's hold was marked at that moment.
std::string* markedTable = nullptr;
std::vector<bool>* markSeen = nullptr;

void lookAtTheMark() {
    const std::string folder = std::filesystem::path(*markedTable).parent_path().string();
    const std::string yy = std::to_string(kCaptureYear % 100);
    for (const char* index : {"BESTEL", "BESTEM", "BESTEN"})
        if (!std::filesystem::exists(folder + "/" + index + yy + ".NTX")) {
            markSeen->push_back(heldByTheOrderCapture(*markedTable));
            return;
        }
}

// The capture's hold is marked from its first moment, not once its table is ready: while
// its indexes are built again (lost, or a new year's), which may take a while, a
// colleague's customer entry already passes the table over.
TEST_F(CustomerBesideTheYearsOrders, TheCapturesHoldIsMarkedWhileItsIndexesAreBuilt) {
    for (const char* index : {"BESTEL", "BESTEM", "BESTEN"})
        std::filesystem::remove(os::native(g<Folders>().veqpfad + index + std::to_string(kCaptureYear % 100) + ".NTX"));
    std::string table = yearFile;
    std::vector<bool> seen;
    markedTable = &table;
    markSeen = &seen;
    {
        const testsupport::ScopedHook writes(dbf::testing::beforeWrite, &lookAtTheMark);
        script.dialog("H1900").check([this](ui::Dialog&) { EXPECT_TRUE(heldByTheOrderCapture(yearFile)); }).key(Esc);
        bestell3(dayOfTheCapture);
    }
    ASSERT_TRUE(script.done()) << script.transcript();
    ASSERT_FALSE(seen.empty()) << "no index was built";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << seen.size() << " writes";
}

}  // namespace
}  // namespace veq::test
