// The postcode lookup and learning of the job master's addresses, and the job history of
// a customer.
#include <gtest/gtest.h>

#include "state/areas.h"
#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "masters/auftraege.h"
#include "masters/postcodes.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

// Keeps the three values pplzneu works on between calls, so a test can leave the postcode entry
// several times in a row and see what the earlier exits left behind. The lookup changes them in
// place, and the checks read them afterwards.
class Postcodes : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    std::string entry;
    // Both start as blanks of a fixed width: five for the postcode, thirty for the town. The
    // thirty is the width the long Munich name is cut to in the first test.
    xb::Value stored = xb::Value("     "), town = xb::Value(std::string(30, ' '));

    // The masters code reads its folder from stpfad in drive-letter form, while the tests write
    // the tables through `stamm`. Both have to mean the same folder, or a lookup would find no
    // table.
    void SetUp() override { g<Folders>().stpfad = "F:\\STAMM\\"; }
    // A postcode table of the given postcodes plus `filler` more, which makes it complete
    // beyond 13000.
    void table(int filler = 0) {
        std::vector<test::Row> rows = {{{"PLZ", xb::Value("10115")}, {"ORT", xb::Value("Berlin")}},
                                       {{"PLZ", xb::Value("80331")},
                                        {"ORT", xb::Value("München Altstadt-Lehel mit einem sehr langen Namen")}}};
        // The filler postcodes count up from 20000, so 13000 of them end at 32999. They never
        // collide with the two fixed rows or with 12345 and 99999, which the tests need as misses.
        for (int n = 0; n < filler; ++n)
            rows.push_back({{"PLZ", xb::Value(std::to_string(20000 + n))}, {"ORT", xb::Value("Ort")}});
        test::makeCatalogueTable(stamm, "PLZ", rows);
    }
    // Only the typed text is set anew. `stored` and `town` carry over from the previous call, and
    // on that the checks of an unchanged or still unknown postcode depend.
    void lookup(const std::string& typed) {
        entry = typed;
        pplzneu({entry, stored, town});
    }
    std::string townText() const { return xb::rtrim(town.text()); }
    // Counts in the PLZ area of the shared workspace, so that area has to be open, as it is after
    // the lookups and learning calls that precede each use.
    int postcodes() {
        dbf::WorkArea& plz = dbf::workspace().area(area::PLZ);
        return static_cast<int>(plz.recCount());
    }
};

TEST_F(Postcodes, AHitBringsTheTownCutToItsField) {
    table();
    lookup("10115");
    EXPECT_EQ(townText(), "Berlin");
    EXPECT_EQ(xb::rtrim(stored.text()), "10115");
    lookup("80331");
    EXPECT_EQ(town.text(), xb::left("München Altstadt-Lehel mit einem sehr langen Namen", 30));
    // Unchanged from the stored postcode: nothing is looked up.
    town = xb::Value("von Hand");
    // The stored postcode is already 80331 from the lookup before. A second search would put the
    // Munich name back over the town typed by hand.
    lookup("80331");
    EXPECT_EQ(townText(), "von Hand");
}

TEST_F(Postcodes, ASmallTableEmptiesTheTownAndLearnsFiveDigitPostcodes) {
    table();
    town = xb::Value("Alt");
    // No row has 12345 and the table holds only two, so this is the miss in a small table: the old
    // town goes and nothing is remembered as stored.
    lookup("12345");
    EXPECT_EQ(townText(), "");
    EXPECT_EQ(xb::rtrim(stored.text()), "");  // still unknown: the next exit looks again
    // Two rows become three. The second call with the same postcode has to find the row just
    // written and leave the count alone.
    pplzerg(entry, xb::Value("Neustadt"));
    EXPECT_EQ(postcodes(), 3);
    pplzerg(entry, xb::Value("Neustadt"));
    EXPECT_EQ(postcodes(), 3);  // learned once
    // Works only because the earlier miss left the stored postcode empty. Had 12345 been kept,
    // this exit would count as unchanged and the learned town would not appear.
    lookup("12345");
    EXPECT_EQ(townText(), "Neustadt");
    pplzerg("1234", xb::Value("Kurz"));
    EXPECT_EQ(postcodes(), 3);  // a shorter postcode is never learned
    lookup(" 1011");
    EXPECT_EQ(townText(), "");  // a leading blank is no hit
}

