// The job statistics: the jobs of every customer counted per year of a span, the
// customers without jobs apart, the years and forms checked, the lists printed.
#include "maintenance/archive_fixture.h"

#include "maintenance/archivan.h"
#include "state/areas.h"
#include "state/printoptions.h"
#include "support/pdftext.h"

namespace veq::test {
namespace {

// Customers and jobs placed around the edges of a span, to test how jobs are counted per customer
// and year. fillStatistics() writes the customers with jobs in the span to ARCHIVAN and the others
// to ARCHIVAN2; archivan() asks for the span in a dialog and prints both lists. counts() and
// without() read the two tables from disk after a run.
class Statistics : public ArchiveTest {
protected:
    Statistics() {
        customer("12", "MUSTER", "Muster GmbH");
        customer("20", "ALT", "Alt KG");
        customer("30", "OHNE", "Ohne AG");
        // First and last days of a year, where a wrong bound would show, and one job without a
        // date.
        const std::pair<double, xb::Date> jobs[] = {
            {1, xb::Date::fromYmd(1999, 12, 31)}, {2, xb::Date::fromYmd(2000, 1, 1)},
            {3, xb::Date::fromYmd(2000, 6, 1)},   {4, xb::Date::fromYmd(2030, 12, 31)},
            {5, xb::Date()}};
        for (const auto& [n, d] : jobs) job(n, "12", "MUSTER", "", 0, d);
        // The only job of customer 20 lies before 1991, so he counts as a customer without jobs,
        // like 30, who has none.
        job(6, "20", "ALT", "", 0, xb::Date::fromYmd(1990, 5, 5));
    }
    std::vector<Text> counts() const { return rows(g<Folders>().alpfad + "ARCHIVAN"); }
    std::vector<Text> without() const { return rows(g<Folders>().alpfad + "ARCHIVAN2"); }
};

TEST_F(Statistics, EachYearCountsInItsOwnColumn) {
    openMasters();
    ASSERT_TRUE(fillStatistics({1991, 2030, true}));
    const auto c = counts();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].at("PERSNR"), "12");
    EXPECT_EQ(c[0].at("KURZNAME"), "MUSTER") << "the customer as read, not moved by the jobs";
    // The column is named by the last two digits of the year: 1999 goes to A99, the two jobs of
    // 2000 to A00, and 2030 to A30.
    EXPECT_EQ(c[0].at("A99"), "1");
    EXPECT_EQ(c[0].at("A00"), "2");
    EXPECT_EQ(c[0].at("A30"), "1");
    EXPECT_EQ(c[0].at("A0"), "0") << "an undated job lies in no span";
    EXPECT_EQ(c[0].at("DATJAHR1"), "1991");
    EXPECT_EQ(c[0].at("SORTIERT"), "sortiert nach Kundennummer");
    std::vector<std::string> others;
    for (const Text& r : without()) others.push_back(r.at("PERSNR"));
    EXPECT_EQ(others, (std::vector<std::string>{"20", "30"})) << "jobs all outside, and none";
    // The job master keeps its orders for whatever follows.
    EXPECT_EQ(dbf::workspace().area(area::VORDAT).order(), 1);
    EXPECT_TRUE(dbf::workspace().area(area::VORDAT).filterText().find("vorgang") == std::string::npos);
}

TEST_F(Statistics, TheBoundsAreInclusiveAndACountStopsAt999) {
    // A span of one year: 1 January 2000 is inside, 31 December 1999 outside. The masters are not
    // opened beforehand here.
    ASSERT_TRUE(fillStatistics({2000, 2000, false}));
    ASSERT_EQ(counts().size(), 1u);
    EXPECT_EQ(counts()[0].at("A00"), "2");
    EXPECT_EQ(counts()[0].at("A99"), "0");
    std::vector<Row> many;
    // 1005 jobs for customer 30 in 2001, more than the 999 at which a count stops.
    for (int i = 0; i < 1005; ++i)
        many.push_back({{"VORGANG", n(100 + i)}, {"PERSNR", t("30")}, {"DATUM", xb::Value(xb::Date::fromYmd(2001, 2, 3))}});
    // append() opens VORDAT exclusively, which needs the area of the run before to be closed.
    dbf::workspace().closeAll();
    append("VORDAT", g<Folders>().stpfad, many);
    ASSERT_TRUE(fillStatistics({2001, 2001, false}));
    // Customer 12 has no job in 2001 and his record from the first run is gone: the table is
    // filled anew, not added to.
    ASSERT_EQ(counts().size(), 1u);
    EXPECT_EQ(counts()[0].at("A01"), "999");
}

TEST_F(Statistics, YearsOutsideTheFormsAreRefused) {
    // The years next to the bounds on either side; 1991 and 2030 themselves pass below.
    for (double year : {1990.0, 2031.0}) {
        auto& told = script.message("H31598");
        EXPECT_FALSE(jahrpruef(year));
        EXPECT_TRUE(said(told.lines(), "Jahr zwischen 1991 und 2030"));
    }
    EXPECT_TRUE(jahrpruef(1991));
    EXPECT_TRUE(jahrpruef(2030));
}

TEST_F(Statistics, FromTheDialogToBothListsAsPdf) {
    // Enough customers for a second page of the list without jobs.
    std::vector<Row> customers;
    // With customers 20 and 30 these make 62 without jobs from 1991 to 2000, too many for one
    // page.
    for (int i = 0; i < 60; ++i)
        customers.push_back({{"PERSNR", t(std::to_string(100 + i))}, {"KURZNAME", t("K" + std::to_string(100 + i))}});
    append("PERSDAT", g<Folders>().stpfad, customers);
    g<PrintOptions>().drucker1 = "PDF";
    script.dialog("H31570").check([](ui::Dialog& d) {
        // The fixture sets the working date to 19 December 2026. The span offered is ten years
        // with both ends counted, 2017 to 2026.
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datjahr2df")->buffer), "2026") << "the working date's year";
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datjahr1df")->buffer), "2017");
    }).type("datjahr1df", "2031").key(ui::key::Tab).expectFocus("datjahr1df").type("datjahr1df", "1991").type("datjahr2df", "2000").type("formular", "AUF91-00")
        .type("ohneauf", "J").press("OK");
    // The refused year keeps the focus in its field, where 1991 is then typed in its place.
    script.message("H31598");  // 2031 refused
    auto& first = script.message("H9001");
    auto& counted = script.preview("Zahl der Aufträge nach Kunden");
    counted.close();
    script.message("H9001");
    auto& withoutJobs = script.preview("Kunden ohne Aufträge im Zeitraum");
    withoutJobs.close();
    archivan();
    (void)first;
    EXPECT_TRUE(script.done()) << script.transcript();
    std::string pages;
    // One entry in lines is one page; they are joined so that a text is found on whichever page it
    // stands.
    for (const std::string& p : counted.seen().lines) pages += p + "\n";
    for (const char* part : {"Zahl der Aufträge nach Kunden", "Zeitraum 1991 bis 2000",
                             "sortiert nach Kurzname", "1999", "2000", "MUSTER", "Summe", "Seite 1 von 1"})
        EXPECT_NE(pages.find(part), std::string::npos) << part << "\n" << pages;
    ASSERT_EQ(withoutJobs.seen().lines.size(), 2u) << "two pages of customers without jobs";
    EXPECT_NE(withoutJobs.seen().lines[1].find("Seite 2 von 2"), std::string::npos) << withoutJobs.seen().lines[1];
    EXPECT_TRUE(script.done()) << script.transcript();
}

}  // namespace
}  // namespace veq::test
