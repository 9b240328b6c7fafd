/*
 * Exercises the work area helpers on small tables that each test builds on disk. Tables are opened
 * in numbered areas of one workspace, reached by reference through dbf::workspace(), and the
 * helpers act on the current area or on areas given by number. The tests therefore select an area
 * first, call the helper, then check both its result and which area is current afterwards. The
 * sort order tests also pass input through the session's vorart, which must be set before
 * wsuchorder is called.
 */
#include <gtest/gtest.h>

#include "common/workareas.h"
#include "state/areas.h"
#include "state/session.h"
#include "ui/getlist.h"
#include "ui/workarea_source.h"
#include "utility_support.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class WorkAreas : public ::testing::Test {
protected:
    // Members are initialised in the order declared, so inst must stay above daten, whose
    // initialiser calls it.
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    fs::path daten = inst.folder("DATEN");

    void SetUp() override {
        test::makeTable(daten / "a1.dbf", {{"APOS", 'N', 6, 0}, {"BILD", 'C', 50, 0}, {"BILDTEXT", 'C', 50, 0}},
                        {{xb::Value(100, 0), xb::Value("x.jpg"), xb::Value("Bild")}});
    }
    // Leaves the given area current. The alias carries the area number, as in "A7", so the one
    // file can be open in several areas under different names.
    void openIn(int area) {
        ws.select(area).open((daten / "a1.dbf").string(), "A" + std::to_string(area));
    }
};

TEST_F(WorkAreas, ZuneuClosesExactlyTheGivenAreas) {
    for (int a : {7, 14, 16, 20}) openIn(a);
    ws.select(20);
    EXPECT_TRUE(zuneu(14, 7, 16));
    EXPECT_FALSE(ws.used(14));
    EXPECT_FALSE(ws.used(7));
    EXPECT_FALSE(ws.used(16));
    EXPECT_TRUE(ws.used(20));
    EXPECT_EQ(ws.selected(), 20);

    openIn(8);
    EXPECT_TRUE(zuneu(8));  // the current area itself: current and empty afterwards
    EXPECT_EQ(ws.selected(), 8);
    EXPECT_FALSE(ws.used(8));
    EXPECT_TRUE(zuneu(1, 2, 3, 4, 5, 6, 7, 8, 9));  // empty areas are harmless
}

// Area 3 is made current first, so the checks show that aufzu closes another area and leaves the
// selection alone. zu also returns true, but the table in area 6 stays open.
TEST_F(WorkAreas, AufzuAndZu) {
    openIn(5);
    ws.select(3);
    EXPECT_TRUE(aufzu(5));
    EXPECT_FALSE(ws.used(5));
    EXPECT_EQ(ws.selected(), 3);
    EXPECT_TRUE(aufzu(5));  // nothing open there
    EXPECT_EQ(ws.selected(), 3);
    openIn(6);
    EXPECT_TRUE(zu(6));
    EXPECT_TRUE(ws.used(6));
}

// Blanks around the name and its case do not matter. "BIL" begins two of the field names and
// "BILDTEXTX" extends one, so a prefix comparison in either direction would fail here.
TEST_F(WorkAreas, FieldexComparesWholeNames) {
    openIn(8);
    EXPECT_TRUE(fieldex("  bild "));
    EXPECT_TRUE(fieldex("BILDTEXT"));
    EXPECT_FALSE(fieldex("BIL"));
    EXPECT_FALSE(fieldex("BILDTEXTX"));
    EXPECT_FALSE(fieldex(""));
    ws.select(9);
    EXPECT_FALSE(fieldex("BILD"));  // no table open in the current area
    EXPECT_EQ(ws.selected(), 9);
}

