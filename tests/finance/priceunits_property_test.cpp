// Articles a wholesaler prices per 1, 10, 100 or 1000 units, stored as the DATANORM
// import stores them with the second price unit switched on and off, taken into a
// document line as the value mask stores it, and billed under every rounding of the
// firm: the paper's line and net, and the e-invoice of the same walk (passing the schema
// and both rule sets), bill the quantity times the price of the price unit over its
// units, rounded once; so does the cash sale's receipt of the same line, which prices to
// the cent whatever the firm's rounding. A price whose unit would round to 0,00 never
// bills nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/maskline.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "exchange/articlerecords.h"
#include "exchange/fieldplaces.h"
#include "finance/ciiinvoice.h"
#include "finance/sample_parties.h"
#include "finance/xrechnung.h"
#include "print/printedinvoice.h"
#include "print/walk.h"
#include "sales/bvbeleg.h"
#include "state/network.h"
#include "support/cii_validator.h"
#include "support/printedpaper.h"
#include "support/tables.h"
#include "support/tempdir.h"
#include "tables/artikellayouts.h"
#include "tables/stamsatz.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::priceunits {
namespace {

constexpr double kDiscount = 0.7;  // the discount group's 30 %
constexpr double kFactor = 1.25;   // the calculation factor

// The places a rounding setting keeps of a price of `per` units: the cent setting keeps
// four of a price of more units than one, a coarser one its own.
int placesOf(const std::string& mode, double per) {
    if (mode == "J") return 1;
    if (mode == "E") return 0;
    if (mode == "Z") return -1;
    if (mode == "H") return -2;
    return per > 1 ? 4 : 2;
}

double cents(double x) { return xb::round(x, 2); }

class PriceUnits : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    dbf::WorkArea& articles = dbf::workspace().area(240);
    dbf::WorkArea& lines = dbf::workspace().area(241);

