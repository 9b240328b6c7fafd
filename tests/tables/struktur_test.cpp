#include <filesystem>
#include <stdexcept>

#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "tables/struktur_fixture.h"
#include "ui/keys.h"
#include "xb/date.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::StrukturFixture;

class Struktur : public StrukturFixture {};

struct Case {
    const char* what;
    const char* feld1;
    const char* ftype;
    double flen, fdec;
    const char* question;  // the delete question: "J", "N", "Esc", or nullptr when none comes
    const char* helpId;    // the message before the rebuild (nullptr: none)
    bool answer, sdel, rebuilt;
    dbf::Structure after;  // the table's structure afterwards
};

const dbf::Structure kBefore = {{"KDNR", 'C', 6, 0}, {"NAME", 'C', 20, 0}, {"NAME2", 'C', 20, 0}, {"UMSATZ", 'N', 10, 2}};

TEST_F(Struktur, AddsChangesAndDeletesFields) {
    const Case cases[] = {
        {"new field", "ort", "C", 25, 0, nullptr, "H3802", true, false, true,
         {{"KDNR", 'C', 6, 0}, {"NAME", 'C', 20, 0}, {"NAME2", 'C', 20, 0}, {"UMSATZ", 'N', 10, 2}, {"ORT", 'C', 25, 0}}},
        {"wider field, name in small letters", "name", "C", 30, 0, nullptr, "H3805", true, false, true,
         {{"KDNR", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"NAME2", 'C', 20, 0}, {"UMSATZ", 'N', 10, 2}}},
        {"more decimals", "UMSATZ", "N", 12, 3, nullptr, "H3805", true, false, true,
         {{"KDNR", 'C', 6, 0}, {"NAME", 'C', 20, 0}, {"NAME2", 'C', 20, 0}, {"UMSATZ", 'N', 12, 3}}},
        {"beginning of a name finds no field", "NAM", "C", 0, 0, nullptr, "H3802", false, true, true, kBefore},
        {"delete, answered J", "NAME", "C", 0, 0, "J", nullptr, false, true, true,
         {{"KDNR", 'C', 6, 0}, {"NAME2", 'C', 20, 0}, {"UMSATZ", 'N', 10, 2}}},
        {"delete, answered N", "NAME", "C", 0, 0, "N", nullptr, false, true, false, kBefore},
        {"delete, cancelled", "NAME", "C", 0, 0, "Esc", nullptr, true, true, false, kBefore},
        {"type change refused", "NAME", "N", 10, 0, nullptr, "H3804", false, false, false, kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::workspace().closeAll();
        fs::remove_all(daten);
        fs::create_directories(daten);
        const std::string table = makeKunden(120, false, true);  // 12 of them marked deleted
        const std::string before = testsupport::readFile(table);
        newScript();
        if (c.helpId) script->message(c.helpId);
        if (c.question) {
            auto& q = script->dialog("Löschabfrage");
            if (std::string(c.question) == "Esc") q.key(ui::key::Esc);
            else q.type("lfrage", c.question).key(ui::key::Enter);
        }
        DateineuState s = field(c.feld1, c.ftype, c.flen, c.fdec);
        openKunden();
        g<DialogState>().esca = false;
        EXPECT_EQ(struktur(s), c.answer);
        EXPECT_EQ(s.sdel, c.sdel);
        EXPECT_EQ(s.rebuilt, c.rebuilt);
        EXPECT_TRUE(script->done()) << script->transcript();
        if (c.question && std::string(c.question) == "Esc") {
            EXPECT_TRUE(g<DialogState>().esca);
        }

        // The area is closed after a rebuild and holds the old table otherwise.
        EXPECT_EQ(dbf::workspace().area(1).used(), !c.rebuilt);
        dbf::workspace().closeAll();
        if (!c.rebuilt) {
            EXPECT_EQ(testsupport::readFile(table), before);
        }
        EXPECT_EQ(files(), std::vector<std::string>{"KUNDEN.DBF"});  // no work files are left

        dbf::WorkArea& a = openKunden();
        EXPECT_EQ(a.structure(), c.after);
        EXPECT_EQ(a.recCount(), c.rebuilt ? 108u : 120u);  // a rebuild drops the deleted records
        if (c.rebuilt) {
            EXPECT_EQ(s.satzzahl, 108u);
            EXPECT_EQ(s.satzzahl1, 108u);
            a.goTo(10);  // was record 11
            EXPECT_EQ(a.fieldGet("KDNR").text(), "100011");
            if (a.hasField("NAME")) {
                EXPECT_EQ(xb::rtrim(a.fieldGet("NAME").text()), "Kunde 11");
            }
            EXPECT_DOUBLE_EQ(a.fieldGet("UMSATZ").number(), 16.5);
        }
    }
    newScript();
}

TEST_F(Struktur, OpensTheTableItselfWhenTheAreaIsFree) {
    makeKunden(5);
    script->message("H3802");
    DateineuState s = field("ORT", "C", 20);
    dbf::workspace().select(1);
    EXPECT_TRUE(struktur(s));
    EXPECT_EQ(s.dateidbf, "F:\\DATEN\\KUNDEN.dbf");
    EXPECT_EQ(s.dateidbt, "F:\\DATEN\\KUNDEN.dbt");
}

TEST_F(Struktur, MemoTextsSurviveTheRebuild) {
    const std::string table = makeKunden(30, true);
    script->message("H3802");
    DateineuState s = field("ORT", "C", 20);
    openKunden();
    ASSERT_TRUE(struktur(s));
    EXPECT_EQ(files(), (std::vector<std::string>{"KUNDEN.DBF", "KUNDEN.DBT"}));
    dbf::WorkArea& a = openKunden();
    for (int n : {1, 17, 30}) {
        a.goTo(static_cast<std::uint32_t>(n));
        EXPECT_EQ(a.fieldGet("NOTIZ").text(), "Notiz " + std::to_string(n) + std::string(600, 'x'));
    }
}

TEST_F(Struktur, DeletingTheOnlyMemoFieldLeavesTheOldMemoFile) {
    const std::string table = makeKunden(10, true);
    const std::string memo = testsupport::readFile(daten / "KUNDEN.DBT");
    script->dialog("Löschabfrage").type("lfrage", "J").key(ui::key::Enter);
    DateineuState s = field("NOTIZ", "M", 0);
    openKunden();
    EXPECT_FALSE(struktur(s));
    ASSERT_TRUE(s.rebuilt);
    EXPECT_EQ(testsupport::readFile(daten / "KUNDEN.DBT"), memo);
    dbf::WorkArea& a = openKunden();
    EXPECT_FALSE(a.table().hasMemo());
    EXPECT_EQ(a.recCount(), 10u);
}

TEST_F(Struktur, AnInterruptedReplaceLeavesTheOriginalIntact) {
    const std::string table = makeKunden(40, true, true);
    const std::string dbfBefore = testsupport::readFile(table);
    const std::string dbtBefore = testsupport::readFile(daten / "KUNDEN.DBT");
    script->message("H3802");
    script->message("H3806");
    dbf::testing::beforeReplace = [](const std::string&) { throw std::runtime_error("Absturz simuliert"); };
    DateineuState s = field("ORT", "C", 20);
    openKunden();
    const bool answer = struktur(s);
    dbf::testing::beforeReplace = nullptr;

    EXPECT_FALSE(answer);
    EXPECT_FALSE(s.rebuilt);
    EXPECT_EQ(shown("H3806").front(), "Prozess fehlgeschlagen");
    EXPECT_EQ(testsupport::readFile(table), dbfBefore);
    EXPECT_EQ(testsupport::readFile(daten / "KUNDEN.DBT"), dbtBefore);
    EXPECT_EQ(files(), (std::vector<std::string>{"KUNDEN.DBF", "KUNDEN.DBT"}));
}

TEST_F(Struktur, ATableInUseElsewhereIsNotReplaced) {
    const std::string table = makeKunden(20);
    const std::string before = testsupport::readFile(table);
    script->message("H3802");
    script->message("H3806");
    DateineuState s = field("ORT", "C", 20);
    openKunden();
    // Another workstation opens the table just before it would be replaced.
    static std::unique_ptr<test::OtherWorkstation> other;
    static std::string path;
    path = table;
    dbf::testing::beforeReplace = [](const std::string&) {
        if (!other)
            other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::opens(path, dbf::OpenMode::Shared));
    };
    EXPECT_FALSE(struktur(s));
    dbf::testing::beforeReplace = nullptr;
    ASSERT_TRUE(other && other->held());
    other.reset();
    EXPECT_EQ(testsupport::readFile(table), before);
    EXPECT_EQ(files(), std::vector<std::string>{"KUNDEN.DBF"});
}

