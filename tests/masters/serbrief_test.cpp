// The serial letters: the filters of the address table, its passes, the letter
// document and its picker, the re-sort and the hand-over to the office program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dbf/filelock.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "masters/adressbank.h"
#include "masters/auftraeges.h"
#include "masters/serbrief.h"
#include "os/launcher.h"
#include "os/syncs.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/files.h"
#include "support/installation.h"
#include "support/killpoints.h"
#include "support/scopedhook.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::Row;

xb::Value day(int y, int m, int d) { return xb::Value(xb::Date::fromYmd(y, m, d)); }

Row person(const char* nr, const char* kurz, const char* adr1, const char* plz, const char* ort, const char* serien) {
    return {{"PERSNR", xb::Value(nr)}, {"KURZNAME", xb::Value(kurz)}, {"ADR1", xb::Value(adr1)},
            {"PLZ", xb::Value(plz)},   {"ORT", xb::Value(ort)},       {"SERIEN", xb::Value(serien)},
            {"TELEFON", xb::Value("0711 1")}};
}

// Bookings are a customer's by its number; the account of a customer without a debtor
// account is the collective one.
Row booking(const char* persnr, double umsatz, int year) {
    // All bookings fall on 1 March, so a case picks them by year alone, and the date read back for
    // a latest booking is that day.
    return {{"PERSNR", xb::Value(persnr)}, {"GEGEN", xb::Value(99999.0, 0)}, {"UMSATZ", xb::Value(umsatz, 2)},
            {"RDAT", day(year, 3, 1)}};
}

Row job(double vorgang, const char* persnr, double umsatz, int year) {
    return {{"VORGANG", xb::Value(vorgang, 0)}, {"PERSNR", xb::Value(persnr)}, {"UMSATZ", xb::Value(umsatz, 2)},
            {"DATUM", day(year, 5, 1)}};
}

class SerialLetters : public ::testing::Test {
protected:
    // Declared ahead of the folder members, whose initialisers call it; members are initialised in
    // the order of their declaration.
    test::Installation inst;
    ui::headless::Script script;
    // Records the starts of the office program, so a test can count them and compare their
    // arguments.
    os::ScopedRecordingLauncher office;
    dbf::Workspace& ws = dbf::workspace();
    fs::path stamm = inst.folder("STAMM"), local = inst.folder("LOCAL"), vorlagen = inst.folder("VORL"),
             fakt = inst.folder("FAKT"), officeDir = inst.folder("OFFICE");

    void SetUp() override {
        Folders& f = g<Folders>();
        // The code under test is given drive paths, while the tests reach the same folders through
        // the paths that inst.folder() returns.
        f.stpfad = "F:\\STAMM\\";
        f.localpfad = "F:\\LOCAL\\";
        f.vorlagenpfad = "F:\\VORL\\";
        f.faktpfad = "F:\\FAKT\\";
        Session& s = g<Session>();
        s.officepfad = "F:\\OFFICE\\";
        s.progtyp = "O1";
        s.progpfad = "office";
        s.progendung = ".doc";
        s.progansi = "N";
        // Fixes two results: the year 2023, which ujahrdef takes without asking further, and the
        // 20230615 in the name of the letter's copy.
        s.arbdatum = xb::Date::fromYmd(2023, 6, 15);
        g<Network>().netdf = 1;
        // Postcode order is 1, 2, 3, but by the name line Grete comes before Hans, which gives 2,
        // 1, 3. The two sort orders can therefore be told apart.
        test::makeCatalogueTable(stamm, "PERSDAT",
                                 {person("1", "MEIER", "Hans Meier", "70173", "Stuttgart", "J"),
                                  person("2", "MUELLER", "Grete Müller", "70199", "Stuttgart", "N"),
                                  person("3", "ZIEGLER", "Ziegler Bau", "80331", "München", "J")});
        // Number 1 is a customer's as well as a supplier's, which the test of added passes relies
        // on.
        test::makeCatalogueTable(stamm, "LIEFDAT",
                                 {person("1", "GROSSO", "Grosso Handel", "70173", "Stuttgart", "N"),
                                  person("5", "ALPHA", "Alpha Elektro", "80331", "München", "N")});
        // By jobs customer 2 has 300 in 2023 and 800 since then, customer 3 has 50 in 2022 and
        // customer 1 has none.
        test::makeCatalogueTable(stamm, "VORDAT",
                                 {job(10000, "2", 300, 2023), job(10001, "2", 500, 2024), job(10002, "3", 50, 2022)});
        // Customer 1 has 800 + 400 + 50 = 1250 in 2023 and 1350 with the 100 of 2024; customer 2
        // has 1500 in 2024 and customer 3 has 2000 in 2022. Customer 1's records lie scattered
        // among the others, so a total cannot be taken from neighbouring records.
        test::makeCatalogueTable(fakt, "DEBIT",
                                 {booking("1", 800, 2023), booking("2", 1500, 2024), booking("1", 400, 2023),
                                  booking("1", 100, 2024), booking("3", 2000, 2022), booking("1", 50, 2023)});
        std::ofstream(vorlagen / "serienbrief.doc", std::ios::binary) << "BRIEF\r\n";
    }
    // The write hook is global; left set by a test that ended early, it would act on the writes of
    // the next one.
    void TearDown() override { dbf::testing::beforeWrite = nullptr; }

