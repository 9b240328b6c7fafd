// The costing walk of the analyses over documents, jobs and article masters made by code:
// groups, alternatives, wage lines, marks, the job factors and every way to a net price.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/priceunit.h"
#include "editor/editor_fixture.h"
#include "jobtools/anamask.h"
#include "jobtools/pricechange.h"
#include "jobtools/repricing.h"
#include "support/seekpass.h"
#include "support/titleshapes.h"
#include "state/document.h"
#include "state/firm.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using Fields = std::map<std::string, xb::Value>;

class AnamaskTest : public EditorTest {
protected:
    void put(int areaNo, const Fields& f) {
        dbf::WorkArea& a = ws.area(areaNo);
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [k, v] : f) a.fieldPut(k, v);
        a.commit();
        a.unlock();
    }
    void article(const std::string& artsch, const std::string& lief, double lpreis, double pe,
                 const std::string& rg = "", const std::string& tkz1 = " ") {
        put(area::ARTIKEL, {{"ARTSCH", xb::Value(artsch)},
                            {"LIEFERER", xb::Value(lief)},
                            {"LPREIS", xb::Value(lpreis, 2)},
                            {"PE", xb::Value(pe, 0)},
                            {"RG", xb::Value(rg)},
                            {"TKZ1", xb::Value(tkz1)}});
    }
    void job(const Fields& f) {
        dbf::WorkArea& j = ws.area(area::VORDAT);
        j.setOrder(1);
        ASSERT_TRUE(j.seek(testsupport::seekPass(), xb::Value(1234.0, 0)));
        ASSERT_TRUE(j.lockRecord());
        for (const auto& [k, v] : f) j.fieldPut(k, v);
        j.commit();
        j.unlock();
    }
    // A line: key, kind, quantity, then wage, minutes, sales and net price per unit.
    static Line l(double apos, const std::string& artsch, const std::string& ga, double menge, double lohn = 0,
                  double min = 0, double bpreis = 0, double npreis = 0, const std::string& m = " ") {
        Line r = line(apos, artsch, m, ga, menge);
        r["LOHN"] = xb::Value(lohn, 2);
        r["MIN"] = xb::Value(min, 3);
        r["BPREIS"] = xb::Value(bpreis, 2);
        r["NPREIS"] = xb::Value(npreis, 2);
        return r;
    }
    CostingSums cost(const std::vector<Line>& lines, bool markedOnly = false, double lkfiko = 40) {
        if (doc().used()) doc().close();
        document("V", lines);
        CostingRules r;
        r.ausschluss = repricing::nonArticleList();
        r.markedOnly = markedOnly;
        r.markzeichen = "*";
        r.lkfiko = lkfiko;
        return anamask1(doc(), r);
    }
};

TEST_F(AnamaskTest, GroupsCountAsAWholeAndKindsOutsideTheRulesAddNothing) {
    const CostingSums s = cost({
        l(1, "GRUPPENARTIKEL", "G", 2, 5, 30),
        l(2, "M1", "J", 1, 3, 10, 4, 2),
        l(3, "M2", "J", 2, 3, 10, 1, 0.5),
        l(4, "W", "L", 0.5, 50),  // a wage member: the head carries the group's wage
        l(5, "M3", "J", 1, 0, 0, 10, 6),
        l(6, "X0", "0", 1, 9, 9, 9, 9), l(7, "X1", "1", 1, 9, 9, 9, 9),
        l(8, "X2", "2", 1, 9, 9, 9, 9), l(9, "XR", "R", 1, 9, 9, 9, 9),
        l(10, "ZULAGE", "N", 1, 9, 9, 9, 9),
        l(11, "E", "N", 2, 6, 5, 1, 0.5),
    });
    EXPECT_DOUBLE_EQ(s.lohnsumme, 10 + 12);
    EXPECT_DOUBLE_EQ(s.minsumme, 60 + 10);
    // Members after the wage member still belong to the group: (4 + 2 + 10) × 2, + "E".
    EXPECT_DOUBLE_EQ(s.matsumme, 32 + 2);
    EXPECT_DOUBLE_EQ(s.matsumme1, (2 + 1 + 6) * 2 + 1);
    EXPECT_DOUBLE_EQ(s.slohnsumme, 0);
}

