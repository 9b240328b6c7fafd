// The discount and calculation groups: the hand-over list, the factor rules, the entry
// (a group written only on OK, the calculation group's own values, the recalculation
// still offered), the net-price runs with their run file, the picker's keys and "~Neu",
// the deletion refused while articles carry the group.
#include "masters/groups_fixture.h"

#include "common/priceunit.h"

#include <filesystem>
#include <fstream>

#include "data/workstation.h"
#include "frame/disable.h"
#include "frame/enable.h"
#include "lookup/groupwahl.h"
#include "masters/netprices.h"
#include "masters/rgerf.h"
#include "masters/rggroups.h"
#include "masters/rgerm.h"
#include "masters/wggroups.h"
#include "os/filetools.h"
#include "state/dialogstate.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// An entry is the code filled to six characters plus "*", behind one leading "$". Two entries
// therefore make 1 + 7 + 7 = 15 characters, and the blanks of "AB12  " belong to the code and come
// back with it.
TEST(RgListe, EntriesOfSevenCharactersTakenInOrder) {
    RgHandOver h;
    rglisteAdd(h, "EI9999");
    rglisteAdd(h, "AB12  ");
    EXPECT_EQ(h.rgliste, "$EI9999*AB12  *");
    EXPECT_EQ(xb::len(h.rgliste), 15);
    // The "$" added here closes the list. Each take cuts one entry from the front, so the opening
    // and the closing mark are what remains, and "$$" yields nothing further.
    std::string list = h.rgliste + "$";
    EXPECT_EQ(rglisteTake(list), std::optional<std::string>("EI9999"));
    EXPECT_EQ(rglisteTake(list), std::optional<std::string>("AB12  "));
    EXPECT_EQ(list, "$$");
    EXPECT_EQ(rglisteTake(list), std::nullopt);
    // A lone mark counts as an empty list too; a loop that takes until nullopt ends without a
    // first round.
    std::string empty = "$";
    EXPECT_EQ(rglisteTake(empty), std::nullopt);
}

// The bounds differ in kind: 0.10 itself is refused while 1.0 is still allowed, so 0.1001 and
// 1.0001 are the nearest values on the other side.
TEST(GroupRules, FactorsPricesAndTheirBounds) {
    for (auto [f, ok] : std::vector<std::pair<double, bool>>{{0.10, false}, {0.1001, true}, {1.0, true}, {1.0001, false}, {0, false}})
        EXPECT_EQ(discountFactorAllowed(f), ok) << f;
    // The list factor is the reciprocal cut to five decimals: 1 / 0.65 = 1.538461... gives
    // 1.53846. Zero gives zero, so no division by zero takes place.
    for (auto [f, v] : std::vector<std::pair<double, double>>{{0.8, 1.25}, {0.65, 1.53846}, {0, 0}})
        EXPECT_DOUBLE_EQ(vkListFactor(f), v) << f;
    // Both prices of the article's price unit.
    EXPECT_EQ(derivedFactor({100, 250.00, 150.00}), std::optional<double>(0.6));
    // The factor is net price over list price, 150 / 250 = 0.6. The quantity in front drops out,
    // since it applies to both prices, so 1 and 100 must give the same result.
    EXPECT_EQ(derivedFactor({1, 250.00, 150.00}), std::optional<double>(0.6));
    // A zero in either price means there is nothing to derive from. The answer is nullopt, not a
    // factor of 0 that a caller might store.
    EXPECT_EQ(derivedFactor({100, 0, 150.00}), std::nullopt);
    EXPECT_EQ(derivedFactor({100, 250.00, 0}), std::nullopt);
    // The number is set right-aligned in six places. A seven-digit number is not cut; the text
    // just grows by one character.
    for (auto [n, text] : std::vector<std::pair<long, const char*>>{{42, "    42"}, {0, "     0"}, {1000000, "1000000"}})
        EXPECT_EQ(recalculationCount(n), text) << n;
}

// A bound may be shorter than a code. A short end bound takes in each code that begins with it, so
// "AC" as the end still admits AC9999, while AD0001 lies beyond. Two empty bounds admit
// everything, a blank code included, and a start after the end admits nothing.
TEST(GroupRules, ListRanges) {
    struct Case { const char *start, *end; std::vector<const char*> in, out; };
    const std::vector<Case> cases = {
        {"", "", {"AB0010", "ZZ9999", "      "}, {}},
        {"AB", "AB", {"AB    ", "AB0010", "AB9999"}, {"AA9999", "AC0001"}},
        {"AB0010", "AC", {"AB0010", "AB2000", "AC0001", "AC9999"}, {"AB0009", "AD0001"}},
        {"AC", "AB", {}, {"AB0010", "AC0001"}},
    };
    // Each list is checked with its bounds in the failure text, because the loop would otherwise
    // not tell which case failed.
    for (const Case& c : cases) {
        for (const char* code : c.in) EXPECT_TRUE(inRgRange(code, c.start, c.end)) << c.start << ".." << c.end << " " << code;
        for (const char* code : c.out) EXPECT_FALSE(inRgRange(code, c.start, c.end)) << c.start << ".." << c.end << " " << code;
    }
}

