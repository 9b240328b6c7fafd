// The document browse: which jobs it lists, where it opens, its keys and buttons, the
// search box, and what a choice opens, creates or refuses.
#include <gtest/gtest.h>

#include "data/workstation.h"
#include "jobs/auf_order.h"
#include "jobs/aufsuch.h"
#include "job_fixture.h"
#include "os/filetools.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/session.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using test::day;
using test::Job;
using test::listed;

// The last letters decide what the kind filter lets through: J or D for an offer, the second J of
// 10005 for an invoice. Customer 00099 of that job has no record in customerRows(). Two jobs share
// the name MEIER and the customer 00001, which shows how equal keys are sorted.
const std::vector<Job> kJobs = {
    {10001, "00001", "MEIER", "Dach", day(1, 2, 2024), "J"},
    {10002, "00002", "ABEL", "Keller", day(2, 2, 2024), "N"},
    {10003, "00003", "ZANDER", "Bad", day(3, 2, 2024), "D"},
    {10004, "00001", "MEIER", "Garage", day(5, 3, 2024), "A"},
    {10005, "00099", "BAUER", "Anbau", day(6, 3, 2024), "J", "J"},
    {12000, "00002", "KOCH", "Heizung", day(7, 3, 2024), "N"},
};

std::vector<test::Row> customerRows() {
    std::vector<test::Row> rows;
    for (const char* nr : {"00001", "00002", "00003"})
        rows.push_back({{"PERSNR", xb::Value(nr)}, {"KURZNAME", xb::Value(std::string("K") + nr)}});
    return rows;
}

class Aufsuch : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override { makeJobs(kJobs, customerRows()); }
    ui::headless::DialogExpectation& window() { return script.dialog("Anzeige der Aufträge"); }
    // Picks the job in row `row` of the list as it opens (job-number order from the top).
    void pick(long row) {
        // Puts the jobs where aufsuch(std::nullopt, ...) picks them up. Rows count the filtered
        // list: 1 is 10001, 2 is 10003 and 3 is 10005. The window is only queued here; it is
        // played when aufsuch() runs.
        jobs().setOrder(1);
        jobs().goTop();
        window().chooseRow("obrowse2", row).press("OK");
    }
    // xaufsuch decides what happens to a chosen job whose document is missing: true creates it,
    // false leaves the document area empty.
    bool choose(long row, bool xaufsuch = true) {
        pick(row);
        return aufsuch(std::nullopt, xaufsuch);
    }
};

// AB filters like A, while K and an empty kind list every job. A blank auffiltern filters just as
// J does, and N switches the filter off.
TEST_F(Aufsuch, KindFilterFollowsTheKindAndTheSwitch) {
    const std::vector<int> all = {10001, 10002, 10003, 10004, 10005, 12000};
    const struct {
        const char* vor;
        const char* auffiltern;
        std::vector<int> shown;
    } cases[] = {
        {"A", "J", {10001, 10003, 10005}}, {"AB", "J", {10001, 10003, 10005}}, {"A", " ", {10001, 10003, 10005}},
        {"R", "J", {10005}},               {"A", "N", all},                    {"K", "J", all},
        {"", "J", all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vor) + "/" + c.auffiltern);
        g<DocumentContext>().vor = c.vor;
        g<FirmSettings>().auffiltern = c.auffiltern;
        jobs().setOrder(1);
        jobs().goTop();
        window().check([&](ui::Dialog& d) { EXPECT_EQ(listed(d, "obrowse2"), c.shown); }).press("Abbruch");
        EXPECT_TRUE(aufsuch());
        EXPECT_TRUE(g<DialogState>().esca);
        // The kind filter must not outlive the window: even after a cancel the jobs are back to
        // the plain filter on deleted records.
        EXPECT_EQ(jobs().filterText(), ".not. dele()");
        EXPECT_EQ(ws.selected(), area::VORDAT);
    }
    script.verify();
}

