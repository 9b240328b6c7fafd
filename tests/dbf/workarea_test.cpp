// Work areas: selection, aliases, movement, filters, orders, seeks, relations,
// notices, saved state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dbf/fileops.h"
#include "dbf/journal.h"
#include "dbf/ntx.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/tempdir.h"
#include "xb/date.h"
#include "xb/text.h"

namespace {

using dbf::OpenMode;
namespace fs = std::filesystem;
using testsupport::TempDir;

// PERSDAT-like customers (PERSNR a text holding a number) and VORDAT-like jobs.
struct Fixture : ::testing::Test {
    TempDir dir;
    dbf::Workspace ws;
    std::string pers = dir.file("PERSDAT.DBF");
    std::string vor = dir.file("VORDAT.DBF");

    void SetUp() override {
        dbf::Table::create(pers, {{"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0}});
        dbf::Table::create(vor, {{"VORGANG", 'N', 5, 0}, {"PERSNR", 'C', 5, 0}, {"DATUM", 'D', 8, 0}});
        dbf::WorkArea& p = ws.select(1);
        p.open(pers, "", OpenMode::Exclusive);
        const char* names[] = {"MEIER", "ALBERS", "ZANDER", "BECK", "ÖZTÜRK"};
        for (int i = 0; i < 5; ++i) {
            p.appendBlank();
            // Left-justified "10" to "50" for records 1 to 5, while the jobs hold theirs
            // right-justified. The two texts differ, so a match between the tables needs the
            // numeric key val(PERSNR).
            p.fieldPut("PERSNR", xb::Value(std::to_string(i * 10 + 10)));
            p.fieldPut("KURZNAME", xb::Value(names[i]));
        }
        p.close();
        dbf::WorkArea& v = ws.select(2);
        v.open(vor, "", OpenMode::Exclusive);
        for (int i = 1; i <= 6; ++i) {
            v.appendBlank();
            v.fieldPut("VORGANG", xb::Value(i));
            // i % 5 gives jobs 1 to 6 the numbers 20, 30, 40, 50, 10, 20: out of record order, and
            // with 20 twice, which the unique index and the sort are tested on.
            v.fieldPut("PERSNR", xb::Value(std::string("   ") + std::to_string((i % 5) * 10 + 10)));
            v.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2025, 1, i)));
        }
        v.close();
        ws.select(1);
    }

    // Follows the area's current order, filter and deleted setting, and leaves it at eof.
    std::vector<double> walk(dbf::WorkArea& a, const char* field) {
        std::vector<double> out;
        for (a.goTop(); !a.eof(); a.skip()) out.push_back(a.fieldGet(field).number());
        return out;
    }
    // Six characters are enough to tell the names apart; shorter ones keep their padding, as in
    // "BECK  ".
    std::vector<std::string> names(dbf::WorkArea& a) {
        std::vector<std::string> out;
        for (a.goTop(); !a.eof(); a.skip()) out.push_back(xb::left(a.fieldGet("KURZNAME").text(), 6));
        return out;
    }

