// The price rules of a document line and the pricing without a dialog: the value mask
// storing an imported line, and the re-pricing of F7 from the article master.
#include <gtest/gtest.h>

#include "common/vormask4.h"
#include "editor/maskrun.h"
#include "editor/preisregeln.h"
#include "pricing_fixture.h"
#include "print/walkroutines.h"

namespace veq::test {

TEST(PriceRounding, EachSettingRoundsHalfAwayFromZeroDecimalExact) {
    struct Case {
        const char* setting;
        double value, rounded;
    };
    const Case cases[] = {
        {"N", 0.125, 0.13}, {"N", -0.125, -0.13}, {"2", 1.005, 1.01}, {" ", 2.675, 2.68},
        {"J", 12.35, 12.4}, {"1", 12.34, 12.3},   {"E", -2.5, -3},    {"0", 0.49, 0},
        {"Z", 15, 20},      {"Z", 14.99, 10},     {"H", 150, 200},    {"H", -150, -200},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(runde(c.value, c.setting), c.rounded) << c.setting << " " << c.value;
}

TEST_F(PricingTest, SalesPriceNearTheListPriceBecomesIt) {
    struct Case {
        double list, price, result;
    };
    const Case cases[] = {
        {10.00, 10.04, 10.00},     {10.00, 9.96, 10.00},      {10.00, 10.05, 10.05}, {10.00, 9.95, 9.95},
        {1000.00, 1000.09, 1000.00}, {1000.00, 1000.10, 1000.10}, {1.35, 1.40, 1.40},  {0, 0.01, 0.01},
    };
    for (const auto& c : cases) {
        lineFor("NYM3X1.5", true, {{"LPREIS", xb::Value(c.list, 2)}});
        m.bpreisdf = c.price;
        vkkor1(m);
        EXPECT_DOUBLE_EQ(m.bpreisdf, c.result) << c.list << " " << c.price;
    }
}

TEST_F(PricingTest, RulesOfTheNetPriceFactorAndSalesPrice) {
    lineFor("NYM3X1.5", true, {{"MENGE", xb::Value(2.0, 2)}}, 2);
    // Net 0.15 at factor 1.50 is 0.225: a cent up, not the binary 0.22.
    m.npreisdf = 0.15;
    m.kgsatzdf = 1.5;
    npreisneu(m);
    EXPECT_DOUBLE_EQ(m.bpreisdf, 0.23);
    EXPECT_DOUBLE_EQ(m.gesmenge, 0.46);

    // A sales price typed in gives the factor without rounding.
    m.bpreisdfalt = 7;
    m.bpreisdf = 10;
    m.npreisdf = 3;
    kfkor(m);
    EXPECT_DOUBLE_EQ(m.kgsatzdf, 10.0 / 3);
    EXPECT_DOUBLE_EQ(m.kf, 10.0 / 3);

    // With the list price as sales price the net price changes nothing but the sums.
    docState.lpvkdf = "J";
    m.bpreisdf = 4;
    m.mindf = 10;
    m.pmindf = 0.5;
    npreisneu(m);
    EXPECT_DOUBLE_EQ(m.bpreisdf, 4);
    EXPECT_DOUBLE_EQ(m.rundzahl3, 9);

    // A factor 0 prices at 0 and shows 1; without a list price the net price decides.
    docState.lpvkdf = "N";
    m.lpreis = 0;
    m.kgsatzdf = 0;
    suchkalkfakt(m);
    EXPECT_DOUBLE_EQ(m.bpreisdf, 0);
    EXPECT_DOUBLE_EQ(m.kgsatzdf, 1);
}

TEST_F(PricingTest, TheSumsPerUnitAreRoundedToTheDecimalCent) {
    lineFor("NYM3X1.5", true, {});
    m.bpreisdf = m.bpnormal = 1;
    m.mindf = m.min = 0.5;
    m.pmindf = 0.01;  // 1.005 a unit
    rundeneu(m);
    EXPECT_DOUBLE_EQ(m.rundzahl3, 1.01);
    EXPECT_DOUBLE_EQ(m.rundzahl4, 1.01);
    vkkor(m);
    EXPECT_DOUBLE_EQ(m.rundzahl, 1.01);
}

TEST(StoredFactor, QuotientWithinItsRangeElseOne) {
    EXPECT_DOUBLE_EQ(storedFactor(25.00, 2.50), 1);
    EXPECT_DOUBLE_EQ(storedFactor(19.98, 2.00), 9.99);
    EXPECT_DOUBLE_EQ(storedFactor(12, 0), 1);
    EXPECT_DOUBLE_EQ(storedFactor(-3, 2), 1);
    EXPECT_DOUBLE_EQ(storedFactor(0, 2), 0);
}

// An imported line stored without the mask's dialog.
class StoredLine : public PricingTest {
protected:
    void price(const std::string& key, bool correction = false, const Row& extra = {}) {
        lineFor(key, correction, extra);
        m.wahlf7 = true;
        m.wahllese = true;
        ASSERT_TRUE(vormask4());
        EXPECT_FALSE(g<DialogState>().esca);
        EXPECT_FALSE(m.wahlf7);  // the next line shows the mask again
    }
};

TEST_F(StoredLine, FactorPrecedenceOfALineWithoutSalesPrice) {
    struct Case {
        const char* what;
        double jobFactor;
        std::string kg;
        double lineKf, bpreis, kf;
    };
    const Case cases[] = {
        {"group factor", 0, "K1", 0, 90, 1.5},
        {"job factor", 1.2, "K1", 0, 72, 1.2},
        {"job factor below 0.5", 0.4, "K1", 0, 60, 1},
        {"stored factor", 0, "K1", 1.3, 78, 1.3},
        {"group factor raised to 1", 0, "K08", 0, 60, 1},
        {"group missing", 0, "XX", 0, 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        masters({article("NYM3X1.5", 100, 60, c.kg)},
                {group("KG", "K1", "KGSATZ", 1.5), group("KG", "K08", "KGSATZ", 0.8)},
                {group("RG", "R1", "RGSATZ", 0.6)});
        docState.kg1df = c.jobFactor;
        price("NYM3X1.5", true,
              {{"KF", xb::Value(c.lineKf, 4)}, {"NPREIS", xb::Value(60.0, 2)}, {"LPREIS", xb::Value(100.0, 2)}});
        EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), c.bpreis);
        EXPECT_DOUBLE_EQ(lineNumber("KF"), c.kf);
        EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 60);
        docState.kg1df = 0;
    }
}

