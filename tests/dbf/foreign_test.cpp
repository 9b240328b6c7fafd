// Files of other tools read by the engine, and the engine's files read by another reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/command.h"
#include "support/tempdir.h"
#include "xb/date.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::TempDir;

// Ends in a slash because the file names are joined to it as plain text.
const std::string kForeign = std::string(VEQ_FIXTURES) + "/foreign/";

// Copies fixtures into the test's folder, so that nothing could write to the originals.
std::string copyIn(const TempDir& dir, std::initializer_list<const char*> names) {
    // copy_file throws when the fixture is missing or the target already exists, so the test stops
    // here and not at a later open. The spelling of the name is kept, which leaves a memo file
    // beside its table.
    for (const char* n : names) fs::copy_file(kForeign + n, dir.file(n));
    // The path returned is that of the first name, so the table goes first and its memo or index
    // file after it. The list must not be empty.
    return dir.file(*names.begin());
}

TEST(Foreign, TablesOfOtherToolsRead) {
    struct Case {
        // The table comes first, as files[0] is the one opened; a memo file follows it.
        std::vector<const char*> files;
        std::uint32_t records;
        int fields;
        const char* field;
        const char* first;  // the first record's value of `field`, trimmed
    };
    // A null `first` leaves the value unchecked. The empty text for TEST1C.DBF is checked: with 0
    // records, a field read there has to give blank text and not fail.
    const std::vector<Case> cases = {
        {{"TEST10K.DBF"}, 10000, 11, "LAST", "Simpson"},
        {{"TEST1C.DBF"}, 0, 4, "AAA", ""},
        {{"TEST2C.DBF"}, 1, 4, "AAA", nullptr},
        {{"TEST3C.DBF"}, 3, 4, "AAA", "aaa"},
        {{"BDE_TEST_3_512.dbf", "BDE_TEST_3_512.DBT"}, 4, 7, "C10", "AAA"},
        {{"dbase_03.dbf"}, 14, 31, "Point_ID", nullptr},
        {{"dbase_83.dbf", "dbase_83.dbt"}, 67, 15, "NAME", "Assorted Petits Fours"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* f : c.files) fs::copy_file(kForeign + f, dir.file(f));
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(dir.file(c.files[0]), "", OpenMode::ReadOnly)) << c.files[0];
        EXPECT_EQ(a.recCount(), c.records) << c.files[0];
        EXPECT_EQ(a.fieldCount(), c.fields) << c.files[0];
        if (c.first) {
            EXPECT_EQ(xb::rtrim(a.fieldGet(c.field).text()), c.first) << c.files[0];
        }
        // Counts the records the walk really delivers, to hold against the table's own count. An
        // empty table has to be at eof right after goTop, which leaves 0.
        std::uint32_t n = 0;
        for (a.goTop(); !a.eof(); a.skip()) {
            // Field numbers start at 1 here. The values are dropped, since a decode that throws is
            // enough to fail the test.
            for (int i = 1; i <= a.fieldCount(); ++i) a.fieldGet(i);  // every value decodes
            ++n;
        }
        EXPECT_EQ(n, c.records) << c.files[0];
    }
}

