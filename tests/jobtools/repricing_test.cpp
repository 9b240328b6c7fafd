// The runs that bring a document up to date with the masters: the repricing and its
// list of keys without price data, the minute update, the uniform factors of one
// document and of all calculation groups, over documents and masters made by code.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "common/priceunit.h"
#include "dbf/crash_fixture.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "editor/editor_fixture.h"
#include "jobtools/efaktkor.h"
#include "jobtools/jobtoolsactions.h"
#include "jobtools/kfaktkor.h"
#include "jobtools/neumin.h"
#include "jobtools/neupreis.h"
#include "state/document.h"
#include "state/firm.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "support/seekpass.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using Fields = std::map<std::string, xb::Value>;

// Gives the tests masters, job terms and documents made by code, and reads back what a run
// computed. The runs under test return their changes as record number plus fields, so most figures
// can be checked before anything is written to the document.
class RepricingTest : public EditorTest {
protected:
    // The firm's values are the last fallback of the runs, and many expected figures rest on them:
    // a net price of 10.00 without a group factor sells at 10.00 × 1.1 = 11.00, and 10 minutes
    // without another minute price cost 10 × 0.95 = 9.50. The actions must be registered before a
    // test can start one by name with callAction. The three window numbers are the ones the
    // scripted dialogs and messages of the repricing answer to.
    void SetUp() override {
        EditorTest::SetUp();
        registerJobtoolsActions(actionTable());
        g<FirmSettings>().kgfiko = 1.1;
        g<FirmSettings>().pmin = 0.95;
        g<FirmSettings>().runddf = "N";
        g<DocumentContext>().wnr0 = "H1040";
        g<DocumentContext>().wnr1 = "H1041";
        g<DocumentContext>().wnr3 = "H1043";
    }
    // Appends one record to an area that is already open, and unlocks it after the commit so that
    // a run can lock it. A failed append ends this helper only, not the test that called it, since
    // an ASSERT returns from the function it stands in.
    void put(int areaNo, const Fields& f) {
        dbf::WorkArea& a = ws.area(areaNo);
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [k, v] : f) a.fieldPut(k, v);
        a.commit();
        a.unlock();
    }
    // A price, minutes or minute price of 0 stands for none: with npreis 0 the runs derive the net
    // price from the list price and the discount group, with pmin 0 they look for the minute price
    // elsewhere. lpreis is the price of pe units, not of one.
    void article(const std::string& artsch, const std::string& lief, double lpreis, double pe, double npreis,
                 const std::string& rg, const std::string& kg, double min = 0, double pmin = 0) {
        put(area::ARTIKEL, {{"ARTSCH", xb::Value(artsch)},    {"LIEFERER", xb::Value(lief)},
                            {"LPREIS", xb::Value(lpreis, 2)}, {"PE", xb::Value(pe, 0)},
                            {"NPREIS", xb::Value(npreis, 2)}, {"RG", xb::Value(rg)},
                            {"KG", xb::Value(kg)},            {"MIN", xb::Value(min, 3)},
                            {"PMIN", xb::Value(pmin, 4)}});
    }
    // Any area other than KG is taken as RG. The factor keeps four decimals, which reciprocals
    // such as 1.5385 need.
    void group(int areaNo, const std::string& code, double satz) {
        const char* key = areaNo == area::KG ? "KG" : "RG";
        const char* f = areaNo == area::KG ? "KGSATZ" : "RGSATZ";
        put(areaNo, {{key, xb::Value(code)}, {f, xb::Value(satz, 4)}});
    }
    // Changes job 1234 in place, so the job must exist already, and each call replaces the terms
    // of the call before. The order is set first because the seek goes by the number in that
    // index. The record pointer stays on the job afterwards.
    void jobTerms(double kg, const std::string& ef, double pmin, const std::string& lpvk = "N") {
        dbf::WorkArea& job = ws.area(area::VORDAT);
        job.setOrder(1);
        ASSERT_TRUE(job.seek(testsupport::seekPass(), xb::Value(1234.0, 0)));
        ASSERT_TRUE(job.lockRecord());
        job.fieldPut("KG", xb::Value(kg, 2));
        job.fieldPut("EF", xb::Value(ef));
        job.fieldPut("PMIN", xb::Value(pmin, 4));
        job.fieldPut("LPVK", xb::Value(lpvk));
        job.commit();
        job.unlock();
    }
    // Fields in more replace those that line() has set, so a test names just what matters to its
    // case.
    static Line priced(double apos, const std::string& artsch, const Fields& more) {
        Line l = line(apos, artsch);
        for (const auto& [k, v] : more) l[k] = v;
        return l;
    }
    // The values a run computed for the line with that number, by field name.
    static std::map<std::string, double> valuesOf(dbf::WorkArea& d, const std::vector<repricing::LineChange>& changes,
                                                  double apos) {
        // A change knows its record number but not its line number, so each record is visited to
        // read APOS. This moves the record pointer of d.
        for (const auto& c : changes) {
            d.goTo(c.recno);
            if (d.fieldGet("APOS").number() != apos) continue;
            std::map<std::string, double> out;
            // A value that is not a number comes out as -1.
            for (const auto& [k, v] : c.fields) out[k] = v.isNumber() ? v.number() : -1;
            return out;
        }
        // An empty map means that the run left the line alone. Callers that subscript the result
        // get 0 for a field that is not there, so the absence of a field has to be tested with
        // count or empty.
        return {};
    }
};