TEST_F(AnamaskTest, WageLinesFactorsAndAlternatives) {
    job({{"FAKTOR1", xb::Value(1.10, 2)}, {"FAKTOR2", xb::Value(1.05, 2)}});
    // The lines in a title: the paper bills no line outside every title.
    const CostingSums s = cost({
        l(1, "TITELANFANG", "N", 0),
        l(2, "A1", "N", 1, 2, 3, 100, 50),
        l(3, "STD", "L", 1.5, 50),
        l(4, "ALT", "A", 2, 1, 15, 100, 50),
        l(5, "TITELANFANG", "A", 0),  // an alternative title, as the title block writes it
        l(6, "A2", "N", 1, 2, 20, 100, 50),
        l(7, "STD", "L", 1, 50, 60),
        l(8, "TITELENDE", "A", 0),
        l(9, "A3", "N", 1, 2, 3, 100, 50),
        // An alternative group: its members' minutes for each of its units.
        l(10, "GRUPPENARTIKEL", "A", 3),
        l(11, "M1", "J", 1, 2, 10, 5, 5),
        l(12, "W", "L", 1, 50, 30),
        l(13, "TITELENDE", "N", 0),
    });
    EXPECT_NEAR(s.matsumme, 2 * 115.5, 1e-9);
    EXPECT_DOUBLE_EQ(s.matsumme1, 100);
    EXPECT_DOUBLE_EQ(s.lohnsumme, 4);
    EXPECT_DOUBLE_EQ(s.minsumme, 6);
    EXPECT_DOUBLE_EQ(s.alterminsumme, 30 + 20 + 60 + 3 * (10 + 30));
    EXPECT_DOUBLE_EQ(s.slohnsumme, 75);
    EXPECT_DOUBLE_EQ(s.sdbl, 75 - 1.5 * 40);
    EXPECT_DOUBLE_EQ(s.sstunden, 1.5);
}

// The costing walk follows the title model: a line inside an alternative title at any
// depth is an alternative, a line of a normal sub-title in a normal title is work.
TEST_F(AnamaskTest, TheFittersLineIsWorkOnlyOutsideEveryAlternativeTitle) {
    for (const test::TitleShape& shape : test::titleShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Line> lines;
        for (const test::ShapeLine& x : shape.lines) {
            Line d = l(x.apos, x.artsch, x.ga, x.menge, x.lohn, x.artsch == "MONTEUR" ? 60 : 0, x.bpreis);
            d["TEIL"] = xb::Value(x.teil);
            lines.push_back(d);
        }
        const bool fitter = std::ranges::any_of(shape.lines, [](const test::ShapeLine& x) { return x.artsch == "MONTEUR"; });
        const CostingSums s = cost(lines);
        EXPECT_DOUBLE_EQ(s.slohnsumme, shape.work ? 3 * 55 : 0);
        EXPECT_DOUBLE_EQ(s.alterminsumme, fitter && !shape.work ? 3 * 60 : 0);
    }
}

// Group articles and alternative items in normal and alternative titles: the costing
// walk costs at sales price exactly what the paper bills, and a line it does not bill
// (a member of a group inside an alternative title among them) gives its minutes to the
// alternatives.
TEST_F(AnamaskTest, TheCostingBillsWhatThePaperBillsForEveryBillingShape) {
    for (const test::BillingShape& shape : test::billingShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Line> lines;
        double allMinutes = 0;
        for (std::size_t i = 0; i < shape.lines.size(); ++i) {
            const test::ShapeLine& x = shape.lines[i];
            const bool title = x.artsch.starts_with("TITEL");
            Line d = l(x.apos, x.artsch, x.ga, x.menge, 0, title ? 0 : 1, x.bpreis);
            d["TEIL"] = xb::Value(x.teil);
            lines.push_back(d);
            if (title) continue;
            // A minute per unit, a member's for each unit of its head; a head's own stay out.
            if (x.artsch != "GRUPPENARTIKEL") allMinutes += test::billedValue(shape, i) / x.bpreis;
        }
        const CostingSums s = cost(lines);
        EXPECT_DOUBLE_EQ(s.matsumme, shape.net) << "the material the paper bills";
        EXPECT_DOUBLE_EQ(s.minsumme + s.alterminsumme, allMinutes) << "every line's minutes counted once";
    }
}