using Groups = GroupsTest;

// A new group through the whole entry: nothing written before its dialog's OK.
TEST_F(Groups, ANewGroupIsWrittenOnlyOnOkAndItsArticlesRepriced) {
    // The two articles differ only in the last value, the price unit: 0 and 100. Both start at a
    // net price of 9.99, which no factor used here produces, so a 10.00 afterwards can only come
    // from the run.
    article({"A1", "AB", "AB12  ", "AB12  ", "001", 12.50, 9.99, 0});
    article({"A2", "AB", "AB12  ", "AB12  ", "001", 12.50, 9.99, 100});
    calculationGroup("OTHER", 1.7, "Eigene Kalkulation");
    // The code is typed in small letters; the record is looked up as AB12 below, so the entry has
    // to raise it to capitals.
    script.dialog("H0300").type("rgdf", "ab12").press("OK");
    // The check runs while H0308 is open, in the middle of rgerf. Looking at the table only after
    // the call could not tell a record written early from one written on OK.
    script.dialog("H0308").check([](ui::Dialog&) { EXPECT_FALSE(rows("RG", "RG").contains("AB12")); })
        .type("nantwort", "J").key(ui::key::Enter);
    script.dialog("H0301").type("RGBEZ", "Kabel").type("RGSATZ", "0.8").press("OK");
    // Another existing calculation group brings its own values.
    script.dialog("H0302").type("kgdf", "OTHER").focus("kgbezdf").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(d.valueText(*ui::headless::findItem(d, "kgbezdf"))), "Eigene Kalkulation");
    }).press("OK");
    // H0304 comes up twice: the first takes antwort, the second npantwort. The J in the second
    // starts the repricing, which H0305 follows.
    script.dialog("H0304").type("antwort", "N").key(ui::key::Enter);
    script.dialog("H0304").type("npantwort", "J").key(ui::key::Enter);
    script.message("H0305");
    // The function handed over is the stop question of the recalculation; false lets it run to its
    // end.
    rgerf([] { return false; });
    script.verify();
    const auto rg = rows("RG", "RG");
    ASSERT_TRUE(rg.contains("AB12"));
    EXPECT_EQ(rg.at("AB12").at("RGSATZ").number(), 0.8);
    EXPECT_EQ(xb::rtrim(rg.at("AB12").at("RGBEZ").text()), "Kabel");
    // The expected day is fixed, so this holds only while the program's date in the test is 19
    // December 2026.
    EXPECT_EQ(rg.at("AB12").at("DATUM").date(), xb::Date::fromYmd(2026, 12, 19));
    // Choosing an existing calculation group and confirming it must leave its factor as it was.
    EXPECT_EQ(rows("KG", "KG").at("OTHER").at("KGSATZ").number(), 1.7);
    // 12.50 x 0.8 = 10.00. A price unit of 0 must neither clear the price nor change the result.
    EXPECT_DOUBLE_EQ(netPriceOf("A1", "AB"), 10.00);
    EXPECT_DOUBLE_EQ(netPriceOf("A2", "AB"), 10.00);  // of its 100 pieces
    // A run that reaches its end removes its run file; one left behind would make the next run
    // offer to finish it.
    EXPECT_FALSE(os::isFile(runFileName()));
}

TEST_F(Groups, EachCancelOfANewGroupLeavesNoRecord) {
    // The number of records is compared, since a blank record left by a cancelled entry would not
    // show up in a search for XY0001.
    const auto before = rows("RG", "RG");
    script.dialog("H0300").type("rgdf", "XY0001").press("OK");
    script.dialog("H0308").type("nantwort", "J").key(ui::key::Enter);
    // The factor is typed before the cancel, so the dialog holds a valid value that must still not
    // reach the table.
    script.dialog("H0301").type("RGSATZ", "0.5").press("Abbruch");
    rgerf();
    script.verify();
    EXPECT_EQ(rows("RG", "RG").size(), before.size());
    EXPECT_TRUE(g<DialogState>().esca);

    script.dialog("H0300").type("rgdf", "XY0001").press("OK");
    // The second way out comes earlier: N at H0308 ends the entry before H0301 is shown at all.
    script.dialog("H0308").type("nantwort", "N").key(ui::key::Enter);
    rgerf();
    script.verify();
    EXPECT_EQ(rows("RG", "RG").size(), before.size());
}