// A corrected line keeps the minutes it has, whatever the minutes rule, though its
// article has others.
TEST_F(StoredLine, ACorrectedLineKeepsItsOwnMinutes) {
    for (const char* rule : {"J", "N"}) {
        SCOPED_TRACE(rule);
        g<FirmSettings>().minschalter = rule;
        price("NYM3X1.5", true, {{"MIN", xb::Value(20.0, 3)}});
        EXPECT_DOUBLE_EQ(lineNumber("MIN"), 20) << "the article has 12";
    }
    g<FirmSettings>().minschalter = "J";
}

TEST_F(StoredLine, NewArticleTakesItsDataAndItsPricePerUnit) {
    // 250.00 for 100 units at discount 0.6 and factor 1.5: 2.25 a unit.
    masters({article("SCHRAUBE", 250, 0, "K1", "R1", "A", 100)}, {group("KG", "K1", "KGSATZ", 1.5)},
            {group("RG", "R1", "RGSATZ", 0.6)});
    price("SCHRAUBE");
    EXPECT_EQ(lineText("ARTSCH"), "SCHRAUBE");
    EXPECT_EQ(lineText("ARTTEXT1"), "Kabel SCHRAUBE");
    EXPECT_EQ(lineText("ME"), "m");
    EXPECT_EQ(lineText("LIEFERER"), "");
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 2.25);
    EXPECT_DOUBLE_EQ(lineNumber("LPREIS"), 250);
    EXPECT_DOUBLE_EQ(lineNumber("MIN"), 12);  // minutes rule "J"
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 0);  // no minute price yet
    EXPECT_TRUE(m.artschneuex);
    EXPECT_EQ(xb::rtrim(m.rg), "R1");
}

TEST_F(StoredLine, ListPriceAsSalesPrice) {
    struct Case {
        double lpreis, npreis, bpreis, kf;
    };
    for (const Case& c : {Case{20, 10, 20, 2}, Case{5, 10, 5, 0.5}}) {
        masters({article("NYM3X1.5", c.lpreis, c.npreis)}, {group("KG", "K1", "KGSATZ", 1.5)}, {});
        docState.lpvkdf = "J";
        price("NYM3X1.5");
        EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), c.bpreis) << c.lpreis;
        EXPECT_DOUBLE_EQ(lineNumber("KF"), c.kf) << c.lpreis;
        EXPECT_EQ(docState.lpvkdf, "J");
    }
}