TEST_F(Struktur, RebuildsTheIndexFilesOfTheTable) {
    // WG is a catalogue table with the index file WG.NTX over "wg".
    const std::string table = (daten / "WG.DBF").string();
    dbf::Table::create(table, {{"WG", 'C', 3, 0}, {"TEXT", 'C', 30, 0}});
    {
        dbf::WorkArea& a = dbf::workspace().select(1);
        ASSERT_TRUE(a.open(table, "WG", dbf::OpenMode::Exclusive));
        for (int n = 1; n <= 50; ++n) {
            a.appendBlank();
            a.fieldPut("WG", xb::Value(xb::padl(std::to_string(200 - n), 3)));
            a.fieldPut("TEXT", xb::Value("Gruppe " + std::to_string(n)));
            if (n % 3 == 0) a.deleteRecord();
        }
        a.createIndex((daten / "WG.NTX").string(), "wg");
        a.close();
    }
    script->message("H3802");
    DateineuState s = field("KURZ", "C", 8);
    s.pfad1 = "F:\\DATEN\\WG";
    dbf::workspace().select(1);
    ASSERT_TRUE(struktur(s));

    dbf::WorkArea& a = dbf::workspace().select(1);
    ASSERT_TRUE(a.open(table, "WG", dbf::OpenMode::Exclusive));
    a.addIndex((daten / "WG.NTX").string());
    EXPECT_EQ(a.keyCount(), 34u);
    for (int n = 1; n <= 50; ++n) {
        const std::string key = xb::padl(std::to_string(200 - n), 3);
        SCOPED_TRACE(key);
        EXPECT_EQ(a.seek(xb::Value(key)), n % 3 != 0);
        if (n % 3 != 0) {
            EXPECT_EQ(xb::rtrim(a.fieldGet("TEXT").text()), "Gruppe " + std::to_string(n));
        }
    }
}

