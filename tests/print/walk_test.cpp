// The print walk as a calculation: prices of every layout and record kind, groups,
// balancing, surcharges, percentage and surcharge blocks, lump sums, titles, the end
// block with VAT, remaining payments and instalments, and the rounding settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "print/anmaske1.h"
#include "print/restzahlung.h"
#include "print/walk.h"
#include "print/walkroutines.h"
#include "support/titleshapes.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

DocLine pos(double apos, std::string ga, double menge, double bpreis, double lohn = 0, std::string artsch = "4711") {
    DocLine l;
    l.APOS = apos;
    l.EPOS = std::to_string(static_cast<int>(apos));
    l.ARTSCH = std::move(artsch);
    l.GA = std::move(ga);
    l.MENGE = menge;
    l.BPREIS = bpreis;
    l.LOHN = lohn;
    l.ARTTEXT1 = "Artikel " + l.EPOS;
    l.ME = "Stk";
    return l;
}

DocLine key(double apos, std::string word, double menge = 0, std::string text1 = "", std::string text2 = "") {
    DocLine l;
    l.APOS = apos;
    l.ARTSCH = std::move(word);
    l.GA = "N";
    l.MENGE = menge;
    l.ARTTEXT1 = std::move(text1);
    l.ARTTEXT2 = std::move(text2);
    return l;
}

struct Walk {
    Document doc;
    LineSink sink;
    PassVars c;
    Walk() { c.sink = &sink; }
    PassVars& run() {
        walkDocument(c, doc);
        return c;
    }
    // The print lines that carry a price, as "text unit total".
    std::vector<std::string> priced() const {
        std::vector<std::string> out;
        for (const PrintLine& l : sink.lines)
            if (l.EPREIS != 0 || l.GPREIS != 0 || l.ZWPREIS != 0)
                out.push_back(xb_text(l.ARTTEXT + l.TITEL) + " " + money(l.ZWPREIS) + " " + money(l.EPREIS) + " " +
                              money(l.GPREIS));
        return out;
    }
    static std::string money(double x) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", x);
        return b;
    }
    static std::string xb_text(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }
};

// A line's article number names a special article (the fitter's hours, a dimension
// text) with its padding, in its own case and from its first character.
TEST(PrintWalk, SpecialArticleNumbers) {
    EXPECT_TRUE(isKey("DIMTEXT        ", "DIMTEXT"));
    EXPECT_TRUE(isKey("DIMTEXT", "DIMTEXT"));
    EXPECT_FALSE(isKey(" DIMTEXT", "DIMTEXT"));
    EXPECT_FALSE(isKey("DIMTEXT2", "DIMTEXT"));
    EXPECT_FALSE(isKey("DIMTEX", "DIMTEXT"));
    EXPECT_FALSE(isKey("dimtext", "DIMTEXT"));
    EXPECT_FALSE(isKey("               ", "DIMTEXT"));
}

TEST(PrintWalk, LayoutsRoundTheirUnitPricesAtTheirOwnPlaces) {
    struct Case {
        std::string kurz;
        double unit;
    } cases[] = {{"E", 14.96}, {"J", 14.96}, {"N", 14.97}};
    for (const Case& k : cases) {
        Walk w;
        w.c.kurz = k.kurz;
        w.c.faktor1 = 1.05;
        w.c.faktor2 = 0.95;
        w.doc.lines = {pos(1, "N", 1, 10.00, 5.00)};
        const PassVars& c = w.run();
        EXPECT_DOUBLE_EQ(c.summe, k.unit) << k.kurz;
        ASSERT_FALSE(w.priced().empty()) << k.kurz;
        EXPECT_EQ(w.priced().back(), (k.kurz == "N" ? "Lieferung 9.98 14.97 14.97" : "Artikel 1 0.00 14.96 14.96"))
            << k.kurz;
    }
}

TEST(PrintWalk, RecordKindsChooseTheJobFactors) {
    const std::pair<std::string, double> cases[] = {{"N", 132.00}, {"1", 120.00}, {"2", 110.00}, {"0", 100.00}};
    for (const auto& [ga, value] : cases) {
        Walk w;
        w.c.kurz = "E";
        w.c.faktor1 = 1.2;
        w.c.faktor2 = 1.1;
        w.doc.lines = {pos(1, ga, 1, 100.00)};
        EXPECT_DOUBLE_EQ(w.run().summe, value) << ga;
        EXPECT_DOUBLE_EQ(w.c.fdf1, 1.2) << "factors are restored after the line";
    }
}

TEST(PrintWalk, GroupArticlesPriceTheirMembersPerGroup) {
    Walk w;
    w.c.kurz = "J";
    DocLine head = pos(1, "G", 3, 0, 0, "GRUPPENARTIKEL");
    w.doc.lines = {head, pos(2, "J", 2, 10.00), pos(3, "J", 1, 5.00), pos(4, "N", 1, 1.00)};
    const PassVars& c = w.run();
    EXPECT_DOUBLE_EQ(c.summe, 76.00);
    EXPECT_DOUBLE_EQ(c.grpreis, 75.00);
    std::vector<std::string> texts;
    for (const PrintLine& l : w.sink.lines) texts.push_back(Walk::xb_text(l.ARTTEXT));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Artikel 1");
    EXPECT_EQ(texts[1], "bestehend aus je:");
    EXPECT_DOUBLE_EQ(w.sink.lines[0].GPREIS, 75.00);

    // A head wage is the group's wage as it stands, whatever the factors.
    Walk h;
    h.c.kurz = "E";
    h.c.faktor1 = 1.5;
    head.LOHN = 12.00;
    h.doc.lines = {head, pos(2, "J", 2, 10.00, 7.00)};
    h.run();
    EXPECT_DOUBLE_EQ(h.c.f7grlohn, 12.00);
    EXPECT_DOUBLE_EQ(h.c.summe, 3 * (2 * 15.00 + 12.00));
}

// The short layout bills (1,00 + 12,35) x 1,10 = 14,69 a unit: of it the wage 12,35 x 1,10
// = 13,59, 40,77 for three, and the material the rest, 1,10.
TEST(PrintWalk, WageOfAPrintLineCarriesTheFactorsRoundedPerUnit) {
    Walk w;
    w.c.kurz = "E";
    w.c.faktor1 = 1.1;
    w.doc.lines = {pos(1, "N", 3, 1.00, 12.345)};
    w.run();
    ASSERT_FALSE(w.sink.lines.empty());
    EXPECT_DOUBLE_EQ(w.sink.lines[0].GPREIS, 44.07);
    EXPECT_DOUBLE_EQ(w.sink.lines[0].LOHN, 40.77);
    EXPECT_EQ(w.sink.lines[0].ISTLOHN, "J");
}