// A position no title holds in a document with titles is neither printed nor summed by
// the paper (nor by any bid or e-invoice): the costing counts it as the paper does, not
// as sales, wage or work; a group article there neither.
TEST_F(AnamaskTest, TheCostingCountsNoLineOutsideEveryTitle) {
    const CostingSums s = cost({
        l(1, "4710", "N", 1, 7, 10, 100),
        l(2, "TITELANFANG", "N", 0),
        l(3, "4711", "N", 1, 2, 5, 125),
        l(4, "TITELENDE", "N", 0),
        l(5, "GRUPPENARTIKEL", "G", 1),
        l(6, "4715", "J", 2, 3, 4, 35),
    });
    EXPECT_DOUBLE_EQ(s.matsumme, 125) << "the material the paper bills";
    EXPECT_DOUBLE_EQ(s.lohnsumme, 2) << "the wage the paper bills";
    EXPECT_DOUBLE_EQ(s.minsumme, 5) << "the minutes of the lines the paper bills";
}

TEST_F(AnamaskTest, AGroupsWageMemberIsAWageLineOfTheGroupsQuantity) {
    const CostingSums s = cost({
        l(1, "GRUPPENARTIKEL", "G", 2),
        l(2, "M1", "J", 1, 3, 10, 4, 2),
        l(3, "W", "L", 0.5, 50),
        l(4, "M2", "J", 1, 1, 5, 6, 3),
    });
    EXPECT_DOUBLE_EQ(s.lohnsumme, 8);
    EXPECT_DOUBLE_EQ(s.minsumme, 30);
    EXPECT_DOUBLE_EQ(s.matsumme, 20);
    EXPECT_DOUBLE_EQ(s.slohnsumme, 50);
    EXPECT_DOUBLE_EQ(s.sstunden, 1);
    EXPECT_DOUBLE_EQ(s.sdbl, 50 - 40);
}

TEST_F(AnamaskTest, MarksTitlesAndGroups) {
    const CostingSums s = cost(
        {
            l(1, "TITELANFANG", "N", 0),  // the paper bills no line outside every title
            l(2, "TITELANFANG", "A", 0),  // unmarked, still opens the alternative block
            l(3, "A1", "N", 1, 2, 7, 10, 5, "*"),
            l(4, "TITELENDE", "A", 0),
            l(5, "A2", "N", 1, 2, 3, 10, 5, "*"),
            l(6, "A3", "N", 1, 2, 3, 10, 5),
            l(7, "GRUPPENARTIKEL", "G", 1, 0, 0, 0, 0, "*"),
            l(8, "M1", "J", 1, 1, 1, 1, 1),  // unmarked members of a marked head count
            l(9, "GRUPPENARTIKEL", "G", 1),
            l(10, "M2", "J", 1, 100, 100, 100, 100, "*"),  // an unmarked head's member: nothing
            l(11, "TITELENDE", "N", 0),
        },
        true);
    EXPECT_DOUBLE_EQ(s.alterminsumme, 7);
    EXPECT_DOUBLE_EQ(s.lohnsumme, 2 + 1);
    EXPECT_DOUBLE_EQ(s.matsumme, 10 + 1);
}

TEST_F(AnamaskTest, TheJobsWageCostReplacesTheAnalysisOwnAndTheFirmsStays) {
    g<FirmSettings>().lkfiko = 40;
    job({{"LKFIKO", xb::Value(30.0, 2)}});
    EXPECT_DOUBLE_EQ(cost({l(1, "STD", "L", 1, 50)}, false, 40).sdbl, 20);
    job({{"LKFIKO", xb::Value(0.0, 2)}});
    EXPECT_DOUBLE_EQ(cost({l(1, "STD", "L", 1, 50)}, false, 40).sdbl, 10);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().lkfiko, 40);
}

