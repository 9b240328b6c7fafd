// Structure-extended tables, append from, copy to, SDF and delimited files, and
// rebuilds that never leave a file half written.
#include <gtest/gtest.h>

#include <filesystem>

#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/transfer.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "xb/date.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::TempDir;

using testsupport::readFile;

// Leaves four records in src, with PREIS -1.00, 0.50, 2.00 and 3.50. dir is declared first because
// src takes its path from it, and because members die in reverse order, so ws is gone before the
// folder is removed.
struct Transfer : ::testing::Test {
    TempDir dir;
    dbf::Workspace ws;
    std::string src = dir.file("SRC.DBF");

    void SetUp() override {
        dbf::Table::create(src, {{"NAME", 'C', 8, 0}, {"PREIS", 'N', 8, 2}, {"DATUM", 'D', 8, 0},
                                 {"OK", 'L', 1, 0}, {"TEXT", 'M', 10, 0}});
        dbf::WorkArea& a = ws.select(1);
        a.open(src, "", OpenMode::Exclusive);
        const char* names[] = {"Öl", "Bär", "Cäsar", "Dora"};
        for (int i = 0; i < 4; ++i) {
            a.appendBlank();
            a.fieldPut("NAME", xb::Value(names[i]));
            a.fieldPut("PREIS", xb::Value(i * 1.5 - 1, 2));
            a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2025, 3, i + 1)));
            a.fieldPut("OK", xb::Value(i % 2 == 0));
            a.fieldPut("TEXT", xb::Value("Memo " + std::string(names[i])));
        }
        // Deleting sets a mark and leaves the record in place until a pack, so the tests count 3
        // or 4 by whether they skip marked records.
        a.goTo(4);
        a.deleteRecord();
        a.close();
    }
};

// A structure-extended table describes another table, one record per field. The description has to
// come back unchanged by two ways: read straight from the rows, and as the structure of a table
// made from them.
TEST_F(Transfer, StructureExtendedTables) {
    std::string ext = dir.file("tempo.dbf");
    dbf::createStructureExtended(ext);
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(ext, "", OpenMode::Exclusive));
    EXPECT_EQ(a.structure(), dbf::structureExtendedLayout());
    EXPECT_EQ(a.recCount(), 0u);
    // ARTTEXT1 is wider than one byte can count, so 300 shows that a length above 255 survives.
    const dbf::Structure rows = {{"APOS", 'N', 6, 0}, {"ARTTEXT1", 'C', 300, 0}, {"MENGE", 'N', 7, 2},
                                 {"DATUM", 'D', 8, 0}, {"BILD", 'M', 10, 0}};
    for (const auto& f : rows) {
        a.appendBlank();
        a.fieldPut("FIELD_NAME", xb::Value(f.name));
        a.fieldPut("FIELD_TYPE", xb::Value(std::string(1, f.type)));
        a.fieldPut("FIELD_LEN", xb::Value(f.len));
        a.fieldPut("FIELD_DEC", xb::Value(f.dec));
    }
    a.close();
    EXPECT_EQ(dbf::readStructureExtended(ext), rows);
    dbf::createFromStructureExtended(dir.file("A1234.DBF"), ext);
    ASSERT_TRUE(a.open(dir.file("A1234.DBF")));
    EXPECT_EQ(a.structure(), rows);
    EXPECT_TRUE(fs::exists(dir.file("A1234.dbt")) || fs::exists(dir.file("A1234.DBT")));
    // Another tool's way of a wide text: the length's high byte in FIELD_DEC.
    dbf::writeStructureExtended(ext, {{"WIDE", 'C', 44, 0}});
    a.close();
    ASSERT_TRUE(a.open(ext, "", OpenMode::Exclusive));
    // The open stands on record 1, the WIDE row. For a C field the 3 counts as 3 * 256, giving 44
    // + 768 = 812.
    a.fieldPut("FIELD_DEC", xb::Value(3));
    a.close();
    EXPECT_EQ(dbf::readStructureExtended(ext)[0].len, 44 + 3 * 256);
}