    // The file of a table in `dir` as it lies there, whatever the case of its name.
    static fs::path onDisk(const fs::path& dir, const std::string& name) {
        for (const auto& e : fs::directory_iterator(dir))
            if (xb::upper(e.path().filename().string()) == xb::upper(name)) return e.path();
        // Without a match the plain path comes back, which does not exist, so a test can ask
        // fs::exists() about it to prove that a table is absent.
        return dir / name;
    }

    // A pass of `v` into a table emptied first; the numbers it holds, in record order.
    std::string pass(SerbriefVars v) {
        // Set on the by-value copy: the caller's variables keep their own adressdel. The table
        // stays open in its area afterwards, so a test that reads or replaces the file closes the
        // area first.
        v.adressdel = "J";
        EXPECT_TRUE(openAdressbank(v, true, "H3900"));
        EXPECT_TRUE(serbriefPass(v));
        return numbers();
    }
    std::string numbers() {
        dbf::WorkArea& a = ws.area(area::SERIAL_ADDRESSES);
        // An empty table gives an empty string. The loop leaves the area at its end, so a caller
        // that then reads fields goes to the top first.
        std::string all;
        for (a.goTop(); !a.eof(); a.skip(1)) all += xb::alltrim(a.fieldGet("PERSNR").text()) + ";";
        return all;
    }
    // For the tests that call openAdressbank and serbriefPass themselves; those that run only
    // serbrief() do without it. DEBIT is not opened here, although the turnover filters read its
    // bookings.
    void openMasters() {
        ws.select(area::PERSDAT).open((stamm / "persdat.dbf").string(), "PERSDAT");
        ws.select(area::LIEFDAT).open((stamm / "liefdat.dbf").string(), "LIEFDAT");
        ws.select(area::VORDAT).open((stamm / "vordat.dbf").string(), "VORDAT");
        for (const char* ix : {"vordat", "vordata", "vordatp", "vordatd", "vordatk"})
            ws.area(area::VORDAT).addIndex((stamm / (std::string(ix) + ".ntx")).string());
    }
    // Each record of a table as "PERSNR|ADR1|PLZ|ORT" in its stored bytes.
    static std::string dump(const fs::path& file) {
        // Reads through a table object of its own and takes raw field bytes, so that the code page
        // of the stored text shows: ü is 0x81 in code page 850 and 0xFC in the Windows one.
        auto t = dbf::Table::tryOpen(file.string(), dbf::OpenMode::ReadOnly);
        if (!t) return "missing";
        std::string out;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            t->readRecord(r, rec.data());
            // Records marked as deleted still lie in the file and count in recCount(), so they are
            // passed over here.
            if (dbf::Table::isDeleted(rec.data())) continue;
            std::string line;
            for (const char* f : {"PERSNR", "ADR1", "PLZ", "ORT"})
                line += (line.empty() ? "" : "|") + xb::rtrim(std::string(t->rawField(rec.data(), t->fieldIndex(f))));
            out += line + "\n";
        }
        return out;
    }
};

