// The price rules of the article dialogs on an article's record buffer: factors from the
// prices, net prices from the groups, price units, piece division, wage and minute price.
#include "masters/articleprices.h"

#include "masters/article_fixture.h"
#include "masters/articlefields.h"
#include "common/recordbuffer.h"

namespace veq::test {
namespace {

class PriceRules : public ArticleTest {
protected:
    // A material article of supplier SO as the dialog holds it.
    ArticleValues mask(double lpreis, double npreis, double pe) {
        ArticleValues m;
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        art.goTo(art.recCount() + 1);
        m.satz.load(art);
        m.satz.set("TKZ1", std::string("A"));
        m.satz.set("LIEFERER", std::string("SO"));
        m.satz.set("LPREIS", lpreis);
        m.satz.set("NPREIS", npreis);
        m.lieferer = "SO";
        m.lpreisdf = lpreis;
        m.npreisdf = npreis;
        m.pedf = pe;
        return m;
    }
};

// Both prices are of the article's price unit: the factor is their ratio, whatever the unit.
TEST_F(PriceRules, DiscountFactorIsTheNetToTheListPriceOfTheUnit) {
    struct Case { double lpreis, npreis, pe, factor; };
    for (const Case& c : std::vector<Case>{{10, 7.5, 1, 0.75},   {3, 1, 1, 0.3333},    {0, 5, 1, 1},
                                           {100, 80, 1, 0.8},    {100, 80, 100, 0.8},  {250, 155, 100, 0.62},
                                           {85, 59.5, 100, 0.7}, {100, 80, 0, 0.8}}) {
        ArticleValues m = mask(c.lpreis, c.npreis, c.pe);
        m.kgdf = "KG0001";
        npreisn(m);
        EXPECT_DOUBLE_EQ(m.rgsatzdf, c.factor) << c.lpreis << " " << c.npreis << " " << c.pe;
        EXPECT_DOUBLE_EQ(m.kgsatzdf, c.lpreis != 0 ? 1.3 : 0) << c.lpreis;
    }
}

TEST_F(PriceRules, CalculationFactorIsTheGroupsElseTheFirms) {
    ArticleValues m = mask(100, 80, 1);
    for (const auto& [code, factor] : std::vector<std::pair<std::string, double>>{
             {"KG0001", 1.3}, {"KG0010", 1.5}, {"KG00  ", 1.2}, {"      ", 1.2}, {"ZZ9999", 1.2}}) {
        m.kgdf = code;
        // A code no group has opens the calculation-group picker; left, the firm's factor holds.
        const bool unknown = code == "KG00  " || code == "ZZ9999";
        if (unknown) script.dialog("H0303").press("Abbruch");
        suchkalk(m);
        script.verify();
        EXPECT_DOUBLE_EQ(m.kgsatzdf, factor) << code;
        npreisn(m);
        EXPECT_DOUBLE_EQ(m.kgsatzdf, factor) << code;  // never the list-to-net ratio 1.25
    }
    EXPECT_DOUBLE_EQ(m.nprodukt1, 96.0);
}

TEST_F(PriceRules, DiscountGroupsAreExactCodesAndAnUnknownOneHoldsTheField) {
    ArticleValues m = mask(100, 0, 1);
    m.kgsatzdf = 1;
    m.rgdf = "SO0001";
    EXPECT_TRUE(suchrabatt(m));
    EXPECT_DOUBLE_EQ(m.rgsatzdf, 0.75);
    EXPECT_DOUBLE_EQ(m.satz.number("NPREIS"), 75.0);  // no net price of its own: the computed one
    m.rgdf = "SO01  ";  // begins SO0100, but is no group: the picker, left, then the message
    script.dialog("H0307").press("Abbruch");
    script.message("H00-02");
    EXPECT_FALSE(suchrabatt(m));
    script.verify();
    EXPECT_DOUBLE_EQ(m.rgsatzdf, 0.75);
    EXPECT_EQ(m.rgdf, "SO01  ");
    m.rgdf = "SO    ";  // the supplier's own code: nothing is recalculated
    EXPECT_TRUE(suchrabatt(m));
    EXPECT_DOUBLE_EQ(m.rgsatzdf, 0.75);
    m.rgdf = "      ";  // no group: no discount
    EXPECT_TRUE(suchrabatt(m));
    EXPECT_DOUBLE_EQ(m.rgsatzdf, 1);
    EXPECT_DOUBLE_EQ(m.npreisneu, 100.0);
    EXPECT_DOUBLE_EQ(m.satz.number("NPREIS"), 75.0);  // a net price of its own stays
    // The picker opens where the code would stand; the group chosen there is taken.
    m.rgdf = "SO0050";
    script.dialog("H0307").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("SO0100"), std::string::npos) << d.dump();
    }).key(ui::key::Enter);
    EXPECT_TRUE(suchrabatt(m));
    script.verify();
    EXPECT_EQ(m.rgdf, "SO0100");
    EXPECT_DOUBLE_EQ(m.rgsatzdf, 0.6);
}