    void expectRebuiltOnExclusiveOpen(const std::vector<std::pair<std::string, std::uint32_t>>& keys, const char* message);
};

// Area 0 asks for the lowest free one: 1 at first, then 2 once VORDAT is open in 1. A name is
// looked up without regard to case, and an unknown one gives nullptr.
TEST_F(Fixture, AreasAliasesAndSelection) {
    dbf::WorkArea& a = ws.select(9);
    ASSERT_TRUE(a.open(pers, "kunden"));
    EXPECT_EQ(a.alias(), "KUNDEN");
    EXPECT_TRUE(ws.used(9));
    EXPECT_EQ(ws.lowestFree(), 1);
    EXPECT_EQ(ws.select(0).number(), 1);
    ASSERT_TRUE(ws.current().open(vor));
    EXPECT_EQ(ws.select(0).number(), 2);
    ASSERT_NE(ws.select("Kunden"), nullptr);
    EXPECT_EQ(ws.selected(), 9);
    EXPECT_EQ(ws.select("NOSUCH"), nullptr);
    // The same alias twice is refused; the same file under two aliases is fine.
    EXPECT_THROW(ws.area(3).open(pers, "KUNDEN"), dbf::Error);
    EXPECT_TRUE(ws.area(3).open(pers, "KUNDEN2"));
    // Fields through another area's alias.
    EXPECT_EQ(a.fieldCount(), 2);
    EXPECT_EQ(a.fieldName(2), "KURZNAME");
    EXPECT_EQ(a.fieldPos("kurzname"), 2);
    // Compiled in the context of area 9 but reading VORDAT's current record, the first: 1 + 1 = 2.
    xb::Expr e = xb::Expr::compile("VORDAT->VORGANG + 1", a);
    EXPECT_DOUBLE_EQ(e.eval(a).number(), 2);
    // STR() of a field is as wide as the field (N5), as other tools build such keys.
    EXPECT_EQ(xb::Expr::compile("STR(VORDAT->VORGANG)", a).eval(a).text(), "    1");
    // A table of the same file name from another folder, under an alias of its own.
    fs::create_directories(dir.file("archiv"));
    dbf::Table::create(dir.file("archiv/PERSDAT.DBF"), {{"PERSNR", 'C', 5, 0}});
    // Opened without an alias, it takes the file's name, PERSDAT. Areas 3 and 9 hold the same file
    // under other names, so that one was still free.
    ASSERT_TRUE(ws.area(5).open(pers));
    EXPECT_THROW(ws.area(4).open(dir.file("archiv/PERSDAT.DBF")), dbf::Error);  // the alias PERSDAT is taken
    ASSERT_TRUE(ws.area(4).open(dir.file("archiv/PERSDAT.DBF"), "ARCHIV"));
    EXPECT_EQ(ws.area(4).fieldCount(), 1);
    EXPECT_EQ(ws.area(5).fieldCount(), 2);
    ws.closeAll();
    EXPECT_FALSE(ws.used(9));
}

// Eof is a position one past the last record, 7 for six records, and a step back from it lands on
// 6. A step back from the top sets bof and stays on record 1. Too large a goTo or skip ends at eof
// without an error.
TEST_F(Fixture, MovementBofEofAndRecordNumbers) {
    dbf::WorkArea& a = ws.select(2);
    ASSERT_TRUE(a.open(vor));
    EXPECT_EQ(a.recno(), 1);
    EXPECT_EQ(walk(a, "VORGANG"), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(a.eof());
    EXPECT_EQ(a.recno(), 7);
    EXPECT_EQ(a.fieldGet("VORGANG").number(), 0);  // blank values at eof
    a.skip(-1);
    EXPECT_EQ(a.recno(), 6);
    a.goTop();
    a.skip(-1);
    EXPECT_TRUE(a.bof());
    EXPECT_EQ(a.recno(), 1);
    a.goTo(4);
    a.skip(-2);
    EXPECT_EQ(a.recno(), 2);
    a.skip(10);
    EXPECT_TRUE(a.eof());
    a.goTo(99);
    EXPECT_TRUE(a.eof());
    a.goBottom();
    EXPECT_EQ(a.recno(), 6);
}

TEST_F(Fixture, DeletedRecordsAndFilters) {
    dbf::WorkArea& a = ws.select(2);
    ASSERT_TRUE(a.open(vor, "", OpenMode::Exclusive));
    a.goTo(2);
    a.deleteRecord();
    EXPECT_TRUE(a.deleted());
    a.goTo(5);
    a.deleteRecord();
    a.recall();
    EXPECT_FALSE(a.deleted());
    // Marked records are still walked unless the workspace hides them: six here, five without
    // record 2 below.
    EXPECT_EQ(walk(a, "VORGANG").size(), 6u);
    ws.setHideDeleted(true);
    EXPECT_EQ(walk(a, "VORGANG"), (std::vector<double>{1, 3, 4, 5, 6}));
    ws.setHideDeleted(false);
    a.setFilter(".not. dele() .and. VORGANG > 3");
    EXPECT_EQ(a.filterText(), ".not. dele() .and. VORGANG > 3");
    EXPECT_EQ(walk(a, "VORGANG"), (std::vector<double>{4, 5, 6}));
    a.goBottom();
    // Back from 6 the filter lets 5 and 4 through; the step after them finds nothing, so bof is
    // set and the area stays on 4, the first visible record, not on record 1.
    a.skip(-5);
    EXPECT_TRUE(a.bof());
    EXPECT_EQ(a.recno(), 4);
    a.setFilter("VORGANG > 100");
    a.goTop();
    // With no record visible, both ends are true at once, so a loop on either one stops.
    EXPECT_TRUE(a.eof());
    EXPECT_TRUE(a.bof());
    a.clearFilter();
    EXPECT_EQ(walk(a, "VORGANG").size(), 6u);
    // The expression is compiled when the filter is set, so a wrong field name shows up here and
    // not at the next move.
    EXPECT_THROW(a.setFilter("NOSUCHFIELD > 1"), xb::ExprError);
}

TEST_F(Fixture, OrdersSeeksAndKeyNumbers) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers, "", OpenMode::Exclusive));
    a.createIndex(dir.file("PERSKURZ"), "KURZNAME");
    a.createIndex(dir.file("PERSDAT"), "val(PERSNR)", false, true);
    // Orders are numbered by the sequence of the addIndex calls, and the first stays in control
    // when the second joins. The extension may be left out, and the case of the name need not
    // match the file.
    a.clearIndexes();
    a.addIndex(dir.file("PERSKURZ"));
    a.addIndex(dir.file("persdat.ntx"));
    EXPECT_EQ(a.orderCount(), 2);
    EXPECT_EQ(a.order(), 1);
    EXPECT_EQ(a.orderInfo(2).keyExpr, "val(PERSNR)");
    EXPECT_TRUE(a.orderInfo(2).descending);
    EXPECT_EQ(names(a), (std::vector<std::string>{"ALBERS", "BECK  ", "MEIER ", "ZANDER", "ÖZTÜRK"}));
    a.setOrder(2);
    std::vector<std::string> nrs;
    for (a.goTop(); !a.eof(); a.skip()) nrs.push_back(a.fieldGet("PERSNR").text());
    EXPECT_EQ(nrs, (std::vector<std::string>{"50   ", "40   ", "30   ", "20   ", "10   "}));
    a.setOrder(1);
    // A text shorter than the key matches its beginning: MEI finds MEIER, third after ALBERS and
    // BECK.
    EXPECT_TRUE(a.seek(xb::Value("MEI")));
    EXPECT_TRUE(a.found());
    EXPECT_EQ(a.keyNo(), 3u);
    EXPECT_EQ(a.keyCount(), 5u);
    EXPECT_FALSE(a.seek(xb::Value("C")));
    EXPECT_TRUE(a.eof());
    // The second argument makes a missed seek stop at the next larger key. No key starts with C,
    // so it returns false yet stands on MEIER; the plain seek above goes to eof.
    EXPECT_FALSE(a.seek(xb::Value("C"), true));
    EXPECT_FALSE(a.eof());
    EXPECT_EQ(a.fieldGet("KURZNAME").text().substr(0, 5), "MEIER");
    EXPECT_TRUE(a.seek(xb::Value("ÖZ")));
    // A text meets the numeric order as its number.
    a.setOrder(2);
    EXPECT_TRUE(a.seek(xb::Value("  30")));
    EXPECT_EQ(a.fieldGet("KURZNAME").text().substr(0, 6), "ZANDER");
    // In the descending order 50, 40, 30, 20, 10 the number 20 is the fourth key.
    EXPECT_TRUE(a.seek(xb::Value(20)));
    EXPECT_EQ(a.keyNo(), 4u);
    a.setOrder(0);
    a.goTo(3);
    // Without an order keyNo is the record number, and seek has no key to look for and throws.
    EXPECT_EQ(a.keyNo(), 3u);
    EXPECT_THROW(a.setOrder(3), dbf::Error);
    EXPECT_THROW(a.seek(xb::Value("X")), dbf::Error);
}