TEST_F(Groups, AGroupAnotherWorkstationEditsIsLeftAsItIs) {
    discountGroup("AB12", 0.5, "Kabel");
    // The group was appended last, so the record count is its record number. It must be read here,
    // before the tables are closed.
    const auto recno = static_cast<std::uint32_t>(area(area::RG).recCount());
    const std::string file = os::native(netpath("RG", g<Folders>().pfad) + ".DBF");
    dbf::workspace().closeAll();  // forked with no table open here: it shares no open file
    OtherWorkstation other(OtherWorkstation::locksRecord(file, recno));
    ASSERT_TRUE(other.held());
    // The tables closed for the fork must be open again before the entry, and only after the other
    // process holds its lock.
    ASSERT_TRUE(datopen("S"));
    script.dialog("H0300").type("rgdf", "AB12").press("OK");
    // N gives up waiting for the record. The entry then ends as cancelled, and the factor stays at
    // 0.5.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    rgerf();
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(rows("RG", "RG").at("AB12").at("RGSATZ").number(), 0.5);
}

TEST_F(Groups, ACancelledCalculationGroupStillOffersTheRecalculation) {
    discountGroup("AB12", 0.5);
    article({"A1", "AB", "AB12  ", "AB12  ", "001", 20, 1, 1});
    script.dialog("H0300").type("rgdf", "AB12").press("OK");
    // The new factor is confirmed before the calculation group is cancelled, so it is already
    // saved when the recalculation asks for it: 20 x 0.75 = 15.00.
    script.dialog("H0301").type("RGSATZ", "0.75").press("OK");
    script.dialog("H0302").press("Abbruch");
    script.dialog("H0304").type("npantwort", "J").key(ui::key::Enter);
    script.message("H0305");
    rgerf([] { return false; });
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("A1", "AB"), 15.00);
    EXPECT_FALSE(rows("KG", "KG").contains("AB12"));
}

// Esc in the second of three groups: the first and the done part of the second are new,
// the third untouched; the run file keeps the rest, and the next run finishes it.
TEST_F(Groups, AStoppedRecalculationIsFinishedByTheNextRun) {
    for (const char* code : {"G1", "G2", "G3"}) discountGroup(code, 0.5);
    // The groups alternate in the article file: G1-0, G2-0, G3-0, G1-1 and so on. The prices
    // checked below come out only if the run goes group by group and not through the file in
    // record order.
    for (int k = 0; k < 3; ++k)
        for (const char* code : {"G1", "G2", "G3"}) article({std::string(code) + "-" + std::to_string(k), "AB", code, code, "001", 10, 9, 1});
    RgHandOver h;
    for (const char* code : {"G1", "G2", "G3"}) rglisteAdd(h, code);
    int articles = 0;
    script.dialog("H0306").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Rabattgruppe G2     gestoppt."), std::string::npos) << d.dump();
    }).key(ui::key::Enter);
    // The stop question comes after an article is done. The fourth yes therefore falls behind
    // G1-0, G1-1, G1-2 and G2-0, and G2-1 is the first to keep 9.00. The result is true even for a
    // stopped run, so it does not tell whether the run was complete.
    EXPECT_TRUE(updaten(h, [&articles] { return ++articles == 4; }));
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("G1-2", "AB"), 5.00);
    EXPECT_DOUBLE_EQ(netPriceOf("G2-0", "AB"), 5.00);
    EXPECT_DOUBLE_EQ(netPriceOf("G2-1", "AB"), 9.00);
    EXPECT_DOUBLE_EQ(netPriceOf("G3-0", "AB"), 9.00);
    const std::optional<NetPriceRun> run = readRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->kind, "updaten");
    // G2 stays in the list as a whole although G2-0 is done. Repeating it does no harm: the net
    // price is worked out from the list price, 10 x 0.5, and not from the old net price.
    EXPECT_EQ(run->pending, "$G2    *G3    *");

    // The next entry's recalculation offers to finish it first.
    RgHandOver next;
    // The list handed over is empty, so the groups repriced now can only come from the run file.
    script.dialog("H0342").type("antwort", "J").key(ui::key::Enter);
    EXPECT_TRUE(updaten(next, [] { return false; }));
    script.verify();
    for (const char* a : {"G2-1", "G2-2", "G3-0", "G3-2"}) EXPECT_DOUBLE_EQ(netPriceOf(a, "AB"), 5.00) << a;
    EXPECT_FALSE(os::isFile(runFileName()));
}

