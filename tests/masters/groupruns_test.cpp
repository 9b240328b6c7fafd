// The long runs over the groups' articles: what the user confirmed is done even when an
// earlier run is left unfinished, and each run waits for the disk by its changes, not by
// its articles (at most 10 syncs and one more per 500 records written).
#include "masters/groups_fixture.h"

#include <fstream>

#include "dbf/tablechange.h"
#include "masters/netprices.h"
#include "masters/rgerm.h"
#include "os/filetools.h"
#include "os/syncs.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

using GroupRuns = GroupsTest;

const auto never = [] { return false; };

// Many articles as one change, as an import leaves them (one change each would make
// the test wait for the disk thousands of times).
void articles(int n, int groups, double npreis = 9) {
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    {
        const dbf::TableChange change(a);
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(a.appendBlank());
            const std::string code = "G" + std::to_string(k % groups);
            a.fieldPut("ARTSCH", xb::Value("A" + std::to_string(k)));
            a.fieldPut("LIEFERER", xb::Value(std::string("AB")));
            a.fieldPut("RG", xb::Value(code));
            a.fieldPut("KG", xb::Value(code));
            a.fieldPut("LPREIS", xb::Value(10.0, 2));
            a.fieldPut("NPREIS", xb::Value(npreis, 2));
            a.fieldPut("PE", xb::Value(1.0, 0));
        }
    }
    a.unlock();
}

void writeRunFile(const std::string& text) { std::ofstream(os::native(runFileName())) << text; }

TEST_F(GroupRuns, DecliningAnEarlierRunStillRecalculatesTheConfirmedGroups) {
    for (const char* code : {"G0", "G1"}) discountGroup(code, 0.5);
    articles(4, 2);
    writeRunFile("updaten\noffen:$G0    *\ngesperrt:0\n");
    RgHandOver h;
    rglisteAdd(h, "G1");
    script.dialog("H0342").type("antwort", "N").key(ui::key::Enter);
    EXPECT_EQ(recalculateListed(h, never), Recalculated::DoneEarlierLeft);
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("A1", "AB"), 5.00);
    EXPECT_DOUBLE_EQ(netPriceOf("A0", "AB"), 9.00);
    const std::optional<NetPriceRun> left = readRun();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->pending, "$G0    *");
    EXPECT_EQ(earlierRunText(*left), "Rabattgruppen G0");

    // Finished with the next run: both lists in one walk, nothing left.
    RgHandOver next;
    rglisteAdd(next, "G1");
    script.dialog("H0342").type("antwort", "J").key(ui::key::Enter);
    EXPECT_EQ(recalculateListed(next, never), Recalculated::Done);
    script.verify();
    EXPECT_DOUBLE_EQ(netPriceOf("A0", "AB"), 5.00);
    EXPECT_FALSE(readRun());
}

TEST_F(GroupRuns, TheWholeFileRunCoversADeclinedEarlierList) {
    discountGroup("G0", 0.5);
    articles(2, 1);
    writeRunFile("updaten\noffen:$G0    *\ngesperrt:0\n");
    script.dialog("H0342").type("antwort", "N").key(ui::key::Enter);
    script.dialog("H0340").type("antwort", "J").press("OK");
    auto& told = script.message("H0341");
    preisrab(never);
    script.verify();
    EXPECT_EQ(told.lines().at(1), "Es wurden      2 Neuberechnungen durchgeführt");
    EXPECT_DOUBLE_EQ(netPriceOf("A0", "AB"), 5.00);
    EXPECT_FALSE(readRun());
}

// The bound of a batch action: 10 syncs and one per 500 records.
void expectSyncsWithin(std::uint64_t before, long records, const char* what) {
    EXPECT_LE(os::syncCount() - before, static_cast<std::uint64_t>(10 + records / 500)) << what;
}

TEST_F(GroupRuns, EachRunWaitsForTheDiskByItsChangesNotByItsRecords) {
    const int n = 6000, groups = 40;
    for (int k = 0; k < groups; ++k) discountGroup("G" + std::to_string(k), 0.5);
    articles(n, groups);

    RgHandOver h;
    for (int k = 0; k < groups; ++k) rglisteAdd(h, "G" + std::to_string(k));
    std::uint64_t before = os::syncCount();
    EXPECT_TRUE(updaten(h, never));
    expectSyncsWithin(before, n, "updaten");
    EXPECT_DOUBLE_EQ(netPriceOf("A5999", "AB"), 5.00);

    for (int k = 0; k < groups; ++k) {
        dbf::WorkArea& rg = area(area::RG);
        ASSERT_TRUE(rg.seek(xb::Value("G" + std::to_string(k))));
        ASSERT_TRUE(rg.lockRecord());
        rg.fieldPut("RGSATZ", xb::Value(0.8, 4));
        rg.unlock();
    }
    before = os::syncCount();
    const AllGroupsResult all = recalculateAllGroups(std::nullopt, never);
    expectSyncsWithin(before, n, "preisrab");
    EXPECT_EQ(all.count, n);
    EXPECT_DOUBLE_EQ(netPriceOf("A5999", "AB"), 8.00);
    ASSERT_TRUE(datopen("S"));

    // Every article its own group: each found group and each new one written.
    Derivation d;
    ASSERT_TRUE(deriveGroups("AB", std::nullopt, true, d, never));
    for (int k = 0; k < 600; ++k) d.rg.try_emplace(xb::padr("N" + std::to_string(k), 6), DerivedGroup{0.7, false});
    std::vector<std::string> disagreeing;
    before = os::syncCount();
    EXPECT_TRUE(writeDerivedGroups(d, disagreeing));
    expectSyncsWithin(before, static_cast<long>(d.rg.size() + d.kg.size()), "rgerm");
    const auto rg = rows("RG", "RG");
    EXPECT_EQ(rg.at("N599").at("RGSATZ").number(), 0.7);
    EXPECT_EQ(rg.at("G7").at("RGSATZ").number(), 0.8);
    EXPECT_EQ(rows("KG", "KG").at("G7").at("KGSATZ").number(), 1.25);
}

}  // namespace
}  // namespace veq::test
