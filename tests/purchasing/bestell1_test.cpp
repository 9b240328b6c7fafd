// The line builder: which lines of a job's document a supplier's list takes, with what
// quantity, number and total, and what it leaves of the document.
#include "common/workareas.h"
#include "purchasing/bestell1.h"
#include "purchasing/ugl.h"
#include "purchasing_fixture.h"
#include "support/titleshapes.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq::test {
namespace {

TEST(ListSelection, BySupplierArticleKindAndAllArticles) {
    struct Fall {
        const char *lieferer, *lkz, *ga, *eka, *allart;
        bool nimmt;
    };
    const Fall faelle[] = {
        {"AB", "AB", "N", "L", "N", true},   // the supplier's own line
        {"CD", "AB", "N", "L", "N", false},  // another supplier's
        {"  ", "AB", "N", "L", "N", true},   // a line without a supplier goes on every list
        {"CD", "AB", "N", "A", "N", true},   // "A": every article line
        {"EI", "AB", "N", "A", "N", true},   // own articles too
        {"EI", "EI", "N", "L", "N", false},  // "L": own articles on no list
        {"EI", "EI", "N", "E", "N", true},   // "E": the own articles' list
        {"CD", "EI", "N", "E", "N", true},   //   takes every article line
        {"CD", "AB", "N", "E", "N", false},
        {"EI", "AB", "N", "E", "N", false},
        {"CD", "AB", "N", "L", "J", true},   // all articles on one list
        {"EI", "AB", "N", "L", "J", false},  //   but never own ones with "L"
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(aufListe(f.lieferer, f.lkz, f.ga, f.eka, f.allart), f.nimmt)
            << f.lieferer << " on " << f.lkz << " " << f.eka << f.allart;
}

TEST(ListSelection, FormByKindAndAddress) {
    EXPECT_EQ(bestellformular("B", "N", ""), "bestell");
    EXPECT_EQ(bestellformular("B", "K", ""), "bestella");
    EXPECT_EQ(bestellformular("A", " ", ""), "anfrage");
    EXPECT_EQ(bestellformular("A", "L", ""), "anfragea");
    EXPECT_EQ(bestellformular("S", "N", " PLISTE "), "PLISTE");
    EXPECT_EQ(bestellformular("X", "N", "PLISTE"), "");
}

class Builder : public PurchasingTest {
protected:
    BestellVars v;
    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "1", "");
        ASSERT_TRUE(uglPufferOeffnen());
        v.eka = v.bestlkz = "L";
        v.lkz = "AB";
        v.nummerdf = 10000;
    }
    // The list of `v.lkz`: its print lines as "lfd|menge|artsch|text|gpreis".
    std::vector<std::string> liste() {
        script.message("H9001");
        const Listenlauf l = bestell1(v);
        std::vector<std::string> out;
        if (l.ergebnis != Listenlauf::Ergebnis::Ausgegeben) out.push_back("nicht gedruckt");
        for (const auto& r : rows("PBESTELL", g<Folders>().alpfad))
            out.push_back(r.at("LFD") + "|" + r.at("MENGE") + "|" + r.at("ARTSCH") + "|" + r.at("ARTTEXT") + "|" +
                          r.at("GPREIS") + (r.at("GF1") == "T" ? "|2" : ""));
        return out;
    }
};

TEST_F(Builder, KindsMarksAndDeletedLines) {
    const std::string mark = g<FirmSettings>().markzeichen;
    dokument({
        {"K1", "AB", "Kabel", 1, 2.00},
        {"MONTAGE", "AB", "Monteur", 2, 50.00, "L"},          // wage
        {"K2", "AB", "Alternative", 3, 1.00, "A"},             // an alternative, unmarked
        {"K3", "AB", "Alternative markiert", 4, 1.00, "A", mark},
        {"K4", "AB", "Gelöscht", 5, 1.00, "N", "*"},          // the deletion mark
        {"PAUSCHALE", "", "Pauschale", 1, 9.00},                // a key word
        {"K5", "CD", "Fremd", 6, 1.00},
    });
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|1.00|K1|Kabel|2.00", "2|4.00|K3|Alternative markiert|4.00"}));
    // Only marked lines: the marked key word too, without a number.
    v.mark = "J";
    dokument({{"K1", "AB", "Kabel", 1, 2.00}, {"PAUSCHALE", "", "Pauschale", 1, 9.00, "N", mark},
              {"K6", "AB", "Dose", 2, 1.00, "N", mark}});
    EXPECT_EQ(liste(), (std::vector<std::string>{"0|1.00|PAUSCHALE|Pauschale|9.00", "1|2.00|K6|Dose|2.00"}));
}