TEST(Leerzu, PadsWithoutCutting) {
    EXPECT_EQ(leerzu("ab", 5, "*"), "ab***");
    EXPECT_EQ(leerzu("abcdef", 3, " "), "abcdef");
    // The width counts characters: in UTF-8 these two letters take four bytes, so a byte count
    // would add no blanks.
    EXPECT_EQ(leerzu("äö", 4, " "), "äö  ");
    EXPECT_EQ(leerzu("", 2, "-"), "--");
}

class Wsuchorder : public ::testing::Test {
protected:
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    fs::path daten = inst.folder("DATEN");

    void SetUp() override {
        // The records are laid out so that the sort orders start differently: by number VORGANG 1
        // comes first, by short name 2 (ALPHA), by project 1 (ANBAU), by date 3 (2023).
        test::makeTable(daten / "vordat.dbf",
                        {{"VORGANG", 'N', 5, 0}, {"KURZNAME", 'C', 15, 0}, {"PROJEKT", 'C', 30, 0}, {"DATUM", 'D', 8, 0}},
                        {{xb::Value(2, 0), xb::Value("ALPHA"), xb::Value("ZENTRALE"), xb::Value(xb::Date::fromYmd(2024, 1, 9))},
                         {xb::Value(1, 0), xb::Value("BETA"), xb::Value("ANBAU"), xb::Value(xb::Date::fromYmd(2024, 5, 1))},
                         {xb::Value(3, 0), xb::Value("CAESAR"), xb::Value("MITTE"), xb::Value(xb::Date::fromYmd(2023, 2, 1))}},
                        {{"vordat.ntx", "vorgang"}, {"vordata.ntx", "upper(kurzname)"},
                         {"vordatp.ntx", "upper(projekt)"}, {"vordatd.ntx", "dtos(datum)"}});
        dbf::WorkArea& a = ws.select(area::VORDAT);
        a.open((daten / "vordat.dbf").string());
        // The sequence of these names fixes the order numbers the tests expect: vordat is 1,
        // vordata 2, vordatp 3 and vordatd 4.
        for (const char* n : {"vordat", "vordata", "vordatp", "vordatd"}) a.addIndex((daten / (std::string(n) + ".ntx")).string());
        a.goBottom();
    }
};

TEST_F(Wsuchorder, SortLetterChoosesOrderAndCaption) {
    struct Case {
        const char* vorart;
        int order;
        const char* caption;
        double first;
    };
    // An empty or unknown letter gives the same result as "A": order 2, by short name.
    const Case cases[] = {
        {"A", 2, "Sortierfolge: Kundenkurzname", 2}, {"N", 1, "Sortierfolge: Auftragsnummer", 1},
        {"P", 3, "Sortierfolge: Projekt", 1},        {"D", 4, "Sortierfolge: Auftragsdatum", 3},
        {"", 2, "Sortierfolge: Kundenkurzname", 2},  {"X", 2, "Sortierfolge: Kundenkurzname", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vorart);
        g<Session>().vorart = c.vorart;
        std::string text3;
        EXPECT_TRUE(wsuchorder(text3));
        dbf::WorkArea& a = ws.current();
        EXPECT_EQ(a.order(), c.order);
        // The caption is filled to 28 characters: the one for Projekt has 21 and gets seven
        // blanks, the one for Kundenkurzname fits exactly.
        EXPECT_EQ(text3, xb::padr(c.caption, 28));
        EXPECT_EQ(a.fieldGet("VORGANG").number(), c.first);
        // Moves off the first record, so the next case passes only if wsuchorder itself goes to
        // the top. After "P" this is ZENTRALE with VORGANG 2, while "D" expects 3.
        a.goBottom();
    }
}