// An index built beside its file over a copy of the table leaves the live index, and
// the orders of the area it is built in, as they are; its work file is this program's
// work name, and it comes in with the copy in one switch of the table's files, the copy's
// records then in its order.
TEST_F(Fixture, AnIndexBuiltBesideComesInOnlyWithItsTable) {
    const std::string live = dir.file("PERSKURZ.NTX");
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers, "", OpenMode::Exclusive));
    a.createIndex(live, "KURZNAME");
    a.clearIndexes();
    const std::string work = dbf::siblingTemp(pers);
    a.setOrder(0);
    // The copy keeps the records below C: ALBERS and BECK, taken from records 2 and 4 and numbered
    // 1 and 2 in the copy. The live index, with five keys, doesn't fit it.
    a.setFilter("KURZNAME < \"C\"");
    a.copyTo(work);
    a.clearFilter();
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string before = bytes(live);
    dbf::WorkArea& w = ws.select(2);
    ASSERT_TRUE(w.open(work, "NEU", OpenMode::Exclusive));
    // Gives the area an order of its own, so the count after buildIndexBeside shows whether that
    // call added one.
    w.createIndex(dir.file("NEUNAME"), "KURZNAME");
    const std::string beside = w.buildIndexBeside(live, "KURZNAME");
    EXPECT_EQ(w.orderCount(), 1) << "the area's orders as they were";
    EXPECT_EQ(names(w), (std::vector<std::string>{"ALBERS", "BECK  "}));
    w.close();
    EXPECT_TRUE(dbf::isOwnWorkFile(beside)) << beside;
    EXPECT_EQ(fs::path(beside).parent_path(), fs::path(live).parent_path());
    EXPECT_EQ(bytes(live), before) << "the live index untouched until the switch";
    // Each pair is the new file and the name it takes over. Both go in one call: a table switched
    // alone would stand beside an index naming records it lacks.
    a.table().journal().switchFiles({{beside, live}, {work, pers}});
    a.close();
    EXPECT_FALSE(fs::exists(beside));
    ASSERT_TRUE(a.open(pers, "", OpenMode::Exclusive));
    a.addIndex(live);
    EXPECT_EQ(names(a), (std::vector<std::string>{"ALBERS", "BECK  "}));
    EXPECT_EQ(a.keyCount(), 2u);
}