// Fields meet by name and not by position: PREIS and NAME stand the other way round in the target,
// NEU has no source and stays blank, and TEXT has its memo carried over.
TEST_F(Transfer, AppendFromByFieldNames) {
    std::string dst = dir.file("DST.DBF");
    dbf::Table::create(dst, {{"PREIS", 'N', 6, 1}, {"NAME", 'C', 3, 0}, {"NEU", 'C', 4, 0}, {"TEXT", 'M', 10, 0}});
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(dst));
    a.createIndex(dir.file("DSTNAME"), "NAME");
    ws.setHideDeleted(true);
    EXPECT_EQ(a.appendFrom(src), 3u);
    ws.setHideDeleted(false);
    EXPECT_EQ(a.recCount(), 3u);
    std::vector<std::string> names;
    for (a.goTop(); !a.eof(); a.skip()) names.push_back(a.fieldGet("NAME").text());
    EXPECT_EQ(names, (std::vector<std::string>{"Bär", "Cäs", "Öl "}));  // cut to the new width
    a.goTo(2);
    EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), 0.5);
    EXPECT_EQ(a.fieldGet("NEU").text(), "    ");
    EXPECT_EQ(a.fieldGet("TEXT").text(), "Memo Bär");
    // Without hiding, the deleted record comes along, still marked.
    EXPECT_EQ(a.appendFrom(src), 4u);
    // In file order the bottom is record 7, the copied Dora; by NAME it would be an Öl.
    a.setOrder(0);
    a.goBottom();
    EXPECT_TRUE(a.deleted());
}

// Copies in descending NAME order. The filter drops Öl, whose PREIS is exactly -1; Dora goes along
// although deleted, since marked records aren't hidden here.
TEST_F(Transfer, CopyToFollowsOrderAndFilter) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(src));
    a.createIndex(dir.file("SRCNAME"), "NAME", false, true);
    a.setFilter("PREIS > -1");
    a.goTo(2);
    std::string out = dir.file("OUT.DBF");
    EXPECT_EQ(a.copyTo(out), 3u);
    EXPECT_EQ(a.recno(), 2);  // the position is kept
    dbf::WorkArea& b = ws.select(2);
    ASSERT_TRUE(b.open(out));
    EXPECT_EQ(b.structure(), a.structure());
    std::vector<std::string> names, memos;
    for (b.goTop(); !b.eof(); b.skip()) {
        names.push_back(xb::rtrim(b.fieldGet("NAME").text()));
        memos.push_back(b.fieldGet("TEXT").text());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Dora", "Cäsar", "Bär"}));
    EXPECT_EQ(memos, (std::vector<std::string>{"Memo Dora", "Memo Cäsar", "Memo Bär"}));
}

TEST_F(Transfer, SdfAndDelimitedFiles) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(src, "", OpenMode::Exclusive));
    a.setFilter(".not. deleted()");
    std::string sdf = dir.file("out.sdf"), del = dir.file("out.txt");
    EXPECT_EQ(dbf::copyToText(a, sdf, dbf::TextFormat::Sdf), 3u);
    EXPECT_EQ(dbf::copyToText(a, del, dbf::TextFormat::Delimited), 3u);
    // One SDF line is the field widths set side by side, 8 + 8 + 8 + 1 = 25 bytes, and the line
    // end makes 27. Ö is the single byte 0x99 of the DOS code page, and the memo field is left
    // out.
    EXPECT_EQ(readFile(sdf).substr(0, 27), "\x99l         -1.0020250301T\r\n");
    // Delimited text is trimmed and quoted, numbers lose their padding, and a 0x1A end mark closes
    // the file; the count of 3 on reading back shows that the mark makes no record.
    EXPECT_EQ(readFile(del), "\"\x99l\",-1.00,20250301,T\r\n"
                              "\"B\x84r\",0.50,20250302,F\r\n"
                              "\"C\x84sar\",2.00,20250303,T\r\n\x1A");
    std::string back = dir.file("BACK.DBF");
    dbf::Table::create(back, {{"NAME", 'C', 8, 0}, {"PREIS", 'N', 8, 2}, {"DATUM", 'D', 8, 0}, {"OK", 'L', 1, 0}});
    dbf::WorkArea& b = ws.select(2);
    ASSERT_TRUE(b.open(back, "", OpenMode::Exclusive));
    EXPECT_EQ(dbf::appendFromText(b, sdf, dbf::TextFormat::Sdf), 3u);
    EXPECT_EQ(dbf::appendFromText(b, del, dbf::TextFormat::Delimited), 3u);
    ASSERT_EQ(b.recCount(), 6u);
    for (std::uint32_t r : {1u, 4u}) {
        b.goTo(r);
        EXPECT_EQ(b.fieldGet("NAME").text(), "Öl      ");
        EXPECT_DOUBLE_EQ(b.fieldGet("PREIS").number(), -1);
        EXPECT_EQ(b.fieldGet("DATUM").date(), xb::Date::fromYmd(2025, 3, 1));
        EXPECT_TRUE(b.fieldGet("OK").logical());
    }
    b.goTo(6);
    EXPECT_EQ(b.fieldGet("NAME").text(), "Cäsar   ");
}