TEST_F(Aufsuch, OpensAtTheShortNameTopOrWhereTheCallerLeftTheJobs) {
    g<FirmSettings>().auffiltern = "N";
    jobs().setOrder(1);
    // A start value of 0 ignores where the jobs stand: although left at the bottom in number
    // order, they open in short-name order at the top.
    jobs().goBottom();
    window().check([&](ui::Dialog&) {
        EXPECT_EQ(jobs().order(), 2);
        EXPECT_EQ(current(), 10002);  // ABEL
        EXPECT_EQ(g<Session>().nummerdf, 10002);
    }).key(ui::key::Esc);
    aufsuch(0.0, true);

    // The caller sought 11000 in vain, softly: the list opens at the next job.
    jobs().setOrder(1);
    jobs().seek(testsupport::seekPass(), xb::Value(11000), true);
    window().check([&](ui::Dialog&) {
        EXPECT_EQ(jobs().order(), 1);
        EXPECT_EQ(current(), 12000);
    }).key(ui::key::Esc);
    aufsuch(11000.0, true);

    // With the filter on, a start on a job without an offer moves to the next listed one.
    g<FirmSettings>().auffiltern = "J";
    jobs().setOrder(1);
    jobs().seek(testsupport::seekPass(), xb::Value(10002));
    window().check([&](ui::Dialog&) { EXPECT_EQ(current(), 10003); }).key(ui::key::Esc);
    aufsuch();
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

TEST_F(Aufsuch, SortKeysAndButtonsSwitchTheOrderAndTheCursorCarriesItsCustomer) {
    g<FirmSettings>().auffiltern = "N";
    // Keys and buttons alternate, so both ways to each order are covered. The tops follow from
    // kJobs: project starts with Anbau 10005, date with the newest job 12000, and customer 00001
    // with 10004 ahead of 10001, the newer of the two.
    const struct {
        bool button;
        int key;
        const char* caption;
        int order;
        double top;
    } steps[] = {
        {false, ui::key::fn(3), "", 2, 10002}, {true, 0, "F4 Projekt", 3, 10005}, {false, ui::key::fn(5), "", 4, 12000},
        {true, 0, "F6 KD-Nr.", 5, 10004},      {false, ui::key::fn(2), "", 1, 10001}, {true, 0, "F3 Kurzname", 2, 10002},
        {false, ui::key::fn(4), "", 3, 10005}, {true, 0, "F2 Vorgang", 1, 10001}, {false, ui::key::fn(6), "", 5, 10004},
        {true, 0, "F5 Datum", 4, 12000},
    };
    auto& w = window();
    for (const auto& s : steps) {
        if (s.button) w.press(s.caption);
        else w.key(s.key);
        // s is captured by value because the check runs later, inside aufsuch(), when the loop's
        // reference is gone.
        w.check([&, s](ui::Dialog&) {
            EXPECT_EQ(jobs().order(), s.order) << s.caption << s.key;
            EXPECT_EQ(current(), s.top) << s.caption << s.key;
            EXPECT_EQ(g<DialogState>().persnrsuch, jobs().fieldGet("PERSNR"));
        });
    }
    // The last step was a button, so the focus goes back to the list first. One row down from
    // 12000 in date order is 10005 with customer 00099.
    w.focus("obrowse2").key(ui::key::Down).check([&](ui::Dialog&) { EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("00099")); });
    w.key('s');
    script.dialog("Suche nach Datum im Format TT.MM.JJ").key(ui::key::Esc);
    w.key(ui::key::Esc);
    jobs().setOrder(1);
    aufsuch();
    EXPECT_EQ(jobs().order(), 4);  // the order picked stays after a cancel
    EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("00099"));
    script.verify();
}

// In orders 0 and 1 the entry loses leading zeros and is filled up with zeros at the end to five
// places: 12 becomes 12000, 00123 becomes 12300, and an empty entry gives 0. Orders 2 and 3 trim
// and use upper case, 4 reads a date, where the impossible 31.02.24 gives an empty one, and 5
// takes the text unchanged.
TEST_F(Aufsuch, SearchKeyPerOrder) {
    const struct {
        int order;
        const char* entry;
        xb::Value key;
    } cases[] = {
        {1, "1", xb::Value(10000)},         {1, "12", xb::Value(12000)},   {1, "123", xb::Value(12300)},
        {1, "1234", xb::Value(12340)},      {1, "12345", xb::Value(12345)}, {1, "00123", xb::Value(12300)},
        {1, "9999", xb::Value(99990)},      {1, "", xb::Value(0)},         {0, "5", xb::Value(50000)},
        {2, " mei", xb::Value("MEI")},      {3, "bad  ", xb::Value("BAD")}, {4, "31.02.24", xb::Value(xb::Date())},
        {4, "05.03.24", xb::Value(day(5, 3, 2024))}, {5, "123", xb::Value("123")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + " '" + c.entry + "'");
        const xb::Value key = aufsuchesKey(c.order, c.entry);
        if (c.key.isNumber()) EXPECT_EQ(key.number(), c.key.number());
        else EXPECT_EQ(key, c.key);
    }
}