// An index whose key names a record the table doesn't have is damaged: the open's look
// at its entries reports it before any seek or walk passes over the key.
TEST_F(Fixture, KeysPastTheTableAreADamagedIndex) {
    dbf::NtxHeader h;
    h.keyExpr = "PERSNR";
    h.keyLen = 5;
    std::string ntx = dir.file("PERSNR.NTX");
    // build writes the entries as given, with no table to compare them to, so an index that
    // doesn't fit can be made here.
    dbf::NtxIndex::build(ntx, h, {{"10", 1}, {"20", 2}, {"25", 99}, {"30", 3}});
    dbf::WorkArea& p = ws.select(1);
    ASSERT_TRUE(p.open(pers));
    try {
        p.addIndex(ntx);
        for (p.goTop(); !p.eof(); p.skip()) {
        }
        FAIL() << "no error";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), ntx);
        EXPECT_NE(std::string(e.what()).find("record 99"), std::string::npos) << e.what();
    }
}

// An exclusive opener finds an index that misses a record (a workstation died between
// the record and its key) and rebuilds it, saying so; a shared opener refuses it, since
// it can't rebuild it. The same with as many keys as records, one record named twice
// and another not at all.
TEST_F(Fixture, AnIndexMissingRecordsIsRebuiltOnExclusiveOpen) {
    // PERSDAT has the five numbers 10 to 50. In none of the cases does record 4 have its key 40:
    // it is missing, crowded out by a second 30, or filed under 20. The last two have five keys,
    // so counting alone would miss them.
    const std::pair<std::vector<std::pair<std::string, std::uint32_t>>, const char*> cases[] = {
        {{{"10", 1}, {"20", 2}, {"30", 3}, {"50", 5}}, "4 keys for 5 records"},
        {{{"10", 1}, {"20", 2}, {"30", 3}, {"30", 3}, {"50", 5}}, "record 3 has two entries"},
        {{{"10", 1}, {"20", 2}, {"30", 3}, {"20", 4}, {"50", 5}}, "the key of record 4 is not the one the index holds"}};
    for (const auto& [keys, message] : cases) {
        SCOPED_TRACE(message);
        expectRebuiltOnExclusiveOpen(keys, message);
    }
}

// Puts the given keys into an index file and opens it twice: shared, where addIndex has to throw
// and report nothing, then exclusive, where it has to mend the index with exactly one report
// holding the message.
void Fixture::expectRebuiltOnExclusiveOpen(const std::vector<std::pair<std::string, std::uint32_t>>& keys,
                                           const char* message) {
    dbf::NtxHeader h;
    h.keyExpr = "PERSNR";
    h.keyLen = 5;
    std::string ntx = dir.file("PERSNR.NTX");
    dbf::NtxIndex::build(ntx, h, keys);
    std::vector<std::string> told;
    ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
    dbf::WorkArea& p = ws.select(1);
    ASSERT_TRUE(p.open(pers));
    EXPECT_THROW(p.addIndex(ntx), dbf::Error);
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(p.open(pers, "", OpenMode::Exclusive));
    p.addIndex(ntx);
    EXPECT_EQ(p.keyCount(), 5u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(message), std::string::npos) << told[0];
    // 40 is the key each case lacked, so finding it proves a rebuild from the table and not just
    // an accepted file.
    EXPECT_TRUE(p.seek(xb::Value("40")));
    EXPECT_EQ(p.recno(), 4);
    p.close();
}