// The wage the print lines state (the labour costs an invoice states apart sum them) is
// the wage the paper bills, by the firm's rounding, in the full layout and the short one:
// 3 x 12,345 of wage at the job's factor 1,10 is 14 a unit in whole euros in the full
// layout, 42,00; a surcharge of 10 % of the range's wage adds 4,20, factored once. The
// short layout rounds the wage before the factor, as its unit does ((10 + 12) x 1,10 = 24):
// 12 x 1,10 = 13 a unit, 39,00, and the surcharge 3,90.
TEST(PrintWalk, TheWageStatedIsTheWageBilledByTheFirmsRounding) {
    for (const auto& [kurz, wage] : {std::pair{"N", 46.20}, std::pair{"E", 42.90}}) {
        SCOPED_TRACE(kurz);
        Walk w;
        DocLine z = key(600, "ZULAGE", 0, "Lohnzuschlag");
        z.BPREIS = 100;
        z.LOHN = 100;
        z.MIN = 10;
        w.doc.lines = {pos(100, "N", 3, 10.00, 12.345), z};
        w.c.kurz = kurz;
        w.c.faktor2 = 1.1;
        w.c.runddf = "0";
        w.run();
        double stated = 0;
        for (const PrintLine& l : w.sink.lines)
            if (l.ISTLOHN == "J") stated += l.LOHN;
        EXPECT_DOUBLE_EQ(stated, wage);
    }
}

// A discount on the whole takes its share of the wage: 10 fitter's units of 15,00 wage and
// 5,00 material less 10 % bill 180,00, of which 135,00 wage, the statement's figure; an
// overhead or project line taking from the total does the same, one adding to it adds no
// wage. The statement never exceeds what the customer pays for labour.
TEST(PrintWalk, TheWageStatedIsLessTheEndBlocksShareOfIt) {
    const struct {
        std::vector<DocLine> markers;
        double stated;
    } cases[] = {
        {{key(9, "NACHLASS", -10)}, 135.00},
        {{key(9, "INSGEMEIN", -10)}, 135.00},
        {{key(9, "PROJEKT", -10)}, 135.00},
        {{key(9, "INSGEMEIN", 10)}, 150.00},
        {{key(9, "INSGEMEIN", 10), key(10, "NACHLASS", -10)}, 135.00},
        {{}, 150.00},
    };
    for (const auto& k : cases) {
        for (const char* kurz : {"N", "E"}) {
            Walk w;
            w.c.kurz = kurz;
            w.doc.lines = {pos(1, "N", 10, 5.00, 15.00)};
            for (const DocLine& m : k.markers) w.doc.lines.push_back(m);
            w.run();
            double stated = 0;
            for (const PrintLine& l : w.sink.lines)
                if (l.ISTLOHN == "J") stated += l.LOHN;
            EXPECT_DOUBLE_EQ(stated, k.stated) << kurz << " " << k.markers.size() << " net " << w.c.netsumme;
        }
    }
}

// A target sum below the document's total takes its difference from the balancing line:
// 10 units of 60,00 wage balanced to 300,00 bill 300,00, half the wage, and state that half;
// a target above it adds to the line's price and adds no wage.
TEST(PrintWalk, TheWageStatedIsLessTheTargetSumsShareOfIt) {
    const struct {
        double target, stated;
    } cases[] = {{300.00, 300.00}, {900.00, 600.00}, {600.00, 600.00}};
    for (const auto& k : cases) {
        for (const char* kurz : {"N", "E"}) {
            Walk w;
            w.c.kurz = kurz;
            w.c.sumsatz = k.target;
            w.c.sdopp = 2;
            w.c.m_diff = k.target - 600.00;
            w.doc.lines = {pos(1, "R", 10, 0, 60.00)};
            w.run();
            ASSERT_DOUBLE_EQ(w.c.netsumme, k.target);
            double stated = 0;
            for (const PrintLine& l : w.sink.lines)
                if (l.ISTLOHN == "J") stated += l.LOHN;
            EXPECT_DOUBLE_EQ(stated, k.stated) << kurz << " target " << k.target;
        }
    }
}

// A target sum that takes the balancing line below nothing takes the rest from the other
// lines as a discount on them: 10 units of 60,00 wage and a balancing line of 100,00
// material balanced to 300,00 bill 600,00 and -300,00; the labour costs are the wage's
// share of the 300,00 the customer pays, never the 600,00.
TEST(PrintWalk, TheWageStatedIsNeverMoreThanATargetSumLeaves) {
    for (const char* kurz : {"N", "E"}) {
        Walk w;
        w.c.kurz = kurz;
        w.c.sumsatz = 300.00;
        w.c.sdopp = 2;
        w.c.m_diff = -400.00;
        w.doc.lines = {pos(1, "N", 10, 0, 60.00), pos(2, "R", 1, 100.00)};
        w.run();
        ASSERT_DOUBLE_EQ(w.c.netsumme, 300.00);
        double stated = 0;
        for (const PrintLine& l : w.sink.lines)
            if (l.ISTLOHN == "J") stated += l.LOHN;
        EXPECT_DOUBLE_EQ(stated, 300.00) << kurz;
    }
}

// A group article's members carry their copper surcharge per unit, added to the member's
// price at the job's factor and not itself factored, each member as its article has it:
// 2 heads of 5 cables (12,50 at 1,10 and 1,02 of copper: 14,77) and a box (0,80 at 1,10,
// no copper: 0,88) cost 74,73 a head, 149,46 in all, on paper, in the bids and in the sum.
TEST(PrintWalk, AGroupArticlesMembersCarryTheirCopperSurcharge) {
    for (const char* kurz : {"N", "E"}) {
        SCOPED_TRACE(kurz);
        Walk w;
        w.c.kurz = kurz;
        w.c.faktor1 = 1.1;
        w.c.kupfer = [](std::string_view artsch) { return xb::rtrim(std::string(artsch)) == "KABEL1" ? 1.02 : 0.0; };
        w.doc.lines = {pos(1, "G", 2, 0, 0, "GRUPPENARTIKEL"), pos(2, "J", 5, 12.50, 0, "KABEL1"),
                       pos(3, "J", 1, 0.80, 0, "DOSE1")};
        w.run();
        EXPECT_DOUBLE_EQ(w.c.summe, 149.46);
        const std::vector<LineAmount> amounts = lineAmounts(w.doc, w.c);
        EXPECT_DOUBLE_EQ(amounts[0].unit, 74.73);
        EXPECT_DOUBLE_EQ(amounts[0].amount, 149.46);
        EXPECT_DOUBLE_EQ(bidLines(w.doc, w.c)[0].amount, 149.46) << "the bid bills what the paper bills";
    }
}

TEST(PrintWalk, BalancingLineTakesUpTheDifference) {
    Walk w;
    w.c.kurz = "E";
    w.c.sumsatz = 100;
    w.c.m_diff = 0.05;
    w.doc.lines = {pos(1, "R", 3, 10.00)};
    w.run();
    EXPECT_EQ(w.priced().front(), "Artikel 1 0.00 10.02 30.05");
    w.c.sdopp = 1;  // the run without the balancing amount
    EXPECT_DOUBLE_EQ(w.run().summe, 30.00);
}