TEST(Foreign, ValuesOfOtherTools) {
    TempDir dir;
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(copyIn(dir, {"TEST3C.DBF"}), "", OpenMode::ReadOnly));
    EXPECT_DOUBLE_EQ(a.fieldGet("BBB").number(), 123.45);
    // The scale is 3 although 123.45 needs two decimals, so it can't be worked out from the number
    // alone.
    EXPECT_EQ(a.fieldGet("BBB").scale(), 3);
    EXPECT_EQ(a.fieldGet("CCC").date(), xb::Date::fromYmd(1914, 4, 27));
    EXPECT_TRUE(a.fieldGet("DDD").logical());
    a.skip();
    // The second record has no date: it must read as an empty date, not as an error.
    EXPECT_TRUE(a.fieldGet("CCC").date().empty());

    dbf::WorkArea& b = ws.select(2);
    ASSERT_TRUE(b.open(copyIn(dir, {"BDE_TEST_3_512.dbf", "BDE_TEST_3_512.DBT"}), "", OpenMode::ReadOnly));
    // structure() counts from 0, so [5] is the sixth field; name, type, length and decimals are
    // compared together.
    EXPECT_EQ(b.structure()[5], (dbf::FieldDef{"N10", 'N', 10, 2}));
    EXPECT_DOUBLE_EQ(b.fieldGet("N10").number(), 11111.11);
    EXPECT_EQ(b.fieldGet("B").text(), ">aAaA aAaA aAaA aAaA aAaA aAaA aAaA aAaA>");
    b.skip();
    std::string memo = b.fieldGet("B").text();
    EXPECT_GT(memo.size(), 512u);  // runs over several blocks
    EXPECT_EQ(memo.substr(0, 3), ">\r\n");
    // The last six characters show that the text stops at its own end, without filler from its
    // last block.
    EXPECT_EQ(memo.substr(memo.size() - 6), "BBBBB>");
}

TEST(Foreign, MissingMemoFileIsReportedClearly) {
    TempDir dir;
    std::string path = copyIn(dir, {"dbase_83_missing_memo.dbf"});
    dbf::Workspace ws;
    try {
        // A missing memo file has to throw, not merely make open return false; the error must
        // carry the table's path while its text speaks of the memo file.
        ws.select(1).open(path, "", OpenMode::ReadOnly);
        FAIL() << "opened without its memo file";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(std::string(e.what()).find("memo file"), std::string::npos) << e.what();
    }
}

TEST(Foreign, DateIndexOfAnotherTool) {
    TempDir dir;
    copyIn(dir, {"TEST10K.DBF", "10kDate.ntx"});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(dir.file("TEST10K.DBF"), "", OpenMode::ReadOnly));
    a.addIndex(dir.file("10kDate.ntx"));
    EXPECT_EQ(a.orderInfo(1).keyExpr, "Hiredate");
    EXPECT_EQ(a.keyCount(), 10000u);
    // The walk in index order gives every record once, dates ascending.
    std::vector<bool> seen(10001, false);
    // Starts as a default date, which must not compare greater than the first one met.
    xb::Date last;
    std::uint32_t n = 0;
    for (a.goTop(); !a.eof(); a.skip()) {
        xb::Date d = a.fieldGet("HIREDATE").date();
        EXPECT_LE(last, d);
        last = d;
        auto r = static_cast<std::uint32_t>(a.recno());
        // Record numbers start at 1, so the 10001 slots leave slot 0 unused. With no number met
        // twice and 10000 steps counted, the walk has covered the whole table.
        EXPECT_FALSE(seen[r]);
        seen[r] = true;
        ++n;
    }
    EXPECT_EQ(n, 10000u);
    // The root page's first key of the other tool's dump: record 825, 1984-09-27.
    ASSERT_TRUE(a.seek(xb::Value(xb::Date::fromYmd(1984, 9, 27))));
    // Several records may share the date and seek may stop at another of them, so the run of equal
    // dates is walked until 825 turns up.
    bool met = false;
    for (; !a.eof() && a.fieldGet("HIREDATE").date() == xb::Date::fromYmd(1984, 9, 27); a.skip())
        met = met || a.recno() == 825;
    EXPECT_TRUE(met);
    // Every record's own date finds a record of that date.
    for (std::uint32_t r : {1u, 2u, 5000u, 10000u}) {
        a.goTo(r);
        // Read before the seek, which moves the area. Afterwards the dates are compared, not the
        // record numbers, as another record of the same date is a right answer too.
        xb::Date d = a.fieldGet("HIREDATE").date();
        ASSERT_TRUE(a.seek(xb::Value(d))) << r;
        EXPECT_EQ(a.fieldGet("HIREDATE").date(), d);
    }
    EXPECT_TRUE(a.seek(xb::Value("1988")));  // a text meets a date order as its JJJJMMTT prefix
    EXPECT_EQ(a.fieldGet("HIREDATE").date().year(), 1988);
}

