#include <gtest/gtest.h>

#include <utility>
#include <vector>


#include "common/computations.h"
#include "common/vormask4.h"
#include "state/areas.h"
#include "state/session.h"
#include "utility_support.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

struct FirmCase {
    const char* firma;
    int drzahl;
    const char* before;  // firma1 before the call
    const char* expected;
};

TEST(Firmpruef, LetterheadOfEachCopy) {
    const FirmCase cases[] = {
        {"A", 1, "N", "A"}, {"A", 3, "N", "A"}, {"J", 0, "N", "J"}, {"J", 2, "A", "J"},
        {"O", 1, "A", "J"}, {"O", 2, "J", "A"}, {"O", 0, "J", "A"},
        {"2", 1, "J", "N"}, {"2", 2, "N", "A"}, {"2", 3, "N", "A"}, {"3", 0, "J", "N"},
        {"N", 0, "N", "A"}, {" ", 0, "N", "A"},
        {"N", 1, "N", "N"}, {"N", 2, "A", "N"},  // computed from the switch, not left over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firma << " copy " << c.drzahl);
        resetGlobals();
        g<Session>().firma = c.firma;
        g<Session>().firma1 = c.before;
        g<Session>().drzahl = c.drzahl;
        EXPECT_TRUE(firmpruef());
        EXPECT_EQ(g<Session>().firma1, c.expected);
        EXPECT_EQ(g<Session>().firma, c.firma);  // the setting is never rewritten
    }
    resetGlobals();
}

TEST(Firmpruef, EveryPrintoutStartsFromTheSetting) {
    resetGlobals();
    auto printout = [](const char* firma, int copies) {
        g<Session>().firma = firma;
        std::string got;
        for (int copy = 1; copy <= copies; ++copy) {
            g<Session>().drzahl = copy;
            firmpruef();
            got += g<Session>().firma1;
        }
        return got;
    };
    EXPECT_EQ(printout("O", 3), "JAA");
    EXPECT_EQ(printout("2", 3), "NAA");
    EXPECT_EQ(printout("2", 3), "NAA");  // the next printout too
    EXPECT_EQ(g<Session>().firma, "2");
    resetGlobals();
}

TEST(Minneu, WageOfTheMinutesRoundedToCents) {
    test::Installation inst;
    struct Case {
        double mindf, pmindf;
        const char* shown;
    };
    const Case cases[] = {
        {7, 0.8125, "5.69"},
        {1.236, 1, "1.24"},
        {-1.236, 1, "-1.24"},   // half a cent away from zero, also below zero
        {-1.234, 1, "-1.23"},
        {0.5, 0.01, "0.01"},
        {-0.5, 0.01, "-0.01"},
        {0, 0.8, "0.00"},
    };
    for (const auto& c : cases) {
        Wertmaske m;
        m.mindf = c.mindf;
        m.pmindf = c.pmindf;
        EXPECT_TRUE(minneu(false, m));
        const std::string t = m.minneudf;
        EXPECT_NE(t.find(std::string(" ") + c.shown + " "), std::string::npos) << t;
        EXPECT_EQ(t.substr(t.size() - 6), std::string(6, ' '));
    }
}