TEST_F(RepricingTest, KeyWordsAreComparedSlotBySlot) {
    for (const char* w : {"ZULAGE", "E", "LOHN", "TEXTZEILE   "}) EXPECT_TRUE(repricing::isNonArticle(w)) << w;
    // A key word must match as a whole and in its own case: EIN begins with the key word E,
    // ZULAGE2 with ZULAGE, and NLOHN contains LOHN, yet all are articles. Blanks at the end do not
    // count, as the padded TEXTZEILE above shows.
    for (const char* w : {"ZULAGE2", "LOHNARBEIT", "EIN", "zulage", "NLOHN"}) EXPECT_FALSE(repricing::isNonArticle(w)) << w;
    EXPECT_EQ(repricing::nonArticleList().size(), 270u);
}

TEST_F(RepricingTest, TheRepricingFollowsTheMastersAndTheJob) {
    article("K100", "EI", 250.00, 100, 0, "R1", "K1", 12);
    article("OWN", "EI", 80.00, 1, 10.00, "R1", "K0");
    article("NOPRICE", "EI", 0, 1, 0, "R1", "K1");
    article("WAGE", "EI", 0, 1, 0, "", "", 60, 0.75);
    article("REAL", "EI", 50.00, 1, 0, "R1", "K1");
    article("S1000", "EI", 3.49, 1000, 0, "R1", "K1");
    // REAL has a second row here, without a price. The line is still priced from the article
    // table, at 50.00 × 0.6 = 30.00.
    put(area::ARTIKELB, {{"ARTSCH", xb::Value("REAL")}, {"LIEFERER", xb::Value("EI")}});
    group(area::RG, "R1", 0.6);
    group(area::KG, "K1", 1.25);
    jobTerms(0, "N", 0);
    offer({priced(10, "K100", {{"MIN", xb::Value(0.0, 3)}}),
           priced(20, "OWN", {{"MIN", xb::Value(5.0, 3)}}),
           priced(30, "NOPRICE", {{"NPREIS", xb::Value(7.0, 2)}}),
           priced(40, "WAGE", {{"GA", xb::Value("L")}}),
           priced(50, "E", {{"MIN", xb::Value(10.0, 3)}, {"BPREIS", xb::Value(3.0, 2)}}),
           priced(60, "ZULAGE", {{"BPREIS", xb::Value(10.0, 2)}}),
           priced(70, "UNKNOWN", {{"BPREIS", xb::Value(9.0, 2)}}),
           priced(80, "REAL", {}),
           priced(90, "S1000", {{"MENGE", xb::Value(2000.0, 2)}})});
    g<FirmSettings>().pmin = 0.95;
    const Repricing r = repriceLines(doc());
    auto k100 = valuesOf(doc(), r.changes, 10);
    EXPECT_DOUBLE_EQ(k100["NPREIS"], 1.50);           // 250.00 × 0.6 ÷ 100
    EXPECT_DOUBLE_EQ(k100["KF"], 1.25);               // the group's factor
    EXPECT_DOUBLE_EQ(k100["BPREIS"], 1.88);           // 1.875 to cents
    EXPECT_DOUBLE_EQ(k100["MIN"], 12);                // the article's minutes for a line without
    EXPECT_DOUBLE_EQ(k100["LOHN"], 11.40);            // 12 × the firm's 0.95
    auto own = valuesOf(doc(), r.changes, 20);
    EXPECT_DOUBLE_EQ(own["NPREIS"], 10.00);           // its own net price beats the group
    EXPECT_DOUBLE_EQ(own["KF"], 1.1);                 // group factor 0: the firm's
    EXPECT_DOUBLE_EQ(own["MIN"], 5);                  // the line's own minutes stay
    auto noprice = valuesOf(doc(), r.changes, 30);
    EXPECT_DOUBLE_EQ(noprice["NPREIS"], 7.00);        // kept, and listed
    auto wage = valuesOf(doc(), r.changes, 40);
    // The article's own minute price goes before the firm's 0.95: 60 × 0.75 = 45.00.
    EXPECT_DOUBLE_EQ(wage["PMIN"], 0.75);
    EXPECT_DOUBLE_EQ(wage["LOHN"], 45.00);
    auto e = valuesOf(doc(), r.changes, 50);
    // A key word line with minutes gets its wage, 10 × 0.95, and nothing else, so its typed sales
    // price of 3.00 is not touched.
    EXPECT_EQ(e.size(), 1u);
    EXPECT_DOUBLE_EQ(e["LOHN"], 9.50);
    EXPECT_TRUE(valuesOf(doc(), r.changes, 60).empty());
    EXPECT_TRUE(valuesOf(doc(), r.changes, 70).empty());  // unfound: kept, listed
    EXPECT_EQ(valuesOf(doc(), r.changes, 80)["NPREIS"], 30.00);
    // Screws at 3,49 per 1000 with no net price of their own: the group's net of the 1000
    // (2,094) and the sales price of the 1000 stay precise, 2000 of them bill 5,24.
    auto screws = valuesOf(doc(), r.changes, 90);
    // 3.49 × 0.6 = 2.094 and 2.094 × 1.25 = 2.6175 for the 1000. Two such units make 5.235, billed
    // as 5.24. In whole cents a single screw would cost 0.00, which is why the price of the larger
    // unit is kept beside it.
    EXPECT_DOUBLE_EQ(screws["PE2"], 1000);
    EXPECT_DOUBLE_EQ(screws["NPREIS2"], 2.094);
    EXPECT_DOUBLE_EQ(screws["BPREIS2"], 2.6175);
    EXPECT_DOUBLE_EQ(priceAmount(storedPrice(screws["PE2"], screws["BPREIS2"], screws["BPREIS"]), 2000), 5.24);
    ASSERT_EQ(r.fehlart.size(), 2u);
    EXPECT_EQ(r.fehlart[0], "    30 NOPRICE         ");
    EXPECT_EQ(r.fehlart[1], "    70 UNKNOWN         ");
}

