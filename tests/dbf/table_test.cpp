// The file layer: field types, memos, code page 850, damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "dbf/filelock.h"
#include "dbf/fixednumber.h"
#include "dbf/storednumber.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tables.h"
#include "support/tempdir.h"
#include "xb/date.h"
#include "xb/number.h"

namespace {

using dbf::FieldDef;
using dbf::OpenMode;
using dbf::Structure;
using testsupport::TempDir;

using testsupport::readFile;
using testsupport::writeFile;

// Holds each field type the tests write. WIDE is 999 long, more than the 255 one length byte can
// hold, and the M field makes the table need a memo file beside it.
const Structure kAllTypes = {
    {"NAME", 'C', 20, 0}, {"WIDE", 'C', 999, 0}, {"PREIS", 'N', 10, 2}, {"MENGE", 'N', 7, 0},
    {"DATUM", 'D', 8, 0}, {"OK", 'L', 1, 0},     {"NOTIZ", 'M', 10, 0},
};

TEST(Table, EveryFieldTypeRoundTrips) {
    TempDir dir;
    std::string path = dir.file("ALL.DBF");
    dbf::Table::create(path, kAllTypes);
    // The text takes 1001 bytes in UTF-8, more than the field's 999, but only 997 in code page
    // 850. It fits only if its length is taken after the conversion.
    std::string wide = std::string(990, 'x') + "Größe €";
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NAME", xb::Value("Müller & Söhne €"));
        a.fieldPut("WIDE", xb::Value(wide));
        // One decimal more than PREIS has: the put rounds to the field's two, so -1234.567 is read
        // back below as -1234.57 with a scale of 2.
        a.fieldPut("PREIS", xb::Value(-1234.567, 3));
        a.fieldPut("MENGE", xb::Value(42));
        a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2025, 12, 24)));
        a.fieldPut("OK", xb::Value(true));
        a.fieldPut("NOTIZ", xb::Value("Zeile 1\r\nÄrger mit €"));
        ASSERT_TRUE(a.appendBlank());  // an untouched record reads as blank values
        // Closed here and opened again in a new workspace, so that the values checked below come
        // from the files and not from this area's buffers.
        a.close();
    }
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::ReadOnly));
    EXPECT_EQ(a.structure(), kAllTypes);
    EXPECT_EQ(a.recCount(), 2u);
    // Character fields come back padded to their width: 16 characters and 4 blanks make 20. The
    // memo further down comes back without padding.
    EXPECT_EQ(a.fieldGet("NAME").text(), "Müller & Söhne €    ");
    EXPECT_EQ(a.fieldGet("WIDE").text(), wide + "  ");  // 997 characters in 999
    EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), -1234.57);
    EXPECT_EQ(a.fieldGet("PREIS").scale(), 2);
    EXPECT_DOUBLE_EQ(a.fieldGet("MENGE").number(), 42);
    EXPECT_EQ(a.fieldGet("DATUM").date(), xb::Date::fromYmd(2025, 12, 24));
    EXPECT_TRUE(a.fieldGet("OK").logical());
    EXPECT_EQ(a.fieldGet("NOTIZ").text(), "Zeile 1\r\nÄrger mit €");
    a.skip();
    EXPECT_EQ(a.fieldGet("NAME").text(), std::string(20, ' '));
    EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), 0);
    EXPECT_TRUE(a.fieldGet("DATUM").date().empty());
    EXPECT_FALSE(a.fieldGet("OK").logical());
    EXPECT_EQ(a.fieldGet("NOTIZ").text(), "");
    // A read-only area changes nothing.
    EXPECT_THROW(a.fieldPut("NAME", xb::Value("X")), dbf::Error);
    EXPECT_THROW(a.deleteRecord(), dbf::Error);
    EXPECT_THROW(a.recall(), dbf::Error);
    // The refused deleteRecord must not have left its mark in the record held in memory either.
    EXPECT_FALSE(a.deleted());

    // On disk: version 0x83, the euro sign as 0xD5, the wide field's length in two bytes.
    std::string raw = readFile(path);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x83);
    EXPECT_NE(raw.find("M\x81ller & S\x94hne \xD5"), std::string::npos);
    // The file header and NAME's descriptor take 32 bytes each, so WIDE's descriptor starts at 64.
    // Its bytes 16 and 17, elsewhere width and decimals, hold the length low byte first: 999 = 3 *
    // 256 + 231, so 231 and then 3.
    EXPECT_EQ(static_cast<unsigned char>(raw[32 + 32 + 16]), 999 % 256);
    EXPECT_EQ(static_cast<unsigned char>(raw[32 + 32 + 17]), 999 / 256);
    EXPECT_EQ(raw.back(), '\x1A');
}