TEST_F(Postcodes, ACompleteListOpensThePickerOrKeepsTheTypedPostcode) {
    // Two fixed rows and 13000 fillers make 13002, the count the end of the test expects again.
    table(13000);
    g<Network>().gesamtplz = true;
    town = xb::Value("Alt");
    lookup("99999");
    EXPECT_EQ(townText(), "Alt");  // no picker registered: the typed postcode stays
    EXPECT_EQ(entry, "99999");

    // The action table outlives the test, so it is copied here and put back at the end. Otherwise
    // the picker registered below would still answer in later tests.
    ActionTable saved = actionTable();
    std::string seen;
    // Plays the picker without moving the record: it only notes the town the area stands on and
    // the active order. Whatever is taken over afterwards is therefore the record the lookup
    // itself had positioned.
    registerAction("plzwahl", [&seen] {
        dbf::WorkArea& plz = dbf::workspace().current();
        seen = xb::rtrim(plz.fieldGet("ORT").text()) + "/" + std::to_string(plz.order());
    });
    lookup("berl");
    EXPECT_EQ(seen, "Berlin/2");  // letters: the picker opens in town order
    EXPECT_EQ(townText(), "Berlin");
    // The entry held "berl"; the picked record's postcode replaces it, not only the town.
    EXPECT_EQ(entry, "10115");
    pplzerg("12345", xb::Value("Neu"));
    EXPECT_EQ(postcodes(), 13002);  // the complete list learns nothing
    actionTable() = saved;
}

TEST_F(Postcodes, WithoutAPostcodeTableNothingHappens) {
    town = xb::Value("Alt");
    lookup("10115");
    EXPECT_EQ(townText(), "Alt");
    // Learning must not create a missing table. The check below looks for the file itself, since
    // there is no area whose records could be counted.
    pplzerg("10115", town);
    EXPECT_FALSE(std::filesystem::exists(stamm / "plz.dbf"));
}

// Builds a customer and his jobs as real tables and opens them as the job history expects them.
// The customer is given by the record PERSDAT stands on, because no test passes his number to
// auftraege.
class JobHistoryTest : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();

    // Job n gets the number 10000 + n, a turnover of 100 * n and a date in 2023 for odd n, in 2024
    // for even n. Every expected total can thus be worked out from `count` alone.
    void jobs(int count) {
        std::vector<test::Row> rows;
        for (int n = 1; n <= count; ++n)
            rows.push_back({{"VORGANG", xb::Value(10000 + n, 0)}, {"PERSNR", xb::Value("7")},
                            {"DATUM", xb::Value(xb::Date::fromYmd(n % 2 ? 2023 : 2024, 1, 1))},
                            {"UMSATZ", xb::Value(100.0 * n, 2)}, {"V", xb::Value("J")}});
        // One job with a blank customer number. If it were taken for customer 7, its number 20000
        // would show in the list and its 5.00 would spoil the total.
        rows.push_back({{"VORGANG", xb::Value(20000, 0)}, {"PERSNR", xb::Value("     ")}, {"UMSATZ", xb::Value(5.0, 2)}});
        test::makeCatalogueTable(stamm, "VORDAT", rows);
        test::makeCatalogueTable(stamm, "PERSDAT", {{{"PERSNR", xb::Value("7")}, {"KURZNAME", xb::Value("MEIER")}}});
        g<Folders>().stpfad = "F:\\STAMM\\";
        ws.select(area::PERSDAT).open((stamm / "persdat.dbf").string(), "PERSDAT");
        ws.current().goTop();
        dbf::WorkArea& v = ws.select(area::VORDAT);
        v.open((stamm / "vordat.dbf").string(), "VORDAT");
        for (const char* ix : {"vordat", "vordata", "vordatp", "vordatd", "vordatk"})
            v.addIndex((stamm / (std::string(ix) + ".ntx")).string());
        // Order 1 is the first index added, vordat, so the sequence of the names in the loop above
        // matters.
        v.setOrder(1);
        v.goTop();
    }
};