TEST(Minneu, ValueMaskSumsAndNormFlag) {
    test::Installation inst;
    Wertmaske m;
    m.mindf = 10;
    m.pmindf = 0.5;
    m.bpreisdf = 12.345;
    m.menge = 3;
    m.min = 8;
    m.bpnormal = 11;
    m.vorg = true;
    EXPECT_TRUE(minneu(true, m));
    EXPECT_DOUBLE_EQ(m.gesmenge, 52.04);  // 3 x (12.345 + 5), rounded once to the cent
    EXPECT_TRUE(m.normwert);
    EXPECT_DOUBLE_EQ(m.rundzahl2, 5);        // rundeneu ran: wage per unit
    EXPECT_DOUBLE_EQ(m.rundzahl3, 17.35);
    EXPECT_DOUBLE_EQ(m.rundzahl4, 15);

    // A line priced per 100 m keeps the price of one metre as precise as that: 33 m at
    // 74,375 per 100 m are worth 24,54, not 33 times the cent of a metre (24,42).
    Wertmaske kabel;
    kabel.bpreisdf = 0.74375;
    kabel.preisje = 100;
    kabel.menge = 33;
    EXPECT_TRUE(minneu(true, kabel));
    EXPECT_DOUBLE_EQ(kabel.gesmenge, 24.54);
    EXPECT_DOUBLE_EQ(zeilenwert(kabel, 1000), 743.75);

    // An hour at 55,00 kept as 60 minutes at 0,9167 is worth 55,00 as the mask shows it
    // and the line keeps it: 3 hours are 165,00, not 3 times 55,002 (165,01).
    Wertmaske stunde;
    stunde.mindf = 60;
    stunde.pmindf = 0.9167;
    stunde.menge = 3;
    EXPECT_TRUE(minneu(true, stunde));
    EXPECT_DOUBLE_EQ(minutenlohn(stunde), 55);
    EXPECT_DOUBLE_EQ(stunde.gesmenge, 165);
    EXPECT_NE(stunde.minneudf.find("55.00"), std::string::npos) << stunde.minneudf;

    // In the article entry: no sums, no line value; equal minutes keep the flag as it was.
    Wertmaske a;
    a.mindf = 8;
    a.min = 8;
    a.pmindf = 1;
    a.bpnormal = 3;
    a.vorg = true;
    a.gesmenge = 99;
    a.normwert = true;
    EXPECT_TRUE(minneu(false, a));
    EXPECT_EQ(a.gesmenge, 99);
    EXPECT_DOUBLE_EQ(a.rundzahl3, 0);
    EXPECT_TRUE(a.normwert);
    a.normwert = false;
    a.mindf = 9;
    a.vorg = false;
    minneu(false, a);
    EXPECT_FALSE(a.normwert);  // without norm values the flag is never set
    a.vorg = true;
    a.min = 0;
    minneu(false, a);
    EXPECT_FALSE(a.normwert);  // nor for an article without minutes
}

TEST(Rundeneu, WageLineShowsTheArticleListPrice) {
    test::Installation inst;
    const auto daten = inst.folder("DATEN");
    test::makeTable(daten / "artikel.dbf", {{"ARTSCH", 'C', 15, 0}, {"LPREIS", 'N', 10, 2}},
                    {{xb::Value("LOHN1"), xb::Value(42.5, 2)}});
    test::makeTable(daten / "a1.dbf", {{"APOS", 'N', 6, 0}, {"GA", 'C', 1, 0}},
                    {{xb::Value(100, 0), xb::Value("l")}});
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::ARTIKEL).open((daten / "artikel.dbf").string());
    ws.area(area::ARTIKEL).goTop();
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    doc.open((daten / "a1.dbf").string());
    doc.goTop();
    Wertmaske m;
    m.mindf = 3;
    m.pmindf = 0.5;
    m.bpreisdf = 1.25;
    rundeneu(m);
    EXPECT_DOUBLE_EQ(m.rundzahl2, 42.5);
    EXPECT_DOUBLE_EQ(m.rundzahl3, 2.75);

    // Each sum rounds by its own sign, whatever an earlier price rounding met.
    ASSERT_TRUE(doc.lockRecord());
    doc.fieldPut("GA", xb::Value("N"));
    m.bpreisdf = -3;
    m.bpnormal = 0;
    m.min = 0;
    for (const auto& [minutes, wage] : std::vector<std::pair<double, double>>{{1.234, 1.23}, {1.236, 1.24}, {1.235, 1.24}}) {
        m.mindf = minutes;
        m.pmindf = 1;
        rundeneu(m);
        EXPECT_DOUBLE_EQ(m.rundzahl2, wage) << minutes;
    }
    EXPECT_DOUBLE_EQ(m.rundzahl3, -1.77);  // -3 + 1.235 = -1.765, half a cent away from zero
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
}

class Kupfer : public ::testing::Test {
protected:
    test::Installation inst;
    dbf::Workspace& ws = dbf::workspace();