TEST_F(Aufsuch, SearchBoxSeeksSoftlyInTheOrderOfTheBrowse) {
    g<FirmSettings>().auffiltern = "N";
    auto& w = window();
    // The search box is a second dialog opened from the browse, and its title names the order in
    // force. Steps queued on w after it continue in the browse once the box has closed.
    w.key('S');
    script.dialog("Suche nach Auftragsnummer (5 Ziffern)").type("suchstring", "11").press("OK");
    w.check([&](ui::Dialog&) {
        EXPECT_EQ(current(), 12000);  // 11000 is missing: the next job
        EXPECT_EQ(g<DialogState>().wnr, "H0708    ");
        EXPECT_EQ(g<Session>().stype, "N");
        EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("00002"));
    });
    w.key(ui::key::fn(3)).press("S Suche");
    script.dialog("Suche nach Kurzname").type("suchstring", " mei").press("OK");
    w.check([&](ui::Dialog&) { EXPECT_EQ(current(), 10004); });  // MEIER, newest first
    w.key(ui::key::fn(5)).key('s');
    script.dialog("Suche nach Datum im Format TT.MM.JJ").type("suchstring", "03.02.24").press("OK");
    w.check([&](ui::Dialog&) { EXPECT_EQ(current(), 10003); });
    w.key('s');
    script.dialog("Suche nach Datum im Format TT.MM.JJ").key(ui::key::Esc);
    w.check([&](ui::Dialog&) {
        EXPECT_EQ(current(), 10003);  // cancelled: the cursor stays
        // The letter in stype belongs to the order searched: N for the number, D for the date. The
        // cancelled box leaves it at D.
        EXPECT_EQ(g<Session>().stype, "D");
    }).key(ui::key::Esc);
    jobs().setOrder(1);
    aufsuch();
    script.verify();
}

TEST_F(Aufsuch, ChoosingAnOfferOpensItExclusiveWithItsIndexRebuilt) {
    offer(10001, true);
    {
        // A line the index does not know yet: the rebuild takes it in.
        dbf::Workspace other;
        // A second workspace writes the line without attaching the index, which leaves the index
        // short by one key. The table must be closed again before aufsuch() opens it exclusively.
        dbf::WorkArea& a = other.select(1);
        a.open((angebot / "A10001.DBF").string(), "X", dbf::OpenMode::Exclusive);
        a.appendBlank();
        a.fieldPut("APOS", xb::Value(50, 0));
        a.close();
    }
    EXPECT_TRUE(choose(1));
    const JobContext& js = g<JobContext>();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<Session>().nummerdf, 10001);
    EXPECT_EQ(js.vordf, 10001);
    EXPECT_EQ(js.datei, "A10001");
    EXPECT_EQ(js.datei2, "A10001.NTX");
    EXPECT_EQ(js.datei3, "F:\\ANGEBOT\\A10001");
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
    dbf::WorkArea& doc = ws.area(area::DOCUMENT);
    EXPECT_EQ(doc.mode(), dbf::OpenMode::Exclusive);
    EXPECT_EQ(doc.orderInfo(1).keyExpr, "apos");
    EXPECT_EQ(doc.keyCount(), 3u);
    doc.goTop();
    EXPECT_EQ(doc.fieldGet("APOS").number(), 50);
    EXPECT_EQ(customers().fieldGet("PERSNR"), xb::Value("00001"));
    EXPECT_EQ(customers().order(), 1);
    EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("00001"));
    EXPECT_EQ(js.al_persnr, 1);
    // After a choice the order is back at 1, whereas a cancel leaves the order picked in the
    // window.
    EXPECT_EQ(jobs().order(), 1);
    EXPECT_EQ(current(), 10001);
    EXPECT_EQ(jobs().filterText(), ".not. dele()");
    script.verify();
}

TEST_F(Aufsuch, AMissingIndexIsBuiltOnTheLineNumber) {
    offer(10003, false);
    EXPECT_TRUE(choose(2));
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_TRUE(std::filesystem::exists(angebot / "A10003.NTX"));
    dbf::WorkArea& doc = ws.area(area::DOCUMENT);
    EXPECT_EQ(doc.order(), 1);
    doc.goTop();
    EXPECT_EQ(doc.fieldGet("APOS").number(), 100);
    EXPECT_EQ(customers().fieldGet("PERSNR"), xb::Value("00003"));
}