TEST_F(RepricingTest, TheJobsFactorMinutePriceAndListPriceSwitch) {
    article("A1", "EI", 80.00, 1, 10.00, "", "K0");
    article("A2", "EI", 40.00, 1, 10.00, "", "K0");
    // A decoy: were the minute price read from this record instead of the job's customer, the wage
    // would be 10 × 2.0 = 20.00, which no case expects.
    put(area::PERSDAT, {{"PERSNR", xb::Value("5")}, {"PMIN", xb::Value(2.0, 4)}});  // another customer
    // kf1, bpreis1 and lohn are expected of article A1, kf2 of A2. The minute price comes from the
    // job, then the customer, then the firm, where 0 passes on to the next. The job's factor
    // counts only with ef J: the second case has the same 1.25 with N and ends at the firm's 1.1.
    // With lpvk J the list price becomes the sales price, and the factor is list over net unless
    // that is too large.
    struct Case {
        double jobKg;
        std::string ef, lpvk;
        double jobPmin, customerPmin;
        double kf1, bpreis1, kf2, lohn;
    };
    const Case cases[] = {
        {1.25, "J", "N", 1.25, 1.10, 1.25, 12.50, 1.25, 12.50},  // the job's factor and minute price
        {1.25, "N", "N", 0, 1.10, 1.1, 11.00, 1.1, 11.00},       // group 0: the firm's factor; the customer's price
        {0, "N", "N", 0, 0, 1.1, 11.00, 1.1, 9.50},              // the firm's minute price
        {0, "N", "J", 0, 0, 1.1, 80.00, 4, 9.50},                // 80/10 above 5 keeps the factor, 40/10 is 4
    };
    for (const Case& c : cases) {
        jobTerms(c.jobKg, c.ef, c.jobPmin, c.lpvk);
        dbf::WorkArea& customer = ws.area(area::PERSDAT);
        customer.setOrder(1);
        ASSERT_TRUE(customer.seek(testsupport::seekPass(), xb::Value(17.0, 0)));
        ASSERT_TRUE(customer.lockRecord());
        customer.fieldPut("PMIN", xb::Value(c.customerPmin, 4));
        customer.commit();
        customer.unlock();
        offer({priced(10, "A1", {{"MIN", xb::Value(10.0, 3)}}), priced(20, "A2", {{"MIN", xb::Value(10.0, 3)}})});
        ws.area(area::VORDAT).seek(testsupport::seekPass(), xb::Value(1234.0, 0));
        const Repricing r = repriceLines(doc());
        auto a1 = valuesOf(doc(), r.changes, 10), a2 = valuesOf(doc(), r.changes, 20);
        SCOPED_TRACE(c.ef + c.lpvk + std::to_string(c.jobKg));
        EXPECT_DOUBLE_EQ(a1["KF"], c.kf1);
        EXPECT_DOUBLE_EQ(a1["BPREIS"], c.bpreis1);
        EXPECT_DOUBLE_EQ(a2["KF"], c.kf2);
        EXPECT_DOUBLE_EQ(a1["LOHN"], c.lohn);
        // The next case makes its document anew with offer, so this one is given back first.
        ws.area(area::DOCUMENT).close();
    }
}

TEST_F(RepricingTest, TheFirmsRoundingGivesTheSalesPrice) {
    article("A1", "EI", 0, 1, 10.01, "", "K0");
    jobTerms(0, "N", 0);
    // 10.01 × 1.1 is 11.011, which would be 11.01 in cents, so a result of 11.00 shows that the
    // firm's rounding was applied. The net price is left out of that rounding and stays 10.01.
    g<FirmSettings>().runddf = "J";  // to ten cents
    offer({priced(10, "A1", {})});
    const Repricing r = repriceLines(doc());
    auto a1 = valuesOf(doc(), r.changes, 10);
    EXPECT_DOUBLE_EQ(a1["NPREIS"], 10.01);
    EXPECT_DOUBLE_EQ(a1["BPREIS"], 11.00);  // 10.01 × 1.1
}

TEST_F(RepricingTest, TheListHoldsEveryKeyFourARecord) {
    g<Folders>().alpfad = inst.driveFolder("LISTE");
    // The second number is the first divided by four and rounded up. 4 keys just fill a record, 5
    // start a second one, and 151 make 37 full records and one with three keys.
    for (auto [count, records] : std::vector<std::pair<int, std::uint32_t>>{{1, 1}, {4, 1}, {5, 2}, {13, 4}, {151, 38}}) {
        std::vector<std::string> keys;
        for (int n = 1; n <= count; ++n) keys.push_back(xb::str(n * 10, 6, 0) + " " + xb::padr("K" + std::to_string(n), 15) + " ");
        ASSERT_TRUE(fillUnpricedList(keys, "A1234"));
        dbf::WorkArea& out = ws.area(area::PRINT_LINES);
        EXPECT_EQ(out.recCount(), records) << count;
        out.goTo(records);
        // The column of the last key, counted from 1: for 151 keys 150 % 4 + 1 = 3, so it is in
        // SP3, and for 4 keys 3 % 4 + 1 = 4. Taking count % 4 would give column 0 for a full
        // record.
        const int last = (count - 1) % 4 + 1;
        EXPECT_EQ(xb::alltrim(out.fieldGet("SP" + std::to_string(last)).text()), xb::alltrim(keys.back())) << count;
        out.close();
    }
    EXPECT_EQ(unpricedCount(1), "Bei 1 Artikel waren keine Stammdaten vorhanden");
    EXPECT_EQ(unpricedCount(151), "Bei 151 Artikeln waren keine Stammdaten vorhanden");
}