// The lines of an alternative title are alternatives, as the title model reads the
// document: left out unless marked, as a line marked "A" by itself; a normal sub-title
// inside the alternative one changes nothing.
TEST_F(Builder, TheLinesOfAnAlternativeTitleAreLeftOutUnlessMarked) {
    const std::string mark = g<FirmSettings>().markzeichen;
    dokument({
        {"TITELANFANG", "", "Material", 0, 0, "N", " ", "01"},
        {"K1", "AB", "Kabel", 1, 2.00, "N", " ", "01"},
        {"TITELANFANG", "", "Alternative", 0, 0, "N", " ", "0101"},
        {"K2", "AB", "Dose in der Alternative", 3, 1.00, "N", " ", "0101"},
        {"TITELANFANG", "", "Unter der Alternative", 0, 0, "N", " ", "0102"},
        {"K3", "AB", "Deckel in der Alternative", 5, 1.00, "N", " ", "0102"},
        {"TITELENDE", "", "Unter der Alternative", 0, 0, "N", " ", "0102"},
        {"K4", "AB", "Markiert in der Alternative", 4, 1.00, "N", mark, "0101"},
        {"TITELENDE", "", "Alternative", 0, 0, "A", " ", "0101"},
        {"K5", "AB", "Rohr", 2, 1.00, "N", " ", "01"},
        {"TITELENDE", "", "Material", 0, 0, "N", " ", "01"},
    });
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|1.00|K1|Kabel|2.00", "2|4.00|K4|Markiert in der Alternative|4.00",
                                                 "3|2.00|K5|Rohr|2.00"}));
}

TEST_F(Builder, TitlesTextsAndTheSecondTextLine) {
    const std::vector<Zeile> lines = {
        {"TITELANFANG", "", "Keller", 0, 0, "N", " ", "2"},
        {"TEXTZEILE", "", "Bitte anliefern", 0, 0, "N", " ", "2"},
        {"K1", "AB", "Kabel", 1, 2.00, "N", " ", "2", "NYM-J"},
        {"TITELENDE", "", "Keller", 0, 0, "N", " ", "2"},
    };
    dokument(lines);
    v.dtitel = "J";
    v.ugltext = "J";
    EXPECT_EQ(liste(), (std::vector<std::string>{"0|0.00|||0.00", "0|0.00||Titel 2 Keller|0.00",
                                                 "0|0.00||2 Bitte anliefern|0.00", "1|1.00|K1|Kabel NYM-J|2.00|2",
                                                 "0|0.00||Ende Titel 2 Keller|0.00", "0|0.00|||0.00"}));
    v.dtitel = "N";
    v.ugltext = "1";  // no text lines, first text lines only
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|1.00|K1|Kabel NYM-J|2.00"}));
}

TEST_F(Builder, GroupArticlesAndWhatFollowsThem) {
    dokument({
        {"GRUPPENARTIKEL", "AB", "Verteiler", 3, 0, "G"},
        {"DOSE", "AB", "Dose", 2, 1.00, "J"},
        {"DECKEL", "AB", "Deckel", 5, 0.50, "J"},
        {"K0", "AB", "Nach der Gruppe", 7, 1.00, "0"},  // a kind of its own, no member
    });
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|6.00||Dose|6.00", "2|15.00||Deckel|7.50",
                                                 "3|7.00|K0|Nach der Gruppe|7.00"}));
}

// Group articles and alternative items in normal and alternative titles: the list
// orders what the paper bills, a member for each unit of its head, and no member of an
// alternative group or of a group inside an alternative title.
TEST_F(Builder, TheListOrdersWhatThePaperBillsForEveryBillingShape) {
    for (const test::BillingShape& shape : test::billingShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Zeile> lines;
        for (const test::ShapeLine& x : shape.lines) {
            const bool title = x.artsch.starts_with("TITEL");
            lines.push_back({x.artsch, title ? "" : "AB", "Zeile " + std::to_string(static_cast<int>(x.apos)), x.menge,
                             x.bpreis, x.ga, " ", x.teil});
        }
        dokument(lines);
        double ordered = 0;
        for (std::string row : liste()) {
            ASSERT_NE(row, "nicht gedruckt");
            for (int field = 0; field < 4; ++field) row.erase(0, row.find('|') + 1);  // to the total
            ordered += std::stod(row.substr(0, row.find('|')));
        }
        EXPECT_DOUBLE_EQ(ordered, shape.net);
    }
}

TEST_F(Builder, EachLineAtItsOwnPriceUnitAndTheLastLineKept) {
    artikel("BOGEN", "AB", 100);
    artikel("ROHR", "AB", 10);
    dokument({
        {"BOGEN", "AB", "Bogen", 250, 12.34, "N", " ", "1", "", 100},  // 12.34 per 100
        {"ROHR", "", "Rohr ohne Lieferer", 2, 3.00, "N", " ", "1", "", 10},  // 3.00 per 10
        {"TULLE", "", "Tülle", 1, 0.10},
        {"", "", "", 0, 0},  // an empty last line
    });
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|250.00|BOGEN|Bogen|30.85", "2|2.00|ROHR|Rohr ohne Lieferer|0.60",
                                                 "3|1.00|TULLE|Tülle|0.10"}));
    EXPECT_EQ(dbf::workspace().area(area::DOCUMENT).recCount(), 4u) << "the document keeps its last line";
}