TEST_F(Fixture, DescendingDateOrder) {
    dbf::WorkArea& v = ws.select(7);
    ASSERT_TRUE(v.open(vor));
    v.createIndex(dir.file("VORDATD"), "DATUM", false, true);
    EXPECT_EQ(walk(v, "VORGANG"), (std::vector<double>{6, 5, 4, 3, 2, 1}));
    // The keys run from 6 January down to 1 January, so the 4th is key 3; skip goes on to the
    // earlier 3rd, and two steps back give the 5th.
    ASSERT_TRUE(v.seek(xb::Value(xb::Date::fromYmd(2025, 1, 4))));
    EXPECT_EQ(v.recno(), 4);
    EXPECT_EQ(v.keyNo(), 3u);
    v.skip();
    EXPECT_EQ(v.recno(), 3);
    v.skip(-2);
    EXPECT_EQ(v.recno(), 5);
    v.goBottom();
    EXPECT_EQ(v.recno(), 1);
    EXPECT_FALSE(v.seek(xb::Value(xb::Date::fromYmd(2024, 12, 31))));
    EXPECT_TRUE(v.eof());
}

TEST_F(Fixture, IndexesFollowWritesAppendsAndDeletes) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers));
    a.createIndex(dir.file("PERSKURZ"), "upper(KURZNAME)");
    ASSERT_TRUE(a.seek(xb::Value("BECK")));
    ASSERT_TRUE(a.lockRecord());
    // A shared area needs the record lock for this write. The old key has to go as the new one
    // comes in, so BECK is no longer found and YPSILON sorts behind MEIER.
    a.fieldPut("KURZNAME", xb::Value("YPSILON"));
    a.unlock();
    EXPECT_FALSE(a.seek(xb::Value("BECK")));
    EXPECT_TRUE(a.seek(xb::Value("YPS")));
    ASSERT_TRUE(a.appendBlank());
    // No lockRecord here: appendBlank leaves the new record locked for writing, which the unlock
    // further down gives up.
    a.fieldPut("KURZNAME", xb::Value("CAESAR"));
    a.skip(0);
    EXPECT_TRUE(a.seek(xb::Value("CAESAR")));
    EXPECT_EQ(a.recno(), 6);
    EXPECT_EQ(names(a), (std::vector<std::string>{"ALBERS", "CAESAR", "MEIER ", "YPSILO", "ZANDER", "ÖZTÜRK"}));
    // Without a lock a shared area may not write.
    a.unlock();
    a.goTop();
    EXPECT_THROW(a.fieldPut("KURZNAME", xb::Value("X")), dbf::Error);
    EXPECT_THROW(a.deleteRecord(), dbf::Error);
    EXPECT_THROW(a.recall(), dbf::Error);
    EXPECT_FALSE(a.deleted());
}