// One locked article must not hold up its group: L2 is repriced, L1 keeps its price, and the group
// remains pending until a later run reaches both.
TEST_F(Groups, AnArticleAnotherWorkstationLocksIsCountedAndRetried) {
    discountGroup("G1", 0.5);
    article({"L1", "AB", "G1", "G1", "001", 10, 9, 1});
    // Read between the two article calls, the count is the record number of L1. One line later it
    // would point to L2.
    const auto locked = static_cast<std::uint32_t>(area(area::ARTIKEL).recCount());
    article({"L2", "AB", "G1", "G1", "001", 10, 9, 1});
    const std::string file = os::native(netpath("ARTIKEL", g<Folders>().pfad) + ".DBF");
    dbf::workspace().closeAll();  // forked with no table open here: it shares no open file
    OtherWorkstation other(OtherWorkstation::locksRecord(file, locked));
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(datopen("S"));
    RgHandOver h;
    rglisteAdd(h, "G1");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);  // give up that article
    script.message("H9010");
    script.message("H0343");
    // As with a stopped run, the result is true although an article was refused; the count is
    // found in the run file.
    EXPECT_TRUE(updaten(h, [] { return false; }));
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("L2", "AB"), 5.00);
    EXPECT_DOUBLE_EQ(netPriceOf("L1", "AB"), 9.00);
    const auto run = readRun();
    ASSERT_TRUE(run);
    // Pending is kept by group, not by article, so one refused article brings the whole of G1
    // back. L2 is then worked out again with the same result.
    EXPECT_EQ(run->pending, "$G1    *");
    EXPECT_EQ(run->refused, 1);
    // The lock has to go before the second run, or L1 would be refused again.
    other.release();
    RgHandOver again;
    again.npantwort = "J";
    script.dialog("H0342").type("antwort", "J").key(ui::key::Enter);
    EXPECT_TRUE(updaten(again, [] { return false; }));
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("L1", "AB"), 5.00);
    EXPECT_FALSE(readRun());
}

TEST_F(Groups, TheWholeFileRecalculationCountsAndIsResumable) {
    discountGroup("G1", 0.5);
    discountGroup("G2", 0.8);
    // Odd numbers carry G1 and even ones G2 as their discount group, while the calculation group
    // is G1 throughout. N0 at 10 x 0.8 = 8.00 shows that the discount group decides the net price.
    for (int k = 0; k < 42; ++k) article({"N" + std::to_string(k), "AB", k % 2 ? "G1" : "G2", "G1", "001", 10, 1, 1});
    article({"Z0", "AB", "G1", "G1", "001", 0, 3, 1});  // no list price: kept, not counted
    script.dialog("H0340").type("antwort", "J").press("OK");
    // The reference is taken before the run and read after it, once the message has been shown and
    // its lines are there.
    auto& told = script.message("H0341");
    preisrab([] { return false; });
    script.verify();
    EXPECT_EQ(told.lines().at(1), "Es wurden     42 Neuberechnungen durchgeführt");
    EXPECT_EQ(script.openWindows(), 0);  // the notice kept during the run is closed
    EXPECT_DOUBLE_EQ(netPriceOf("N1", "AB"), 5.00);
    EXPECT_DOUBLE_EQ(netPriceOf("N0", "AB"), 8.00);
    EXPECT_DOUBLE_EQ(netPriceOf("Z0", "AB"), 3.00);
    dbf::WorkArea& art = area(area::ARTIKEL);
    // The run must hand the article table back with its six orders and the first one active.
    EXPECT_EQ(art.orderCount(), 6);
    EXPECT_EQ(art.order(), 1);

    // A run that ended after G1 (a crash): the next run offers to finish it, redoing
    // only the groups after G1.
    for (const auto& [code, factor] : std::vector<std::pair<const char*, double>>{{"G1", 0.9}, {"G2", 0.9}}) {
        dbf::WorkArea& rg = area(area::RG);
        ASSERT_TRUE(rg.seek(xb::Value(std::string(code))));
        // The record must be locked before the field is written, and released again so that the
        // run can work with it.
        ASSERT_TRUE(rg.lockRecord());
        rg.fieldPut("RGSATZ", xb::Value(factor, 4));
        rg.unlock();
    }
    // The run file is written by hand: the kind of run, the group finished last with its code
    // filled to six characters, and the count of locked articles.
    std::ofstream(os::native(runFileName())) << "preisrab\nfertig:G1    \ngesperrt:0\n";
    script.dialog("H0342").type("antwort", "J").key(ui::key::Enter);
    // After the unfinished run is completed the usual question still comes. Its N matters: a full
    // run would also lift N1 from 5.00 to 9.00.
    script.dialog("H0340").type("antwort", "N").press("OK");
    preisrab([] { return false; });
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("N1", "AB"), 5.00);
    EXPECT_DOUBLE_EQ(netPriceOf("N0", "AB"), 9.00);
    EXPECT_FALSE(os::isFile(runFileName()));
}