TEST_F(StoredLine, FreeLine) {
    struct Case {
        const char* what;
        std::vector<Row> kg;
        double kf;
        double stored;  // KGSATZ of EI9999 afterwards
    };
    const Case cases[] = {
        {"own group", {group("KG", "EI9999", "KGSATZ", 1.4)}, 1.4, 1.4},
        {"own group with factor 0", {group("KG", "EI9999", "KGSATZ", 0)}, 1, 1},
        {"own group missing", {}, 1.25, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        masters({article("NYM3X1.5", 100, 60)}, c.kg, {});
        docState.lpvkdf = "J";
        price("E");
        EXPECT_EQ(docState.lpvkdf, "J");  // "N" only while the mask ran
        EXPECT_EQ(lineText("ARTSCH"), "E");
        EXPECT_EQ(lineText("LIEFERER"), "EI");
        EXPECT_EQ(lineText("ME"), "Stck");
        EXPECT_EQ(lineText("SKMERKER"), "J");
        EXPECT_EQ(lineText("WAEHRUNG"), "EUR");
        EXPECT_EQ(doc().fieldGet("DATUM").date(), g<Session>().arbdatum);
        EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 0);
        EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 0);
        EXPECT_EQ(m.rgdf, "EI9999");
        EXPECT_DOUBLE_EQ(m.kf, c.kf);
        dbf::WorkArea& kg = ws.area(area::KG);
        kg.goTop();
        if (c.stored >= 0) {
            EXPECT_DOUBLE_EQ(kg.fieldGet("KGSATZ").number(), c.stored);
        }
    }
}

TEST_F(StoredLine, CopperBasis) {
    auto copper = [](double cuk) {
        return Row{{"ARTSCH", xb::Value("NYM3X1.5")}, {"LIEFERER", xb::Value("EL")}, {"CUM", xb::Value(100.0, 0)},
                   {"CUG", xb::Value(12.0, 3)},      {"CUK", xb::Value(cuk, 2)}};
    };
    masters({article("NYM3X1.5", 100, 60)}, {group("KG", "K1", "KGSATZ", 1.5)}, {}, {copper(0)});
    g<Session>().cupreis = 0;
    price("NYM3X1.5");
    EXPECT_DOUBLE_EQ(m.cukdf, 100);
    EXPECT_DOUBLE_EQ(m.cufaktor, 1);
    EXPECT_DOUBLE_EQ(m.cumdm, 0.12);
    masters({article("NYM3X1.5", 100, 60)}, {group("KG", "K1", "KGSATZ", 1.5)}, {}, {copper(150)});
    g<Session>().cupreis = 600;
    price("NYM3X1.5");
    EXPECT_DOUBLE_EQ(m.cukdf, 150);
    EXPECT_DOUBLE_EQ(m.cumdm, 0.12 * 4);
}

TEST_F(StoredLine, PriceUnitAndGroupFactorZeroAreRepairedInTheMasters) {
    masters({article("NYM3X1.5", 100, 60, "K0", "R1", "A", 0)}, {group("KG", "K0", "KGSATZ", 0)}, {});
    price("NYM3X1.5");
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    a.goTop();
    EXPECT_DOUBLE_EQ(a.fieldGet("PE").number(), 1);
    dbf::WorkArea& kg = ws.area(area::KG);
    kg.goTop();
    EXPECT_DOUBLE_EQ(kg.fieldGet("KGSATZ").number(), 1);
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 60);
}

// F7 of the article search: the line already carries the article; no question, no dialog.
class Repricing : public PricingTest {
protected:
    void f7(const std::string& key, const Row& extra = {}) {
        Row l{{"ARTSCH", xb::Value(key)}, {"LIEFERER", xb::Value("EL")}, {"MIN", xb::Value(12.0, 3)}};
        for (const auto& [f, v] : extra) l[f] = v;
        lineFor(key, false, l);
        docState.artschdf = xb::padr(key, 15);
        ASSERT_TRUE(vormask4a());
        EXPECT_EQ(ws.selected(), area::DOCUMENT);
    }
};