// A record appended as the bytes of another table's record of the same layout: the same
// fields, its keys in the index at once (shared) or at the next write (exclusive).
TEST_F(Fixture, ARecordAppendedAsTheBytesOfAnother) {
    const std::string copy = dir.file("KOPIE.DBF");
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        dbf::Table::create(copy, {{"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0}});
        dbf::WorkArea& to = ws.select(3);
        ASSERT_TRUE(to.open(copy, "", mode));
        to.createIndex(dir.file("KOPIEKURZ"), "upper(KURZNAME)");
        dbf::WorkArea& from = ws.select(1);
        ASSERT_TRUE(from.open(pers));
        // record() hands over the raw bytes, deletion flag included, 1 + 5 + 15 = 21 of them. A
        // text of another length, such as the four bytes of kurz, is refused and adds nothing.
        for (from.goTop(); !from.eof(); from.skip()) ASSERT_TRUE(to.appendRecord(from.record()));
        EXPECT_EQ(names(to), (std::vector<std::string>{"ALBERS", "BECK  ", "MEIER ", "ZANDER", "ÖZTÜRK"}));
        ASSERT_TRUE(to.seek(xb::Value("ÖZT")));
        EXPECT_EQ(to.fieldGet("PERSNR").text(), "50   ");
        EXPECT_THROW(to.appendRecord("kurz"), dbf::Error);
        EXPECT_EQ(to.recCount(), 5u);
        // Both areas are closed so that the next round can create the table anew; creating over an
        // open one throws.
        to.close();
        from.close();
    }
}

TEST_F(Fixture, UniqueIndexAndReindexAfterPack) {
    dbf::WorkArea& a = ws.select(2);
    ASSERT_TRUE(a.open(vor, "", OpenMode::Exclusive));
    a.createIndex(dir.file("VORDATK"), "PERSNR", true);
    EXPECT_EQ(a.keyCount(), 5u);  // PERSNR 20 appears twice
    a.createIndex(dir.file("VORDAT"), "VORGANG");
    a.goTo(1);
    a.deleteRecord();
    a.goTo(4);
    a.deleteRecord();
    a.pack();
    EXPECT_EQ(a.recCount(), 4u);
    // The index made last is in control, so this is VORGANG order; by PERSNR the walk would give
    // 5, 6, 2, 3. Job 5 is now record 3, since two records before it are gone.
    EXPECT_EQ(walk(a, "VORGANG"), (std::vector<double>{2, 3, 5, 6}));
    EXPECT_TRUE(a.seek(xb::Value(5)));
    EXPECT_EQ(a.recno(), 3);
    a.zap();
    EXPECT_EQ(a.recCount(), 0u);
    EXPECT_TRUE(a.eof());
    EXPECT_EQ(a.keyCount(), 0u);
}

// The records rewritten in the controlling order: equal keys keep their order, deleted
// records go, the index is built for the new record numbers.
TEST_F(Fixture, SortInPlaceRewritesInKeyOrder) {
    dbf::WorkArea& a = ws.select(2);
    ASSERT_TRUE(a.open(vor, "", OpenMode::Exclusive));
    a.createIndex(dir.file("VORPERS"), "PERSNR");
    a.goTo(3);
    a.deleteRecord();
    a.sortInPlace();
    EXPECT_EQ(a.recCount(), 5u);
    EXPECT_EQ(a.order(), 1);
    // Left are the jobs 1, 2, 4, 5, 6 with PERSNR 20, 30, 50, 10, 20. Sorted that is 5, 1, 6, 2,
    // 4, with 1 before 6 as in the file.
    EXPECT_EQ(walk(a, "VORGANG"), (std::vector<double>{5, 1, 6, 2, 4}));
    a.setOrder(0);
    EXPECT_EQ(walk(a, "VORGANG"), (std::vector<double>{5, 1, 6, 2, 4})) << "the file itself in key order";
    a.setOrder(1);
    EXPECT_TRUE(a.seek(xb::Value("   20")));
    EXPECT_EQ(a.recno(), 2);
    a.close();
    dbf::WorkArea& shared = ws.select(3);
    ASSERT_TRUE(shared.open(vor));
    EXPECT_THROW(shared.sortInPlace(), dbf::Error) << "only an exclusive open rewrites";
}

TEST_F(Fixture, RelationsMoveTheChild) {
    dbf::WorkArea& p = ws.select(9);
    ASSERT_TRUE(p.open(pers));
    p.createIndex(dir.file("PERSDAT"), "val(PERSNR)");
    dbf::WorkArea& v = ws.select(7);
    ASSERT_TRUE(v.open(vor));
    v.setRelation(p, "PERSNR");  // a text key meeting a numeric index
    std::vector<std::string> seen;
    // Each move of v seeks the child again: job 1 holds "   20", which the index takes as 20,
    // giving ALBERS.
    for (v.goTop(); !v.eof(); v.skip()) seen.push_back(xb::left(p.fieldGet("KURZNAME").text(), 6));
    EXPECT_EQ(seen, (std::vector<std::string>{"ALBERS", "ZANDER", "BECK  ", "ÖZTÜRK", "MEIER ", "ALBERS"}));
    // At eof the job's fields are blank and match no customer. Once the relation is cleared, p
    // stays at eof while v moves.
    v.goTo(99);
    EXPECT_TRUE(p.eof());
    v.clearRelations();
    v.goTop();
    EXPECT_TRUE(p.eof());
    // A relation by record number into an area without order.
    dbf::WorkArea& q = ws.select(3);
    ASSERT_TRUE(q.open(pers, "P2"));
    // Without an order in q the value is a record number: job 4 sets q on record 4.
    v.setRelation(q, "VORGANG");
    v.goTo(4);
    EXPECT_EQ(q.recno(), 4);
}

struct Recorder : dbf::Observer {
    std::vector<dbf::Notice> seen;
    void notify(dbf::WorkArea&, dbf::Notice n) override { seen.push_back(n); }
};

TEST_F(Fixture, ObserversHearOfChanges) {
    using N = dbf::Notice;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers, "", OpenMode::Exclusive));
    Recorder r;
    // The area is given the address of a local, so it is closed before r goes out of scope.
    a.addObserver(&r);
    a.goTop();
    a.skip();
    a.goBottom();
    a.goTo(2);
    a.fieldPut("KURZNAME", xb::Value("NEU"));
    a.skip();
    a.deleteRecord();
    a.appendBlank();
    // Notices of a suspended area are dropped, not saved up: this goTop leaves no trace between
    // Appended and Closing.
    a.suspendNotices();
    a.goTop();
    a.resumeNotices();
    a.close();
    EXPECT_EQ(r.seen, (std::vector<N>{N::MovedTop, N::Moved, N::MovedBottom, N::Moved, N::Written, N::Moved,
                                      N::Deleted, N::Appended, N::Closing}));
}