TEST_F(RepricingTest, TheMinuteUpdate) {
    article("A1", "EI", 0, 1, 0, "", "", 12.5);
    article("A0", "EI", 0, 1, 0, "", "", 0);
    article("SAME", "EI", 0, 1, 0, "", "", 10);
    offer({priced(10, "A1", {{"MIN", xb::Value(10.0, 3)}}),                            // new minutes
           priced(20, "A0", {{"MIN", xb::Value(4.0, 3)}}),                             // article 0: own minutes
           priced(30, "SAME", {{"MIN", xb::Value(10.0, 3)}}),                          // equal: wage only
           priced(40, "E", {{"MIN", xb::Value(2.0, 3)}, {"PMIN", xb::Value(1.2, 4)}}),  // own price replaced
           priced(50, "E", {{"MIN", xb::Value(2.0, 3)}}),                              // PMIN 0: untouched
           priced(60, "TEXTZEILE", {{"PMIN", xb::Value(1.2, 4)}}),                     // key word: untouched
           priced(70, "A1", {{"MIN", xb::Value(10.0, 3)}, {"PMIN", xb::Value(1.2, 4)}}),  // both counters
           priced(80, "NONE", {{"MIN", xb::Value(3.0, 3)}}),                           // no article: untouched
           priced(90, "", {{"PMIN", xb::Value(1.2, 4)}})});                            // blank line: skipped
    const MinuteUpdate u = minuteLines(doc(), 1.5);
    EXPECT_EQ(u.pminakt, 2);
    EXPECT_EQ(u.minakt1, 2);
    auto a1 = valuesOf(doc(), u.changes, 10);
    EXPECT_DOUBLE_EQ(a1["MIN"], 12.5);
    EXPECT_DOUBLE_EQ(a1["LOHN"], 18.75);
    // The line had no minute price of its own, so the new 1.5 goes into its wage, 12.5 × 1.5 =
    // 18.75, without being stored in PMIN.
    EXPECT_EQ(a1.count("PMIN"), 0u);
    auto a0 = valuesOf(doc(), u.changes, 20);
    EXPECT_EQ(a0.count("MIN"), 0u);
    EXPECT_DOUBLE_EQ(a0["LOHN"], 6.00);
    EXPECT_DOUBLE_EQ(valuesOf(doc(), u.changes, 30)["LOHN"], 15.00);
    auto e = valuesOf(doc(), u.changes, 40);
    EXPECT_DOUBLE_EQ(e["PMIN"], 1.5);
    EXPECT_DOUBLE_EQ(e["LOHN"], 3.00);
    for (double apos : {50.0, 60.0, 80.0, 90.0}) EXPECT_TRUE(valuesOf(doc(), u.changes, apos).empty()) << apos;
}

TEST_F(RepricingTest, OneDocumentsFactors) {
    article("A100", "EI", 100.00, 1, 0, "", "");
    article("P100", "EI", 250.00, 100, 0, "", "");
    offer({priced(10, "A100", {{"BPREIS", xb::Value(90.0, 2)}}),
           priced(20, "P100", {{"BPREIS", xb::Value(90.0, 2)}}),
           priced(30, "E", {{"BPREIS", xb::Value(90.0, 2)}}),
           priced(40, "ZULAGE", {{"BPREIS", xb::Value(10.0, 2)}}),
           priced(50, "A100", {{"BPREIS", xb::Value(0.0, 2)}}),
           priced(60, "A100", {{"BPREIS", xb::Value(90.0, 2)}})});
    doc().goTo(6);
    doc().deleteRecord();  // a deleted line goes with the pack, unpriced
    // The sales price becomes the article's list price for one unit, whatever the line held
    // before, and the net price is that list price times the second factor: 100.00 × 0.60. The
    // first factor is only noted in KF and does not enter the sales price.
    auto changes = factorLines(doc(), 1.25, 0.60);
    auto a = valuesOf(doc(), changes, 10);
    EXPECT_DOUBLE_EQ(a["BPREIS"], 100.00);
    EXPECT_DOUBLE_EQ(a["NPREIS"], 60.00);
    EXPECT_DOUBLE_EQ(a["KF"], 1.25);
    EXPECT_DOUBLE_EQ(valuesOf(doc(), changes, 20)["BPREIS"], 2.50);  // the price unit 100
    // Left out in this order: a key word without article, a surcharge, a line whose sales price is
    // 0, and the deleted line.
    for (double apos : {30.0, 40.0, 50.0, 60.0}) EXPECT_TRUE(valuesOf(doc(), changes, apos).empty()) << apos;
    // A factor of 0 means that it is not to be set, so KF is missing from the changes, yet the
    // sales price still follows the list price.
    auto kept = factorLines(doc(), 0, 0);
    a = valuesOf(doc(), kept, 10);
    EXPECT_EQ(a.count("KF"), 0u);
    EXPECT_DOUBLE_EQ(a["NPREIS"], 0.00);  // the line's net price stays
    EXPECT_DOUBLE_EQ(a["BPREIS"], 100.00);
}