TEST_F(PriceRules, APriceUnitOfNoneCountsAsOnePiece) {
    ArticleValues m = mask(100, 0, 0);
    m.rgdf = "SO0100";
    m.rgsatzdf = 0.8;
    npneu(m);
    EXPECT_DOUBLE_EQ(m.npreisneu, 80.0);
    EXPECT_DOUBLE_EQ(m.satz.number("NPREIS"), 80.0);
    ArticleValues noList = mask(0, 0, 1);
    noList.npreisneu = 5;
    rfaktneu(noList);  // without a list price nothing is recalculated
    EXPECT_DOUBLE_EQ(noList.npreisneu, 5.0);
    m.rgsatzdf = 0.5;
    rfaktneu(m);
    EXPECT_DOUBLE_EQ(m.npreisneu, 50.0);
    EXPECT_DOUBLE_EQ(m.satz.number("NPREIS"), 80.0);
    suchnpreis(m);
    EXPECT_DOUBLE_EQ(m.npreisdf, 60.0);  // the group's factor 0.6
    m.pedf = 100;
    suchnpreis(m);  // "Menge/LE" 100: the list price is of 100, and so is the net price
    EXPECT_DOUBLE_EQ(m.npreisdf, 60.0);
    EXPECT_DOUBLE_EQ(m.satz.number("NPREIS"), 60.0);
}

TEST_F(PriceRules, TheNetPriceIsOfThePriceUnitRoundedToTheDecimalCent) {
    ArticleValues perHundred = mask(250, 0, 100);
    perHundred.rgsatzdf = 0.6;
    npneu(perHundred);
    EXPECT_DOUBLE_EQ(perHundred.npreisneu, 150.0);  // 250 for 100 pieces at 0.6
    ArticleValues cable = mask(85, 0, 100);
    cable.rgdf = "SO0001";  // 0.75: 63,75 for 100 m, not 100 times the cent of one metre
    suchnpreis(cable);
    EXPECT_DOUBLE_EQ(cable.npreisdf, 63.75);
    ArticleValues pair = mask(1.34, 0, 2);
    pair.rgdf = "SO0001";
    suchnpreis(pair);
    EXPECT_DOUBLE_EQ(pair.npreisdf, 1.01);  // 1.005, not its binary neighbour below
}

// A division typed makes the prices those of so many pieces: an article of one price
// unit takes its second prices, stored with the cent of one piece beside them.
TEST_F(PriceRules, PieceDivisionMakesThePricesThoseOfThePieces) {
    ArticleValues m = mask(0, 0, 1);
    m.satz.set("LPREIS2", 24.0);
    m.satz.set("NPREIS2", 18.0);
    m.satz.set("PE2", 12.0);
    m.rgsatzdf = 0.75;
    m.kgsatzdf = 1.3;
    m.mindf = 10;
    m.pmindf = 0.95;
    teilpe2(m);
    EXPECT_DOUBLE_EQ(m.satz.number("LPREIS"), 24.0);
    EXPECT_DOUBLE_EQ(m.npreisdf, 18.0);
    EXPECT_DOUBLE_EQ(priceUnitShown(m), 12.0);
    EXPECT_EQ(priceUnitWords(m), "12");
    EXPECT_DOUBLE_EQ(m.nprodukt1, 1.95);  // of one piece: 18 / 12 × 1.3
    EXPECT_DOUBLE_EQ(m.nprodukt2, 11.45);
    RecordBuffer stored = m.satz;
    storeArticlePrice(m, stored);
    for (const auto& [field, value] : std::vector<std::pair<const char*, double>>{
             {"PE", 1}, {"PE2", 12}, {"LPREIS2", 24}, {"NPREIS2", 18}, {"LPREIS", 2}, {"NPREIS", 1.5}})
        EXPECT_DOUBLE_EQ(stored.number(field), value) << field;

    m.satz.set("PE2", 0.0);  // none is one piece: the prices stay, now of one
    teilpe2(m);
    EXPECT_DOUBLE_EQ(m.satz.number("PE2"), 1.0);
    EXPECT_DOUBLE_EQ(m.satz.number("LPREIS"), 24.0);
    EXPECT_DOUBLE_EQ(m.npreisdf, 18.0);
}

