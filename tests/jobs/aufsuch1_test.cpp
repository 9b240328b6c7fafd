// The all-jobs browse of the range fields and the second-job browse of the job pickers.
#include <gtest/gtest.h>

#include "jobs/aufsuch.h"
#include "job_fixture.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/session.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using test::day;
using test::Job;

// Number order and name order differ: by short name the jobs run ABEL 10002, BAUER 10005, KOCH
// 12000, MEIER 10001, ZANDER 10003. No job lies between 10005 and 12000, so a soft search for
// 11000 lands on 12000.
const std::vector<Job> kBrowsedJobs = {
    {10001, "00001", "MEIER", "Dach", day(1, 2, 2024), "J"},
    {10002, "00002", "ABEL", "Keller", day(2, 2, 2024), "N"},
    {10003, "00003", "ZANDER", "Bad", day(3, 2, 2024), "D"},
    {10005, "00002", "BAUER", "Anbau", day(6, 3, 2024), "J"},
    {12000, "00002", "KOCH", "Heizung", day(7, 3, 2024), "N"},
};

class Aufsuch1 : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        makeJobs(kBrowsedJobs);
        jobs().setOrder(1);
    }
};

// "1" fills the lower end vordf1 and copies it to vordf3; "2" fills the upper end vordf2 and
// leaves vordf3 alone, as the 4 shows. A number that exists is accepted without a window. A cancel
// keeps the values given and sets both esca and abbruch.
TEST_F(Aufsuch1, OutcomeOfTheRangeFields) {
    enum class Do { NoWindow, Cancel, ChooseThird, Confirm };
    const struct {
        const char* what;
        const char* reihe;
        double vordf1, vordf2, vordf3;
        Do action;
        double opensAt;
        double want1, want2, want3;
        bool esca, abbruch;
    } cases[] = {
        {"lower 0 opens at the first job", "1", 0, 0, 0, Do::ChooseThird, 10001, 10003, 0, 10003, false, false},
        {"lower missing opens at the next", "1", 11000, 0, 0, Do::Cancel, 12000, 11000, 0, 11000, true, true},
        {"lower existing takes no window", "1", 10002, 0, 0, Do::NoWindow, 0, 10002, 0, 10002, false, false},
        {"upper 0 opens at the kept lower end", "2", 10003, 0, 10003, Do::Confirm, 10003, 10003, 10003, 10003, false,
         false},
        {"upper 0 before any lower choice", "2", 0, 0, 0, Do::Confirm, 10001, 0, 10001, 0, false, false},
        {"upper existing takes no window", "2", 10001, 10005, 4, Do::NoWindow, 0, 10001, 10005, 4, false, false},
        {"upper cancelled", "2", 10001, 0, 10001, Do::Cancel, 10001, 10001, 0, 10001, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JobContext& js = g<JobContext>();
        js.vordf1 = c.vordf1;
        js.vordf2 = c.vordf2;
        js.vordf3 = c.vordf3;
        // A cancelled round leaves abbruch set, so it is cleared here before the next one expects
        // false.
        g<Session>().abbruch = false;
        jobs().setOrder(1);
        if (c.action != Do::NoWindow) {
            // The lambda runs while the window is open inside aufsuch1(), so current() is the row
            // it opened on. A lower end of 0 opens at 10001, and the missing 11000 opens at 12000.
            auto& w = script.dialog("Anzeige der Aufträge").check([&](ui::Dialog& d) {
                EXPECT_EQ(current(), c.opensAt);
                EXPECT_EQ(d.helpId(), "H1001       ");
            });
            if (c.action == Do::Cancel) w.press("Abbruch");
            else if (c.action == Do::ChooseThird) w.chooseRow("obrowse", 3).key(ui::key::Enter);
            else w.key(ui::key::Enter);
        }
        // The result is true after a cancel as well; a caller tells the outcomes apart by esca and
        // abbruch.
        EXPECT_TRUE(aufsuch1(c.reihe));
        EXPECT_EQ(js.vordf1, c.want1);
        EXPECT_EQ(js.vordf2, c.want2);
        EXPECT_EQ(js.vordf3, c.want3);
        EXPECT_EQ(g<DialogState>().esca, c.esca);
        EXPECT_EQ(g<Session>().abbruch, c.abbruch);
        EXPECT_EQ(ws.selected(), area::VORDAT);
        script.verify();
    }
}

TEST_F(Aufsuch1, ListsEveryJobAndPagesInTheOrderInForce) {
    g<DocumentContext>().vor = "A";
    auto& w = script.dialog("Anzeige der Aufträge");
    w.check([&](ui::Dialog& d) {
        // The jobs marked N are listed too, 10002 and 12000, although vor is A: this browse
        // applies no filter by kind.
        EXPECT_EQ(test::listed(d, "obrowse"), (std::vector<int>{10001, 10002, 10003, 10005, 12000}));
    });
    w.key(ui::key::fn(3)).key(ui::key::withCtrl(ui::key::PgDn)).check([&](ui::Dialog&) {
        EXPECT_EQ(current(), 10003);  // ZANDER, last by short name
    });
    w.key(ui::key::withCtrl(ui::key::PgUp)).check([&](ui::Dialog&) { EXPECT_EQ(current(), 10002); });
    w.key(ui::key::PgDn).check([&](ui::Dialog&) { EXPECT_EQ(current(), 10003); });  // one page: to the end
    w.key(ui::key::PgUp).check([&](ui::Dialog&) { EXPECT_EQ(current(), 10002); });
    // The button bar of the all-jobs browse: the search last, all buttons equally wide.
    w.check([&](ui::Dialog& d) {
        std::vector<std::string> captions;
        for (const ui::Item& it : d.items())
            if (it.kind == ui::ItemKind::Button) captions.push_back(it.caption);
        EXPECT_EQ(captions, (std::vector<std::string>{"OK", "Abbruch", "F1 Hilfe", "F2 Vorgang", "F3 Kurzname",
                                                      "F4 Projekt", "F5 Datum", "F6 KD-Nr.", "F10 Detail", "S Suche"}));
    });
    w.key(ui::key::Enter);
    // A lower end that names an existing job would be accepted without a window, and the steps
    // queued above would not be played. 0 makes the window open.
    g<JobContext>().vordf1 = 0;
    EXPECT_TRUE(aufsuch1("1"));
    EXPECT_EQ(g<JobContext>().vordf1, 10002);
    EXPECT_EQ(jobs().order(), 2);  // the order picked in the window stays
    script.verify();
}

TEST_F(Aufsuch1, AnEmptyJobMasterGivesJobZero) {
    // The fixture's tables are open, so they are closed before makeJobs() writes an empty job
    // table in their place.
    ws.closeAll();
    makeJobs({});
    g<JobContext>().vordf1 = 0;
    script.dialog("Anzeige der Aufträge").key(ui::key::Enter);
    EXPECT_TRUE(aufsuch1("1"));
    EXPECT_EQ(g<JobContext>().vordf1, 0);
    // Confirming an empty list counts as a choice here, unlike in caufsuch(), where it sets esca.
    EXPECT_FALSE(g<DialogState>().esca);
}

class Caufsuch : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        makeJobs(kBrowsedJobs);
        g<FirmSettings>().auffiltern = "N";  // not consulted: the kind always filters
    }
    ui::headless::DialogExpectation& window() { return script.dialog("Anzeige der Aufträge"); }
};