TEST(Foreign, EngineTablesReadByDbfread) {
    TempDir dir;
    std::string path = dir.file("EXPORT.DBF");
    dbf::Table::create(path, {{"NAME", 'C', 12, 0},
                              {"PREIS", 'N', 9, 2},
                              {"DATUM", 'D', 8, 0},
                              {"OK", 'L', 1, 0},
                              {"NOTIZ", 'M', 10, 0}});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
    a.appendBlank();
    a.fieldPut("NAME", xb::Value("Größe €"));
    a.fieldPut("PREIS", xb::Value(-12.5, 1));
    a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2024, 2, 29)));
    a.fieldPut("OK", xb::Value(true));
    // 600 letters and "Öl" make 602 characters, more than one 512-byte block holds; the reader
    // must report that length and the last two characters.
    a.fieldPut("NOTIZ", xb::Value(std::string(600, 'x') + "Öl"));
    a.appendBlank();
    a.fieldPut("NAME", xb::Value("zwei"));
    // Deleted after it is filled, so the reader should list one live record and one deleted: the
    // "1 1" of its output.
    a.deleteRecord();
    // Gives up the exclusive open before another process reads the file.
    a.close();
    // cp850 has no euro sign; as code page 858 does, the engine stores it as 0xD5.
    std::string out = testsupport::commandOutput("/usr/bin/python3 -c \"import dbfread; t = dbfread.DBF('" + path +
                          "', encoding='cp858', load=True); "
                          "print(len(t.records), len(t.deleted)); r = t.records[0]; "
                          "print(r['NAME'], r['PREIS'], r['DATUM'], r['OK'], len(r['NOTIZ']), r['NOTIZ'][-2:])\" 2>&1");
    EXPECT_EQ(out, "1 1\nGröße € -12.5 2024-02-29 True 602 Öl\n");
}

TEST(Foreign, MemoTableWrittenByPythonDbf) {
    TempDir dir;
    std::string path = dir.file("memo.dbf");
    std::string out = testsupport::commandOutput("cd " + dir.path().string() +
                          " && /usr/bin/python3 -c \"import dbf, datetime; "
                          "t = dbf.Table('memo.dbf', 'name C(10); preis N(8,2); datum D; ok L; notes M', "
                          "dbf_type='db3', codepage='cp850'); t.open(dbf.READ_WRITE); "
                          "t.append(('Müller', 12.5, datetime.date(2024,2,29), True, 'Ärger ' * 200)); "
                          "t.append(('B', -1, None, False, '')); t.close()\" 2>&1");
    // The script prints nothing when it succeeds, and its error output is caught as well, so any
    // text here is a failure and is shown.
    ASSERT_EQ(out, "");
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::ReadOnly));
    EXPECT_EQ(a.recCount(), 2u);
    EXPECT_EQ(xb::rtrim(a.fieldGet("NAME").text()), "Müller");
    EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), 12.5);
    EXPECT_EQ(a.fieldGet("DATUM").date(), xb::Date::fromYmd(2024, 2, 29));
    EXPECT_TRUE(a.fieldGet("OK").logical());
    std::string memo;
    // "Ärger " is six characters, so 200 of them make 1200 and the memo runs past two 512-byte
    // blocks. The comparison is untrimmed: the blank at the end must survive.
    for (int i = 0; i < 200; ++i) memo += "Ärger ";
    EXPECT_EQ(a.fieldGet("NOTES").text(), memo);
    a.skip();
    EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), -1);
    // A memo stored as empty text reads back as empty text.
    EXPECT_EQ(a.fieldGet("NOTES").text(), "");
}

}  // namespace
