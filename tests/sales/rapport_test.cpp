// The work reports of a job's customer over the service program's table RAPPORT made by
// code: editing one, adding one, cancelling both, an empty list, an unknown job, and a
// report another workstation holds.
#include <filesystem>

#include "data/workstation.h"
#include "sales/rapport.h"
#include "sales_fixture.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "support/tables.h"
#include "ui/browse.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Runs actaltR, the browse over a customer's reports, with scripted keys and reads RAPPORT back
// from the disk to see what was kept. The job number in cnummerdf leads to the customer in VORDAT,
// and his number picks the rows of RAPPORT. The fixture prepares both tables and the caller's
// state, so a test changes only the job, the table or a lock. Forms and messages are scripted
// after the browse, in the order in which its keys bring them up.
class Rapport : public SalesTest {
protected:
    Rapport() {
        dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
        // Job 10000 belongs to customer 12345, who has one report, job 10001 to customer 777, who
        // has none.
        for (const auto& [nr, kunde] : std::vector<std::pair<double, std::string>>{{10000, "12345"}, {10001, "777"}}) {
            // EXPECT_TRUE because the ASSERT macros return from the function, which a constructor
            // does not allow.
            EXPECT_TRUE(jobs.appendBlank());
            jobs.fieldPut("VORGANG", xb::Value(nr, 0));
            jobs.fieldPut("PERSNR", xb::Value(kunde));
            jobs.unlock();
        }
        jobs.commit();
        const std::string folder = os::native(g<Folders>().kdpfad);
        fs::create_directories(folder);
        // One report of the customer and one of a stranger, which must neither be listed nor
        // change. The index key is the number, five wide, and the date as YYYYMMDD: 1234520240502
        // for the first row.
        testsupport::makeTableByName(
            fs::path(folder) / "RAPPORT.DBF",
            {{"M", 'C', 1, 0},         {"LFD", 'N', 5, 0},    {"PERSNR", 'C', 5, 0}, {"AUFTRAG", 'C', 10, 0},
             {"OBAUF", 'N', 7, 2},     {"DATUM", 'D', 8, 0},  {"MONTNAME", 'C', 5, 0}, {"MATERIAL", 'C', 30, 0},
             {"TEXT", 'C', 60, 0},     {"R", 'C', 1, 0},      {"G", 'C', 1, 0},      {"KD", 'C', 1, 0}},
            {{{"LFD", xb::Value(1.0, 0)}, {"PERSNR", xb::Value("12345")}, {"AUFTRAG", xb::Value("A1")},
              {"DATUM", xb::Value(xb::Date::fromYmd(2024, 5, 2))}, {"MATERIAL", xb::Value("Dichtung")}},
             {{"LFD", xb::Value(2.0, 0)}, {"PERSNR", xb::Value("99999")}, {"AUFTRAG", xb::Value("FREMD")}}},
            {{"RAPPORT.NTX", "persnr+dtos(datum)"}});
        // The caller's state: the messages are expected under H2950, and DOCUMENT is to be the
        // selected area again at the end.
        g<DocumentContext>().wnr3 = "H2950";
        g<DocumentContext>().vorselect = area::DOCUMENT;
        g<JobContext>().cnummerdf = "10000";
    }
    static std::vector<std::map<std::string, xb::Value>> berichte() { return rows("RAPPORT", g<Folders>().kdpfad); }
    static std::string text(const std::map<std::string, xb::Value>& r, const char* f) { return xb::rtrim(r.at(f).text()); }
    // The rows the browse shows.
    static long zeilen(ui::Dialog& d) {
        auto* b = ui::headless::findItem(d, "obrowserp");
        // -1 keeps a missing browse apart from an empty one, which gives 0.
        if (!b || !b->source) return -1;
        b->source->goTop();
        // The row goTop stands on is counted before the first skip, so an empty source has to be
        // caught here. The walk leaves the source on its last row, where keys sent afterwards act.
        if (b->source->atEnd()) return 0;
        long n = 1;
        while (b->source->skip(1) == 1) ++n;
        return n;
    }
    // The title holds the number padded to eight characters: three blanks after 12345, five after
    // 777.
    static constexpr const char* kBrowse = "Bearbeitung des Rapports für den Kunden 12345   ";
};

TEST_F(Rapport, AReportIsEditedAndACancelledEditKeepsIt) {
    // `e` opens the first form, which PgDn saves, and Enter opens the second, which Esc leaves;
    // the last Esc closes the browse.
    script.dialog(kBrowse)
        .check([](ui::Dialog& d) {
            EXPECT_EQ(zeilen(d), 1) << "the customer's reports only";
            for (const auto& item : d.items()) EXPECT_NE(item.caption, "F5 Druck") << "no button that prints nothing";
        })
        .key('e')
        .key(ui::key::Enter)
        .key(ui::key::Esc);
    script.dialog("Rapportbearbeitung     ")
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "xpersnr")->caption, "12345"); })
        .type("material", "Kupferrohr 15 mm")
        .key(ui::key::PgDn);
    script.dialog("Rapportbearbeitung     ").type("material", "verworfen").key(ui::key::Esc);
    EXPECT_TRUE(actaltR());
    script.verify();
    const auto r = berichte();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(text(r[0], "MATERIAL"), "Kupferrohr 15 mm") << "PgDn writes, Esc writes nothing";
    EXPECT_EQ(text(r[1], "AUFTRAG"), "FREMD");
    EXPECT_EQ(dbf::workspace().selected(), area::DOCUMENT);
    EXPECT_FALSE(dbf::workspace().area(area::RAPPORT).used());
}

