/*
 * Runs datopen on a freshly built set of master tables and checks what it leaves behind in the
 * shared workspace. Tests that need another starting point delete or overwrite files, or set a
 * network global, before the call, because datopen is to react to what it finds then. The results
 * are read from three places: the returned ok and failed, the work areas with their orders and
 * filters, and the message windows recorded by the scripted front end. A window has to be
 * announced to that script before the call that shows it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "data/frontend.h"
#include "data/masterset.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/network.h"
#include "support/files.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class Datopen : public ::testing::Test {
protected:
    // Declared before driveF, which is initialised from inst.root(); members are initialised in
    // the order of their declaration, so the two must not change places.
    test::Installation inst;
    test::Frontend front;
    dbf::Workspace& ws = dbf::workspace();
    fs::path driveF = inst.root() / "f";

    void SetUp() override { test::makeMasterSet(driveF); }

    // The stems of an area's index files by order number, which counts from 1. Upper case makes
    // the comparison independent of how the file is written on disk: vordatk.ntx comes back as
    // VORDATK.
    std::vector<std::string> orderFiles(int areaNo) {
        std::vector<std::string> files;
        auto& a = ws.area(areaNo);
        for (int i = 1; i <= a.orderCount(); ++i)
            files.push_back(xb::upper(fs::path(a.orderInfo(i).path).stem().string()));
        return files;
    }
};

TEST_F(Datopen, OpensTheWholeSetWithOrdersAndRelations) {
    const auto r = datopen("S");
    EXPECT_TRUE(r.ok) << r.failed;
    EXPECT_TRUE(front.messages().empty());
    for (int no : {area::WHELP, area::GRUPPART, area::PERSDAT, area::LIEFDAT, area::VORDAT, area::WG,
                   area::RG, area::KG, area::LANGTEXT, area::DIMTEXT, area::ARTIKELB, area::FLOSKEL,
                   area::ARTIKEL, area::PLZ}) {
        SCOPED_TRACE(no);
        EXPECT_TRUE(ws.used(no));
        EXPECT_EQ(ws.area(no).filterText(), ".not. dele()");
    }
    // PLZ stays selected when its table exists; without it the selection ends on ARTIKEL, as a
    // later test shows.
    EXPECT_EQ(ws.selected(), area::PLZ);
    // The sequence matters as well as the names, since setOrder picks an order by its position: 3
    // in PERSDAT means PERSDAT2.
    EXPECT_EQ(orderFiles(area::PERSDAT),
              (std::vector<std::string>{"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT",
                                        "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"}));
    EXPECT_EQ(orderFiles(area::VORDAT),
              (std::vector<std::string>{"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}));
    EXPECT_EQ(orderFiles(area::DIMTEXT),
              (std::vector<std::string>{"DIMTEXT", "DIMTEXT2", "DIMTEXT1", "DIMTEXT3"}));
    EXPECT_EQ(orderFiles(area::ARTIKELB),
              (std::vector<std::string>{"ARTIKELB", "ARTMATCH", "SHKMATCH", "ARTIKB"}));
    EXPECT_EQ(orderFiles(area::ARTIKEL).size(), 6u);
    EXPECT_EQ(ws.area(area::VORDAT).mode(), dbf::OpenMode::Shared);
    EXPECT_FALSE(g<Network>().ispe2) << "the second price unit is the switch's, not the table's";
    EXPECT_FALSE(g<Network>().gesamtplz);

    // The job follows its customer through the relation.
    auto& pers = ws.area(area::PERSDAT);
    // The customer is written before the job, so that the number is there to be found when goTop
    // moves the job table. The test itself never moves PERSDAT after this; the relation has to do
    // it.
    ASSERT_TRUE(pers.appendBlank());
    pers.fieldPut("PERSNR", xb::Value("42"));
    pers.unlock();
    auto& vordat = ws.area(area::VORDAT);
    ASSERT_TRUE(vordat.appendBlank());
    vordat.fieldPut("VORGANG", xb::Value(7, 0));
    vordat.fieldPut("PERSNR", xb::Value("42"));
    vordat.unlock();
    vordat.goTop();
    EXPECT_EQ(xb::alltrim(pers.fieldGet("PERSNR").text()), "42");
}

TEST_F(Datopen, ASecondCallOpensNothingNewButResetsOrders) {
    ASSERT_TRUE(datopen("S").ok);
    const double artzahl = g<Network>().artzahl;
    // All three areas are moved off order 1, DIMTEXT to 0, so that finding 1 afterwards proves
    // that the second call set it.
    ws.area(area::PERSDAT).setOrder(3);
    ws.area(area::LIEFDAT).setOrder(2);
    ws.area(area::DIMTEXT).setOrder(0);
    ASSERT_TRUE(datopen("S").ok);
    EXPECT_EQ(ws.area(area::PERSDAT).order(), 1);
    EXPECT_EQ(ws.area(area::LIEFDAT).order(), 1);
    EXPECT_EQ(ws.area(area::DIMTEXT).order(), 1);  // reopened
    EXPECT_EQ(g<Network>().artzahl, artzahl);
}

TEST_F(Datopen, WithoutMatchCodesTheMatchTableHasTwoOrders) {
    // Set before the call, because the choice of index files is made while the table opens.
    // ARTMATCH and SHKMATCH drop out, which moves ARTIKB from order 4 to order 2.
    g<Network>().match = "N";
    ASSERT_TRUE(datopen("S").ok);
    EXPECT_EQ(orderFiles(area::ARTIKELB), (std::vector<std::string>{"ARTIKELB", "ARTIKB"}));
}

TEST_F(Datopen, MissingJobIndexStopsAndSaysWhichTable) {
    // The table itself is still there; one missing index of its five is enough to end the opening.
    fs::remove(driveF / "STAMM" / "vordatk.ntx");
    front.expectMessage("H9022");
    const auto r = datopen("S");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, "VORDAT");
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_EQ(front.messages()[0].helpId, "H9022");
    EXPECT_EQ(front.messages()[0].lines[0],
              "Im Programm neuer Index eingefügt - Reorganisation - Stammdaten aufrufen");
    // The tables opened before the failure stay open, and none after it is tried. A caller that
    // gets ok false therefore has part of the set in its work areas.
    for (int no : {area::WHELP, area::GRUPPART, area::PERSDAT, area::LIEFDAT}) EXPECT_TRUE(ws.used(no));
    for (int no : {area::VORDAT, area::WG, area::RG, area::KG, area::LANGTEXT, area::DIMTEXT,
                   area::ARTIKELB, area::FLOSKEL, area::ARTIKEL, area::PLZ}) {
        EXPECT_FALSE(ws.used(no)) << no;
    }
}

TEST_F(Datopen, MissingIndexOfALaterTableStopsThere) {
    fs::remove(driveF / "VEQ" / "dimtext3.ntx");
    front.expectMessage("H9006");
    const auto r = datopen("S");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, "DIMTEXT");
    // The failing table is closed too, although only its index is missing, while LANGTEXT before
    // it stays open.
    EXPECT_FALSE(ws.used(area::DIMTEXT));
    EXPECT_FALSE(ws.used(area::ARTIKELB));
    EXPECT_FALSE(ws.used(area::ARTIKEL));
    EXPECT_TRUE(ws.used(area::LANGTEXT));
}

TEST_F(Datopen, WithoutPostcodeTableTheArticlesAreCurrent) {
    fs::remove(driveF / "STAMM" / "plz.dbf");
    // Set to true because false is what an ordinary opening shows; only a true that survives
    // proves that the call left it alone.
    g<Network>().gesamtplz = true;
    ASSERT_TRUE(datopen("S").ok);
    EXPECT_EQ(ws.selected(), area::ARTIKEL);
    EXPECT_FALSE(ws.used(area::PLZ));
    EXPECT_TRUE(g<Network>().gesamtplz);  // unchanged
}

// A table whose file or index the engine finds damaged stays closed and the set opens
// the others: the user is told once which file and why, again after it opened once more.
TEST_F(Datopen, ADamagedTableStaysClosedTheOthersOpenAndTheDamageIsToldOnce) {
    // One file to damage: `at` is the offset of the four bytes overwritten, `area` the work area
    // that must then stay closed, and `told` the beginning of the message. For an index, the area
    // is that of the table it belongs to.
    struct Case {
        fs::path file;
        std::streamoff at;  // the header's record count, the index's root
        int area;
        std::string told;
    };
    const std::vector<Case> cases = {
        {driveF / "STAMM" / "persdat.dbf", 4, area::PERSDAT, "Die Datei F:\\STAMM\\persdat.dbf ist beschädigt: "},
        {driveF / "VEQ" / "artikel.ntx", 4, area::ARTIKEL, "Die Datei F:\\VEQ\\artikel.ntx ist beschädigt: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        ASSERT_TRUE(fs::exists(c.file));
        const std::string whole = testsupport::readFile(c.file.string());
        // Overwrites four bytes with a number 4096 beyond the file's size, low byte first, so that
        // it cannot fit the file. A size of 1000 gives 5096, written as E8 13 00 00. Opening for
        // both reading and writing keeps the rest of the file, where writing alone would truncate
        // it.
        const auto damage = [&] {
            std::fstream f(c.file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(c.at);
            const std::uint32_t past = static_cast<std::uint32_t>(whole.size() + 4096);
            const char b[4] = {char(past & 255), char((past >> 8) & 255), char((past >> 16) & 255), char(past >> 24)};
            f.write(b, 4);
        };
        // The second round repeats the damage after a good opening, which shows that the opening
        // made the message due again.
        for (int round = 0; round < 2; ++round) {
            damage();
            // A fresh script starts the record at zero, so the size of 1 below counts this round's
            // two calls alone.
            front.clear();
            front.expectMessage("H9999");
            EXPECT_TRUE(datopen("S").ok);
            EXPECT_TRUE(datopen("S").ok) << "a second call tells nothing more";
            ASSERT_EQ(front.messages().size(), 1u) << front.script().transcript();
            // rfind from position 0 matches only at the start of the line; the reason after the
            // colon is left open.
            EXPECT_EQ(front.messages()[0].lines.at(0).rfind(c.told, 0), 0u) << front.messages()[0].lines.at(0);
            EXPECT_FALSE(ws.used(c.area));
            for (int no : {area::WHELP, area::GRUPPART, area::PERSDAT, area::LIEFDAT, area::VORDAT, area::WG,
                           area::RG, area::KG, area::LANGTEXT, area::DIMTEXT, area::ARTIKELB, area::FLOSKEL,
                           area::ARTIKEL, area::PLZ})
                EXPECT_EQ(ws.used(no), no != c.area) << no;
            // Mended, the file opens with the set; damaged again, it is told again.
            ws.closeAll();
            // Written back only after closeAll, so that no open table still works on the file
            // while its bytes are replaced.
            testsupport::writeFile(c.file.string(), whole);
            front.clear();
            EXPECT_TRUE(datopen("S").ok);
            EXPECT_TRUE(ws.used(c.area));
            EXPECT_TRUE(front.messages().empty());
            ws.closeAll();
        }
    }
}

}  // namespace
}  // namespace veq