TEST_F(AnamaskTest, NetPriceBranches) {
    put(area::RG, {{"RG", xb::Value("R1")}, {"RGSATZ", xb::Value(0.5, 4)}});
    article("LIST", "AA", 200, 10, "R1");
    article("SUPP", "AA", 10, 1);
    article("SUPP", "BB", 20, 1);  // the line's supplier's article, not the first one
    article("ONLY", "AA", 30, 1);  // another supplier's article when the line's has none
    article("WAGE", "AA", 45, 1, "", "L");
    article("WAGE0", "AA", 0, 1, "", "l");
    article("NOLIST", "AA", 0, 1);
    g<FirmSettings>().zufiko = 1.25;
    g<DocumentContext>().pminfiko = 1;
    auto net = [this](const std::string& artsch, const std::string& lief, double bpreis, double npreis) {
        Line one = l(1, artsch, "N", 1, 0, 0, bpreis, npreis);
        one["LIEFERER"] = xb::Value(lief);
        return cost({one}, false, 30).matsumme1;
    };
    EXPECT_DOUBLE_EQ(net("LIST", "AA", 99, 7), 7);
    EXPECT_DOUBLE_EQ(net("LIST", "AA", 99, 0), 10);
    EXPECT_DOUBLE_EQ(net("SUPP", "BB", 99, 0), 20);
    EXPECT_DOUBLE_EQ(net("SUPP", "", 99, 0), 10);
    EXPECT_DOUBLE_EQ(net("ONLY", "BB", 99, 0), 30);
    EXPECT_DOUBLE_EQ(net("WAGE", "AA", 99, 0), 45);
    // One hour at 60.00 sold, costed at 30.00 the hour.
    EXPECT_DOUBLE_EQ(net("WAGE0", "AA", 60, 0), 30);
    EXPECT_DOUBLE_EQ(net("NOLIST", "AA", 100, 0), 80);
    EXPECT_DOUBLE_EQ(net("MISSING", "", 100, 0), 80);
    g<FirmSettings>().zufiko = 0;
    EXPECT_DOUBLE_EQ(net("MISSING", "", 100, 0), 100);
    job({{"EF", xb::Value("J")}, {"KG", xb::Value(2.0, 2)}});
    EXPECT_DOUBLE_EQ(net("MISSING", "", 100, 0), 50);
}

// The factors go into exactly the counted lines: marked ones only when the analysis
// counted marked lines, never a key-word line such as ZULAGE, and nothing when one
// product would not fit its field.
TEST_F(AnamaskTest, PriceChangeTouchesTheCountedLinesOnly) {
    Line article = l(1, "A1", "N", 2, 10, 20, 100, 80, "*");
    article["KF"] = xb::Value(1.25, 4);
    article["PMIN"] = xb::Value(0.5, 4);
    const std::vector<Line> lines = {article, l(2, "A2", "N", 1, 10, 20, 100, 80), l(3, "STD", "L", 2, 50, 0, 0, 0, "*"),
                                     l(4, "ZULAGE", "L", 1, 7, 0, 0, 0, "*"), l(5, "ALT", "A", 1, 10, 20, 100, 80, "*")};
    const CostingSums s = cost(lines, true);
    const PriceChange c = priceChanges(doc(), s.counted, 1.1, 2);
    ASSERT_TRUE(c.refused.empty());
    std::map<double, std::map<std::string, double>> got;
    for (const auto& change : c.changes) {
        doc().goTo(change.recno);
        for (const auto& [f, v] : change.fields) got[doc().fieldGet("APOS").number()][f] = v.number();
    }
    const std::map<double, std::map<std::string, double>> want = {
        {1, {{"NPREIS", 80}, {"BPREIS", 110}, {"PE2", 0}, {"NPREIS2", 0}, {"BPREIS2", 0}, {"KF", 1.375}, {"LOHN", 20}, {"PMIN", 1}}},
        {3, {{"LOHN", 100}}}};
    EXPECT_EQ(got, want);
    const CostingSums wide = cost({l(1, "A1", "N", 1, 10, 20, 9000000, 80), l(2, "A2", "N", 1, 10, 20, 100, 80)});
    const PriceChange refused = priceChanges(doc(), wide.counted, 2, 1);
    EXPECT_TRUE(refused.changes.empty());
    EXPECT_EQ(refused.refused, "Zeile 1 A1: der neue Preis passt nicht in das Feld");
}

// A negative product fits its field only with its sign: a sales price of -9.000.000,00
// is one character too wide for BPREIS (N10.2), a wage of -900.000,00 for LOHN (N9.2),
// though neither is as large as the field's largest positive value. The change is refused
// with the message of a product too large, not written to fail at the write.
TEST_F(AnamaskTest, PriceChangeRefusesANegativeProductTooWideForItsField) {
    struct Case {
        const char* what;
        Line line;
        double matfaktor, lohnfaktor;
        const char* refused;  // empty: the change stands
    };
    const std::vector<Case> cases = {
        {"sales price", l(1, "A1", "N", 1, 10, 20, -900000, 80), 10, 1, "Zeile 1 A1: der neue Preis passt nicht in das Feld"},
        {"wage", l(1, "STD", "L", 2, -90000), 1, 10, "Zeile 1 STD: der neue Preis passt nicht in das Feld"},
        {"a negative price that fits", l(1, "A1", "N", 1, 10, 20, -500, 80), 1.5, 1, ""},
    };
    for (const Case& c : cases) {
        const CostingSums s = cost({c.line});
        const PriceChange change = priceChanges(doc(), s.counted, c.matfaktor, c.lohnfaktor);
        EXPECT_EQ(change.refused, c.refused) << c.what;
        EXPECT_EQ(change.changes.empty(), *c.refused != 0) << c.what;
    }
}