// A field read as a view gives what the value gives: numbers as stored (other tools'
// forms too), texts converted from code page 850, blanks at eof; a bad position throws.
TEST(Table, FieldViewsReadAsTheValuesDo) {
    TempDir dir;
    std::string path = dir.file("VIEW.DBF");
    const Structure layout = {{"NAME", 'C', 24, 0}, {"PREIS", 'N', 12, 3}, {"DATUM", 'D', 8, 0}};
    dbf::Table::create(path, layout);
    // One text for each record, each exactly 12 characters, the width of PREIS. A shorter or
    // longer one would shift everything behind it when it is put into the file.
    const char* const numbers[] = {"       1.500", "   -1234.567", "            ", "         +42",
                                   "      ******", "  12345678.9", "-0.001      ", "           0"};
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(a.appendBlank());
            // Texts with and without characters outside ASCII take turns, so the view's conversion
            // is compared with the value's on both kinds.
            a.fieldPut("NAME", xb::Value(i % 2 ? "Heizkörper weiß €" : "Kabel NYM-J 3x1,5 grau"));
            a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2025, 1 + i, 3)));
        }
        a.close();
    }
    // Numbers as other tools write them go into the file without the engine.
    std::string file = readFile(path);
    // Bytes 8 and 9 hold the header's length, low byte first. A record is 1 + 24 + 12 + 8 = 45
    // bytes with its deletion flag, and PREIS starts at 1 + 24 = 25 in it; for i = 1 that is 70
    // bytes behind the header.
    const std::size_t headerLen = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
    for (int i = 0; i < 8; ++i) file.replace(headerLen + std::size_t(i) * 45 + 25, 12, numbers[i]);
    writeFile(path, file);

    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path));
    std::string text;
    for (a.goTop(); !a.eof(); a.skip()) {
        SCOPED_TRACE(numbers[static_cast<int>(a.recno()) - 1]);
        // Compared exactly, not nearly: view and value must arrive at the same double, also for
        // stars, blanks and numbers set to the left.
        EXPECT_EQ(a.fieldView(2).number(), a.fieldGet(2).number());
        EXPECT_EQ(a.fieldView(2).raw(), numbers[static_cast<int>(a.recno()) - 1]);
        // The view writes into the caller's string, which is used again for each record, so
        // nothing of a longer text before may remain in it.
        a.fieldView(1).text(text);
        EXPECT_EQ(text, a.fieldGet(1).text());
        EXPECT_EQ(a.fieldView(3).value().date(), a.fieldGet(3).date());
        EXPECT_EQ(a.fieldView(3).type(), 'D');
    }
    // The loop has ended at eof, where there is no record to look at: the view must give blanks
    // and 0 and not the last record's bytes.
    EXPECT_TRUE(a.fieldView(1).blank());
    EXPECT_EQ(a.fieldView(2).number(), 0);
    // Positions count from 1 and the table has three fields, so 4 and 0 are the nearest bad ones
    // on either side.
    EXPECT_THROW(a.fieldView(4), dbf::Error);
    EXPECT_THROW(a.fieldView(0), dbf::Error);
}