TEST_F(Rapport, ANewReportIsAddedOnlyWhenConfirmed) {
    // `n` opens the form that is cancelled, `N` the one that is confirmed. The check comes after
    // both and counts the old report and the confirmed one; the table then has three rows with the
    // stranger's.
    script.dialog(kBrowse)
        .key('n')
        .key('N')
        .check([](ui::Dialog& d) { EXPECT_EQ(zeilen(d), 2) << "the new report is listed"; })
        .key(ui::key::Esc);
    script.dialog("Rapportbearbeitung     ").type("auftrag", "VERWORFEN").key(ui::key::Esc);
    script.dialog("Rapportbearbeitung     ")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "datum")->buffer, xb::dtoc(xb::Date::today()));
        })
        .type("auftrag", "A2")
        .type("text", "Pumpe getauscht")
        .key(ui::key::PgDn);
    actaltR();
    script.verify();
    const auto r = berichte();
    ASSERT_EQ(r.size(), 3u) << "the cancelled one is gone";
    EXPECT_EQ(text(r[2], "AUFTRAG"), "A2");
    // Not typed in the form: the number comes from the job's customer.
    EXPECT_EQ(text(r[2], "PERSNR"), "12345");
    EXPECT_EQ(text(r[2], "TEXT"), "Pumpe getauscht");
    EXPECT_EQ(r[2].at("DATUM").date(), xb::Date::today());
}

TEST_F(Rapport, AnEmptyListEditsNothingAndAnUnknownJobIsTold) {
    g<JobContext>().cnummerdf = "10001";
    // No form is scripted, since neither Enter nor `e` has a row to open.
    script.dialog("Bearbeitung des Rapports für den Kunden 777     ").key(ui::key::Enter).key('e').check([](ui::Dialog& d) {
        EXPECT_EQ(zeilen(d), 0);
    }).key(ui::key::Esc);
    actaltR();
    script.verify();

    g<JobContext>().cnummerdf = "4711";
    script.message("H2950");
    actaltR();
    script.verify();
    EXPECT_NE(script.transcript().find("Der Auftrag 4711 ist nicht vorhanden"), std::string::npos);
    EXPECT_EQ(dbf::workspace().selected(), area::DOCUMENT);
}

// A customer's reports whatever form each writes his number in; a longer number
// beginning alike is another customer's.
TEST_F(Rapport, TheCustomersReportsAreListedWhateverFormTheirNumberIsWrittenIn) {
    const std::string folder = os::native(g<Folders>().kdpfad);
    std::vector<testsupport::NamedRow> reports;
    double lfd = 0;
    // In the text index these stand as "  777", "00777", "777  " and "7770 ". A search for the
    // beginning 777 would miss the first two and take in the last, so the numbers have to be
    // compared by value.
    for (const char* persnr : {"777", "00777", "  777", "7770"})
        reports.push_back({{"LFD", xb::Value(++lfd, 0)}, {"PERSNR", xb::Value(persnr)}, {"AUFTRAG", xb::Value("A1")}});
    testsupport::makeTableByName(fs::path(folder) / "RAPPORT.DBF",
                                 {{"LFD", 'N', 5, 0}, {"PERSNR", 'C', 5, 0}, {"AUFTRAG", 'C', 10, 0},
                                  {"DATUM", 'D', 8, 0}, {"MATERIAL", 'C', 30, 0}, {"TEXT", 'C', 60, 0}},
                                 reports, {{"RAPPORT.NTX", "persnr+dtos(datum)"}});
    g<JobContext>().cnummerdf = "10001";
    script.dialog("Bearbeitung des Rapports für den Kunden 777     ")
        .check([](ui::Dialog& d) { EXPECT_EQ(zeilen(d), 3) << "777, 00777 and 777 after blanks, not 7770"; })
        .key(ui::key::Esc);
    actaltR();
    script.verify();
}

TEST_F(Rapport, AReportHeldElsewhereIsLeftAlone) {
    // Row 1 is the only one this browse lists, so `e` is bound to meet the lock.
    test::OtherWorkstation other(
        test::OtherWorkstation::locksRecord(os::native(g<Folders>().kdpfad + "RAPPORT.DBF"), 1));
    ASSERT_TRUE(other.held());
    g<Network>().netz = true;
    script.dialog(kBrowse).key('e').key(ui::key::Esc);
    // Answering N ends the attempt: H9010 follows and no edit form.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    actaltR();
    script.verify();
    // Freed before the table is read back.
    other.release();
    EXPECT_EQ(text(berichte()[0], "MATERIAL"), "Dichtung");
    EXPECT_EQ(dbf::workspace().selected(), area::DOCUMENT);
}

TEST_F(Rapport, WithoutTheServiceProgramsReportsTheBrowseSaysSo) {
    // Only the index goes, the table stays: that is enough for the reports to count as not there.
    fs::remove(os::native(g<Folders>().kdpfad + "RAPPORT.NTX"));
    script.message("H2950");
    callAction("actaltR");
    script.verify();
    // H2950 is also expected for an unknown job, so the text has to tell which case was met.
    EXPECT_NE(script.transcript().find("Die Rapports des Kundendienstes (rapport) sind nicht vorhanden"),
              std::string::npos);
}

}  // namespace
}  // namespace veq::test