// A line of an article priced per 1000 takes the list price of the 1000 and bills its
// quantity at it, rounded once; a line of one unit as before; no discount factor keeps
// the line's net price of its unit.
TEST_F(RepricingTest, OneDocumentsFactorsKeepTheArticlesPriceUnit) {
    article("S1000", "EI", 12.34, 1000, 0.01, "", "");
    article("A100", "EI", 100.00, 1, 0, "", "");
    // The fields ending in 2 belong to the article's price unit, those without to one piece in
    // cents. For 500 screws the list price 12.34 gives 12.34 × 500 / 1000 = 6.17, where the piece
    // price of 0.01 would bill 5.00. The net price of the 1000 is 12.34 × 0.70 = 8.638. An article
    // priced per piece has 0 in all three.
    struct Case {
        const char* what;
        std::string artsch;
        double menge, rfaktor;
        Fields line;
        double pe2, bpreis, bpreis2, npreis, npreis2, billed;
    };
    const std::vector<Case> cases = {
        {"500 screws at 12,34 per 1000", "S1000", 500, 0.70, {}, 1000, 0.01, 12.34, 0.01, 8.638, 6.17},
        {"1000 screws, the net kept", "S1000", 1000, 0,
         {{"NPREIS", xb::Value(0.01, 2)}, {"PE2", xb::Value(1000.0, 2)}, {"NPREIS2", xb::Value(9.0, 4)}},
         1000, 0.01, 12.34, 0.01, 9.00, 12.34},
        {"3 pieces at 100,00 each", "A100", 3, 0.70, {}, 0, 100, 0, 70, 0, 300},
    };
    for (const Case& c : cases) {
        Fields f = c.line;
        f["MENGE"] = xb::Value(c.menge, 2);
        // The old sales price must not be 0, since factorLines passes over such a line and there
        // would be no change to look at.
        f["BPREIS"] = xb::Value(1.0, 2);
        offer({priced(10, c.artsch, f)});
        const auto a = valuesOf(doc(), factorLines(doc(), 1.25, c.rfaktor), 10);
        // Stops here when the line was not changed, because at() throws on a missing field.
        ASSERT_FALSE(a.empty()) << c.what;
        EXPECT_DOUBLE_EQ(a.at("PE2"), c.pe2) << c.what;
        EXPECT_DOUBLE_EQ(a.at("BPREIS"), c.bpreis) << c.what;
        EXPECT_DOUBLE_EQ(a.at("BPREIS2"), c.bpreis2) << c.what;
        EXPECT_DOUBLE_EQ(a.at("NPREIS"), c.npreis) << c.what;
        EXPECT_DOUBLE_EQ(a.at("NPREIS2"), c.npreis2) << c.what;
        // Rebuilds the price from the stored fields. The amount is rounded after multiplying by
        // the quantity and not before, which is what keeps the 6.17.
        const UnitPrice sale = storedPrice(a.at("PE2"), a.at("BPREIS2"), a.at("BPREIS"));
        EXPECT_DOUBLE_EQ(xb::round(c.menge * sale.ofOne(), 2), c.billed) << c.what;
        doc().close();
    }
}