TEST(PrintWalk, SurchargeOnARangeOfLines) {
    Walk w;
    DocLine z = key(600, "ZULAGE", 0, "Erschwerniszuschlag");
    z.BPREIS = 100;
    z.LOHN = 500;
    z.MIN = 10;
    z.MIN2 = 5;
    w.doc.lines = {pos(100, "N", 2, 10.00, 5.00), pos(200, "N", 2, 10.00, 5.00), pos(300, "N", 2, 10.00, 5.00), z};
    const double before = 3 * 30.00;
    w.c.kurz = "E";
    w.run();
    EXPECT_DOUBLE_EQ(w.c.summe, before + 6.00);
    const auto p = w.priced();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[p.size() - 2], "Zulage Lohn:10,0 % von 30.00 3.00 0.00");
    EXPECT_EQ(p[p.size() - 1], "Zulage Material:5,0 % von 60.00 3.00 6.00");
    bool range = false;
    for (const PrintLine& l : w.sink.lines) range = range || Walk::xb_text(l.ARTTEXT) == "auf Position(en)  100 bis 300";
    EXPECT_TRUE(range);
}

// A surcharge's range may begin before the first title: the lines no title holds are
// neither printed nor summed, so the surcharge takes no share of them, as of a line inside
// an alternative title. 10 % of the wage and 5 % of the material of 2 x (10,00 + 5,00).
TEST(PrintWalk, ASurchargeTakesNoShareOfTheLinesOutsideEveryTitle) {
    Walk w;
    DocLine z = key(600, "ZULAGE", 0, "Erschwerniszuschlag");
    z.BPREIS = 50;
    z.LOHN = 500;
    z.MIN = 10;
    z.MIN2 = 5;
    DocLine start = key(100, "TITELANFANG", 0, "Rohbau"), end = key(700, "TITELENDE", 0, "Rohbau");
    start.EPOS = end.EPOS = "01";
    w.doc.lines = {pos(50, "N", 4, 100.00, 50.00), start, pos(200, "N", 2, 10.00, 5.00), z, end};
    w.c.kurz = "E";
    w.run();
    EXPECT_DOUBLE_EQ(w.c.summe, 30.00 + 1.00 + 1.00);
}

TEST(PrintWalk, BlocksAfterTheLinesBuildOnTheDocumentSum) {
    struct Case {
        std::vector<DocLine> markers;
        double summe;
        std::string line;
    };
    const Case cases[] = {
        {{key(9, "NACHLASS", -5)}, 950.00, "-5,00 % aus: 1.000,00 Nachlass -50.00"},
        {{key(9, "INSGEMEIN", 5), key(10, "PROJEKT", 10)}, 1155.00, "10,00 % Projektkosten 105.00"},
        {{key(9, "INSGEMEIN", 5)}, 1050.00, "5,00 % Insgemeinkosten für 50.00"},
    };
    for (const Case& k : cases) {
        Walk w;
        w.c.kurz = "E";
        w.doc.lines = {pos(1, "N", 1, 1000.00)};
        for (const DocLine& m : k.markers) w.doc.lines.push_back(m);
        EXPECT_DOUBLE_EQ(w.run().summe, k.summe);
        const auto p = w.priced();
        const std::string last = p.back();
        EXPECT_EQ(last.substr(0, last.find(" 0.00 0.00")) + " " + last.substr(last.rfind(' ') + 1), k.line);
    }
}

// A discount, overhead or project marker inside an alternative title belongs to the
// alternative: the invoice's net stays what its billed lines make; outside it applies.
TEST(PrintWalk, AMarkerInsideAnAlternativeTitleAppliesToNothing) {
    for (const char* word : {"NACHLASS", "INSGEMEIN", "PROJEKT"}) {
        for (const bool alternative : {true, false}) {
            SCOPED_TRACE(std::string(word) + (alternative ? " in the alternative" : " in the normal title"));
            Walk w;
            w.c.kurz = "E";
            DocLine start = key(1, "TITELANFANG", 0, "Titel 01"), end = key(5, "TITELENDE", 0, "Titel 01");
            DocLine altStart = key(2, "TITELANFANG", 0, "Titel 0101"), altEnd = key(4, "TITELENDE", 0, "Titel 0101");
            start.TEIL = end.TEIL = "01", altStart.TEIL = altEnd.TEIL = "0101";
            altEnd.GA = alternative ? "A" : "N";
            w.doc.lines = {start, pos(1.5, "N", 1, 1000.00), altStart, key(3, word, -5), altEnd, end};
            EXPECT_DOUBLE_EQ(w.run().summe, alternative ? 1000.00 : 950.00);
        }
    }
}

TEST(PrintWalk, LumpSumIsPrintedButNotSummed) {
    Walk w;
    DocLine l = key(2, "PAUSCHALE", 2, "Anfahrt");
    l.BPREIS = 100;
    l.LOHN = 20;
    w.doc.lines = {pos(1, "N", 1, 10.00), l};
    w.c.kurz = "E";
    EXPECT_DOUBLE_EQ(w.run().summe, 10.00);
    EXPECT_EQ(w.priced().back(), "Anfahrt 0.00 0.00 240.00");
}

TEST(PrintWalk, EndBlockVatRemainingPaymentAndInstalments) {
    struct Case {
        double net, rate;
        bool list;
        double vsumme, due;
    } cases[] = {
        {500.00, 19, false, 0, 1190.00 - 595.00},
        {84.04, 19, false, 0, 1190.00 - 100.00},
        {100.00, 19, true, 357.00, 1190.00 - 357.00},
    };
    for (const Case& k : cases) {
        Walk w;
        w.c.kurz = "E";
        w.c.ustzdf = 19;
        w.c.teilzahl = k.list;
        w.doc.lines = {pos(1, "N", 1, 1000.00)};
        for (int i = 0; i < (k.list ? 3 : 1); ++i) {
            DocLine r = key(10 + 2 * i, "RESTZAHLUNG", 0, "Abschlag");
            r.BPREIS = k.net;
            r.LOHN = k.rate;
            w.doc.lines.push_back(r);
        }
        const PassVars& c = w.run();
        EXPECT_DOUBLE_EQ(c.al_sust, 190.00);
        EXPECT_DOUBLE_EQ(c.al_sbrutto, 1190.00);
        EXPECT_DOUBLE_EQ(c.al_vsumme, k.vsumme);
        EXPECT_NEAR(c.sksumme, k.due, 1e-9) << k.net;
        EXPECT_TRUE(c.rzahlung);
        EXPECT_EQ(c.instalmentMemo, k.list);
    }
}