TEST_F(JobHistoryTest, ListsTheLastThirtyAndTotalsThemAll) {
    // Both sides of the limit: thirty jobs fit and get the plain title, the thirty-first brings
    // the title of the last thirty and pushes out 10001.
    for (int count : {30, 31}) {
        SCOPED_TRACE(count);
        // The second pass writes the same tables again, so the areas the first pass opened have to
        // be closed beforehand.
        ws.closeAll();
        jobs(count);
        JobHistory h;
        h.vwnr = "H07-01";
        // The window and its key are scripted before the call, because auftraege runs the dialog
        // to its end before it returns.
        auto& w = script.dialog("H07-01").key(ui::key::PgDn);
        auftraege(true, h);
        const std::string& title = w.seen().title;
        if (count == 30) EXPECT_EQ(title.rfind("Auflistung der Aufträge des Kunden 7    ", 0), 0u) << title;
        else EXPECT_EQ(title.rfind("Auflistung der letzten 30 Aufträge des Kunden 7    ", 0), 0u) << title;
        const std::string& dump = w.seen().dump;
        EXPECT_EQ(dump.find("10001  ") != std::string::npos, count == 30);  // the oldest drops out at 31
        EXPECT_NE(dump.find(xb::str(10000 + count, 5, 0) + "  "), std::string::npos);
        EXPECT_EQ(dump.find("20000"), std::string::npos);  // a job without a customer belongs to nobody
        // The total covers the jobs the window no longer lists: 46,500 for thirty jobs and 49,600
        // for thirty-one, where the listed thirty alone would give 49,500.
        EXPECT_DOUBLE_EQ(h.sumaumsatz, 100.0 * count * (count + 1) / 2);
        EXPECT_EQ(ws.selected(), area::VORDAT);
    }
    script.verify();
}

TEST_F(JobHistoryTest, AYearLimitsTheTotalAndNoWindowShowsNothing) {
    jobs(4);
    JobHistory h;
    h.ujahr = 2024;
    auftraege(false, h);
    // Of the four jobs only numbers 2 and 4 are dated 2024, hence 200 + 400. No dialog is
    // scripted, since false asks for the total without a window.
    EXPECT_DOUBLE_EQ(h.sumaumsatz, 200 + 400);
    script.verify();
}