// The run from its name: the lines repriced as one change, deleted ones left out, then
// the document packed and its line-number index built with the new table. Killed at any
// write it leaves the document as it was, or repriced with its deleted line still marked,
// or repriced and packed; a pack that fails (a full disk) says so and keeps the repricing.
TEST_F(RepricingTest, OneDocumentsFactorsThenThePack) {
    article("A100", "EI", 100.00, 1, 0, "", "");
    offer({priced(10, "A100", {{"BPREIS", xb::Value(90.0, 2)}}), priced(20, "A100", {{"BPREIS", xb::Value(80.0, 2)}}),
           priced(30, "A100", {{"BPREIS", xb::Value(70.0, 2)}})});
    doc().goTo(2);
    doc().deleteRecord();
    const std::string path = doc().path();
    // Closed so that the bytes read next are the whole document and the writer can open it itself.
    doc().close();
    const std::string before = testsupport::readFile(path);
    struct Seen {
        std::vector<double> apos, bpreis;
        std::vector<double> deletedBpreis;  // of the lines still marked deleted
        std::size_t records = 0;
    };
    // Looks at the document through a workspace of its own, so nothing cached in the test's areas
    // can hide what is on disk. records counts the deleted lines too, which tells a packed
    // document from an unpacked one.
    auto seen = [&] {
        Seen out;
        dbf::Workspace reader;
        dbf::WorkArea& d = reader.select(1);
        EXPECT_TRUE(d.open(path, "A1234", dbf::OpenMode::Exclusive));  // a killed change rolled back
        out.records = d.recCount();
        for (d.goTop(); !d.eof(); d.skip())
            if (!d.deleted()) {
                out.apos.push_back(d.fieldGet("APOS").number());
                out.bpreis.push_back(d.fieldGet("BPREIS").number());
            } else {
                out.deletedBpreis.push_back(d.fieldGet("BPREIS").number());
            }
        return out;
    };
    // Only queues the answers; the action that uses them has to be started afterwards. The window
    // after the dialog is the progress display.
    auto run = [this] {
        script.dialog("H1105").type("nummerdf", "1234").type("kfaktor", "1.25").type("rfaktor", "0.60").press("OK");
        script.window();
    };
    int killed = 0;
    // Each turn kills the writer one write later than the turn before, until a run finishes
    // without reaching its kill.
    for (int at = 1;; ++at) {
        const crashtest::WriterRun w = crashtest::runWriter(
            [&](const crashtest::Committed&) {
                // The writer's own descriptions of the tables: a lock it holds when it is
                // killed goes with it, as another workstation's would.
                ws.closeAll();
                if (!datopen("S").ok) throw std::runtime_error("the tables did not open");
                callAction("efaktkor");
            },
            [&, at] {
                // Queued for the writer, so that a killed run leaves no unanswered dialog in the
                // test's own script, which must be empty at the end.
                run();
                crashtest::killAtWrite(at);
            });
        const Seen now = seen();
        EXPECT_EQ(now.apos, (std::vector<double>{10, 30})) << "killed at write " << at;
        const bool asBefore = now.bpreis == std::vector<double>{90, 70};
        const bool repriced = now.bpreis == std::vector<double>{100, 100};
        EXPECT_TRUE(asBefore || repriced) << "killed at write " << at;
        // Unrepriced lines must come with all three records, since the pack may begin only once
        // the new prices have landed.
        EXPECT_TRUE(!asBefore || now.records == 3u) << "packed before it was repriced, at write " << at;
        // Three records leave one deleted line, which still has its old 80.00; two records leave
        // none.
        EXPECT_EQ(now.deletedBpreis, std::vector<double>(now.records - 2, 80.0)) << "killed at write " << at;
        // Put back before the loop can end, so the part with the full disk starts from the first
        // state as well.
        testsupport::writeFile(path, before);
        if (!w.killed) break;
        ++killed;
    }
    // Without this the loop would also pass if no write had ever been hit.
    EXPECT_GE(killed, 3);

    // Fails only writes to a table whose name contains .~, which is the new table of the pack. The
    // repricing writes to the document itself and goes through. The hook gets just a descriptor,
    // so the name is looked up in /proc, which ties this test to Linux.
    struct FullDisk : dbf::testing::FileWatch {
        void write(int fd, std::uint64_t, const void*, std::size_t) override {
            const std::string name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
            if (name.find(".~") != std::string::npos && name.ends_with(".dbf"))
                throw dbf::Error(name, "Auf dem Datenträger ist kein Platz mehr");
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } fullDisk;
    const testsupport::ScopedHook watching(dbf::testing::watch, &fullDisk);
    run();
    auto& said = script.message("H1105");
    ASSERT_TRUE(callAction("efaktkor"));
    // Taken off before the second run below, whose pack has to succeed.
    watching.restore();
    EXPECT_EQ(said.lines().at(1), "Das Dokument konnte nicht gepackt werden:");
    // seen opens the document exclusively, so the area that the run left open must let go of it.
    ws.area(area::DOCUMENT).close();
    Seen now = seen();
    EXPECT_EQ(now.records, 3u) << "not packed";
    EXPECT_EQ(now.bpreis, (std::vector<double>{100, 100})) << "but repriced";
    EXPECT_EQ(now.deletedBpreis, std::vector<double>{80}) << "the deleted line left as it was";

    // Repeating the run on the repriced document gives the same prices, because they come from the
    // article's list price and not from the line.
    run();
    ASSERT_TRUE(callAction("efaktkor"));
    EXPECT_TRUE(script.done()) << script.transcript();
    dbf::WorkArea& d = ws.select(area::DOCUMENT);
    ASSERT_EQ(d.recCount(), 2u);
    std::vector<double> apos;
    for (d.goTop(); !d.eof(); d.skip()) {
        apos.push_back(d.fieldGet("APOS").number());
        EXPECT_FALSE(d.deleted());
        EXPECT_DOUBLE_EQ(d.fieldGet("BPREIS").number(), 100.00);
        EXPECT_DOUBLE_EQ(d.fieldGet("NPREIS").number(), 60.00);
        EXPECT_DOUBLE_EQ(d.fieldGet("KF").number(), 1.25);
    }
    EXPECT_EQ(apos, (std::vector<double>{10, 30}));
    EXPECT_FALSE(d.seek(xb::Value(20.0, 0)));
    ASSERT_TRUE(d.seek(xb::Value(30.0, 0)));
    EXPECT_EQ(d.recno(), 2u);
}

// The pack follows every confirmed run, also one that reprices nothing: both factors 0.00
// over lines without article, or factors over a document of text lines only.
TEST_F(RepricingTest, DeletedLinesGoEvenWhenNothingIsRepriced) {
    // The first case has lines with prices but neither factors nor articles to work with, the
    // second has factors but only text. No progress window is scripted for either, as there are no
    // changes to write.
    const struct {
        const char *kfaktor, *rfaktor;
        std::vector<Line> lines;
    } cases[] = {
        {"0.00", "0.00", {priced(10, "A100", {{"BPREIS", xb::Value(90.0, 2)}}), priced(20, "X9", {{"BPREIS", xb::Value(80.0, 2)}}),
                          priced(30, "A100", {{"BPREIS", xb::Value(70.0, 2)}})}},
        {"1.25", "0.60", {textLine(10, "TEXTZEILE", "eins"), textLine(20, "TEXTZEILE", "zwei"), textLine(30, "TEXTZEILE", "drei")}},
    };
    for (const auto& c : cases) {
        offer(c.lines);
        doc().goTo(2);
        doc().deleteRecord();
        doc().close();
        script.dialog("H1105").type("nummerdf", "1234").type("kfaktor", c.kfaktor).type("rfaktor", c.rfaktor).press("OK");
        ASSERT_TRUE(callAction("efaktkor"));
        EXPECT_TRUE(script.done()) << script.transcript();
        dbf::WorkArea& d = ws.select(area::DOCUMENT);
        EXPECT_EQ(d.recCount(), 2u) << c.kfaktor;
        std::vector<double> apos;
        for (d.goTop(); !d.eof(); d.skip()) apos.push_back(d.fieldGet("APOS").number());
        EXPECT_EQ(apos, (std::vector<double>{10, 30})) << c.kfaktor;
        d.close();
    }
}

TEST_F(RepricingTest, TheListPriceFactorOfACalculationGroup) {
    // One divided by the discount factor, to four places: 1 / 0.65 = 1.5385. A factor of 0 cannot
    // be divided by, and it gives 1 just as a missing discount group does.
    const std::pair<std::optional<double>, double> cases[] = {
        {0.8, 1.25}, {0.65, 1.5385}, {0.3, 3.3333}, {0.7, 1.4286}, {1.0, 1}, {0.0, 1}, {std::nullopt, 1}};
    for (const auto& [rg, kg] : cases) EXPECT_DOUBLE_EQ(listPriceFactor(rg), kg);
}

// The document is byte for byte what it was after a writer killed half way (or as the
// run that gets through leaves it, where the kill came once the change had landed whole,
// before its done mark), and after a run cancelled in its dialog.
TEST_F(RepricingTest, AKilledWriterAndEscLeaveTheDocumentAsItWas) {
    article("A100", "EI", 100.00, 1, 0, "", "");
    offer({priced(10, "A100", {{"BPREIS", xb::Value(90.0, 2)}}), priced(20, "A100", {{"BPREIS", xb::Value(80.0, 2)}}),
           priced(30, "A100", {{"BPREIS", xb::Value(70.0, 2)}})});
    const std::string path = doc().path();
    const std::string before = testsupport::readFile(path);
    // Computed once for all the runs below. The changes name their lines by record number, which
    // stays right because the same bytes are put back after each kill.
    const auto changes = factorLines(doc(), 1.25, 0.60);
    ASSERT_EQ(changes.size(), 3u);
    // Killed at every write the run makes, in turn, until one run gets through.
    std::vector<std::pair<int, std::string>> killed;
    for (int at = 1;; ++at) {
        const crashtest::WriterRun run = crashtest::runWriter(
            [&](const crashtest::Committed&) { repricing::writeChanges(doc(), changes, "H1105"); },
            [this, at] {
                script.window();  // the progress window, in the writer
                crashtest::killAtWrite(at);
            });
        if (!run.killed) break;
        doc().close();
        // Opening the table is what takes back a change that was cut off, so the bytes are
        // compared only after the document has been opened and closed again.
        ASSERT_TRUE(doc().open(path, "A1234", dbf::OpenMode::Exclusive));
        doc().close();
        killed.emplace_back(at, testsupport::readFile(path));
        testsupport::writeFile(path, before);
        ASSERT_TRUE(doc().open(path, "A1234", dbf::OpenMode::Exclusive));
    }
    doc().close();
    // The run that got through gives the second permitted state, so the killed ones can be judged
    // only now.
    const std::string after = testsupport::readFile(path);
    EXPECT_NE(after, before) << "the run that got through wrote";
    for (const auto& [at, now] : killed) EXPECT_TRUE(now == before || now == after) << "killed at write " << at;
    testsupport::writeFile(path, before);

    g<DocumentContext>().vor = "A";
    ASSERT_TRUE(doc().open(path, "A1234", dbf::OpenMode::Exclusive));
    doc().close();
    for (const char* action : {"neupreis", "neumin", "efaktkor"}) {
        script.dialog("").key(ui::key::Esc);
        // A cancelled run also returns true from callAction, so it is the unchanged bytes that
        // show nothing was written.
        ASSERT_TRUE(callAction(action)) << action;
        EXPECT_TRUE(script.done()) << action;
        EXPECT_EQ(testsupport::readFile(path), before) << action;
    }
}

// A write that fails half way (a full disk) is reported, and the lines written before it
// are taken back.
TEST_F(RepricingTest, AFailedWriteIsReportedAndChangesNothing) {
    article("A100", "EI", 100.00, 1, 0, "", "");
    offer({priced(10, "A100", {{"BPREIS", xb::Value(90.0, 2)}}), priced(20, "A100", {{"BPREIS", xb::Value(80.0, 2)}}),
           priced(30, "A100", {{"BPREIS", xb::Value(70.0, 2)}})});
    const std::string path = doc().path();
    const std::string before = testsupport::readFile(path);
    const auto changes = factorLines(doc(), 1.25, 0.60);
    // Static so that the hook can count without capturing anything. It is set to 0 on its own line
    // because a static keeps its value if the test is run again in the same process.
    static int writes;
    writes = 0;
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
        // Only the first write throws; later ones go through, including those needed to take the
        // change back.
        if (++writes == 1) throw std::runtime_error("Auf dem Datenträger ist kein Platz mehr");
    });
    script.window();
    auto& said = script.message("H1105");
    const bool written = repricing::writeChanges(doc(), changes, "H1105");
    writeHook.restore();
    EXPECT_FALSE(written);
    EXPECT_EQ(said.lines().at(2), "Auf dem Datenträger ist kein Platz mehr");
    // The next opener finds the document as it was.
    doc().close();
    ASSERT_TRUE(doc().open(path, "A1234", dbf::OpenMode::Exclusive));
    doc().close();
    EXPECT_EQ(testsupport::readFile(path), before);
}