// Leaving the division unchanged changes no price; a division typed over blank second
// prices keeps the prices shown.
TEST_F(PriceRules, PieceDivisionNeverTakesABlankSecondPrice) {
    ArticleValues m = mask(85, 59.5, 100);
    m.satz.set("PE2", 1.0);
    m.teilung = 1;
    teilpe2(m);
    EXPECT_DOUBLE_EQ(m.satz.number("LPREIS"), 85.0);
    EXPECT_DOUBLE_EQ(m.npreisdf, 59.5);
    EXPECT_DOUBLE_EQ(priceUnitShown(m), 100.0);
    m.satz.set("PE2", 100.0);
    teilpe2(m);
    EXPECT_DOUBLE_EQ(m.satz.number("LPREIS"), 85.0);
    EXPECT_DOUBLE_EQ(m.npreisdf, 59.5);
    EXPECT_DOUBLE_EQ(priceUnitShown(m), 100.0);
}

// An article stored per its price unit with a blank division (read in before the second
// price unit was switched on): passing the division with Enter and saving keeps its unit
// and prices.
TEST_F(PriceRules, ABlankPieceDivisionPassedUnchangedKeepsThePriceUnit) {
    ArticleValues m = mask(85, 59.5, 100);
    m.satz.set("PE", 100.0);
    m.satz.set("PE2", 0.0);
    showArticlePrice(m);
    teilpe2(m);
    EXPECT_DOUBLE_EQ(priceUnitShown(m), 100.0);
    RecordBuffer stored = m.satz;
    storeArticlePrice(m, stored);
    for (const auto& [field, value] :
         std::vector<std::pair<const char*, double>>{{"PE", 100}, {"LPREIS", 85}, {"NPREIS", 59.5}})
        EXPECT_DOUBLE_EQ(stored.number(field), value) << field;
}

TEST_F(PriceRules, WageArticlesMinutePriceIsTheRateDividedBySixtyEitherWay) {
    struct Case { double rate, minutePrice; const char* montage; };
    for (const Case& c : std::vector<Case>{{45, 0.75, "45.00"}, {50, 0.8333, "50.00"}, {47.5, 0.7917, "47.50"}}) {
        for (bool byRate : {false, true}) {
            ArticleValues m = mask(c.rate, 0, 1);
            m.satz.set("TKZ1", std::string("L"));
            m.mindf = 60;
            if (byRate) lsuchnpreis(m);
            else suchnpreis(m);
            EXPECT_DOUBLE_EQ(m.pmindf, c.minutePrice) << c.rate;
            EXPECT_DOUBLE_EQ(m.satz.number("PMIN"), c.minutePrice) << c.rate;
            EXPECT_EQ(xb::alltrim(m.minneudf), c.montage) << c.rate << (byRate ? " rate" : " unit");
            EXPECT_DOUBLE_EQ(m.npreisdf, 0);
        }
    }
    ArticleValues m = mask(0, 0, 1);
    m.satz.set("TKZ1", std::string("L"));
    m.mindf = 60;
    m.pmindf = 0.8;
    pminpruef1(m);
    EXPECT_DOUBLE_EQ(m.satz.number("LPREIS"), 48.0);
    EXPECT_EQ(xb::alltrim(m.minneudf), "48.00");
}

TEST_F(PriceRules, RecordTypeRulesHoldARefusedType) {
    struct Case { const char* lieferer; const char* tkz; bool ok; const char* message; };
    for (const Case& c : std::vector<Case>{{"EI", "3", false, "Bei Eigenartikeln nur A(rtikel) und L(ohnartikel) möglich"},
                                           {"SO", "3", true, nullptr},
                                           {"SO", "7", false, "Mögliche Eingaben: AL0123456"},
                                           {"SO", "B", false, "Mögliche Eingaben: AL0123456"},
                                           {"EI", "A", true, nullptr}}) {
        ArticleValues m = mask(1, 1, 1);
        m.satz.set("LIEFERER", std::string(c.lieferer));
        m.satz.set("TKZ1", std::string(c.tkz));
        m.preisname = "Listenpreis/St.";
        ui::headless::MessageExpectation* msg = c.message ? &script.message("") : nullptr;
        EXPECT_EQ(tkzpruef(m), c.ok) << c.lieferer << c.tkz;
        if (msg) { EXPECT_EQ(msg->lines().back(), c.message); }
        if (!c.ok) { EXPECT_EQ(m.preisname, "Listenpreis/St."); }
    }
    ArticleValues m = mask(1, 1, 1);
    m.satz.set("LIEFERER", std::string("EI"));
    m.satz.set("TKZ1", std::string("L"));
    m.bildanz = "J";
    EXPECT_TRUE(tkzpruef(m));
    EXPECT_EQ(m.preisname, "Stundenlohnsatz");
    EXPECT_EQ(m.minname, "Min.faktor");
    EXPECT_DOUBLE_EQ(m.mindf, 60);
    EXPECT_EQ(m.satz.text("ME"), "Std  ");
    EXPECT_EQ(m.bildanz, "N");
    script.verify();
}

}  // namespace
}  // namespace veq::test