TEST_F(Aufsuch, AMissingOfferIsCreatedOnlyWhenTheCallerAsks) {
    const auto before = customers().recno();
    // Without xaufsuch a missing offer raises no message and does not set esca. The caller has to
    // look at the document area to learn that nothing was opened.
    EXPECT_TRUE(choose(1, false));
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_FALSE(std::filesystem::exists(angebot / "A10001.DBF"));
    EXPECT_FALSE(ws.area(area::DOCUMENT).used());

    pick(1);
    auto& notice = script.message("H1107");
    EXPECT_TRUE(aufsuch(std::nullopt, true));
    EXPECT_EQ(test::shownLines(notice), (std::vector<std::string>{"Hinweis:   ",
                                                         "Datei F:\\ANGEBOT\\A10001 existiert nicht und wird angelegt      "}));
    EXPECT_EQ(g<DialogState>().wnr, "H1107   ");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_TRUE(std::filesystem::exists(angebot / "A10001.NTX"));
    dbf::WorkArea& doc = ws.area(area::DOCUMENT);
    EXPECT_EQ(doc.mode(), dbf::OpenMode::Exclusive);
    EXPECT_TRUE(doc.hasField("ARTSCH"));
    EXPECT_EQ(customers().recno(), before);  // not positioned
    EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("00001"));
    script.verify();
}

// Both rounds refuse the table and set esca, but the return value differs: false when the index
// existed, true when it was missing. A caller therefore has to look at esca, not at the result
// alone.
TEST_F(Aufsuch, AnOfferHeldByAnotherWorkstationIsNotTaken) {
    g<Network>().netdf = 1;
    for (bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex);
        const auto file = offer(10001, withIndex);
        // An index left from the first round would spoil the round without one, so it is deleted.
        // remove() does nothing if the file is absent.
        if (!withIndex) std::filesystem::remove(angebot / "A10001.NTX");
        test::OtherWorkstation other(test::OtherWorkstation::opens(file.string(), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        jobs().setOrder(1);
        jobs().goTop();
        window().chooseRow("obrowse2", 1).press("OK");
        script.message("H9010");
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        script.message("H9010");
        EXPECT_EQ(aufsuch(std::nullopt, true), !withIndex);
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_FALSE(ws.area(area::DOCUMENT).used());
        script.verify();
    }
}

TEST_F(Aufsuch, AMissingCustomerLeavesTheCustomersAndTakesTheJobsNumber) {
    offer(10005, true);
    // Puts the customers on a known record, so a failed search that moved them would show in
    // recno().
    customers().goTop();
    const auto before = customers().recno();
    EXPECT_TRUE(choose(3));
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(customers().recno(), before);
    EXPECT_EQ(g<DialogState>().persnrsuch, xb::Value("00099"));
    EXPECT_EQ(g<JobContext>().al_persnr, 99);
}

TEST_F(Aufsuch, ATableLeftInTheDocumentAreaIsNotTakenForTheNewJob) {
    offer(10001, true);
    offer(10003, true);
    ws.select(area::DOCUMENT);
    // Leaves 10003 open in the area where the choice of 10001 must go. The path, not just used(),
    // shows which table is open afterwards.
    ASSERT_TRUE(netopen("A10003", "E", 1, 0, g<Session>().uverz, {"A10003"}));
    EXPECT_TRUE(choose(1));
    EXPECT_NE(ws.area(area::DOCUMENT).path().find("A10001"), std::string::npos);
}

// OK with no row in the list ends like a cancel: the result is true, esca is set and no document
// is opened, although the caller allowed one to be created.
TEST_F(Aufsuch, AnEmptyListOrACancelChoosesNothing) {
    g<DocumentContext>().vor = "G";  // no job has a credit note
    jobs().setOrder(1);
    jobs().goTop();
    window().check([&](ui::Dialog& d) { EXPECT_TRUE(listed(d, "obrowse2").empty()); }).press("OK");
    EXPECT_TRUE(aufsuch(std::nullopt, true));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(ws.area(area::DOCUMENT).used());
    script.verify();
}

// Both flags are set as if a new job were being entered. Choosing an existing job clears them and
// then opens its offer as usual.
TEST_F(Aufsuch, DuringTheJobMasterEntryTheChoiceEndsItsNewJob) {
    offer(10003, true);
    g<DocumentContext>().vdaterf = true;
    g<JobContext>().neusatz = true;
    EXPECT_TRUE(choose(2));
    EXPECT_FALSE(g<DocumentContext>().vdaterf);
    EXPECT_FALSE(g<JobContext>().neusatz);
    EXPECT_EQ(g<JobContext>().vordf, 10003);
    EXPECT_TRUE(ws.area(area::DOCUMENT).used());
}

}  // namespace
}  // namespace veq