// The typed text is matched by short name without regard to case: "me" finds MEIER. "N" matches no
// name and goes on to ZANDER. Empty or blank text opens at BAUER, because ABEL, the first name,
// belongs to a job marked N and is filtered out.
TEST_F(Caufsuch, StartsFromTheTypedTextInShortNameOrder) {
    const struct {
        const char* typed;
        double opensAt;
        int order;
    } cases[] = {{"", 10005, 2}, {"     ", 10005, 2}, {"me", 10001, 2}, {"N", 10003, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        g<JobContext>().cnummerdf = c.typed;
        jobs().setOrder(1);
        jobs().goTop();
        window().check([&](ui::Dialog& d) {
            EXPECT_EQ(current(), c.opensAt);
            EXPECT_EQ(jobs().order(), c.order);
            EXPECT_EQ(test::listed(d, "obrowse2"), (std::vector<int>{10005, 10001, 10003}));
        }).key(ui::key::Esc);
        EXPECT_TRUE(caufsuch());
        EXPECT_TRUE(g<DialogState>().esca);
    }
    // A number the picker did not find: where the picker's soft seek left the jobs.
    g<JobContext>().cnummerdf = "10002";
    jobs().setOrder(1);
    // The soft seek stops on 10002, which exists but is filtered out, so the list moves on to
    // 10003 and keeps the number order.
    jobs().seek(testsupport::seekPass(), xb::Value(10002), true);
    window().check([&](ui::Dialog&) {
        EXPECT_EQ(current(), 10003);
        EXPECT_EQ(jobs().order(), 1);
    }).key(ui::key::Esc);
    caufsuch();
    script.verify();
}

TEST_F(Caufsuch, AMissingDocumentIsReportedAndNeverCreated) {
    g<JobContext>().cnummerdf = "me";
    g<JobContext>().vordf = 5;
    window().key(ui::key::Enter);
    auto& msg = script.message("H1107");
    EXPECT_TRUE(caufsuch());
    EXPECT_EQ(test::shownLines(msg), (std::vector<std::string>{"Datei F:\\ANGEBOT\\A10001 existiert nicht       "}));
    EXPECT_TRUE(g<DialogState>().esca);
    // nummerdf already names the chosen job although no document was opened, while vordf keeps the
    // caller's 5. Since the result is true, the caller has to read the failure from esca.
    EXPECT_EQ(g<Session>().nummerdf, 10001);
    EXPECT_EQ(g<JobContext>().vordf, 5);
    EXPECT_EQ(jobs().order(), 1);
    EXPECT_EQ(current(), 10001);
    EXPECT_FALSE(std::filesystem::exists(angebot / "A10001.DBF"));
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
    script.verify();
}

TEST_F(Caufsuch, AnExistingDocumentOpensAndAnEmptyListChoosesNothing) {
    offer(10001, false);
    g<JobContext>().cnummerdf = "me";
    g<JobContext>().vordf = 5;
    window().key(ui::key::Enter);
    EXPECT_TRUE(caufsuch());
    EXPECT_FALSE(g<DialogState>().esca);
    // offer() made the table without an index, so caufsuch() must have built this file.
    EXPECT_TRUE(std::filesystem::exists(angebot / "A10001.NTX"));
    EXPECT_EQ(g<JobContext>().vordf, 5);

    // For the second half the document area is cleared, and kind G leaves the list empty, so OK
    // has no row to take.
    ws.area(area::DOCUMENT).close();
    g<DocumentContext>().vor = "G";
    window().press("OK");
    EXPECT_TRUE(caufsuch());
    EXPECT_TRUE(g<DialogState>().esca);  // no message about a table "G0"
    script.verify();
}

}  // namespace
}  // namespace veq