// The whole run through its dialogs: the job typed, the lines written, the job's date of
// the last change stamped.
TEST_F(RepricingTest, ARunFromItsMenuItemRepricesTheDocument) {
    article("A1", "EI", 0, 1, 12.00, "", "K0", 10);
    jobTerms(0, "N", 0);
    offer({priced(10, "A1", {})});
    doc().close();
    // The answers stand in the order the run asks for them: job number, a message, the progress
    // window, the closing message.
    script.dialog("H1040").type("nummerdf", "1234").press("OK");
    script.message("H1041");
    script.window();
    script.message("H1041");
    ASSERT_TRUE(callAction("neupreis"));
    EXPECT_TRUE(script.done()) << script.transcript();
    dbf::WorkArea& d = ws.select(area::DOCUMENT);
    d.goTop();
    // The article's own net price times the firm's factor, 12.00 × 1.1, since group K0 gives none.
    // The wage is the article's 10 minutes at 0.95.
    EXPECT_DOUBLE_EQ(d.fieldGet("BPREIS").number(), 13.20);
    EXPECT_DOUBLE_EQ(d.fieldGet("LOHN").number(), 9.50);
    dbf::WorkArea& job = ws.area(area::VORDAT);
    ASSERT_TRUE(job.seek(testsupport::seekPass(), xb::Value(1234.0, 0)));
    // The date is the session's working date, not the computer's clock. The run also leaves the
    // job number in the document context.
    EXPECT_EQ(job.fieldGet("UPDATE").date(), g<Session>().arbdatum);
    EXPECT_TRUE(g<DocumentContext>().num);
    EXPECT_EQ(g<DocumentContext>().numdf, 1234);
}