// Hung into beforeReplace, it breaks a rebuild off at the point where the work file would take the
// original's place.
void crash(const std::string&) { throw std::runtime_error("killed before the rename"); }

TEST_F(Transfer, RebuildKilledBeforeTheRenameLeavesTheOriginal) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(src, "", OpenMode::Exclusive));
    a.createIndex(dir.file("SRCNAME"), "NAME");
    a.close();
    std::string dbfBefore = readFile(src), ntxBefore = readFile(dir.file("SRCNAME.ntx"));
    ASSERT_TRUE(a.open(src, "", OpenMode::Exclusive));
    a.addIndex(dir.file("SRCNAME"));
    dbf::testing::beforeReplace = crash;
    EXPECT_THROW(a.pack(), std::runtime_error);
    EXPECT_THROW(a.zap(), std::runtime_error);
    EXPECT_THROW(a.reindex(), std::runtime_error);
    EXPECT_EQ(a.orderCount(), 1);  // the index list survives the failed rebuild
    // src is still open in the area, so the refusal may come from that as well as from the hook;
    // any std::exception will do.
    EXPECT_THROW(dbf::Table::create(src, {{"X", 'C', 1, 0}}), std::exception);
    // Later rebuilds in the process would meet the hook too, so it has to come off. The checks
    // above are EXPECTs, which go on after a failure, so this line is reached.
    dbf::testing::beforeReplace = nullptr;
    a.close();
    EXPECT_EQ(readFile(src), dbfBefore);
    EXPECT_EQ(readFile(dir.file("SRCNAME.ntx")), ntxBefore);
    // No work files left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);  // SRC.DBF, SRC.dbt, SRCNAME.ntx
    ASSERT_TRUE(a.open(src, "", OpenMode::Exclusive));
    a.addIndex(dir.file("SRCNAME"));
    EXPECT_EQ(a.recCount(), 4u);
    EXPECT_TRUE(a.seek(xb::Value("Dora")));
}

// The plain open is shared, and pack and zap refuse it without changing the table: the exclusive
// pack afterwards still comes to three records.
TEST_F(Transfer, PackAndZapNeedAnExclusiveOpen) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(src));
    EXPECT_THROW(a.pack(), dbf::Error);
    EXPECT_THROW(a.zap(), dbf::Error);
    a.close();
    ASSERT_TRUE(a.open(src, "", OpenMode::Exclusive));
    a.pack();
    EXPECT_EQ(a.recCount(), 3u);
    a.goTo(2);
    EXPECT_EQ(a.fieldGet("TEXT").text(), "Memo Bär");  // memos survive the pack
    a.zap();
    EXPECT_EQ(a.recCount(), 0u);
    a.close();
    ASSERT_TRUE(a.open(src));  // the zapped files open again
    EXPECT_TRUE(a.eof());
}

}  // namespace