TEST_F(Groups, TheWholeFileRecalculationWaitsForAnotherWorkstation) {
    const std::string file = os::native(netpath("ARTIKEL", g<Folders>().pfad) + ".DBF");
    dbf::workspace().closeAll();  // forked with no table open here: it shares no open file
    // An ordinary shared open by the other workstation, with no lock on a record, is already
    // enough to keep the run from starting.
    OtherWorkstation other(OtherWorkstation::opens(file, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(datopen("S"));
    g<Network>().netdf = 1;
    script.dialog("H0340").type("antwort", "J").press("OK");
    script.message("H9010");
    // N ends the waiting for the file. The messages around it are part of the expected sequence,
    // so their order and number count.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    preisrab([] { return false; });
    script.verify();
    // The run file must not appear before the article file is available, or the next run would
    // offer to finish something that never began.
    EXPECT_FALSE(os::isFile(runFileName()));
    other.release();
    // The article file is shared again for the next action.
    EXPECT_TRUE(datopen("S"));
    EXPECT_EQ(area(area::ARTIKEL).orderCount(), 6);
}

TEST_F(Groups, ThePickerKeysAndNew) {
    discountGroup("AB1000", 0.5, "Kabel");
    discountGroup("AB2000", 0.6, "Rohr");
    // Esc writes nothing; F4 (whose low byte is "s") opens no search box.
    {
        // The code starts with a value no group has, so a picker that cleared or overwrote it on
        // Esc would be noticed.
        std::string rgdf = "XXXXXX";
        double satz = -1;
        area(area::RG).goTop();
        script.dialog("H0307").key(ui::key::fn(4)).key(ui::key::Esc);
        EXPECT_FALSE(rgwahl(rgdf, satz));
        script.verify();
        EXPECT_EQ(rgdf, "XXXXXX");
        EXPECT_TRUE(g<DialogState>().esca);
    }
    // "~Neu" with the typed code: the new group is the choice.
    {
        std::string rgdf;
        double satz = 0;
        script.dialog("H0307").press("~Neu");
        script.dialog("H0301").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(d.valueText(*ui::headless::findItem(d, "rgdf"))), "CD01");
        }).type("RGBEZ", "Neue Gruppe").type("RGSATZ", "0.7").press("OK");
        // The typed code goes in as the third argument and is offered in the new group's dialog.
        // It comes back filled to six characters, "CD01  ", together with the factor just entered.
        EXPECT_TRUE(rgwahl(rgdf, satz, "CD01"));
        script.verify();
        EXPECT_EQ(rgdf, "CD01  ");
        EXPECT_DOUBLE_EQ(satz, 0.7);
    }
    // A code another workstation took meanwhile is refused; Abbruch goes back.
    {
        std::string rgdf;
        double satz = 0;
        // The three presses belong to one H0307 and interleave with the dialogs queued below. The
        // first ~Neu leads to the entry that is refused because AB1000 exists, the second to the
        // entry left with Abbruch, and the last press leaves the picker itself.
        script.dialog("H0307").press("~Neu").press("~Neu").press("Abbruch");
        script.dialog("H0301").type("RGSATZ", "0.7").press("OK");
        script.message("H0301");
        script.dialog("H0301").press("Abbruch");
        EXPECT_FALSE(rgwahl(rgdf, satz, "AB1000"));
        script.verify();
    }
}

TEST_F(Groups, AnEmptyPickerIsLeftWithOneAbbruch) {
    dbf::WorkArea& rg = area(area::RG);
    rg.goTop();
    // Each record is locked before it is deleted, and the last lock is released behind the loop.
    while (!rg.eof()) {
        ASSERT_TRUE(rg.lockRecord());
        rg.deleteRecord();
        rg.skip(1);
    }
    rg.unlock();
    std::string rgdf = "      ";
    double satz = 0;
    script.dialog("H0307").press("Abbruch");
    EXPECT_FALSE(rgwahl(rgdf, satz));
    script.verify();
    // With no record to choose, OK has to count as no choice too; otherwise the user could not
    // leave the list with it.
    script.dialog("H0307").press("OK");
    EXPECT_FALSE(rgwahl(rgdf, satz));
    script.verify();
}