struct FillCase {
    const char* type;
    double width, dec;
    const char* fill;
    xb::Value expected;  // nil: the field is left as the rebuild made it
};

TEST_F(Struktur, FillsTheFieldByItsType) {
    const FillCase cases[] = {
        {"N", 10, 2, "1234,5", xb::Value(1234.5, 2)},
        {"N", 10, 2, "1.234,5", xb::Value(1234.5, 2)},
        {"N", 10, 2, "-12.5", xb::Value(-12.5, 2)},
        {"C", 5, 0, "ABCDEFG", xb::Value("ABCDE")},
        {"D", 8, 0, "24.12.2025", xb::Value(xb::Date::fromYmd(2025, 12, 24))},
        {"D", 8, 0, "24.12.25", xb::Value(xb::Date::fromYmd(2025, 12, 24))},
        {"L", 1, 0, "T", xb::Value(true)},
        {"L", 1, 0, "xT", xb::Value(false)},
        {"L", 3, 0, "xT", xb::Value(true)},
        {"L", 1, 0, "t", xb::Value(false)},
        {"N", 10, 2, "", xb::Value()},
        {"M", 10, 0, "Text", xb::Value()},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fill);
        dbf::workspace().closeAll();
        fs::remove_all(daten);
        fs::create_directories(daten);
        makeKunden(8);
        newScript();
        script->message("H3802");
        DateineuState s = field("NEU", c.type, c.width, c.dec, c.fill);
        openKunden();
        ASSERT_TRUE(struktur(s));
        ASSERT_TRUE(feldinhalt(s));
        dbf::WorkArea& a = dbf::workspace().current();
        ASSERT_TRUE(a.used());
        for (a.goTop(); !a.eof(); a.skip(1)) {
            const xb::Value v = a.fieldGet("NEU");
            if (c.expected.isNil()) {
                EXPECT_TRUE(v.isText() ? xb::alltrim(v.text()).empty() : v.isNumber() ? v.number() == 0 : true);
            } else if (c.expected.isNumber()) {
                EXPECT_DOUBLE_EQ(v.number(), c.expected.number());
            } else {
                EXPECT_EQ(v.isText() ? xb::Value(xb::rtrim(v.text())) : v, c.expected);
            }
        }
        EXPECT_EQ(a.recCount(), 8u);
    }
    newScript();
}

TEST(FillNumber, ReadsGermanAndPlainNumbersAndRefusesTheRest) {
    struct N {
        const char* text;
        bool ok;
        double value;
    };
    for (const N& n : {N{"1234,5", true, 1234.5}, N{"1.234,5", true, 1234.5}, N{"1.234.567,25", true, 1234567.25},
                       N{"1234.5", true, 1234.5}, N{" -7 ", true, -7}, N{"1.234", true, 1234}, N{"1.500", true, 1500}, N{"12.5", true, 12.5}, N{",5", true, 0.5},
                       N{"12abc", false, 0}, N{"1,2,3", false, 0}, N{"-", false, 0}, N{"1.2.3", false, 0}}) {
        SCOPED_TRACE(n.text);
        double x = 0;
        EXPECT_EQ(readFillNumber(n.text, x), n.ok);
        if (n.ok) {
            EXPECT_DOUBLE_EQ(x, n.value);
        }
    }
}

}  // namespace
}  // namespace veq