TEST_F(Fixture, SaveAndRestoreTheState) {
    dbf::WorkArea& p = ws.select(9);
    ASSERT_TRUE(p.open(pers, "KUNDEN"));
    p.createIndex(dir.file("PERSKURZ"), "KURZNAME");
    p.seek(xb::Value("ZANDER"));
    p.setFilter("KURZNAME <> 'X'");
    ws.select(2).open(vor, "", OpenMode::Shared);
    ws.select(2).goTo(5);
    ws.select(9);
    dbf::WorkspaceState s = ws.saveState();
    ws.closeAll();
    // With area 4 selected here, the 9 checked below has to come from the restored state.
    ws.select(4);
    ws.restoreState(s);
    EXPECT_EQ(ws.selected(), 9);
    dbf::WorkArea& q = ws.area(9);
    EXPECT_EQ(q.alias(), "KUNDEN");
    EXPECT_EQ(q.order(), 1);
    EXPECT_EQ(q.recno(), 3);
    EXPECT_EQ(q.filterText(), "KURZNAME <> 'X'");
    EXPECT_EQ(ws.area(2).recno(), 5);
}

TEST_F(Fixture, IndexErrorsNameTheFile) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers, "", OpenMode::Exclusive));
    EXPECT_THROW(a.addIndex(dir.file("NOSUCH")), dbf::Error);
    EXPECT_THROW(a.createIndex(dir.file("BAD"), "NOSUCHFIELD"), dbf::Error);
    // An index whose key names a field this table lacks.
    ws.select(2).open(vor, "", OpenMode::Exclusive);
    // The index fits its own table; its key VORGANG just doesn't exist in PERSDAT, and the error
    // has to name both the index file, with the extension added, and that field.
    ws.area(2).createIndex(dir.file("VORG"), "VORGANG");
    ws.area(2).close();
    try {
        a.addIndex(dir.file("VORG"));
        FAIL() << "no error";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), dir.file("VORG.ntx"));
        EXPECT_NE(std::string(e.what()).find("VORGANG"), std::string::npos) << e.what();
    }
}

TEST_F(Fixture, DamagedIndexNamesTheFile) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers, "", OpenMode::Exclusive));
    a.createIndex(dir.file("PERSKURZ"), "KURZNAME");
    a.close();
    std::string ntx = dir.file("PERSKURZ.ntx");
    {
        std::fstream f(ntx, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);  // the root page's offset
        // Low byte first this is 0x70000000, about 1.8 billion, far past the end of so small an
        // index. The area was closed before, so the write doesn't meet an open index.
        const char far[4] = {0, 0, 0, 0x70};
        f.write(far, 4);
    }
    // Shared this time, since an exclusive open may rebuild a damaged index instead of reporting
    // it.
    ASSERT_TRUE(a.open(pers));
    try {
        a.addIndex(ntx);
        a.seek(xb::Value("MEIER"));
        FAIL() << "no error";
    } catch (const dbf::Error& e) {
        EXPECT_EQ(e.file(), ntx);
        EXPECT_NE(std::string(e.what()).find("outside the file"), std::string::npos) << e.what();
    }
}