// Stored numbers as this engine and other tools leave them, and the damage a field may
// hold: each reads as its text says, to the nearest double, up to the first byte that
// doesn't belong to it.
TEST(Table, StoredNumbersReadAsTheirText) {
    // A comma counts as the decimal point, and leading NUL bytes are passed over like blanks. A
    // second point or a blank after digits ends the number: "1.2.3" gives 1.2 and "12 34" gives
    // 12. The text with NULs needs its length given, as a plain literal would end at the first
    // one.
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"       1.500", 1.5},        {"   -1234.567", -1234.567},   {"            ", 0},
        {"         +42", 42},         {"      ******", 0},          {"-0.001      ", -0.001},
        {"        0.10", 0.1},        {"      12,5", 12.5},         {std::string_view("\0\0\0   7.25", 10), 7.25},
        {"12 34", 12},                {"      1.2.3", 1.2},         {"        .5", 0.5},
        {"123456789012345678", 123456789012345678.0},               {"0.1234567890123456789999", 0.1234567890123456789},
        {"    -", 0},                 {"", 0},                      {"9", 9},
        {"      1234567.", 1234567},  {"    99999999.99", 99999999.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // An exact comparison, since the nearest double is asked for. The 18-digit case lies above
        // 2^53, where not every whole number has a double, so adding up digits carelessly would
        // show here.
        EXPECT_EQ(dbf::storedNumber(c.text), c.value);
    }
}

// Numbers are written as printf's "%*.*f" writes them, also where they are written
// without it: rounded values and raw ones, at the edges of a unit, negative, too wide.
TEST(Table, NumbersWrittenAsPrintfWritesThem) {
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // Values where rounding is easily done wrong: 0.125 is an exact half at two decimals and
    // printf gives 0.12, 2.675 is stored a little below its text and gives 2.67, and -0.0 keeps
    // its sign.
    std::vector<double> values = {0,     -0.0,   0.005,  -0.005, 0.125, 2.675,  1e15,   -1e15, 999999999.995,
                                  1e-20, -1e-20, 0.4999, 0.5,    1.5,   2.5,    -2.5,   123.45, 1e300};
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -4 to 9 and the factor below from -1 to 1, so the values reach
        // from tiny fractions up to 1e9 on both sides of zero.
        const double magnitude = std::pow(10.0, static_cast<int>(random() % 14) - 4);
        const double x = (static_cast<double>(random() % 2000001) - 1000000) / 1000000 * magnitude;
        values.push_back(x);
        values.push_back(xb::round(x, static_cast<int>(random() % 5)));
    }
    for (const double x : values)
        for (int dec = 0; dec <= 4; ++dec)
            for (const int width : {1, 4, 9, 12, 20}) {
                char fast[64], slow[64];
                const int n = dbf::fixedNumber(fast, width, dec, x);
                // For a text longer than the buffer, such as 1e300, snprintf cuts it off but still
                // returns the full length, so the comparison with the width holds.
                const int m = std::snprintf(slow, sizeof slow, "%*.*f", width, dec, x);
                // Only whether the number is too wide must agree, not by how much. The text is
                // compared just where it fits, and by width, so nothing here relies on a closing
                // NUL in the fast buffer.
                ASSERT_EQ(n > width, m > width) << x << " " << width << "." << dec;
                if (m <= width) { ASSERT_EQ(std::string(fast, width), std::string(slow, width)) << x; }
            }
}

TEST(Table, MemosOfEverySizeRoundTrip) {
    TempDir dir;
    std::string path = dir.file("memo.dbf");
    dbf::Table::create(path, {{"NR", 'N', 3, 0}, {"TEXT", 'M', 10, 0}});
    // Sizes around a block of 512: with its two closing bytes the 511 text needs 513 and the 512
    // text 514, so both spill into a second block. The others are an empty memo, one of many
    // blocks and one that needs converting.
    const std::vector<std::string> texts = {"", std::string(511, 'a'), std::string(512, 'b'),
                                            std::string(100000, 'c'), "Ölförderung ß €"};
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(a.lockTable());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NR", xb::Value(static_cast<int>(i)));
        a.fieldPut("TEXT", xb::Value(texts[i]));
    }
    a.unlock();
    // Opening the table again makes the loop below read the memos from the file; it starts at the
    // first record, where the open leaves the area.
    a.close();
    ASSERT_TRUE(a.open(path));
    for (std::size_t i = 0; i < texts.size(); ++i, a.skip()) {
        ASSERT_FALSE(a.eof());
        EXPECT_EQ(a.fieldGet("TEXT").text(), texts[i]) << "memo " << i;
    }
    // A memo rewritten longer goes to new blocks; the other memos stay intact.
    a.goTo(2);
    // The table lock was given up before the close, so the record is locked for this rewrite.
    ASSERT_TRUE(a.lockRecord());
    // Record 2 held 511 characters in two blocks; 2000 and the closing bytes need four. Written in
    // place, they would run over what follows, which is why record 3 is read next.
    a.fieldPut("TEXT", xb::Value(std::string(2000, 'z')));
    a.goTo(3);
    EXPECT_EQ(a.fieldGet("TEXT").text(), texts[2]);
    a.goTo(2);
    EXPECT_EQ(a.fieldGet("TEXT").text(), std::string(2000, 'z'));
    // Blocks of 512 bytes, each memo closed by 0x1A 0x1A.
    std::string dbt = readFile(dir.file("memo.dbt"));
    EXPECT_EQ(dbt.size() % 512, 0u);
    // The first memo text lies right behind the 512-byte header block, so the empty memo of record
    // 1 took no block. It is still the old text: the rewrite left those blocks alone.
    EXPECT_EQ(dbt.substr(512, 511), texts[1]);
    // 512 + 511 = 1023, so the two closing bytes lie on either side of a block's edge.
    EXPECT_EQ(dbt.substr(1023, 2), "\x1A\x1A");
}