TEST_F(SerialLetters, EachFilterSelectsItsAddresses) {
    openMasters();
    struct Case {
        const char* what;
        std::function<void(SerbriefVars&)> set;
        const char* expected;
    };
    // With a minimum of 1000, the year 2023 alone leaves customer 1 with 1250. Counting from 2023
    // on adds customer 2 with 1500, and only the year 0, meaning all years, lets in customer 3,
    // whose 2000 are from 2022. The blanks that fill up a postcode prefix are not compared.
    const Case cases[] = {
        {"all", [](SerbriefVars&) {}, "1;2;3;"},
        {"flag", [](SerbriefVars& v) { v.seriendf = "J"; }, "1;3;"},
        {"postcode prefix", [](SerbriefVars& v) { v.plz1 = "7    "; }, "1;2;"},
        {"whole postcode", [](SerbriefVars& v) { v.plz1 = "70173"; }, "1;"},
        {"the prefix begins the postcode", [](SerbriefVars& v) { v.plz1 = "8    "; }, "3;"},
        {"a prefix is no part further on", [](SerbriefVars& v) { v.plz1 = "3    "; }, ""},
        {"bookings of 2023", [](SerbriefVars& v) { v.mumsatz = 1000; v.ujahr = 2023; }, "1;"},
        {"bookings since 2023", [](SerbriefVars& v) { v.mumsatz = 1000; v.ujahr = 2023; v.ufolg = "J"; }, "1;2;"},
        {"bookings of all years", [](SerbriefVars& v) { v.mumsatz = 1000; v.ujahr = 0; }, "1;2;3;"},
        {"no minimum: no filter", [](SerbriefVars& v) { v.mumsatz = 0; v.ujahr = 2023; }, "1;2;3;"},
        {"suppliers have no turnover filter", [](SerbriefVars& v) { v.kart = "L"; v.mumsatz = 1000; }, "1;5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh variables for each case, so that no filter carries over into the next; untouched,
        // they select all the customers.
        SerbriefVars v;
        c.set(v);
        EXPECT_EQ(pass(v), c.expected);
    }
    // What a booked customer's address carries.
    SerbriefVars v;
    v.mumsatz = 1000;
    v.ujahr = 2023;
    v.ufolg = "J";
    // Unlike "J", an "N" does not filter: customer 1, whose own record says "J", is still selected
    // and is the first address read below.
    v.seriendf = "N";
    pass(v);
    dbf::WorkArea& a = ws.area(area::SERIAL_ADDRESSES);
    a.goTop();
    EXPECT_EQ(xb::rtrim(a.fieldGet("ADR1").text()), "Hans Meier");
    EXPECT_EQ(xb::rtrim(a.fieldGet("TELEFON").text()), "0711 1");
    EXPECT_EQ(xb::rtrim(a.fieldGet("SERIEN").text()), "N") << "the dialog's flag, not the record's";
    a.close();

    // Without the bookings the jobs' turnover counts, with the same year rule.
    dbf::workspace().area(area::DEBIT).close();
    // The bookings' area is closed before the file goes, as an open handle could go on serving the
    // records of a removed file.
    fs::remove(fakt / "debit.dbf");
    // Customer 2 has 300 in 2023, below 600, but 800 from 2023 on. Customer 3 reaches the minimum
    // of 50 exactly and is taken, so the bound is inclusive.
    const Case jobs[] = {
        {"jobs of 2023", [](SerbriefVars& v) { v.mumsatz = 600; v.ujahr = 2023; }, ""},
        {"jobs since 2023", [](SerbriefVars& v) { v.mumsatz = 600; v.ujahr = 2023; v.ufolg = "J"; }, "2;"},
        {"jobs of all years", [](SerbriefVars& v) { v.mumsatz = 50; v.ujahr = 0; }, "2;3;"},
    };
    for (const Case& c : jobs) {
        SCOPED_TRACE(c.what);
        SerbriefVars w;
        c.set(w);
        EXPECT_EQ(pass(w), c.expected);
    }
}

// A table of its own with the turnover fields, placed in the template folder, receives
// the turnover and the date of the latest booking counted.
TEST_F(SerialLetters, AnOwnTableTakesTheTurnoverAndTheLatestBooking) {
    openMasters();
    // The layout of the address table with two fields more; the pass fills them in addition to the
    // address.
    dbf::Structure own = *layoutStructure("st1", 40);
    own.push_back({"UMSATZ", 'N', 12, 2});
    own.push_back({"RDAT", 'D', 8, 0});
    testsupport::makeTableByName(vorlagen / "umsatz.dbf", own, std::vector<Row>{}, {});
    SerbriefVars v;
    v.adressbank = "umsatz";
    v.mumsatz = 1000;
    v.ujahr = 2023;
    v.ufolg = "J";
    EXPECT_EQ(pass(v), "1;2;");
    EXPECT_FALSE(fs::exists(onDisk(local, "umsatz.dbf"))) << "the table of the template folder is used";
    dbf::WorkArea& a = ws.area(area::SERIAL_ADDRESSES);
    a.goTop();
    // 800 + 400 + 50 of 2023 and 100 of 2024.
    EXPECT_EQ(a.fieldGet("UMSATZ").number(), 1350);
    // The last record of customer 1 in the file is from 2023, so the date has to come from
    // comparing the bookings, not from the one read last.
    EXPECT_EQ(a.fieldGet("RDAT").date(), xb::Date::fromYmd(2024, 3, 1)) << "the latest booking counted";
    a.skip(1);
    EXPECT_EQ(a.fieldGet("UMSATZ").number(), 1500);
}

TEST_F(SerialLetters, PassesAddUpAndACustomerAndASupplierOfOneNumberStayTwo) {
    openMasters();
    SerbriefVars v;
    v.plz1 = "7    ";
    EXPECT_EQ(pass(v), "1;2;");
    v.kart = "L";
    // Keeps the two customers while the suppliers are added. The postcode prefix still holds, so
    // supplier 5 with 80331 stays out.
    v.adressdel = "N";
    ASSERT_TRUE(openAdressbank(v, true, "H3900"));
    ASSERT_TRUE(serbriefPass(v));
    EXPECT_EQ(numbers(), "1;2;1;") << "supplier 1 is another address than customer 1";
    // The same pass again on the table still open, without another openAdressbank.
    ASSERT_TRUE(serbriefPass(v));
    EXPECT_EQ(numbers(), "1;2;1;") << "an address already there is not added again";
    // Each pass reads the bookings under its own year rule.
    SerbriefVars w;
    // In 2024 alone customer 1 has only 100 and customer 2 has 1500.
    w.mumsatz = 1000;
    w.ujahr = 2024;
    w.adressdel = "J";
    ASSERT_TRUE(openAdressbank(w, true, "H3900"));
    ASSERT_TRUE(serbriefPass(w));
    EXPECT_EQ(numbers(), "2;");
    // From 2023 on customer 1 has 1350 and qualifies. Totals kept from the pass before would still
    // show its 100 and leave it out.
    w.ujahr = 2023;
    w.ufolg = "J";
    ASSERT_TRUE(serbriefPass(w));
    EXPECT_EQ(numbers(), "1;2;");
}

// A pass of many addresses appends them as one change: its syncs are those of a pass of a
// few, and a process killed during it leaves the table as it was or with all of them.
TEST_F(SerialLetters, APassOfManyAddressesIsOneChange) {
    constexpr int kPersons = 600;
    openMasters();
    SerbriefVars v;
    std::uint64_t before = os::syncCount();
    const std::string few = pass(v);
    // The measure for the large pass: what opening the table and adding the few addresses cost in
    // syncs.
    const std::uint64_t syncsOfFew = os::syncCount() - before;
    const int had = static_cast<int>(ws.area(area::SERIAL_ADDRESSES).recCount());
    // Addresses must be there beforehand, or the loss of the old ones in a killed pass could not
    // be seen.
    ASSERT_GT(had, 0);

    // The table's file is replaced below, so the area must not hold the old one open.
    ws.area(area::PERSDAT).close();
    std::vector<Row> persons;
    for (int i = 1; i <= kPersons; ++i) {
        // The numbers run from 101 to 700 and meet none of the addresses already in the table, so
        // all 600 are really added.
        const std::string nr = std::to_string(100 + i);
        persons.push_back(person(nr.c_str(), ("K" + nr).c_str(), ("Adresse " + nr).c_str(), "70173", "Stuttgart", "J"));
    }
    test::makeCatalogueTable(stamm, "PERSDAT", persons);
    ws.select(area::PERSDAT).open((stamm / "persdat.dbf").string(), "PERSDAT");
    const auto addMany = [&] {
        SerbriefVars more;
        // Adds to the table instead of emptying it, so the count afterwards is the old number plus
        // 600.
        more.adressdel = "N";
        return openAdressbank(more, true, "H3900") && serbriefPass(more);
    };
    const auto records = [&] {
        // The exclusive open below needs the file free, so the area lets go of it first.
        ws.area(area::SERIAL_ADDRESSES).close();
        dbf::Workspace own;
        dbf::WorkArea& a = own.area(1);
        EXPECT_TRUE(a.open(onDisk(local, "seriendata.dbf").string(), "S", dbf::OpenMode::Exclusive));
        return static_cast<int>(a.recCount());
    };
    // The folder's files as they are before the pass, put back before each try.
    std::vector<std::pair<fs::path, std::string>> saved;
    // Closed before the bytes are saved, so that the copy is of a finished table.
    ws.area(area::SERIAL_ADDRESSES).close();
    for (const auto& e : fs::directory_iterator(local)) saved.emplace_back(e.path(), testsupport::readFile(e.path()));
    const auto restore = [&] {
        ws.area(area::SERIAL_ADDRESSES).close();
        // Everything in the folder goes, not only the saved files: whatever a killed try left
        // behind must not reach the next one.
        for (const auto& e : fs::directory_iterator(local)) fs::remove(e.path());
        for (const auto& [file, bytes] : saved) testsupport::writeFile(file, bytes);
    };

    before = os::syncCount();
    bool added = false;
    // Closing the area counts as part of the run, as it may write too. The number of writes is the
    // upper end of the loop below, which ends the run once at each of them.
    const int all = testsupport::writesOf([&] {
        added = addMany();
        ws.area(area::SERIAL_ADDRESSES).close();
    });
    ASSERT_TRUE(added);
    const std::uint64_t syncsOfMany = os::syncCount() - before;
    // The integer division allows 600 / 500 = 1 sync more than the small pass; a sync for each
    // address would exceed it by far.
    EXPECT_LE(syncsOfMany, syncsOfFew + kPersons / 500) << kPersons << " addresses against " << few;
    EXPECT_EQ(records(), had + kPersons);

    for (int killedAt = 1; killedAt <= all; ++killedAt) {
        restore();
        // False would mean that the run came through without reaching this write, and the try
        // would prove nothing.
        EXPECT_TRUE(testsupport::endedAtWrite(killedAt, [&] {
            addMany();
            ws.area(area::SERIAL_ADDRESSES).close();
        })) << "the pass ended before write " << killedAt;
        const int n = records();
        // With the 3 addresses from before, 3 or 603 is right; a number between them would be half
        // a pass.
        EXPECT_TRUE(n == had || n == had + kPersons) << "killed at write " << killedAt << ": " << n << " addresses";
    }
}

TEST_F(SerialLetters, TheYearChecksAndTheFieldChecks) {
    SerbriefVars v;
    // Without a minimum turnover the year has nothing to limit, so mumsatzdef sets it back to 0.
    v.mumsatz = 0;
    v.ujahr = 2023;
    mumsatzdef(v);
    EXPECT_EQ(v.ujahr, 0);
    // "23" is 2023, the year of the processing date: nothing asked.
    v.ujahr = 23;
    ujahrdef(v);
    EXPECT_EQ(v.ujahr, 2023);
    EXPECT_EQ(v.ufolg, "N");
    // Another year than that of the processing date brings up the question whether the following
    // years count too; its answer goes into ufolg.
    script.dialog("").type("ufolg", "J").key(ui::key::Enter);
    v.ujahr = 22;
    ujahrdef(v);
    script.verify();
    EXPECT_EQ(v.ujahr, 2022);
    EXPECT_EQ(v.ufolg, "J");

    struct Check {
        bool (*check)(const std::string&);
        const char* good;
        const char* bad;
        const char* message;
        const char* helpId;
    };
    // The refused values include a blank and an "N" with a trailing blank, so neither passes for a
    // valid letter.
    const Check checks[] = {{xkart, "L", "X", "Zulässige Eingaben sind K/L", "H3902"},
                            {xseriendf, "J", " ", "Zulässige Eingaben sind J/N", "H3902"},
                            {xadressdel, "N", "K", "Zulässige Eingaben sind J/N", "H3902"},
                            {xsort, "P", "N ", "Zulässige Eingaben sind P/N", "H3902"},
                            {xseraus, "J", "P", "Zulässige Eingaben sind J/N", "H9902"}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.message);
        EXPECT_TRUE(c.check(c.good));
        // The message is scripted before the check that raises it, and its text is read through
        // the reference afterwards. The good value above has none scripted, as it must pass
        // silently.
        auto& told = script.message(c.helpId);
        EXPECT_FALSE(c.check(c.bad));
        EXPECT_EQ(told.lines().at(1), c.message);
        EXPECT_EQ(g<DialogState>().wnr, c.helpId);
    }
}