// The table has no KURZNAME field, so the letter "P" has no effect: order 1 stays and the caption
// is the one for the short name. The record pointer still moves from 7, the last in the index, to
// 5, the first.
TEST_F(Wsuchorder, WithoutShortNameKeepsTheOrder) {
    test::makeTable(daten / "other.dbf", {{"VORGANG", 'N', 5, 0}}, {{xb::Value(7, 0)}, {xb::Value(5, 0)}},
                    {{"other.ntx", "vorgang"}});
    dbf::WorkArea& o = ws.select(40);
    o.open((daten / "other.dbf").string());
    o.addIndex((daten / "other.ntx").string());
    o.goBottom();
    g<Session>().vorart = "P";
    std::string text3;
    EXPECT_TRUE(wsuchorder(text3));
    EXPECT_EQ(o.order(), 1);
    EXPECT_EQ(text3, xb::padr("Sortierfolge: Kundenkurzname", 28));
    EXPECT_EQ(o.fieldGet("VORGANG").number(), 5);
}

TEST(MydbSkip, StepsTheCustomersAndCopiesTheRecord) {
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    const auto st = inst.folder("STAMM");
    test::makeTable(st / "persdat.dbf", {{"PERSNR", 'C', 5, 0}, {"NAME", 'C', 20, 0}},
                    {{xb::Value("1"), xb::Value("Erster")}, {xb::Value("2"), xb::Value("Zweiter")}});
    dbf::WorkArea& p = ws.select(area::PERSDAT);
    p.open((st / "persdat.dbf").string(), "PERSDAT");
    p.goTop();
    // With another area current, the steps below must reach PERSDAT by themselves and give the
    // selection back.
    ws.select(3);
    RecordObject r;
    mydbSkip(1, r, nullptr);
    EXPECT_EQ(ws.selected(), 3);
    EXPECT_EQ(xb::rtrim(r.fields.at("NAME").text()), "Zweiter");
    EXPECT_EQ(r.recno, 2u);
    EXPECT_FALSE(r.deleted);
    mydbSkip(-1, r, nullptr);
    EXPECT_EQ(xb::rtrim(r.fields.at("NAME").text()), "Erster");
    mydbSkip(5, r, nullptr);  // beyond the end: the end record's empty values
    EXPECT_TRUE(p.eof());
    EXPECT_EQ(xb::rtrim(r.fields.at("NAME").text()), "");
}

TEST(SetNavBlocks, BrowseMovesThroughTheTableAndKeepsItsColumns) {
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    const auto st = inst.folder("STAMM");
    test::makeTable(st / "liste.dbf", {{"NR", 'N', 3, 0}}, {{xb::Value(30, 0)}, {xb::Value(10, 0)}, {xb::Value(20, 0)}},
                    {{"liste.ntx", "nr"}});
    dbf::WorkArea& a = ws.select(12);
    a.open((st / "liste.dbf").string());
    a.addIndex((st / "liste.ntx").string());
    ui::GetList gl;
    // This source has a column but no rows; the rows checked below come from the table, while the
    // column has to survive the call.
    auto columns = std::make_shared<ui::ArraySource>(std::vector<xb::Array>{});
    columns->addColumn("Nr", 1, 3);
    ui::Item& browse = gl.browse(1, 1, 10, 5, columns);
    _SetNavBlocks(browse, a);
    // Taken after the call, so that it refers to the source the item holds from then on.
    ui::BrowseSource& nav = *browse.source;
    ASSERT_EQ(nav.columns.size(), 1u);
    EXPECT_EQ(nav.columns[0].header, "Nr");
    nav.goTop();
    EXPECT_EQ(nav.phyPos(), 2);  // NR 10 is the second record
    // By index the rows run 10, 20, 30, so from the first only two steps are possible; skip
    // returns the steps made, not the five asked for.
    EXPECT_EQ(nav.skip(5), 2);
    EXPECT_EQ(nav.pos(), 3);
    EXPECT_EQ(nav.lastPos(), 3);
    EXPECT_EQ(nav.firstPos(), 1);
    nav.goBottom();
    // NR 30 is last by index but first in the file, which tells phyPos, the record number, from
    // pos, the place in the order.
    EXPECT_EQ(nav.phyPos(), 1);
}

}  // namespace
}  // namespace veq