// A wholesaler's order of a job: 250 m cable at 59,50 per 100 m, 2000 screws at 10,80
// per 1000 and 10 boxes at 1,68 each. The purchase-price rows state the price of each
// unit and the wholesaler's money; the UGL positions the price with its unit's code,
// which a receiver multiplies out to the same money.
TEST_F(Builder, AWholesaleOrderStatesThePriceOfEachUnitAndItsMoney) {
    dokument({
        {"NYM3X15", "AB", "Mantelleitung", 250, 59.50, "N", " ", "1", "", 100},
        {"SCHRAUBE", "AB", "Schraube 4x30", 2000, 10.80, "N", " ", "1", "", 1000},
        {"DOSE", "AB", "Abzweigdose", 10, 1.68},
    });
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|250.00|NYM3X15|Mantelleitung|148.75",
                                                 "2|2000.00|SCHRAUBE|Schraube 4x30|21.60",
                                                 "3|10.00|DOSE|Abzweigdose|16.80"}));
    double summe = 0;
    std::vector<std::string> preise;
    for (const auto& r : rows("PBESTELL", g<Folders>().alpfad)) {
        preise.push_back(r.at("EPREIS") + "/" + r.at("PE"));
        summe += std::stod(r.at("GPREIS"));
    }
    EXPECT_EQ(preise, (std::vector<std::string>{"59.50/100", "10.80/1000", "1.68/1"}));
    EXPECT_NEAR(summe, 187.15, 0.001) << "Summe netto";
    // The positions of the UGL file: price in cents, the unit's code, no total needed.
    std::vector<std::string> poa;
    dbf::WorkArea& ugl = dbf::workspace().area(area::UGL);
    for (ugl.goTop(); !ugl.eof(); ugl.skip())
        if (fieldText(ugl, "ZEILE").rfind("POA", 0) == 0) poa.push_back(fieldText(ugl, "ZEILE").substr(129, 23));
    EXPECT_EQ(poa, (std::vector<std::string>{"00000005950" "2" "00000000000", "00000001080" "3" "00000000000",
                                             "00000000168" " " "00000000000"}));
}

// A price the UGL record can't state exactly with a unit's code (a unit without one, a
// price of more places than the cent) goes with the position's total.
TEST(UglPositions, APriceWithoutAnExactCodeCarriesThePositionsTotal) {
    struct Case {
        double menge, preis, pe;
        const char* feld;  // price, code, total
    } const cases[] = {
        {250, 59.50, 100, "00000005950" "2" "00000000000"},
        {7, 10, 5, "00000000200" " " "00000001400"},        // 7 at 10,00 per 5
        {2000, 3.4934, 1000, "00000000349" "3" "00000000699"},  // 2000 at 3,4934 per 1000
    };
    for (const Case& c : cases)
        EXPECT_EQ(uglPoa(1, {"A", "", "", c.menge, c.preis, c.pe}).substr(129, 23), c.feld) << c.preis;
}

TEST_F(Builder, AListWithoutQuantitiesIsToldAndNotPrinted) {
    dokument({{"TEXTZEILE", "", "Nur Text"}, {"K5", "CD", "Fremd", 6, 1.00}});
    v.ugltext = "J";
    script.message("");
    EXPECT_EQ(bestell1(v).ergebnis, Listenlauf::Ergebnis::OhneInhalt);
    EXPECT_NE(script.transcript().find("Keine Inhalte für diesen Lieferer: Alpha Großhandel"), std::string::npos)
        << script.transcript();
    EXPECT_TRUE(druck.runs.empty());
}

// Esc pressed while the lines are walked stops the list: nothing printed, `esca` set; an
// Esc that ended an earlier dialog does not.
TEST_F(Builder, AnEscPressedDuringTheWalkStopsTheList) {
    dokument({{"K1", "AB", "Kabel", 1, 2.00}, {"K2", "AB", "Dose", 2, 1.00}});
    ui::setLastKey(ui::key::Esc);
    EXPECT_EQ(liste(), (std::vector<std::string>{"1|1.00|K1|Kabel|2.00", "2|2.00|K2|Dose|2.00"}));
    ui::keyboard(ui::key::Esc);
    g<DialogState>().esca = false;
    EXPECT_EQ(bestell1(v).ergebnis, Listenlauf::Ergebnis::Abgebrochen);
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(druck.runs.size() == 1u) << "only the first list printed";
    ui::clearTypeAhead();
}

}  // namespace
}  // namespace veq::test