    void SetUp() override {
        const auto veq = inst.folder("VEQ");
        test::makeTable(veq / "artikelb.dbf",
                        {{"ARTSCH", 'C', 15, 0}, {"LIEFERER", 'C', 2, 0}, {"CUM", 'N', 8, 2},
                         {"CUG", 'N', 8, 3}, {"CUK", 'N', 8, 2}},
                        {{xb::Value("NYM3X1.5"), xb::Value("EL"), xb::Value(100, 2), xb::Value(12, 3), xb::Value(0, 2)},
                         {xb::Value("NYM3X1.5"), xb::Value("AB"), xb::Value(10, 2), xb::Value(9, 3), xb::Value(50, 2)},
                         {xb::Value("NYM3X1.5XL"), xb::Value("EL"), xb::Value(1, 2), xb::Value(5, 3), xb::Value(150, 2)},
                         {xb::Value("SCHALTER"), xb::Value("EL"), xb::Value(0, 2), xb::Value(3, 3), xb::Value(0, 2)}},
                        {{"artikelb.ntx", "UPPER(artsch)+lieferer"}});
        dbf::WorkArea& b = ws.select(area::ARTIKELB);
        b.open((veq / "artikelb.dbf").string());
        b.addIndex((veq / "artikelb.ntx").string());
        ws.select(3);
        g<Session>().cu = "J";
        g<Session>().cupreis = 850;
    }
};

TEST_F(Kupfer, CopperAmountPerUnit) {
    veq::Kupfer k;
    EXPECT_TRUE(kupfer("NYM3X1.5", k));
    // The first record of the article, whatever its supplier ("AB" sorts first).
    EXPECT_DOUBLE_EQ(k.cumdf, 10);
    EXPECT_DOUBLE_EQ(k.cukdf, 50);
    EXPECT_DOUBLE_EQ(k.cufaktor, 17);
    EXPECT_DOUBLE_EQ(k.cugdf, 9);
    EXPECT_DOUBLE_EQ(k.cumdm, 9.0 / 10 * 17);
    EXPECT_EQ(ws.selected(), 3);

    // A shorter number does not find a longer one that begins with it.
    veq::Kupfer none;
    none.cumdm = 5;
    kupfer("NYM3X1", none);
    EXPECT_EQ(none.cumdf, 0);
    EXPECT_EQ(none.cumdm, 0);

    veq::Kupfer lower;
    kupfer("nym3x1.5xl", lower);
    EXPECT_DOUBLE_EQ(lower.cumdm, 5.0 / 1 * (850.0 / 150));
}

TEST_F(Kupfer, BasisOfHundredAndQuotationZero) {
    // The example: 12 kg per 100 units, basis 0 taken as 100, quotation 850.
    dbf::WorkArea& b = ws.area(area::ARTIKELB);
    b.goTop();  // the first record of NYM3X1.5
    ASSERT_TRUE(b.lockRecord());
    b.fieldPut("CUM", xb::Value(100, 2));
    b.fieldPut("CUG", xb::Value(12, 3));
    b.fieldPut("CUK", xb::Value(0, 2));
    b.commit();
    veq::Kupfer k;
    kupfer("NYM3X1.5", k);
    EXPECT_DOUBLE_EQ(k.cukdf, 100);
    EXPECT_DOUBLE_EQ(k.cufaktor, 8.5);
    EXPECT_DOUBLE_EQ(k.cumdm, 1.02);

    g<Session>().cupreis = 0;  // no quotation: the factor is 1, the amount the copper weight per unit
    kupfer("NYM3X1.5", k);
    EXPECT_DOUBLE_EQ(k.cufaktor, 1);
    EXPECT_DOUBLE_EQ(k.cumdm, 0.12);
}

TEST_F(Kupfer, NoCopperGivesZero) {
    veq::Kupfer k;
    kupfer("SCHALTER", k);  // CUM 0
    EXPECT_EQ(k.cumdf, 1);
    EXPECT_EQ(k.cugdf, 0);
    EXPECT_EQ(k.cufaktor, 1);
    EXPECT_EQ(k.cumdm, 0);

    veq::Kupfer missing;
    kupfer("GIBTSNICHT", missing);
    EXPECT_EQ(missing.cumdf, 0);
    EXPECT_EQ(missing.cumdm, 0);

    g<Session>().cu = "N";
    veq::Kupfer off;
    off.cumdf = off.cumdm = 7;
    ws.select(5);
    kupfer("NYM3X1.5", off);
    EXPECT_EQ(off.cumdf, 0);
    EXPECT_EQ(off.cumdm, 0);
    EXPECT_EQ(ws.selected(), 5);
}

}  // namespace
}  // namespace veq