// His jobs whatever form each writes his number in, in the order of their numbers; a
// neighbour's (70, 17) are not his.
TEST_F(JobHistoryTest, EveryFormOfHisNumberIsHisInTheOrderOfTheJobs) {
    std::vector<test::Row> rows;
    // The rows are stored out of job order, and each of the four jobs writes customer 7
    // differently: with zeros, flush left, flush right and in between. Neither file order nor the
    // order of the raw texts gives the expected list.
    const std::pair<int, const char*> all[] = {{10003, "00007"}, {10001, "7"}, {10004, "    7"}, {10002, " 07  "},
                                               {10005, "70"},    {10006, "17"}};
    for (const auto& [vorgang, persnr] : all)
        rows.push_back({{"VORGANG", xb::Value(vorgang, 0)}, {"PERSNR", xb::Value(persnr)},
                        {"DATUM", xb::Value(xb::Date::fromYmd(2024, 1, 1))}, {"UMSATZ", xb::Value(1.0, 2)}});
    test::makeCatalogueTable(stamm, "VORDAT", rows);
    test::makeCatalogueTable(stamm, "PERSDAT", {{{"PERSNR", xb::Value("7")}, {"KURZNAME", xb::Value("MEIER")}}});
    g<Folders>().stpfad = "F:\\STAMM\\";
    ws.select(area::PERSDAT).open((stamm / "persdat.dbf").string(), "PERSDAT");
    ws.current().goTop();
    dbf::WorkArea& v = ws.select(area::VORDAT);
    v.open((stamm / "vordat.dbf").string(), "VORDAT");
    for (const char* ix : {"vordat", "vordata", "vordatp", "vordatd", "vordatk"})
        v.addIndex((stamm / (std::string(ix) + ".ntx")).string());
    ws.select(area::PERSDAT);
    JobHistory h;
    h.vwnr = "H07-01";
    auto& w = script.dialog("H07-01").key(ui::key::PgDn);
    auftraege(true, h);
    const std::string& dump = w.seen().dump;
    // Each search starts where the previous job was found, so a job listed too early counts as
    // missing. After a failure `at` stays put and the remaining jobs are still checked.
    std::size_t at = 0;
    for (const char* job : {"10001", "10002", "10003", "10004"}) {
        const std::size_t next = dump.find(job, at);
        EXPECT_NE(next, std::string::npos) << job << " missing or out of order:\n" << dump;
        if (next != std::string::npos) at = next;
    }
    EXPECT_EQ(dump.find("10005"), std::string::npos);
    EXPECT_EQ(dump.find("10006"), std::string::npos);
    // Four jobs at 1.00 each. Taking in customer 70 or 17 would raise the sum even if the window
    // did not show the job.
    EXPECT_DOUBLE_EQ(h.sumaumsatz, 4.0);
    script.verify();
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

// The customer and supplier dialogs' postcode: entries, the record being edited and its
// plate code.
class AddressPostcodes : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    ui::headless::Script script;
    std::string plzdf = "        ", ortdf = std::string(35, ' '), ikzdf = "D  ";

    AddressPostcodes() {
        g<Folders>().stpfad = "F:\\STAMM\\";
        test::makeCatalogueTable(stamm, "PERSDAT",
                                 {{{"PERSNR", xb::Value("1")}, {"PLZ", xb::Value("53111")}, {"ORT", xb::Value("Bonn")},
                                   {"KFZ", xb::Value("BN")}}},
                                 false);
        dbf::WorkArea& p = dbf::workspace().select(area::PERSDAT);
        p.open((stamm / "persdat.dbf").string(), "PERSDAT");
        p.goTop();
        EXPECT_TRUE(p.lockRecord());  // as the dialog holds it
    }
    dbf::WorkArea& pers() { return dbf::workspace().area(area::PERSDAT); }
    // A postcode table of `count` rows, plate codes included.
    void table(int count) {
        std::vector<test::Row> rows = {{{"PLZ", xb::Value("10115")}, {"ORT", xb::Value("Berlin")}, {"KFZ", xb::Value("B")}},
                                       {{"PLZ", xb::Value("80331")}, {"ORT", xb::Value("München")}, {"KFZ", xb::Value("M")}}};
        // Starts at 2 because the fixed rows count too: `count` is the exact size of the table,
        // which the tests at 13000 and 13001 rely on.
        for (int n = 2; n < count; ++n)
            rows.push_back({{"PLZ", xb::Value(std::to_string(20000 + n))}, {"ORT", xb::Value("Ort")}});
        test::makeCatalogueTable(stamm, "PLZ", rows);
    }
    // The typed text is padded to the eight characters of the entry. Town and country stay as the
    // previous exit left them, and the held record is passed along for the values found.
    void leave(const std::string& typed) {
        plzdf = xb::padr(typed, 8);
        plzneu({plzdf, ortdf, ikzdf, pers()});
    }
    std::string stored(const char* f) { return xb::rtrim(pers().fieldGet(f).text()); }
};

TEST_F(AddressPostcodes, AHitFillsEntriesAndRecordAndAMissInAShortListEmptiesTheTown) {
    table(13000);  // 13,000 rows are a short list
    leave("10115");
    EXPECT_EQ(xb::rtrim(ortdf), "Berlin");
    EXPECT_EQ(stored("PLZ"), "10115");
    EXPECT_EQ(stored("ORT"), "Berlin");
    EXPECT_EQ(stored("KFZ"), "B");
    leave("12345");
    EXPECT_EQ(xb::rtrim(ortdf), "");
    EXPECT_EQ(stored("ORT"), "");
    EXPECT_EQ(xb::rtrim(plzdf), "12345");  // the user types the town, the save learns it
    // Of these four calls only the first adds a row. The others fail on a known postcode, on four
    // digits and on the foreign country code A, so 13000 rows become 13001.
    plzerg(plzdf, "Neustadt", ikzdf);
    plzerg(plzdf, "Anders", ikzdf);  // a known postcode keeps its town
    plzerg("9999", "Kurz", ikzdf);
    plzerg("54321", "Wien", "A  ");
    dbf::WorkArea& plz = dbf::workspace().area(area::PLZ);
    EXPECT_EQ(plz.recCount(), 13001u);
    plz.setOrder(1);
    ASSERT_TRUE(plz.seek(xb::Value("12345")));
    EXPECT_EQ(xb::rtrim(plz.fieldGet("ORT").text()), "Neustadt");
}