// A payment on account as R's list writes it deducts its gross to the cent as typed, its
// net and VAT adding up to it, at every rate: a net cut to the cent and taxed again lands
// a cent off for one typed amount in six at 19 %.
TEST(PrintWalk, ATypedPaymentOnAccountIsDeductedToTheCent) {
    struct Case {
        double gross, rate;
    } cases[] = {{1234.56, 19}, {1.03, 19}, {1.10, 19}, {100.00, 19}, {999999.99, 19},
                 {1.15, 7},     {1.30, 7},  {327.25, 19}, {50.00, 16},  {0.01, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.gross);
        Walk w;
        w.c.kurz = "E";
        w.c.ustzdf = 19;
        w.c.teilzahl = true;
        w.doc.lines = {pos(1, "N", 1, 1000000.00)};
        DocLine r = key(10, "RESTZAHLUNG", 0, "Anzahlung");
        const Restzahlungsnetto netto = restzahlungsnetto(k.gross, k.rate);
        r.BPREIS = netto.netto;
        r.PE2 = 1;
        r.BPREIS2 = netto.netto4;
        r.LOHN = k.rate;
        w.doc.lines.push_back(r);
        const PassVars& c = w.run();
        EXPECT_NEAR(c.al_vsumme, k.gross, 1e-9);
        EXPECT_NEAR(c.instalments.at(0).tbrutto, k.gross, 1e-9);
        EXPECT_NEAR(c.instalments[0].tbetrag, xb::round(k.gross / (1 + k.rate / 100), 2), 1e-9);
        EXPECT_NEAR(c.instalments[0].tbetrag + c.instalments[0].tustb, k.gross, 1e-9);
    }
    // Over every typed amount up to 2.000,00 and the rates the list takes, the line gives
    // back what was typed.
    for (const double rate : {19.0, 7.0, 16.0, 5.0, 0.0, 10.7, 99.9})
        for (long cents = 1; cents <= 200000; ++cents) {
            const double gross = static_cast<double>(cents) / 100;
            const Restzahlungsnetto n = restzahlungsnetto(gross, rate);
            ASSERT_EQ(std::llround(restzahlungsbrutto(n.netto, 1, n.netto4, rate) * 100), cents) << gross << " at " << rate;
        }
    // A line written before, without its net to four places, deducts its net with its VAT.
    EXPECT_DOUBLE_EQ(restzahlungsbrutto(84.04, 0, 0, 19), 100.01);
}

TEST(PrintWalk, NoVatWithoutItAndCashDiscountStepsByTheMinimum) {
    Walk w;
    w.c.kurz = "E";
    w.c.mitust = "N";
    w.c.skzeige = "J";
    w.c.sk1 = 2;
    w.c.skdat1 = xb::Date::fromYmd(2024, 3, 9);
    w.c.skminddf = 50;
    w.doc.lines = {pos(1, "N", 1, 40.00)};
    const PassVars& c = w.run();
    EXPECT_DOUBLE_EQ(c.msumme, 40.00);
    EXPECT_DOUBLE_EQ(c.al_sust, 0);
    EXPECT_DOUBLE_EQ(c.al_sk1, 0);
    EXPECT_TRUE(c.al_skdat1.empty());
    w.doc.lines[0].BPREIS = 60.00;
    w.run();
    EXPECT_DOUBLE_EQ(w.c.al_sk1, 2);
    EXPECT_EQ(w.c.al_skdat1, xb::Date::fromYmd(2024, 3, 9));
}

TEST(PrintWalk, TitlesSumTheirLinesAndAlternativesDoNotCount) {
    Walk w;
    w.c.kurz = "E";
    DocLine start = key(1, "TITELANFANG", 0, "Elektro");
    start.TEIL = "1";
    DocLine end = key(3, "TITELENDE", 0, "Elektro");
    end.TEIL = "1";
    DocLine altStart = start, altEnd = end;
    altStart.APOS = 4, altEnd.APOS = 6, altEnd.GA = "A", altStart.TEIL = altEnd.TEIL = "2";
    w.doc.lines = {start, pos(2, "N", 1, 100.00), end, altStart, pos(5, "N", 1, 40.00), altEnd, pos(7, "N", 1, 9.00)};
    const PassVars& c = w.run();
    ASSERT_EQ(c.gruppe(), 2u);
    EXPECT_DOUBLE_EQ(c.titles[0].gruppsumme, 100.00);
    EXPECT_EQ(c.titles[1].tl, "2");
    EXPECT_TRUE(c.titles[1].alternative);
    EXPECT_DOUBLE_EQ(c.summe, 100.00);
    EXPECT_EQ(linesOutsideTitles(w.doc), std::vector<std::string>{"7"});
    bool summary = false;
    for (const PrintLine& l : w.sink.lines) summary = summary || Walk::xb_text(l.TITEL) == "Zusammenstellung der Titel";
    EXPECT_TRUE(summary);
}