TEST_F(Fixture, ErasingGoesThroughTheEngine) {
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(pers));
    a.createIndex(dir.file("PERSKURZ"), "KURZNAME");
    // While the area is open, the table can't be erased, renamed or created over, nor its index
    // erased; after the close the erasing and renaming go through.
    EXPECT_THROW(dbf::eraseFile(pers), dbf::Error);
    EXPECT_THROW(dbf::eraseFile(dir.file("PERSKURZ.ntx")), dbf::Error);
    EXPECT_THROW(dbf::renameFile(pers, dir.file("X.DBF")), dbf::Error);
    EXPECT_THROW(dbf::Table::create(pers, {{"X", 'C', 1, 0}}), dbf::Error);
    a.close();
    dbf::renameFile(pers, dir.file("X.DBF"));
    dbf::eraseFile(dir.file("X.DBF"));
    dbf::eraseFile(dir.file("PERSKURZ.ntx"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("X.DBF")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("PERSKURZ.ntx")));
    // A memo file is in use while its table is open.
    std::string memo = dir.file("NOTES.DBF");
    dbf::Table::create(memo, {{"TEXT", 'M', 10, 0}});
    ASSERT_TRUE(a.open(memo));
    EXPECT_TRUE(dbf::inUse(dir.file("NOTES.dbt")));
    EXPECT_THROW(dbf::eraseFile(dir.file("NOTES.dbt")), dbf::Error);
    a.close();
    EXPECT_FALSE(dbf::inUse(dir.file("NOTES.dbt")));
    dbf::eraseFile(dir.file("NOTES.dbt"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("NOTES.dbt")));
}

}  // namespace

namespace {

// A scan serves its records where they lie in the file. A table larger than one mapped
// window: the scan crosses windows, a record straddles the end of one, the last ones lie
// in the file's tail; a copying scan of the same table runs between two steps; changes
// made during the scan go to the file and leave the other records as they were.
TEST(InPlaceScan, RecordsReadAndChangeWhereverTheyLie) {
    TempDir dir;
    const std::string path = dir.file("BIG.DBF");
    // 8 + 991 bytes of fields and one for the deletion flag make the 1000.
    dbf::Table::create(path, {{"NR", 'N', 8, 0}, {"TEXT", 'C', 991, 0}});
    const std::uint32_t count = 17500;  // 17.5 MB in records of 1000 bytes
    auto textOf = [](std::uint32_t r) { return "Satz " + std::to_string(r); };
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", OpenMode::Exclusive));
    for (std::uint32_t r = 1; r <= count; ++r) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut(1, xb::Value(static_cast<double>(r), 0));
        a.fieldPut(2, xb::Value(textOf(r)));
    }
    a.close();

    // Shared comes first because the exclusive round changes texts, and both compare with textOf.
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        ASSERT_TRUE(a.open(path, "", mode));
        std::uint32_t seen = 0;
        std::string text;
        for (a.goTop(); !a.eof(); a.skip()) {
            const auto r = static_cast<std::uint32_t>(a.recno());
            ++seen;
            ASSERT_EQ(a.fieldView(1).number(), r);
            a.fieldView(2).text(text);
            ASSERT_EQ(xb::alltrim(text), textOf(r));
            if (r == 5000) {
                std::vector<char> rec(a.table().recordLength());
                // Reads the whole table through another path in mid-scan; the view of record 5000
                // must still show 5000 after it.
                for (std::uint32_t o = 1; o <= count; ++o) ASSERT_TRUE(a.table().readRecord(o, rec.data(), dbf::Table::Read::Sequential));
                EXPECT_EQ(a.fieldView(1).number(), 5000);
            }
            if (mode == OpenMode::Exclusive && r % 1000 == 0) {
                // Done after the record's own text was compared, so the check above holds. Records
                // 1000, 2000 up to 17000 change, and 1, 1001 up to 17001 are marked deleted;
                // marked ones are still walked, so seen reaches count.
                a.fieldPut(2, xb::Value("geändert " + std::to_string(r)));
                EXPECT_EQ(a.fieldView(1).number(), r);
            }
            if (mode == OpenMode::Exclusive && r % 1000 == 1) a.deleteRecord();
        }
        EXPECT_EQ(seen, count);
        a.close();
    }

    // A fresh read-only open with fieldGet checks what reached the file: the changed texts, the
    // marks, and the untouched records between them.
    ASSERT_TRUE(a.open(path, "", OpenMode::ReadOnly));
    for (a.goTop(); !a.eof(); a.skip()) {
        const auto r = static_cast<std::uint32_t>(a.recno());
        ASSERT_EQ(a.fieldGet(1).number(), r);
        ASSERT_EQ(xb::alltrim(a.fieldGet(2).text()), r % 1000 == 0 ? "geändert " + std::to_string(r) : textOf(r));
        ASSERT_EQ(a.deleted(), r % 1000 == 1);
    }
}

}  // namespace