TEST(Table, ValuesOfTheWrongTypeAreRefused) {
    TempDir dir;
    std::string path = dir.file("t.dbf");
    dbf::Table::create(path, kAllTypes);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
    EXPECT_THROW(a.fieldPut("NAME", xb::Value(1)), dbf::Error);  // at eof: no record
    ASSERT_TRUE(a.appendBlank());
    EXPECT_THROW(a.fieldPut("NAME", xb::Value(1)), dbf::Error);
    EXPECT_THROW(a.fieldPut("PREIS", xb::Value("1")), dbf::Error);
    // A text is refused even where its digits would make a valid date: the put converts no types.
    EXPECT_THROW(a.fieldPut("DATUM", xb::Value("20250101")), dbf::Error);
    EXPECT_THROW(a.fieldPut("NOSUCH", xb::Value("x")), dbf::Error);
    // A number too wide for its field is refused, not stored as stars that read as 0.
    EXPECT_THROW(a.fieldPut("MENGE", xb::Value(123456789)), dbf::Error);
    // The widest values that fit: seven digits in MENGE, and "-123456.78" with sign and point
    // fills PREIS's 10. The refused "-1234567.80" would need 11.
    a.fieldPut("MENGE", xb::Value(9999999));
    EXPECT_THROW(a.fieldPut("PREIS", xb::Value(-1234567.8, 1)), dbf::Error);
    a.fieldPut("PREIS", xb::Value(-123456.78, 2));
    EXPECT_DOUBLE_EQ(a.fieldGet("MENGE").number(), 9999999);
    EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), -123456.78);
}