// A line priced per 100 takes the factor on the sales price of its 100 and bills its
// quantity at the new price of that unit, rounded once; a line of one unit as before.
// 33 m of cable at 59,50 net and 74,375 sold per 100 m, 1000 screws at 10,80 net and
// 13,50 sold per 1000: the costing's material at cost and at sales is what the paper
// bills of each line, 24,54 + 13,50.
TEST_F(AnamaskTest, LinesPricedPerHundredOrThousandAreCostedAsBilled) {
    const auto priced = [](double apos, const char* artsch, double menge, double per, double net, double sale) {
        Line r = l(apos, artsch, "N", menge, 0, 0, xb::round(sale / per, 2), xb::round(net / per, 2));
        r["PE2"] = xb::Value(per, 2);
        r["NPREIS2"] = xb::Value(net, 4);
        r["BPREIS2"] = xb::Value(sale, 4);
        return r;
    };
    const CostingSums s = cost({priced(1, "KABEL", 33, 100, 59.50, 74.375), priced(2, "SCHRAUBE", 1000, 1000, 10.80, 13.50)});
    EXPECT_NEAR(s.matsumme, 24.54 + 13.50, 1e-9) << "Material VK";
    EXPECT_NEAR(s.matsumme1, 19.64 + 10.80, 1e-9) << "Material EK";
}

TEST_F(AnamaskTest, PriceChangeKeepsThePriceUnitOfALine) {
    struct Case {
        const char* what;
        double menge, pe2, bpreis, bpreis2;
        double newBpreis, newBpreis2, billed;
    };
    const std::vector<Case> cases = {
        {"33 m of cable at 74,375 per 100 m", 33, 100, 0.74, 74.375, 0.82, 81.8125, 27.00},
        {"1000 m of the same", 1000, 100, 0.74, 74.375, 0.82, 81.8125, 818.13},
        {"2 sockets at 100,00 each", 2, 0, 100, 0, 110, 0, 220},
    };
    for (const Case& c : cases) {
        Line line = l(1, "A1", "N", c.menge, 0, 0, c.bpreis, 0.60);
        line["PE2"] = xb::Value(c.pe2, 2);
        line["NPREIS2"] = xb::Value(c.pe2 == 0 ? 0 : 59.50, 4);
        line["BPREIS2"] = xb::Value(c.bpreis2, 4);
        const CostingSums s = cost({line});
        const PriceChange p = priceChanges(doc(), s.counted, 1.1, 1);
        ASSERT_EQ(p.changes.size(), 1u) << c.what;
        std::map<std::string, double> got;
        for (const auto& [f, v] : p.changes[0].fields) got[f] = v.number();
        EXPECT_DOUBLE_EQ(got["BPREIS"], c.newBpreis) << c.what;
        EXPECT_DOUBLE_EQ(got["BPREIS2"], c.newBpreis2) << c.what;
        EXPECT_DOUBLE_EQ(got["NPREIS"], 0.60) << c.what;  // the net price stays
        EXPECT_DOUBLE_EQ(got["NPREIS2"], line["NPREIS2"].number()) << c.what;
        const UnitPrice sale = storedPrice(got["PE2"], got["BPREIS2"], got["BPREIS"]);
        EXPECT_DOUBLE_EQ(xb::round(c.menge * sale.ofOne(), 2), c.billed) << c.what;
    }
}

TEST(AnamaskKeys, ExcludedIsAWholeSlotAndOwnWorkCounts) {
    const std::string list = repricing::nonArticleList();
    EXPECT_TRUE(excludedKey(list, "ZULAGE"));
    EXPECT_TRUE(excludedKey(list, "LOHN"));
    EXPECT_FALSE(excludedKey(list, "E"));
    EXPECT_FALSE(excludedKey(list, "ZULAG"));
    EXPECT_FALSE(excludedKey(list, "LOHNARBEIT"));
    EXPECT_FALSE(excludedKey(list, "GEMEIN"));  // inside a slot, not a slot
}

}  // namespace
}  // namespace veq::test
