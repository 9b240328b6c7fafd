// A customer entered while a colleague holds this year's order lines (BESTEL<yy>) alone:
// the order capture's hold is passed over, so that the customer entry goes on while
// material is ordered; any other holder's (a plain exclusive open, as the reorganisation's
// pack takes it) carries every number, so that a number only the year's lines carry is
// not given meanwhile; and the capture's hold counts only while its program holds the
// table: once the capture ended or its program was killed, a holder after it is any holder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ordercapturehold.h"
#include "common/orderlinenames.h"
#include "data/workstation.h"
#include "masters/pdaterf.h"
#include "purchasing/bestell3n.h"
#include "purchasing_fixture.h"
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

    // The number the customer entry proposes, left with Esc; empty where it has none
    // ("Keine freie Kundennummer" told before).
    std::string proposal(bool noneFree) {
        std::string shown;
        if (noneFree) script.message("H0500");
        script.dialog("H0500")
            .check([&shown](ui::Dialog& d) { shown = xb::alltrim(ui::headless::findItem(d, "persnrsuch")->buffer); })
            .key(Esc);
        pdaterfneu();
        EXPECT_TRUE(script.done()) << script.transcript();
        return shown;
    }
    // What the refusal of customer 1 typed for a new customer says.
    std::vector<std::string> typedOneRefused() {
        script.message("H0500");  // no number proposed
        script.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& refused = script.message("H0500");
        script.message("H0500");  // and none proposed again
        script.dialog("H0500").key(Esc);
        pdaterfneu();
        EXPECT_TRUE(script.done()) << script.transcript();
        return refused.lines();
    }
};

// Held by the capture, the year's table is passed over: the entry proposes customer 1,
// whose line there it meets again after the capture.
TEST_F(CustomerBesideTheYearsOrders, TheOrderCapturesHoldIsPassedOver) {
    EXPECT_EQ(proposal(false), "2");
    CapturingColleague colleague(script);
    ASSERT_TRUE(colleague.capturing());
    EXPECT_TRUE(heldByTheOrderCapture(yearFile));
    EXPECT_EQ(proposal(false), "1");
    colleague.letGo();
    EXPECT_FALSE(heldByTheOrderCapture(yearFile));
    EXPECT_EQ(proposal(false), "2");
}

// Held alone by anything but the capture, or after the capture: before another holder
// the capture ended in this program, or its program was killed in its window. The
// table then carries every number: none is proposed, and customer 1 typed is refused
// naming the order line that may carry him.
TEST_F(CustomerBesideTheYearsOrders, AnyOtherHoldOfTheYearsTableCarriesEveryNumber) {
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
        OtherWorkstation pack(OtherWorkstation::opens(file, dbf::OpenMode::Exclusive));
        ASSERT_TRUE(pack.held());
        EXPECT_FALSE(heldByTheOrderCapture(file));
        EXPECT_EQ(proposal(true), "");
        const std::vector<std::string> told = typedOneRefused();
        EXPECT_NE(std::find(told.begin(), told.end(), "Sie gehört einer Bestellposition"), told.end())
            << ::testing::PrintToString(told);
        pack.release();
        EXPECT_EQ(proposal(false), "2");
    }
}

}  // namespace
}  // namespace veq::test