TEST(Table, InvalidStructuresAreRefused) {
    TempDir dir;
    // In turn: no fields at all, a name of 11 characters, an unknown type, a number 20 wide, two
    // names that differ only in case, and a blank inside a name.
    const std::vector<Structure> bad = {
        {},
        {{"TOOLONGNAME", 'C', 5, 0}},
        {{"A", 'X', 5, 0}},
        {{"A", 'N', 20, 0}},
        {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}},
        {{"A B", 'C', 5, 0}},
    };
    for (const Structure& s : bad) EXPECT_THROW(dbf::Table::create(dir.file("bad.dbf"), s), dbf::Error);
    // All the refused structures went to this one name, so a single look shows that none of them
    // left a file behind, not even a partly written one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.dbf")));
    // Dates, logicals and memos take their one width whatever is asked.
    dbf::Table::create(dir.file("fixed.dbf"), {{"d", 'D', 10, 2}, {"L", 'L', 10, 0}, {"M", 'M', 4, 0}});
    auto t = dbf::Table::tryOpen(dir.file("fixed.dbf"), OpenMode::ReadOnly);
    // The names come back in capitals as well, "d" as "D", and the two decimals asked for the date
    // are dropped.
    EXPECT_EQ(t->structure(), (Structure{{"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"M", 'M', 10, 0}}));
}

// A valid table of three records to damage.
std::string makeTable(const TempDir& dir) {
    const std::string path = dir.file("good.dbf");
    // A record is 1 + 10 + 5 = 16 bytes, and NR holds the record's own number, which tells the
    // tests which record they are reading.
    testsupport::makeTable(path, {{"NAME", 'C', 10, 0}, {"NR", 'N', 5, 0}},
                           {{xb::Value(""), xb::Value(1)}, {xb::Value(""), xb::Value(2)}, {xb::Value(""), xb::Value(3)}});
    return path;
}

TEST(Table, DamagedFilesGiveClearErrors) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* message;
    };
    // The offsets follow the file's layout: byte 0 is the version, 4 the record count's low byte,
    // 8 and 9 the header length, 10 the record length's low byte. Descriptors start at 32 and 64,
    // so 33 is the second letter of NAME and 64 + 17 the decimals of NR, which is 5 wide.
    const std::vector<Case> cases = {
        {"truncated header", [](std::string s) { return s.substr(0, 20); }, "header is truncated"},
        {"descriptors against record length", [](std::string s) { s[10] = 20; return s; },
         "don't add up to the record length"},
        {"count beyond the data", [](std::string s) { s[4] = 9; return s; }, "counts 9 records"},
        {"header length beyond the file", [](std::string s) { s[8] = '\xFF'; s[9] = 0x7F; return s; },
         "header is truncated"},
        {"not a table", [](std::string s) { s[0] = 'P'; return s; }, "not a dBASE III table"},
        {"decimals above the width", [](std::string s) { s[64 + 17] = 6; return s; }, "6 decimals in a width of 5"},
        {"control byte in a field name", [](std::string s) { s[33] = 0x01; return s; }, "control characters"},
    };
    for (const Case& c : cases) {
        // A new folder and table for each case, so no damage adds to the one before.
        TempDir dir;
        std::string path = makeTable(dir);
        writeFile(path, c.damage(readFile(path)));
        try {
            dbf::Table::tryOpen(path, OpenMode::Shared);
            // Notes the failure and goes on, so that one damage accepted by mistake doesn't hide
            // the results of the others.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const dbf::Error& e) {
            EXPECT_EQ(e.file(), path) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(Table, TruncatedLastRecordLeavesTheOthersReadable) {
    TempDir dir;
    std::string path = makeTable(dir);
    std::string raw = readFile(path);
    // Takes the end mark and 7 of record 3's 16 bytes, while the header still counts three. Unlike
    // the count of 9 refused above, this must open, with the two whole records.
    writeFile(path, raw.substr(0, raw.size() - 1 - 7));  // EOF byte and part of record 3
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
    EXPECT_EQ(a.recCount(), 2u);
    EXPECT_DOUBLE_EQ(a.fieldGet("NR").number(), 1);
    a.goBottom();
    EXPECT_DOUBLE_EQ(a.fieldGet("NR").number(), 2);
    // The next append overwrites the broken rest.
    ASSERT_TRUE(a.appendBlank());
    // A 9 where the broken record had 3, so the read at the end can't be satisfied by its old
    // bytes.
    a.fieldPut("NR", xb::Value(9));
    a.close();
    ASSERT_TRUE(a.open(path));
    // Three and not four: the new record took the broken one's place and was not put behind it.
    EXPECT_EQ(a.recCount(), 3u);
    a.goBottom();
    EXPECT_DOUBLE_EQ(a.fieldGet("NR").number(), 9);
}

TEST(Table, MissingMemoFileIsAnError) {
    TempDir dir;
    std::string path = dir.file("m.dbf");
    dbf::Table::create(path, {{"TEXT", 'M', 10, 0}});
    // The M field made create write this file too. Without it the open must fail at once, and not
    // later at the first memo read.
    std::filesystem::remove(dir.file("m.dbt"));
    try {
        dbf::Table::tryOpen(path, OpenMode::Shared);
        FAIL() << "no error";
    } catch (const dbf::Error& e) {
        EXPECT_NE(std::string(e.what()).find("memo file"), std::string::npos) << e.what();
    }
}

TEST(Table, FilesAreFoundWhateverTheCase) {
    TempDir dir;
    dbf::Table::create(dir.file("PERSDAT.DBF"), {{"NAME", 'C', 10, 0}});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    // Neither the case nor the extension is given. The path checked below is the name as it is on
    // disk, not the one asked for.
    ASSERT_TRUE(a.open(dir.file("persdat")));
    EXPECT_EQ(a.alias(), "PERSDAT");
    EXPECT_EQ(a.path(), dir.file("PERSDAT.DBF"));
}

TEST(Table, FieldsAreFoundByNameWhateverTheCaseAndTheBlanksAround) {
    TempDir dir;
    dbf::Table::create(dir.file("T.DBF"), {{"NAME", 'C', 10, 0}, {"ARTSCH2", 'C', 15, 0}});
    const auto t = dbf::Table::tryOpen(dir.file("T.DBF"), OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    // Here positions count from 0, with -1 for no such field, while the work area's fieldView
    // counts from 1.
    EXPECT_EQ(t->fieldIndex("NAME"), 0);
    EXPECT_EQ(t->fieldIndex("name"), 0);
    EXPECT_EQ(t->fieldIndex(" Artsch2 "), 1);
    // The whole name must match: neither a beginning of it nor a longer name that starts with it
    // is enough.
    EXPECT_EQ(t->fieldIndex("NAM"), -1);
    EXPECT_EQ(t->fieldIndex("NAMEN"), -1);
    EXPECT_EQ(t->fieldIndex("nAmE_"), -1);
}

}  // namespace

// Records read at random from a table larger than a few pages come from a mapping of
// the file on a local disk: another opener's change shows at once, in the mapped part
// and in the last records (read from the file), as do records appended meanwhile.
TEST(Table, RandomReadsSeeAnotherOpenersChangesAtOnce) {
    dbf::setSyncedChanges(false);  // reads are the matter here, not the disk
    // Switches synced changes on again however the test ends, also when an ASSERT returns early.
    // Declared before the tables, it is destroyed after them.
    struct Back {
        ~Back() { dbf::setSyncedChanges(true); }
    } back;
    testsupport::TempDir dir;
    const std::string path = dir.file("BIG.DBF");
    dbf::Table::create(path, {{"NAME", 'C', 99, 0}});
    {
        auto t = dbf::Table::tryOpen(path, dbf::OpenMode::Exclusive);
        std::vector<char> rec(100, ' ');
        // 3000 records of 100 bytes, flag included, make about 300,000 bytes, far more than a few
        // pages.
        for (int i = 1; i <= 3000; ++i) t->appendRecord(rec.data(), false);
        t->flush();
    }
    auto reader = dbf::Table::tryOpen(path, dbf::OpenMode::Shared);
    auto writer = dbf::Table::tryOpen(path, dbf::OpenMode::Shared);
    ASSERT_TRUE(reader && writer);
    std::vector<char> buf(100);
    for (std::uint32_t recno : {10u, 1500u, 2999u}) {
        SCOPED_TRACE(recno);
        // Read once before the change, so that a reader that kept its own copy of the record would
        // give the old blanks afterwards.
        ASSERT_TRUE(reader->readRecord(recno, buf.data()));
        EXPECT_EQ(buf[1], ' ');
        std::vector<char> changed(100, 'X');
        // The first byte is the deletion flag and must stay a blank, so the comparison starts at
        // byte 1.
        changed[0] = ' ';
        writer->writeRecord(recno, changed.data());
        ASSERT_TRUE(reader->readRecord(recno, buf.data()));
        EXPECT_EQ(std::string(buf.data() + 1, 3), "XXX");
    }
    std::vector<char> added(100, 'N');
    added[0] = ' ';
    for (int i = 0; i < 1000; ++i) ASSERT_NE(writer->appendRecord(added.data(), false), 0u);
    // The changes above showed without a refresh; the grown count, 3000 + 1000, is asked for here
    // before the new records are read.
    ASSERT_EQ(reader->refresh(), 4000u);
    // The first record appended, one in the middle and the very last.
    for (std::uint32_t recno : {3001u, 3500u, 4000u}) {
        ASSERT_TRUE(reader->readRecord(recno, buf.data()));
        EXPECT_EQ(buf[1], 'N') << recno;
    }
}