TEST_F(Groups, CodeLookupOfTheRangeFields) {
    discountGroup("AB1000", 0.5);
    discountGroup("AB2000", 0.6);
    RgRange r;
    // A supplier's two letters are taken without a picker and copied to the end of the range. AB
    // to AB then covers each code beginning with AB.
    EXPECT_TRUE(rgsuch2("AB    ", "1", r));
    EXPECT_EQ(r.rgdf2, "AB    ");
    r = {};
    // A full code that exists is accepted as it stands, and the end of the range stays blank.
    EXPECT_TRUE(rgsuch2("AB1000", "1", r));
    EXPECT_EQ(r.rgdf2, "      ");
    r = {};
    script.dialog("H0307").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("AB2000"), std::string::npos);
    }).key(ui::key::Enter);
    // AB12 is not on file, so the picker opens. It stands on AB2000, the next code in order, since
    // AB1000 sorts before AB12. The choice fills both ends of the range.
    EXPECT_TRUE(rgsuch2("AB12  ", "1", r));
    script.verify();
    EXPECT_EQ(r.rgdf1, "AB2000");
    EXPECT_EQ(r.rgdf2, "AB2000");
    r = {};
    script.dialog("H0307").key(ui::key::Esc);
    // One letter is no supplier prefix, so the picker opens. Esc leaves the start blank, and the
    // function still answers true; the cancel shows only in esca.
    EXPECT_TRUE(rgsuch2("A     ", "1", r));
    script.verify();
    EXPECT_EQ(r.rgdf1, "      ");
    EXPECT_TRUE(g<DialogState>().esca);
}

// Three rounds in one call: a group carried as discount group, one carried only as calculation
// group, and a free one. H0321, which asks for the deletion, is expected only for the free one.
TEST_F(Groups, AGroupArticlesCarryIsNotDeleted) {
    discountGroup("AB1000", 0.5);
    calculationGroup("AB1000", 1.2);
    discountGroup("AB2000", 0.5);
    calculationGroup("AB2000", 1.2);
    discountGroup("AB3000", 0.5);
    calculationGroup("AB3000", 1.2);
    article({"A1", "AB", "AB1000", "AB1000", "001", 10, 5, 1});
    article({"A2", "AB", "AB0500", "AB3000", "001", 10, 5, 1});  // only its calculation group
    script.dialog("H0320").type("rgdf1", "AB1000").press("OK");
    auto& refused = script.message("H0324");
    script.dialog("H0323").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H0320").type("rgdf1", "AB3000").press("OK");
    auto& calculated = script.message("H0324");
    script.dialog("H0323").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H0320").type("rgdf1", "AB2000").press("OK");
    script.dialog("H0321").type("antwort2", "J").key(ui::key::Enter);
    script.dialog("H0323").type("antwort", "N").key(ui::key::Enter);
    rgdel();
    script.verify();
    // A1 carries AB1000 in both of its group fields but is counted once.
    EXPECT_EQ(refused.lines().at(2), "sie ist noch 1 Artikeln zugeordnet");
    EXPECT_EQ(calculated.lines().at(2), "die Kalkulationsgruppe AB3000 ist noch 1 Artikeln zugeordnet");
    // A refusal keeps both records. AB3000 is in use only as a calculation group, yet its discount
    // group must stay as well.
    EXPECT_TRUE(rows("RG", "RG").contains("AB3000"));
    EXPECT_TRUE(rows("KG", "KG").contains("AB3000"));
    EXPECT_TRUE(rows("RG", "RG").contains("AB1000"));
    EXPECT_TRUE(rows("KG", "KG").contains("AB1000"));
    EXPECT_FALSE(rows("RG", "RG").contains("AB2000"));
    EXPECT_FALSE(rows("KG", "KG").contains("AB2000"));
}