    void SetUp() override {
        testsupport::makeTableByName(dir.path() / "ARTIKEL.DBF", artikelstruct(40),
                                     {{{"ARTSCH", xb::Value("KABEL")}, {"LIEFERER", xb::Value("EI")}}});
        testsupport::makeTableByName(dir.path() / "A1.DBF", SATZAUF(40), {{{"APOS", xb::Value(1)}}});
        ASSERT_TRUE(articles.open((dir.path() / "ARTIKEL.DBF").string(), "ARTIKEL", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(lines.open((dir.path() / "A1.DBF").string(), "A1", dbf::OpenMode::Exclusive));
    }
    void TearDown() override {
        articles.close();
        lines.close();
        g<Network>().ispe2 = false;
    }

    // The article of list price `list` for `pe` units as the import stores a new one.
    void importArticle(double list, double pe, bool secondUnit) {
        g<Network>().ispe2 = secondUnit;
        articles.goTop();
        putDatanormPrice(articles, true, list, pe, kDiscount);
        articles.commit();
    }

    // The document line of `quantity` of the article as the value mask stores it: the
    // article's net price times the factor, for the article's price unit.
    DocLine lineOf(double quantity) {
        const ArticlePrice p = articlePrice(articles, kDiscount);
        lines.goTop();
        MaskLine l(lines);
        putLinePrices(l, p.per, p.net / p.per, p.net * kFactor / p.per);
        l.put("ARTSCH", xb::Value("KABEL"));
        l.put("GA", xb::Value("N"));
        l.put("ME", xb::Value("m"));
        l.put("ARTTEXT1", xb::Value("Mantelleitung"));
        l.put("MENGE", xb::Value(quantity, 2));
        l.flush();
        lines.commit();
        DocLine d;
        d.APOS = 20, d.EPOS = "1.100", d.ARTSCH = "KABEL", d.GA = "N", d.ME = "m", d.MENGE = quantity;
        d.ARTTEXT1 = "Mantelleitung";
        d.BPREIS = fieldNumber(lines, "BPREIS");
        d.PE2 = fieldNumber(lines, "PE2");
        d.BPREIS2 = fieldNumber(lines, "BPREIS2");
        return d;
    }
};

Document inOneTitle(const DocLine& l) {
    Document d;
    DocLine start;
    start.APOS = 10, start.ARTSCH = "TITELANFANG", start.GA = "N", start.EPOS = "1", start.ARTTEXT1 = "Titel 1";
    DocLine end = start;
    end.APOS = 30, end.ARTSCH = "TITELENDE";
    d.lines = {start, l, end};
    return d;
}

// The paper of `d` in the full layout with the labour costs, under rounding `mode`.
using testsupport::Paper;
Paper paperOf(const Document& d, const std::string& mode) {
    PassVars walk;
    walk.runddf = mode;
    walk.kurz = "N", walk.lz = "J", walk.faktor1 = 1, walk.faktor2 = 1;
    return testsupport::paperOf(walk, d);
}

TEST_F(PriceUnits, EveryUnitAndRoundingBillsThePriceOfItsUnitRoundedOnce) {
    testsupport::TempDir checks;
    testsupport::CiiBatch batch(checks.path());
    std::vector<std::string> names;
    int n = 0;
    for (const double pe : {1.0, 10.0, 100.0, 1000.0})
        for (const bool secondUnit : {false, true})
            for (const std::string mode : {"N", "J", "E", "Z", "H"})
                for (const double list : {85.00, 12.34, 4.99, 1234.56})
                    for (const double quantity : {1.0, 33.0, 1000.0, 7.5}) {
                        SCOPED_TRACE("PE " + std::to_string(pe) + (secondUnit ? " mit" : " ohne") + " PE2, Rundung " +
                                     mode + ", Liste " + std::to_string(list) + ", Menge " + std::to_string(quantity));
                        importArticle(list, pe, secondUnit);
                        // What other programs read stays as it was: the list price of PE
                        // units, or under the second unit LPREIS2 that and LPREIS one unit's.
                        if (secondUnit) {
                            EXPECT_EQ(fieldNumber(articles, "PE"), 1);
                            EXPECT_EQ(fieldNumber(articles, "PE2"), pe);
                            EXPECT_EQ(fieldNumber(articles, "LPREIS2"), list);
                            EXPECT_EQ(fieldNumber(articles, "LPREIS"), cents(list / pe));
                        } else {
                            EXPECT_EQ(fieldNumber(articles, "PE"), pe);
                            EXPECT_EQ(fieldNumber(articles, "LPREIS"), list);
                        }
                        const DocLine line = lineOf(quantity);
                        // The net price of a price unit is its list price by the discount, kept
                        // to four places; a price of one unit is stored to the cent.
                        const double net = pe > 1 ? xb::round(list * kDiscount, 4) : cents(list * kDiscount);
                        const double sale = net * kFactor;
                        EXPECT_EQ(line.BPREIS, cents(sale / pe));

                        const double priced = xb::round(pe > 1 ? sale : cents(sale), placesOf(mode, pe));
                        const double expected = cents(quantity * priced / pe);
                        const Paper paper = paperOf(inOneTitle(line), mode);
                        EXPECT_NEAR(paper.carried, expected, 0.001);
                        EXPECT_NEAR(paper.walk.netsumme, expected, 0.001);
                        // The receipt of a cash sale of the line: the paper's under the cent.
                        if (mode == "N") {
                            const BvBeleg receipt = bvBeleg(lines, true, 19);
                            ASSERT_EQ(receipt.zeilen.size(), 1u);
                            EXPECT_NEAR(receipt.zeilen[0].gpreis, expected, 0.001);
                            EXPECT_NEAR(receipt.netto, expected, 0.001);
                            EXPECT_NEAR(cents(receipt.zeilen[0].menge * receipt.zeilen[0].epreis / receipt.zeilen[0].pe),
                                        receipt.zeilen[0].gpreis, 0.001);
                        }
                        // The price never bills nothing where its quantity is worth a cent.
                        if (mode == "N" && quantity * list * kDiscount * kFactor / pe >= 0.01) {
                            EXPECT_NE(paper.carried, 0);
                        }
                        if (expected <= 0) continue;  // nothing billed: no invoice
                        const PrintedInvoice printed = testsupport::invoiceOf(paper, std::to_string(10000 + ++n));
                        const CiiInvoice inv = einvoiceOf(printed, test::sampleParties());
                        ASSERT_EQ(inv.lines.size(), 1u);
                        const CiiLine& l = inv.lines[0];
                        EXPECT_NEAR(l.lineNet, expected, 0.001);
                        EXPECT_NEAR(cents(l.quantity * l.netPrice / l.baseQuantity), l.lineNet, 0.001);
                        EXPECT_NEAR(inv.net, expected, 0.001);
                        // Each rounding and unit once to the validators, not every price.
                        if (list == 85.00 && quantity == 33.0) {
                            const std::string name = "pe" + std::to_string(static_cast<int>(pe)) +
                                                     (secondUnit ? "-pe2-" : "-") + mode;
                            batch.add(name, ciiXml(inv));
                            names.push_back(name);
                        }
                    }
    std::string error;
    const auto verdicts = batch.check(error);
    ASSERT_TRUE(error.empty()) << error;
    for (const std::string& name : names) {
        ASSERT_TRUE(verdicts.count(name)) << name;
        EXPECT_EQ(verdicts.at(name), "") << name;
    }
}

// The cases an office meets first: a cable at 85,00 per 100 m and screws per 1000, both of
// the discount group of 30 % under the factor 1,25, on the paper and the cash receipt.
TEST_F(PriceUnits, TheCableAndTheScrewsBillTheirPriceToTheCent) {
    struct Case {
        double list, pe, quantity, billed;
    };
    const Case cases[] = {
        {85.00, 100, 33, 24.54},   {85.00, 100, 1000, 743.75}, {12.34, 1000, 1000, 10.80},
        {4.99, 1000, 1000, 4.37},  {4.99, 1000, 100, 0.44},
    };
    for (const bool secondUnit : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.list) + " je " + std::to_string(c.pe) + ", Menge " +
                         std::to_string(c.quantity) + (secondUnit ? " mit PE2" : ""));
            importArticle(c.list, c.pe, secondUnit);
            const Paper paper = paperOf(inOneTitle(lineOf(c.quantity)), "N");
            EXPECT_NEAR(paper.carried, c.billed, 0.001);
            EXPECT_NEAR(paper.walk.netsumme, c.billed, 0.001);
            EXPECT_NEAR(bvBeleg(lines, true, 19).netto, c.billed, 0.001);
        }
}

}  // namespace
}  // namespace veq::priceunits