// The postcode found while the dialog holds its record goes into the record beside what
// the dialog typed there: another workstation sees none of it before the save.
TEST_F(AddressPostcodes, AHitWaitsInTheHeldRecordForTheSave) {
    table(2);
    pers().fieldPut("ADR1", xb::Value(std::string("Neuer Name")));
    leave("10115");
    dbf::WorkArea& other = dbf::workspace().area(area::PERSDAT + 1);
    // Acts as the other workstation by opening the same file in a second area. It opens and closes
    // it on every call, so each answer is what the file holds at that moment.
    const auto seen = [&other, this](const char* f) {
        other.open((stamm / "persdat.dbf").string(), "ANDERER", dbf::OpenMode::ReadOnly);
        other.goTop();
        const std::string v = xb::rtrim(other.fieldGet(f).text());
        other.close();
        return v;
    };
    EXPECT_EQ(seen("PLZ"), "53111");
    EXPECT_EQ(seen("ADR1"), "");
    pers().commit();
    EXPECT_EQ(seen("PLZ"), "10115");
    EXPECT_EQ(seen("ADR1"), "Neuer Name");
}

TEST_F(AddressPostcodes, TheCompleteListOpensThePickerWhoseCancelTakesNothing) {
    table(13001);
    ActionTable saved = actionTable();
    bool cancel = true;
    // Moves to 80331 before reporting the cancel, so the test shows that a cancelled picker's
    // position is ignored. `cancel` is captured by reference, which lets the second exit accept
    // with the same action.
    registerAction("plzwahl", [&cancel] {
        dbf::WorkArea& plz = dbf::workspace().current();
        plz.setOrder(1);
        plz.seek(xb::Value("80331"));
        g<DialogState>().esca = cancel;
    });
    ortdf = xb::padr("Alt", 35);
    leave("99999");
    EXPECT_EQ(xb::rtrim(plzdf), "99999");
    EXPECT_EQ(xb::rtrim(ortdf), "Alt");
    EXPECT_EQ(stored("PLZ"), "53111");
    cancel = false;
    // The cancel left 53111 in the record, so the same 99999 is looked up once more and reaches
    // the picker again.
    leave("99999");
    EXPECT_EQ(xb::rtrim(plzdf), "80331");
    EXPECT_EQ(stored("ORT"), "München");
    EXPECT_EQ(stored("KFZ"), "M");
    EXPECT_FALSE(g<DialogState>().esca);
    actionTable() = saved;
}

TEST_F(AddressPostcodes, AForeignAddressIsToldAndThePlateGoesOnlyToTheDialogsPostcode) {
    table(10);
    ikzdf = "A  ";
    auto& told = script.message("H0501");
    g<DialogState>().wnr = "H0501";
    // With A as the country the exit only shows the message; the record keeps 53111. The window
    // number set above is the one the message is expected under.
    leave("1010");
    script.verify();
    EXPECT_EQ(told.lines()[1], "Hinweis: A ist keine deutsche PLZ");
    EXPECT_EQ(stored("PLZ"), "53111");

    pers().fieldPut("KFZ", xb::Value("BLN"));
    // The plate code travels from the held record to the table here, and only to the row of the
    // given postcode. The checks below find Munich's M unchanged and still ten rows.
    kfzneu("10115", pers());
    kfzneu("77777", pers());  // a postcode the table lacks gets nothing
    dbf::WorkArea& plz = dbf::workspace().area(area::PLZ);
    plz.setOrder(1);
    ASSERT_TRUE(plz.seek(xb::Value("10115")));
    EXPECT_EQ(xb::rtrim(plz.fieldGet("KFZ").text()), "BLN");
    ASSERT_TRUE(plz.seek(xb::Value("80331")));
    EXPECT_EQ(xb::rtrim(plz.fieldGet("KFZ").text()), "M");
    EXPECT_EQ(plz.recCount(), 10u);
}

}  // namespace
}  // namespace veq