TEST_F(Repricing, DiffersFromTheMaskInFactorMinutesAndListPrice) {
    // A group factor below 1 is used as it is.
    masters({article("NYM3X1.5", 100, 60, "K08")}, {group("KG", "K08", "KGSATZ", 0.8)}, {group("RG", "R1", "RGSATZ", 0.6)});
    f7("NYM3X1.5");
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 48);
    EXPECT_DOUBLE_EQ(lineNumber("KF"), 0.8);
    EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 60);
    EXPECT_DOUBLE_EQ(lineNumber("MIN"), 12);

    // Minutes rule "N": a material line gets neither minutes nor wage.
    g<FirmSettings>().minschalter = "N";
    f7("NYM3X1.5", {{"PMIN", xb::Value(0.5, 4)}});
    EXPECT_DOUBLE_EQ(lineNumber("MIN"), 0);
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 0);
    g<FirmSettings>().minschalter = "J";

    // Net price from the list price per price unit when the article has none.
    masters({article("SCHRAUBE", 250, 0, "K1", "R1", "A", 100)}, {group("KG", "K1", "KGSATZ", 1.5)},
            {group("RG", "R1", "RGSATZ", 0.6)});
    f7("SCHRAUBE");
    EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 1.5);
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 2.25);

    // The list price as sales price, per price unit, also on a corrected line.
    docState.lpvkdf = "J";
    f7("SCHRAUBE", {{"BPREIS", xb::Value(9.0, 2)}});
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 2.5);
    docState.lpvkdf = "N";
}

// The job's uniform factor comes before the line's and the group's; the line keeps its
// own minutes though the article has others.
TEST_F(Repricing, TheJobsFactorAndTheLinesMinutesWin) {
    struct Case {
        const char* what;
        double jobFactor, lineKf, bpreis, kf;
    };
    const Case cases[] = {
        {"group factor", 0, 0, 90, 1.5},
        {"line factor over the group's", 0, 1.3, 78, 1.3},
        {"job factor over the group's", 1.2, 0, 72, 1.2},
        {"job factor over the line's", 1.2, 1.3, 72, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        masters({article("NYM3X1.5", 100, 60, "K1")}, {group("KG", "K1", "KGSATZ", 1.5)}, {group("RG", "R1", "RGSATZ", 0.6)});
        docState.kg1df = c.jobFactor;
        f7("NYM3X1.5", {{"KF", xb::Value(c.lineKf, 4)}, {"MIN", xb::Value(20.0, 3)}});
        docState.kg1df = 0;
        EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), c.bpreis);
        EXPECT_DOUBLE_EQ(lineNumber("KF"), c.kf);
        EXPECT_DOUBLE_EQ(lineNumber("MIN"), 20) << "the article has 12";
    }
}

TEST_F(Repricing, WageArticleWithTheJobsMinutePrice) {
    masters({article("LOHN1", 48, 0, "K1", "R1", "L")}, {group("KG", "K1", "KGSATZ", 1.5)}, {});
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    a.goTop();
    ASSERT_TRUE(a.lockRecord());
    a.fieldPut("PMIN", xb::Value(0.9, 4));
    a.unlock();
    dbf::WorkArea& job = ws.area(area::VORDAT);
    for (job.goTop(); !job.eof() && job.fieldGet("VORGANG").number() != 1234; job.skip()) {
    }
    auto jobMinutePrice = [&](double p) {
        ASSERT_TRUE(job.lockRecord());
        job.fieldPut("PMIN", xb::Value(p, 4));
        job.unlock();
    };
    jobMinutePrice(0.7);
    f7("LOHN1", {{"PMIN", xb::Value(0.5, 4)}});
    EXPECT_EQ(lineText("GA"), "L");
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 0.9 * 12);  // the article's minute price
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 0);       // the wage was there: no sales price from the net price
    docState.issorech = true;
    f7("LOHN1", {{"PMIN", xb::Value(0.5, 4)}});
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 0.5 * 12);  // the line's during an immediate invoice
    docState.issorech = false;
    jobMinutePrice(0);
    f7("LOHN1", {{"PMIN", xb::Value(0.5, 4)}});
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 0.5 * 12);
}

TEST_F(Repricing, KeyNotInTheMasterPricesFromTheLine) {
    f7("UNBEKANNT", {{"NPREIS", xb::Value(4.0, 2)}, {"KF", xb::Value(1.5, 4)}});
    EXPECT_EQ(m.rg, "    ");
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 6);
    EXPECT_DOUBLE_EQ(lineNumber("KF"), 1.5);
}

}  // namespace veq::test