// Titles nest, each ending at its own end line: a sub-title's sum stands in the sum of
// its title, a line in an alternative title at any depth is shown and neither billed nor
// work, and every priced line the paper lists outside them is billed. Title 01 holds the
// cable; the fitter's 3 hours lie in title 02 or a sub-title.
TEST(PrintWalk, NestedTitlesEndAtTheirOwnEndLines) {
    auto title = [](double apos, const char* word, const char* teil, const char* ga) {
        DocLine l = key(apos, word, 0, std::string("Titel ") + teil);
        l.TEIL = teil, l.GA = ga;
        return l;
    };
    const DocLine cable = pos(2, "N", 10, 12.5), fitter = pos(5, "L", 3, 0, 55, "MONTEUR"), box = pos(7, "N", 5, 2);
    const struct {
        const char* name;
        std::vector<DocLine> lines;
        double net;
        std::vector<std::string> billed;  // the lines with a quantity that are not alternative
        double outerSum;                  // "Summe Titel 01" as listed
        bool work;
    } cases[] = {
        {"a normal sub-title inside an alternative title",
         {title(1, "TITELANFANG", "01", "N"), cable, title(3, "TITELENDE", "01", "N"),
          title(3.5, "TITELANFANG", "02", "A"), title(4, "TITELANFANG", "02.1", "N"), fitter,
          title(6, "TITELENDE", "02.1", "N"), title(6.5, "TITELENDE", "02", "A")},
         125, {"Artikel 2"}, 125, false},
        {"an alternative sub-title inside a normal title, a line after it",
         {title(1, "TITELANFANG", "01", "N"), cable, title(4, "TITELANFANG", "01.1", "A"), fitter,
          title(6, "TITELENDE", "01.1", "A"), box, title(8, "TITELENDE", "01", "N")},
         135, {"Artikel 2", "Artikel 7"}, 135, false},
        {"a normal sub-title inside a normal title",
         {title(1, "TITELANFANG", "01", "N"), cable, title(4, "TITELANFANG", "01.1", "N"), fitter,
          title(6, "TITELENDE", "01.1", "N"), box, title(8, "TITELENDE", "01", "N")},
         300, {"Artikel 2", "Artikel 5", "Artikel 7"}, 300, true},
        {"an alternative title three deep",
         {title(1, "TITELANFANG", "01", "N"), cable, title(3, "TITELANFANG", "01.1", "A"),
          title(4, "TITELANFANG", "01.1.1", "N"), fitter, title(6, "TITELENDE", "01.1.1", "N"),
          title(6.5, "TITELENDE", "01.1", "A"), box, title(8, "TITELENDE", "01", "N")},
         135, {"Artikel 2", "Artikel 7"}, 135, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Walk w;
        w.c.kurz = "E";
        w.doc.lines = k.lines;
        const PassVars& c = w.run();
        EXPECT_DOUBLE_EQ(c.summe, k.net);
        EXPECT_DOUBLE_EQ(c.netsumme, k.net);
        std::vector<std::string> billed;
        double outer = -1, summary = 0;
        for (const PrintLine& l : w.sink.lines) {
            if (l.MENGE != 0 && !l.alternative) billed.push_back(Walk::xb_text(l.ARTTEXT));
            if (Walk::xb_text(l.TITEL) == "Summe Titel 01: Titel 01") outer = l.GPREIS;
            if (xb::rtrim(l.ARTSCH) == "XTITELENDE") summary += l.GPREIS;
        }
        EXPECT_EQ(billed, k.billed);
        EXPECT_DOUBLE_EQ(outer, k.outerSum);
        EXPECT_DOUBLE_EQ(summary, k.net) << "the title summary adds up to the document";
        EXPECT_TRUE(linesOutsideTitles(w.doc).empty());
        Document d;
        d.lines = k.lines;
        EXPECT_EQ(holdsWork(d), k.work);
    }
}

// What a bid file makes of each line of every title shape: the billed lines bill the
// paper's net, each end line names the start of the title it closes and that start its
// end, an end line no title opened is a title line of none, a title left open has no end.
TEST(PrintWalk, EveryTitleShapeGivesTheBidsThePapersLines) {
    using test::ShapeLine, test::TitleShape, test::titleShapes;
    for (const TitleShape& shape : titleShapes()) {
        SCOPED_TRACE(shape.name);
        Document d;
        for (const ShapeLine& l : shape.lines) {
            DocLine line = l.artsch.starts_with("TITEL") ? key(l.apos, l.artsch) : pos(l.apos, l.ga, l.menge, l.bpreis, l.lohn, l.artsch);
            line.GA = l.ga;
            d.lines.push_back(line);
        }
        const std::vector<BidLine> bid = bidLines(d);
        ASSERT_EQ(bid.size(), d.lines.size());
        double billed = 0;
        for (std::size_t i = 0; i < bid.size(); ++i) {
            const DocLine& l = d.lines[i];
            if (bid[i].title == BidTitleMark::none && bid[i].billed) billed += l.MENGE * (l.BPREIS + l.LOHN);
            if (bid[i].title == BidTitleMark::end) {
                EXPECT_EQ(bid[bid[i].partner].partner, i);
            }
            if (bid[i].title == BidTitleMark::start && bid[i].partner < bid.size()) {
                EXPECT_EQ(bid[bid[i].partner].title, BidTitleMark::end);
            }
            if (bid[i].title == BidTitleMark::orphan) {
                EXPECT_EQ(bid[i].holder, bid.size()) << "held by no title";
            }
        }
        EXPECT_DOUBLE_EQ(billed, shape.net);
        EXPECT_EQ(bid[shape.head].title, BidTitleMark::start);
        EXPECT_EQ(bid[shape.head].partner, shape.headEnd.value_or(bid.size()));
    }
}

// Every nesting at depth 2 and 3, an end line missing or doubled: the document bills
// the priced lines its paper lists outside every alternative title, a title left open
// closes where the document ends, and the summary of the titles adds up to the net.
TEST(PrintWalk, EveryTitleShapeBillsWhatItsPaperLists) {
    using test::ShapeLine, test::TitleShape, test::titleShapes;
    for (const TitleShape& shape : titleShapes()) {
        SCOPED_TRACE(shape.name);
        Walk w;
        w.c.kurz = "E";
        for (const ShapeLine& l : shape.lines) {
            DocLine d = l.artsch.starts_with("TITEL") ? key(l.apos, l.artsch, 0, "Titel " + l.teil)
                                                      : pos(l.apos, l.ga, l.menge, l.bpreis, l.lohn, l.artsch);
            d.TEIL = l.teil, d.GA = l.ga;
            w.doc.lines.push_back(d);
        }
        const PassVars& c = w.run();
        EXPECT_DOUBLE_EQ(c.summe, shape.net);
        EXPECT_DOUBLE_EQ(c.netsumme, shape.net);
        double billed = 0, summary = 0;
        std::vector<std::string> sums;
        for (const PrintLine& l : w.sink.lines) {
            if (l.MENGE != 0 && !l.alternative && !l.deleted) billed += l.GPREIS;
            const std::string title = Walk::xb_text(l.TITEL);
            if (xb::rtrim(l.ARTSCH) == "XTITELENDE") summary += l.GPREIS;
            else if (title.starts_with("Summe Titel ")) sums.push_back(title.substr(12, title.find(':') - 12));
        }
        EXPECT_DOUBLE_EQ(billed, shape.net) << "the lines the paper bills";
        EXPECT_EQ(sums, shape.sums) << "the titles' sum lines";
        EXPECT_DOUBLE_EQ(summary, shape.net) << "the title summary adds up to the document";
        EXPECT_EQ(holdsWork(w.doc), shape.work);
        double carried = 0;
        for (const PrintLine& l : w.sink.lines)
            if (!l.deleted) carried += carriedAmount(l);
        EXPECT_DOUBLE_EQ(carried, shape.net) << "the lines a page carries over";
    }
}

// A surcharge of 10 % wage and 10 % material over every line of each title shape bills
// its percentages on the lines the paper bills: none inside an alternative title.
TEST(PrintWalk, ASurchargeOverEveryTitleShapeBillsOnTheBilledLinesAlone) {
    using test::ShapeLine, test::TitleShape, test::titleShapes;
    for (const TitleShape& shape : titleShapes()) {
        SCOPED_TRACE(shape.name);
        Walk w;
        w.c.kurz = "E";
        for (const ShapeLine& l : shape.lines) {
            DocLine d = l.artsch.starts_with("TITEL") ? key(l.apos, l.artsch, 0, "Titel " + l.teil)
                                                      : pos(l.apos, l.ga, l.menge, l.bpreis, l.lohn, l.artsch);
            d.TEIL = l.teil, d.GA = l.ga;
            w.doc.lines.push_back(d);
        }
        DocLine z = key(shape.lines.back().apos + 5, "ZULAGE", 0, "Zuschlag");
        z.BPREIS = 0, z.LOHN = shape.lines.back().apos, z.MIN = 10, z.MIN2 = 10;
        w.doc.lines.push_back(z);
        w.run();
        const double wage = shape.work ? 165 : 0;
        double wageBase = 0, materialBase = 0;
        for (const PrintLine& l : w.sink.lines) {
            if (l.ARTTEXT.starts_with("Zulage Lohn:")) wageBase = l.ZWPREIS;
            if (l.ARTTEXT.starts_with("Zulage Material:")) materialBase = l.ZWPREIS;
        }
        EXPECT_DOUBLE_EQ(wageBase, wage) << "the wage the paper bills";
        EXPECT_DOUBLE_EQ(materialBase, shape.net - wage) << "the material the paper bills";
    }
}

// Group articles and alternative items in normal and alternative titles: the paper bills
// what the title model calls billed, a member as its head, and the bid files follow it.
TEST(PrintWalk, EveryBillingShapeBillsWhatTheModelCallsBilled) {
    using test::BillingShape, test::ShapeLine, test::billingShapes;
    for (const BillingShape& shape : billingShapes()) {
        SCOPED_TRACE(shape.name);
        Walk w;
        w.c.kurz = "E";
        for (const ShapeLine& l : shape.lines) {
            DocLine d = l.artsch.starts_with("TITEL") ? key(l.apos, l.artsch, 0, "Titel " + l.teil)
                                                      : pos(l.apos, l.ga, l.menge, l.bpreis, l.lohn, l.artsch);
            d.TEIL = l.teil, d.GA = l.ga;
            w.doc.lines.push_back(d);
        }
        const PassVars& c = w.run();
        EXPECT_DOUBLE_EQ(c.netsumme, shape.net) << "the paper";
        const TitleModel m = titleModel(w.doc);
        const std::vector<BidLine> bid = bidLines(w.doc);
        double billed = 0;
        for (std::size_t i = 0; i < shape.lines.size(); ++i) {
            if (m.billed[i]) billed += test::billedValue(shape, i);
            EXPECT_EQ(bid[i].billed, m.billed[i]) << "line " << i;
        }
        EXPECT_DOUBLE_EQ(billed, shape.net) << "the model's billed lines";
    }
}

TEST(PrintWalk, AnalysisPassWritesNoLinesAndGivesTheSameTotals) {
    Walk printed, analysed;
    for (Walk* w : {&printed, &analysed}) {
        DocLine head = pos(1, "G", 2, 0, 0, "GRUPPENARTIKEL");
        w->doc.lines = {head, pos(2, "J", 2, 10.00, 5.00), pos(3, "J", 1, 3.00), pos(4, "N", 2, 7.5, 1)};
        w->doc.lines[1].MIN = 10;
    }
    analysed.c.vvar = "ANA";
    analysed.c.sink = nullptr;
    printed.run();
    analysed.run();
    EXPECT_EQ(analysed.c.vvar, "ANA");
    EXPECT_EQ(printed.c.vvar, "AL");
    EXPECT_DOUBLE_EQ(analysed.c.summe, printed.c.summe);
    EXPECT_DOUBLE_EQ(analysed.c.lst, printed.c.lst);
    EXPECT_FALSE(printed.sink.lines.empty());
    EXPECT_TRUE(printed.sink.lines.front().PH);
}

TEST(PrintWalk, RoundingSettings) {
    struct Case {
        const char* setting;
        double in, out;
    } cases[] = {{"N", 0.125, 0.13}, {"2", -0.125, -0.13}, {"N", 1.005, 1.01}, {"N", 2.675, 2.68},
                 {"J", 12.34, 12.3}, {"1", 12.35, 12.4},   {"E", 2.5, 3},       {"0", -2.5, -3},
                 {"Z", 4.99, 0},     {"Z", 15, 20},        {"H", 149.99, 100},  {"H", -150, -200},
                 {" ", 0.0049, 0},   {"X", 0.005, 0.01}};
    for (const Case& k : cases) EXPECT_DOUBLE_EQ(runde(k.in, k.setting), k.out) << k.setting << " " << k.in;
    EXPECT_DOUBLE_EQ(grunde(-12.3456), -12.35);
}

TEST(PrintWalk, ServiceDateRate) {
    EXPECT_EQ(serviceDateRate(xb::Date::fromYmd(2020, 9, 15)), 16);
    EXPECT_EQ(serviceDateRate(xb::Date::fromYmd(2021, 1, 2)), 19);
    EXPECT_EQ(serviceDateRate(xb::Date::fromYmd(2020, 6, 30)), 19);
}

TEST(PrintWalk, FullLayoutLinesOfAnArticleWithWage) {
    Walk w;
    w.c.kurz = "N";
    DocLine l = pos(1, "N", 2, 10.00, 5.00, "12345");
    l.ARTTEXT2 = "Zweite Zeile";
    DocLine dim = key(2, "DIMTEXT", 0, "Langtext");
    w.doc.lines = {l, dim};
    w.run();
    std::vector<std::string> texts;
    for (const PrintLine& p : w.sink.lines) texts.push_back(Walk::xb_text(p.ARTTEXT));
    const std::vector<std::string> expected = {"Artikel 1", "Zweite Zeile", "Langtext", "Artikelnummer: 12345",
                                               "Montage", "Lieferung", ""};
    EXPECT_EQ(texts, expected);
    EXPECT_DOUBLE_EQ(w.sink.lines[4].ZWPREIS, 5.00);
    EXPECT_DOUBLE_EQ(w.sink.lines[5].GPREIS, 30.00);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(PrintWalkMended, EachWalkStartsItsOwnRemainingPaymentAndDiscountExclusion) {
    Walk w;
    w.c.kurz = "E";
    DocLine excluded = pos(1, "N", 2, 10.00);
    excluded.SKMERKER = "N";
    DocLine rest = key(2, "RESTZAHLUNG", 0, "Abschlag");
    rest.BPREIS = 10;
    w.doc.lines = {excluded, rest};
    w.run();
    EXPECT_TRUE(w.c.rzahlung);
    EXPECT_DOUBLE_EQ(w.c.xsksumme, 20.00);
    w.doc.lines = {pos(1, "N", 1, 10.00)};
    w.run();
    EXPECT_FALSE(w.c.rzahlung);
    EXPECT_DOUBLE_EQ(w.c.xsksumme, 0);
}

TEST(PrintWalkMended, MoreThan99TitlesAreAllRecorded) {
    Walk w;
    w.c.kurz = "E";
    double apos = 1;
    for (int t = 1; t <= 120; ++t) {
        DocLine s = key(apos++, "TITELANFANG", 0, "Titel"), e = key(0, "TITELENDE", 0, "Titel");
        s.TEIL = e.TEIL = std::to_string(t);
        w.doc.lines.push_back(s);
        w.doc.lines.push_back(pos(apos++, "N", 1, 1.00));
        e.APOS = apos++;
        w.doc.lines.push_back(e);
    }
    EXPECT_EQ(w.run().gruppe(), 120u);
    EXPECT_DOUBLE_EQ(w.c.summe, 120.00);
}

TEST(PrintWalkMended, LargeAmountsArePrintedWhole) {
    Walk g;
    g.c.kurz = "J";
    g.doc.lines = {pos(1, "G", 1, 0, 0, "GRUPPENARTIKEL"), pos(2, "J", 1, 1000000.00)};
    g.run();
    ASSERT_FALSE(g.sink.lines.empty());
    EXPECT_DOUBLE_EQ(g.sink.lines[0].GPREIS, 1000000.00);

    Walk d;
    d.c.kurz = "E";
    d.doc.lines = {pos(1, "N", 1, 2000000.00), key(2, "NACHLASS", -5), key(3, "INSGEMEIN", 1500)};
    d.run();
    std::vector<std::string> texts;
    for (const PrintLine& l : d.sink.lines) texts.push_back(Walk::xb_text(l.ARTTEXT));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1.500,00 % Insgemeinkosten für"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-5,00 % aus: 32.000.000,00 Nachlass"), texts.end());
}