TEST_F(Groups, AGroupStaysWhenTheArticleFileIsNotOpen) {
    discountGroup("AB1000", 0.5);
    calculationGroup("AB1000", 1.2);
    area(area::ARTIKEL).close();  // nothing tells whether articles carry the group
    script.dialog("H0320").type("rgdf1", "AB1000").press("OK");
    auto& refused = script.message("H0324");
    script.dialog("H0323").type("antwort", "N").key(ui::key::Enter);
    rgdel();
    script.verify();
    const std::vector<std::string> told(refused.lines().begin() + 1, refused.lines().end());  // after the help id
    EXPECT_EQ(told, (std::vector<std::string>{"Rabattgruppe AB1000 nicht gelöscht:", "die Artikeldatei ist nicht geöffnet"}));
    EXPECT_TRUE(rows("RG", "RG").contains("AB1000"));
    EXPECT_TRUE(rows("KG", "KG").contains("AB1000"));
}

TEST_F(Groups, DerivedGroupsAreWrittenAfterTheWholeRead) {
    // A1 and A2 agree on the factor at different prices: 150 / 250 and 60 / 100 are both 0.6.
    article({"A1", "AB", "AB12", "AB12", "001", 250.00, 150.00, 100});
    article({"A2", "AB", "AB12", "AB12", "001", 100.00, 60.00, 100});
    article({"A3", "AB", "AB13", "AB13", "001", 100.00, 50.00, 100});
    article({"A4", "AB", "AB13", "AB13", "001", 100.00, 70.00, 100});  // disagrees
    article({"A5", "AB", "AB14", "AB14", "001", 100.00, 0, 100});     // no net price
    article({"A6", "AB", "", "", "001", 100.00, 50.00, 100});            // no group
    // The factor's range: above 0.10, up to 1.00.
    article({"A7", "AB", "AB15", "AB15", "001", 100.00, 10.00, 100});
    article({"A8", "AB", "AB16", "AB16", "001", 100.00, 101.00, 100});
    article({"A9", "AB", "AB17", "AB17", "001", 100.00, 100.00, 100});
    Derivation d;
    EXPECT_TRUE(deriveGroups("AB", std::nullopt, true, d, [] { return false; }));
    EXPECT_EQ(d.articles, 9);
    // The four skipped are A5 without a net price, A6 without a group, A7 at exactly 0.10 and A8
    // at 1.01. A4 is not among them: a factor that disagrees is marked at its group.
    EXPECT_EQ(d.skipped, 4);
    EXPECT_FALSE(d.rg.contains("AB15  "));
    EXPECT_FALSE(d.rg.contains("AB16  "));
    EXPECT_EQ(d.rg.at("AB17  ").factor, std::optional<double>(1.0));
    ASSERT_TRUE(d.rg.contains("AB12  "));
    EXPECT_EQ(d.rg.at("AB12  ").factor, std::optional<double>(0.6));
    EXPECT_FALSE(d.rg.at("AB12  ").disagree);
    // The calculation factor is the reciprocal with four decimals: 1 / 0.6 gives 1.6667.
    EXPECT_EQ(d.kg.at("AB12  ").factor, std::optional<double>(1.6667));
    EXPECT_TRUE(d.rg.at("AB13  ").disagree);
    EXPECT_FALSE(d.rg.contains("AB14  "));
    Derivation stopped;
    int n = 0;
    // Stopped at the second question, the read answers false, so a caller can tell half a result
    // from a full one. This differs from updaten, which answers true after a stop.
    EXPECT_FALSE(deriveGroups("AB", std::nullopt, false, stopped, [&n] { return ++n == 2; }));
}

// The run file can't be written (a full disk): the run stops before the group it could
// not record, with a clear error for the action frame, and no article is half done.
TEST_F(Groups, ARunFileThatCantBeWrittenStopsBeforeTheGroup) {
    discountGroup("G1", 0.5);
    article({"F1", "AB", "G1", "G1", "001", 10, 9, 1});
    // Directories under both names keep the run file and its temporary file from being written,
    // which needs no disk that is really full.
    fs::create_directories(os::native(runFileName()) + ".TMP");
    fs::create_directories(os::native(runFileName()));  // in the way of the file
    RgHandOver h;
    rglisteAdd(h, "G1");
    // The error must leave updaten as an exception. The price of F1 then shows the order of work:
    // the run file first, the articles after it.
    EXPECT_THROW(updaten(h, [] { return false; }), std::runtime_error);
    EXPECT_DOUBLE_EQ(netPriceOf("F1", "AB"), 9.00);
    // This is reached even if an expectation above fails, because EXPECT macros do not end the
    // test.
    fs::remove_all(os::native(runFileName()));
    fs::remove_all(os::native(runFileName()) + ".TMP");
}