// Adds the calculation groups to the tables of the repricing tests, and reads their factors back
// from the file after a run.
class KfaktkorTest : public RepricingTest {
protected:
    // Opens the tables itself when the run has closed them, so a check that they are closed has to
    // come before the first call. The codes are trimmed because the field is padded with blanks.
    std::map<std::string, double> factors() {
        std::map<std::string, double> out;
        dbf::WorkArea& kg = ws.area(area::KG);
        if (!kg.used()) { EXPECT_TRUE(datopen("S").ok); }
        for (kg.goTop(); !kg.eof(); kg.skip()) out[xb::rtrim(kg.fieldGet("KG").text())] = kg.fieldGet("KGSATZ").number();
        return out;
    }
    // Every calculation group starts at 2, which no run here produces, so a group that was not
    // touched shows. G0 has a discount factor of 0 and NORG has no discount group at all, the two
    // cases that must end at 1.
    void groups() {
        group(area::RG, "G1", 0.8);
        group(area::RG, "G2", 0.65);
        group(area::RG, "G0", 0);
        for (const char* code : {"G1", "G2", "G0", "NORG"}) group(area::KG, code, 2);
    }
};

TEST_F(KfaktkorTest, EveryGroupGetsTheReciprocalOfItsDiscountFactor) {
    groups();
    // N declines one factor for all groups, and J in the next dialog confirms the reciprocals.
    script.dialog("H0330").type("antwort", "N").press("OK");
    script.dialog("H0332").type("antwort1", "J").press("OK");
    auto& said = script.message("H0331");
    ASSERT_TRUE(callAction("kfaktkor"));
    EXPECT_EQ(said.lines().at(1), "4 Kalkulationsgruppen geändert");
    EXPECT_FALSE(ws.area(area::KG).used()) << "given back";
    EXPECT_FALSE(ws.area(area::RG).used()) << "given back";
    EXPECT_EQ(factors(), (std::map<std::string, double>{{"G1", 1.25}, {"G2", 1.5385}, {"G0", 1}, {"NORG", 1}}));
}

TEST_F(KfaktkorTest, OneFactorForAllWithinItsRangeAndNothingWhenCancelled) {
    groups();
    // Differs from the 1.1 of SetUp, to show that the dialog offers the firm's factor as its first
    // value.
    g<FirmSettings>().kgfiko = 1.4;
    script.dialog("H0330").type("antwort", "J").press("OK");
    script.dialog("H0331")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "faktor")->buffer), "1,40"); })
        .type("faktor", "0.99")
        .key(ui::key::Tab)
        .expectFocus("faktor")
        .type("faktor", "9.99")
        .press("OK");
    script.message("H0331");
    ASSERT_TRUE(callAction("kfaktkor"));
    for (const auto& [code, f] : factors()) EXPECT_DOUBLE_EQ(f, 9.99) << code;

    script.dialog("H0330").type("antwort", "N").press("OK");
    // Cancelling at the confirmation keeps the 9.99 of the run before, although J had already been
    // typed.
    script.dialog("H0332").type("antwort1", "J").press("Abbruch");
    ASSERT_TRUE(callAction("kfaktkor"));
    for (const auto& [code, f] : factors()) EXPECT_DOUBLE_EQ(f, 9.99) << code;
}

TEST_F(KfaktkorTest, AGroupTableHeldElsewhereChangesNothing) {
    groups();
    const std::string kgFile = ws.area(area::KG).path();
    // Even a shared hold by another workstation is enough to stop the run, which needs the group
    // table to itself.
    OtherWorkstation other(OtherWorkstation::opens(kgFile, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 1;
    script.message("H9010");
    // Answering N gives up waiting for the table, so the run ends with its messages and writes
    // nothing.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    ASSERT_TRUE(callAction("kfaktkor"));
    EXPECT_TRUE(script.done()) << script.transcript();
    // Released first, because factors may have to open the table itself. The 2 is the value that
    // groups has put there.
    other.release();
    for (const auto& [code, f] : factors()) EXPECT_DOUBLE_EQ(f, 2) << code;
}

}  // namespace
}  // namespace veq::test