TEST(PrintWalkMended, TitleMinutesAreTheSameInBothPasses) {
    Walk printed, analysed;
    for (Walk* w : {&printed, &analysed}) {
        DocLine s = key(1, "TITELANFANG", 0, "Titel"), e = key(5, "TITELENDE", 0, "Titel");
        s.TEIL = e.TEIL = "1";
        DocLine member = pos(3, "J", 2, 10.00);
        member.MIN = 10;
        w->doc.lines = {s, pos(2, "G", 1, 0, 0, "GRUPPENARTIKEL"), member, pos(4, "N", 1, 5.00), e};
    }
    analysed.c.vvar = "ANA";
    printed.run();
    analysed.run();
    ASSERT_EQ(printed.c.gruppe(), 1u);
    EXPECT_DOUBLE_EQ(printed.c.titles[0].gruppmin, 20);
    EXPECT_DOUBLE_EQ(analysed.c.titles[0].gruppmin, printed.c.titles[0].gruppmin);
}

TEST(PrintWalkMended, TheDocumentsClosingTextFollowsTheTotals) {
    Walk w;
    w.c.kurz = "E";
    w.doc.lines = {key(1, "NACHTEXT", 0, "Wir danken", ""), key(2, "NACHTEXT", 0, "für Ihren Auftrag", "Gruß"),
                   pos(3, "N", 1, 10.00)};
    w.run();
    std::vector<std::string> closing;
    for (const PrintLine& l : w.sink.lines)
        if (l.ALT == "NT") closing.push_back(l.ARTTEXT);
    EXPECT_EQ(closing, (std::vector<std::string>{"Wir danken", "für Ihren Auftrag", "Gruß"}));
    EXPECT_EQ(w.sink.lines.back().ALT, "NT");
    EXPECT_EQ(w.c.nachtxt, 3);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(PrintWalkLines, DimensionTextsReplaceTheSpacerInTheShortLayouts) {
    Walk w;
    w.c.kurz = "E";
    w.doc.lines = {pos(1, "N", 1, 10.00), key(2, "DIMTEXT", 0, "Lang 1", "Lang 2"), pos(3, "N", 1, 5.00, 0, "0815")};
    w.run();
    std::vector<std::string> texts;
    for (const PrintLine& l : w.sink.lines)
        if (!l.deleted) texts.push_back(Walk::xb_text(l.ARTTEXT));
    EXPECT_EQ(texts, (std::vector<std::string>{"Artikel 1", "Lang 1", "Lang 2", "Artikelnummer: 4711", "",
                                               "Artikel 3", ""}));

    // Under the mark filter only a spacer gives way: a text line written last stays.
    Walk m;
    m.c.kurz = "E";
    m.c.mfilter = "J";
    m.c.markzeichen = "*";
    DocLine note = key(1, "TEXTZEILE", 0, "Hinweis");
    note.M = "*";
    DocLine dim = key(3, "DIMTEXT", 0, "Lang");
    dim.M = "*";
    m.doc.lines = {note, pos(2, "N", 1, 5.00), dim};
    m.run();
    std::vector<std::string> kept;
    for (const PrintLine& l : m.sink.lines)
        if (!l.deleted) kept.push_back(Walk::xb_text(l.ARTTEXT));
    EXPECT_EQ(kept, (std::vector<std::string>{"Hinweis", "Lang"}));
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(PrintWalkForms, EightWayFormChoice) {
    PrintPass p;
    p.druckformular = "f", p.druckformular0 = "f0", p.druckformular1 = "f1", p.druckformular2 = "f2";
    p.druckformular5 = "f5", p.druckformular6 = "f6", p.druckformular7 = "f7", p.druckformular8 = "f8";
    struct Case {
        const char* skzeige;
        bool rzahlung;
        const char* valuta;
        const char* form;
    } cases[] = {{"J", true, "EUR", "f8"}, {"J", true, "CHF", "f2"}, {"J", false, "eu", "f7"},
                 {"J", false, "DM", "f1"}, {"N", true, "EUR", "f6"}, {"N", true, "CHF", "f0"},
                 {"N", false, "EUR", "f5"}, {"N", false, "", "f"}};
    for (const Case& k : cases) EXPECT_EQ(chooseForm(p, k.skzeige, k.rzahlung, k.valuta), k.form) << k.form;
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST(PrintWalkLines, GroupInTheFullLayoutAndAsAlternative) {
    Walk w;
    w.c.kurz = "N";
    DocLine head = pos(1, "G", 2, 0, 12.00, "GRUPPENARTIKEL");
    head.ARTTEXT1 = "Verteiler";
    head.ARTTEXT2 = "komplett";
    w.doc.lines = {head, pos(2, "J", 2, 10.00), pos(3, "J", 1, 5.00)};
    w.run();
    std::vector<std::string> lines;
    for (const PrintLine& l : w.sink.lines)
        lines.push_back(Walk::xb_text(l.ARTTEXT) + "|" + Walk::money(l.ZWPREIS) + "|" + Walk::money(l.EPREIS) + "|" +
                        Walk::money(l.GPREIS));
    const std::vector<std::string> head3 = {"Verteiler|0.00|0.00|0.00", "komplett|0.00|0.00|0.00",
                                            "Montage|12.00|0.00|0.00", "Lieferung|25.00|37.00|74.00",
                                            "bestehend aus je:|0.00|0.00|0.00"};
    ASSERT_GE(lines.size(), head3.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), head3);
    EXPECT_DOUBLE_EQ(w.c.summe, 74.00);

    Walk a;
    a.c.kurz = "E";
    head.GA = "A";
    a.doc.lines = {head, pos(2, "J", 2, 10.00), pos(3, "N", 1, 7.00, 2.00)};
    a.run();
    EXPECT_EQ(Walk::xb_text(a.sink.lines[0].ARTTEXT), "Alternativartikel:");
    EXPECT_EQ(a.sink.lines[0].ALT, "A");
    EXPECT_DOUBLE_EQ(a.sink.lines[1].GPREIS, 0);
    EXPECT_DOUBLE_EQ(a.c.summe, 9.00) << "only the line after the group counts";
    EXPECT_EQ(a.c.gruppe(), 0u);
}

// Under every rounding of the firm a group states only parts of what it bills: 10 groups
// of a member at 0,10 with the head's own wage of 0,30, beside 2 x 50,00. To the cent or
// the ten cents the group is 0,40 a unit, 4,00 in all, 3,00 of it wage; in whole euros,
// tens or hundreds its unit is 0 and it bills nothing, so neither its breakdown nor the
// carried total nor the labour statement holds its wage. Under "H" the 50,00 is 100 a unit.
TEST(PrintWalkLines, AGroupStatesThePartsOfWhatItBillsUnderEveryRounding) {
    const struct {
        const char* rounding;
        double group, wage, net;
    } cases[] = {{"N", 4.00, 3.00, 104.00}, {"J", 4.00, 3.00, 104.00}, {"E", 0, 0, 100.00},
                 {"0", 0, 0, 100.00},       {"Z", 0, 0, 100.00},       {"H", 0, 0, 200.00}};
    for (const auto& k : cases) {
        for (const char* kurz : {"N", "E", "J"}) {
            SCOPED_TRACE(std::string("rounding ") + k.rounding + ", layout " + kurz);
            Walk w;
            w.c.kurz = kurz;
            w.c.runddf = k.rounding;
            DocLine head = pos(1, "G", 10, 0, 0.30, "GRUPPENARTIKEL");
            head.ARTTEXT1 = "Verteiler";
            w.doc.lines = {head, pos(2, "J", 1, 0.10), pos(3, "N", 2, 50.00)};
            const PassVars& c = w.run();
            EXPECT_DOUBLE_EQ(c.netsumme, k.net);
            double carried = 0, stated = 0, groupCarried = 0, parts = 0;
            bool inGroup = false;
            const PrintLine* priced = nullptr;
            for (const PrintLine& l : w.sink.lines) {
                if (l.continuation || l.deleted) continue;
                carried += carriedAmount(l);
                if (l.ISTLOHN == "J") stated += l.LOHN;
                if (Walk::xb_text(l.ARTTEXT) == "Verteiler") inGroup = true;
                if (Walk::xb_text(l.ARTTEXT) == "bestehend aus je:") inGroup = false;
                if (!inGroup) continue;
                groupCarried += carriedAmount(l);
                parts += l.ZWPREIS;
                if (l.EPREIS != 0 || l.GPREIS != 0) priced = &l;
            }
            EXPECT_NEAR(carried, k.net, 0.005) << "the carried total is the paper's net";
            EXPECT_NEAR(groupCarried, k.group, 0.005) << "the group carries what it bills";
            EXPECT_NEAR(stated, k.wage, 0.005) << "the labour statement";
            if (priced != nullptr && parts != 0) {
                EXPECT_NEAR(parts, priced->EPREIS, 0.005) << "the breakdown adds up to the unit";
            }
            EXPECT_NEAR(priced != nullptr ? priced->GPREIS : 0, k.group, 0.005);
        }
    }
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

// A line's total is rounded half away from zero to the cent, never cut: 1.5 × 12.33 is
// 18.495 and prints 18.50, in every mode of the shortened output (a price of 0.165 is
// first rounded to 0.17 by the firm's price rounding).
TEST(PrintWalkMended, HalfCentsRoundUpInEveryMode) {
    for (const char* kurz : {"N", "J", "E"}) {
        Walk w;
        w.c.kurz = kurz;
        w.doc.lines = {pos(1, "N", 1.5, 12.33), pos(2, "N", 3, 0.165)};
        EXPECT_NEAR(w.run().summe, 19.01, 1e-9) << kurz;
        std::vector<double> totals;
        for (const PrintLine& l : w.sink.lines)
            if (l.GPREIS != 0) totals.push_back(l.GPREIS);
        EXPECT_EQ(totals, (std::vector<double>{18.50, 0.51})) << kurz;
    }
}

// Whether a document bills work or goods alone decides the reverse charge a header page
// proposes to a business in another EU country: wage, fitter minutes, a wage article;
// not a line of goods, an alternative position or a line inside an alternative title, a
// wage line not billed (quantity 0), nor the marker lines whose MIN and LOHN hold other
// values (a surcharge's percentages, an instalment's VAT rate).
TEST(WalkTest, ADocumentHoldsWorkByItsWageShare) {
    auto minutes = [](DocLine l, double min) {
        l.MIN = min;
        return l;
    };
    // Title 01 the cable; title 02 the fitter's 3 hours, alternative when its end line says so.
    auto titled = [](const std::string& fitterTitleKind) {
        DocLine start = key(1, "TITELANFANG", 0, "Material"), end = key(3, "TITELENDE", 0, "Material");
        start.TEIL = end.TEIL = "01";
        DocLine fitterStart = key(4, "TITELANFANG", 0, "Montage"), fitterEnd = key(6, "TITELENDE", 0, "Montage");
        fitterStart.TEIL = fitterEnd.TEIL = "02";
        fitterStart.GA = fitterEnd.GA = fitterTitleKind;
        DocLine fitter = pos(5, "L", 3, 0, 55, "MONTEUR");
        fitter.TEIL = "02";
        return std::vector<DocLine>{start, pos(2, "N", 10, 12.5), end, fitterStart, fitter, fitterEnd};
    };
    DocLine zulage = key(2, "ZULAGE");
    zulage.MIN = 10, zulage.LOHN = 3;
    DocLine rest = key(2, "RESTZAHLUNG");
    rest.LOHN = 19;
    const struct {
        const char* name;
        std::vector<DocLine> lines;
        bool work;
    } cases[] = {
        {"goods alone", {pos(1, "N", 10, 12.5)}, false},
        {"nothing", {}, false},
        {"a wage", {pos(1, "N", 10, 12.5, 3.75)}, true},
        {"fitter minutes without a minute price", {minutes(pos(1, "N", 10, 12.5), 15)}, true},
        {"a wage article", {pos(1, "L", 2, 45)}, true},
        {"work beside goods", {pos(1, "N", 10, 12.5), pos(2, "N", 1, 0, 40)}, true},
        {"an alternative with wage", {pos(1, "N", 10, 12.5), minutes(pos(2, "A", 1, 0, 40), 30)}, false},
        {"fitter hours in an alternative title", titled("A"), false},
        {"fitter hours in a title", titled("N"), true},
        {"a wage article not billed", {pos(1, "N", 10, 12.5), pos(2, "L", 0, 45)}, false},
        {"fitter minutes not billed", {pos(1, "N", 10, 12.5), minutes(pos(2, "N", 0, 0, 40), 30)}, false},
        {"a surcharge's percentages", {pos(1, "N", 10, 12.5), zulage}, false},
        {"an instalment's VAT rate", {pos(1, "N", 10, 12.5), rest}, false},
    };
    for (const auto& c : cases) {
        Document d;
        d.lines = c.lines;
        EXPECT_EQ(holdsWork(d), c.work) << c.name;
    }
}

}  // namespace
}  // namespace veq