TEST_F(Groups, MissingGroupsOfAnArticleRecordAreAppended) {
    productGroup("AB001", "Kabel");
    discountGroup("AB0001", 0.5);
    WgdatneuVars v;
    v.lkz = "AB";
    v.datumneu = xb::Date::fromYmd(2026, 12, 1);
    v.rgsatzdf = 0.7;
    v.kgfakt = 1.3;
    // The expected counts are running totals, since the same v goes through all four calls. The
    // second row equals the first because the repeated record adds nothing.
    struct Case { const char *wg, *rg; long wgneu, rgneu, kgneu, skipped; };
    for (const Case& c : std::vector<Case>{{"001", "AB0001", 0, 0, 1, 0},   // only the calculation group
                                           {"001", "AB0001", 0, 0, 1, 0},   // twice: nothing more
                                           {"002", "AB0002", 1, 1, 2, 0},   // all new
                                           {"   ", "      ", 1, 1, 2, 2}}) {  // empty codes: none
        v.block10 = c.wg;
        v.block9 = c.rg;
        EXPECT_TRUE(wgdatneu(v));
        EXPECT_EQ(v.wgneu, c.wgneu) << c.wg;
        EXPECT_EQ(v.rgneu, c.rgneu) << c.rg;
        EXPECT_EQ(v.kgneu, c.kgneu) << c.rg;
        EXPECT_EQ(v.skipped, c.skipped) << c.rg;
    }
    // Each call counts as one record, including the one that found nothing to add.
    EXPECT_EQ(v.satznr, 4);
    const auto kg = rows("KG", "KG");
    EXPECT_EQ(kg.at("AB0002").at("KGSATZ").number(), 1.3);  // the calculation factor, never the discount's
    EXPECT_EQ(rows("RG", "RG").at("AB0002").at("RGSATZ").number(), 0.7);
    // The key of a product group is the supplier's letters followed by the article's own code: AB
    // and 002.
    EXPECT_EQ(rows("WG", "WG").at("AB002").at("LIEFERER").text(), "AB");
    // The last call had blank codes, and the line still names the group before it.
    EXPECT_EQ(v.dispzeile2, "Rabattgruppe: AB0002");
    // A new discount factor out of range makes no discount group.
    v.block10 = "001";
    v.block9 = "AB0003";
    // 1.5 is above the upper bound of 1.0. The call still answers true; the refusal shows only in
    // skipped, which goes from 2 to 3.
    v.rgsatzdf = 1.5;
    EXPECT_TRUE(wgdatneu(v));
    EXPECT_FALSE(rows("RG", "RG").contains("AB0003"));
    EXPECT_EQ(v.skipped, 3);
}

TEST_F(Groups, DerivedFromTheMenuWithTheListPriceOption) {
    put(area(area::LIEFDAT), {{"PERSNR", xb::Value(std::string("1"))}, {"LI", xb::Value(std::string("AB"))},
                              {"ADR1", xb::Value(std::string("Großhandel AB"))}});
    // AB12 exists with another factor and a name of its own. The run must replace the factor and
    // keep the name, while the new AB99 gets its code as its name.
    discountGroup("AB12", 0.9, "Vorhanden");
    article({"A1", "AB", "AB12", "AB12", "001", 250.00, 150.00, 100});
    article({"A2", "AB", "AB99", "AB99", "001", 10.00, 8.00, 1});
    script.dialog("H0300").type("lieferdf", "AB").type("rgneu", "N").press("OK");
    script.dialog("H0300").type("kgneu", "J").press("OK");
    script.dialog("H0300").type("start", "J").press("OK");
    auto& done = script.message("H0300");
    rgerm([] { return false; });
    script.verify();
    EXPECT_EQ(done.lines().at(1), "RG-Ermittlung beendet: 2 Rabattgruppen aus 2 Artikeln");
    const auto rg = rows("RG", "RG");
    // The factors are 150 / 250 = 0.6 and 8 / 10 = 0.8. The calculation groups hold the
    // reciprocals, 1.6667 and 1.25.
    EXPECT_EQ(rg.at("AB12").at("RGSATZ").number(), 0.6);
    EXPECT_EQ(xb::rtrim(rg.at("AB12").at("RGBEZ").text()), "Vorhanden");
    EXPECT_EQ(rg.at("AB99").at("RGSATZ").number(), 0.8);
    EXPECT_EQ(xb::rtrim(rg.at("AB99").at("RGBEZ").text()), "AB99");
    EXPECT_EQ(rows("KG", "KG").at("AB12").at("KGSATZ").number(), 1.6667);
    EXPECT_EQ(rows("KG", "KG").at("AB99").at("KGSATZ").number(), 1.25);
}

}  // namespace
}  // namespace veq::test