TEST_F(SerialLetters, TheDocumentPickerTakesOnlyATemplateOfTheTemplateFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> chosen;  // empty: cancelled
        const char* dokdatei;
        bool told;
    };
    // Twelve characters, one more than "serienbrief", which is accepted. The file exists, so only
    // the length of its name can be the reason for refusing it.
    std::ofstream(vorlagen / "zwoelfzeiche.doc") << "x";
    const Case cases[] = {
        {"cancelled", {}, "", false},
        {"a template", {"F:\\VORL\\serienbrief.doc"}, "serienbrief", false},
        {"another folder", {"F:\\LOCAL\\serienbrief.doc"}, "", true},
        {"a name too long", {"F:\\VORL\\zwoelfzeiche.doc"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SerbriefVars v;
        // Names no template, so the picker opens. It also shows that a cancelled or refused choice
        // clears the field instead of keeping the old name.
        v.dokdatei = "fehlt";
        auto& picker = script.fileDialog();
        if (c.chosen.empty()) picker.cancel();
        else picker.answer(c.chosen);
        if (c.told) script.message("S3xxx");
        // True even when the choice was cancelled or refused; the outcome is to be read from
        // dokdatei.
        EXPECT_TRUE(doksuche(v));
        script.verify();
        EXPECT_EQ(xb::rtrim(v.dokdatei), c.dokdatei);
        EXPECT_EQ(picker.seen().file.title, "Auswahl des Office-Serienbriefes");
    }
    SerbriefVars there;
    // Found although the file's name is in lower case, and left as it was typed.
    there.dokdatei = "SERIENBRIEF";
    EXPECT_TRUE(doksuche(there));  // present: no dialog
    EXPECT_EQ(there.dokdatei, "SERIENBRIEF");
}

TEST_F(SerialLetters, TheTableBuiltSortedAndHandedOverInOneRun) {
    // "22" is 2022, not the year of the processing date: the following years are asked.
    script.dialog("H3900").type("mumsatz", "1000").type("ujahr", "22").type("sort", "P").press("OK");
    // The question about the following years comes up as a second dialog under the same id. With
    // it the bookings count from 2022 on: 1350, 1500 and 2000, so all three customers reach the
    // minimum of 1000.
    script.dialog("H3900").type("ufolg", "J").key(ui::key::Enter);
    script.dialog("H3902").type("antwort", "N").key(ui::key::Enter);
    script.message("S3xx");
    script.message("S3xx");
    serbrief();
    script.verify();
    const char* sorted =
        "1|Hans Meier|70173|Stuttgart\n2|Grete M\x81ller|70199|Stuttgart\n3|Ziegler Bau|80331|M\x81nchen\n";
    EXPECT_EQ(dump(onDisk(local, "seriendata.dbf")), sorted);
    // The table handed to the office program. It equals the address table byte for byte in these
    // fields because progansi is "N".
    EXPECT_EQ(dump(onDisk(local, "adresse.dbf")), sorted);
    const fs::path copy = officeDir / "Serien-20230615.doc";
    EXPECT_EQ(testsupport::readFile(copy), "BRIEF\r\n");
    ASSERT_EQ(office->calls().size(), 1u);
    // The office program is started with the dated copy in its own folder, not with the template.
    EXPECT_EQ(office->calls()[0], (os::RecordingLauncher::Call{"office", {copy.string()}, false}));
}

TEST_F(SerialLetters, AMissingTemplateStopsOnlyARunThatStartsTheLetter) {
    script.dialog("H3900").type("dokdatei", "FEHLT").press("OK");
    script.fileDialog().cancel();
    auto& missing = script.message("H3903");
    serbrief();
    script.verify();
    // The cancelled picker has cleared the name, so the message has nothing between its two
    // blanks.
    EXPECT_EQ(missing.lines().at(1), "Die Datei  existiert nicht, sie muss zuvor im Officeprogramm erstellt worden sein");
    // The run stopped before it made the table.
    EXPECT_FALSE(fs::exists(local / "seriendata.dbf"));

    // Without the letter the template is not needed: after the same cancelled picker the table is
    // built and no message comes.
    script.dialog("H3900").type("seraus", "N").type("dokdatei", "FEHLT").press("OK");
    script.fileDialog().cancel();
    script.dialog("H3902").type("antwort", "N").key(ui::key::Enter);
    serbrief();
    script.verify();
    EXPECT_EQ(dump(onDisk(local, "seriendata.dbf")),
              "2|Grete M\x81ller|70199|Stuttgart\n1|Hans Meier|70173|Stuttgart\n3|Ziegler Bau|80331|M\x81nchen\n")
        << "by the name line";
    EXPECT_TRUE(office->calls().empty());
}

TEST_F(SerialLetters, ThePrintingReSortsAndHandsOverByPostcodeOrName) {
    openMasters();
    SerbriefVars v;
    pass(v);
    ws.area(area::SERIAL_ADDRESSES).close();
    struct Case {
        const char* sort;
        const char* progansi;
        const char* dump;
    };
    // The cases share one table, each sorting what the one before left. The last follows a sort by
    // postcode and still expects name order, so a blank sorts by name instead of leaving the order
    // alone.
    const Case cases[] = {
        {"P", "N", "1|Hans Meier|70173|Stuttgart\n2|Grete M\x81ller|70199|Stuttgart\n3|Ziegler Bau|80331|M\x81nchen\n"},
        {"N", "N", "2|Grete M\x81ller|70199|Stuttgart\n1|Hans Meier|70173|Stuttgart\n3|Ziegler Bau|80331|M\x81nchen\n"},
        {"P", "J", "1|Hans Meier|70173|Stuttgart\n2|Grete M\xFCller|70199|Stuttgart\n3|Ziegler Bau|80331|M\xFCnchen\n"},
        {" ", "J", "2|Grete M\xFCller|70199|Stuttgart\n1|Hans Meier|70173|Stuttgart\n3|Ziegler Bau|80331|M\xFCnchen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sort) + c.progansi);
        g<Session>().progansi = c.progansi;
        // Drops the starts of the cases before, so that exactly one is expected for each.
        office->clear();
        script.dialog("H2880").type("sort", c.sort).press("OK");
        script.message("H2882");
        script.message("H2882");
        serbriefd();
        script.verify();
        EXPECT_EQ(dump(onDisk(local, "adresse.dbf")), c.dump);
        EXPECT_EQ(office->calls().size(), 1u);
    }
    // The re-sort changes the table itself, here last by name; the conversion for progansi "J"
    // shows only in adresse.dbf.
    EXPECT_EQ(dump(onDisk(local, "seriendata.dbf")),
              "2|Grete M\x81ller|70199|Stuttgart\n1|Hans Meier|70173|Stuttgart\n3|Ziegler Bau|80331|M\x81nchen\n")
        << "the table itself stays in code page 850";
}

TEST_F(SerialLetters, BadTablesAndAFullDiskLoseNothing) {
    // A table that is not there is told, not made.
    script.dialog("H2880").type("adressbank", "KEINE").press("OK");
    auto& missing = script.message("H2880");
    serbriefd();
    script.verify();
    EXPECT_EQ(missing.lines().at(1), "Die Adressdatenbank KEINE.dbf existiert weder in F:\\LOCAL\\ noch in F:\\VORL\\");
    // Both spellings are looked for, as a file system may tell upper from lower case.
    EXPECT_FALSE(fs::exists(local / "keine.dbf"));
    EXPECT_FALSE(fs::exists(local / "KEINE.dbf"));

    // A name that leaves the folder is no table name.
    script.dialog("H2880").type("adressbank", "..\\..\\X").press("OK");
    auto& noName = script.message("H2880");
    serbriefd();
    script.verify();
    EXPECT_EQ(noName.lines().at(1), "Der Name der Adressdatenbank \"..\\..\\X\" ist kein Dateiname");

    openMasters();
    SerbriefVars v;
    pass(v);
    ws.area(area::SERIAL_ADDRESSES).close();
    const std::string before = testsupport::readFile(onDisk(local, "seriendata.dbf"));

    // A full disk at the re-sort.
    script.dialog("H2880").type("sort", "P").press("OK");
    auto& full = script.message("H2880");
    // Each write of a table now throws, as on a full disk, until the hook is restored.
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] { throw dbf::Error("seriendata.dbf", "No space left on device"); });
    serbriefd();
    writeHook.restore();
    script.verify();
    EXPECT_EQ(full.lines().at(1), "Die Adressdatenbank seriendata konnte nicht sortiert werden:");
    EXPECT_EQ(full.lines().back(), "Sie ist unverändert erhalten");
    EXPECT_EQ(testsupport::readFile(onDisk(local, "seriendata.dbf")), before);
    // Keeps the comparison above from passing on two empty or nearly empty files.
    EXPECT_GT(before.size(), 500u);
    EXPECT_TRUE(office->calls().empty());

    // Held by another workstation: the user gives up, the table keeps its order.
    dbf::WorkArea& other = ws.area(50);
    ASSERT_TRUE(other.open(onDisk(local, "seriendata.dbf").string(), "OTHER", dbf::OpenMode::Shared));
    script.dialog("H2880").type("sort", "P").press("OK");
    script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");  // back to the menu
    script.message("H9010");
    serbriefd();
    script.verify();
    // The hold must end before the file is overwritten below.
    other.close();
    EXPECT_EQ(testsupport::readFile(onDisk(local, "seriendata.dbf")), before);

    // A damaged table is an error of its file, never read as addresses.
    std::ofstream(onDisk(local, "seriendata.dbf"), std::ios::binary | std::ios::trunc) << "kaputt";
    script.dialog("H2880").type("sort", "P").press("OK");
    // The error reaches the caller as an exception; unlike the full disk it is not turned into a
    // message.
    EXPECT_THROW(serbriefd(), dbf::Error);
    EXPECT_EQ(testsupport::readFile(onDisk(local, "seriendata.dbf")), "kaputt");
}

}  // namespace
}  // namespace veq
