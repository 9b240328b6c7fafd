// The value mask as the user meets it: which rows a line shows, what the field rules
// recompute, what a confirmed mask stores and what a cancel leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "pricing_fixture.h"

namespace veq::test {

using namespace ui::key;

// A test prepares the line with lineFor, scripts the answers through mask() and then calls run().
// The script has to stand before run(), because the mask takes its input from it while it is open.
class ValueMask : public PricingTest {
protected:
    ui::headless::DialogExpectation& mask() { return script.dialog("Werte"); }
    // vormask4 returns true on a cancel too, so the tests tell OK from Esc by esca. ASSERT_TRUE
    // leaves just this helper when it fails, and the checks after run() in the test still execute.
    // done() catches scripted steps that the mask did not consume.
    void run() {
        ASSERT_TRUE(vormask4());
        EXPECT_TRUE(script.done()) << script.transcript();
    }
};

TEST_F(ValueMask, MaterialLineShowsItsRowsAndItsRulesRecompute) {
    // The 2 is the quantity, which the VK*Menge row multiplies by: 75.00 * 2 gives the 150.00
    // checked below.
    lineFor("NYM3X1.5", false, {}, 2);
    mask()
        .check([](ui::Dialog& d) {
            for (const char* t : {"Eingabe / Korrektur der Werte", "Rabattgruppe", "Listenpreis", "Nettopreis/St",
                                  "Kalk.gruppe", "Kalk.faktor", "Material-VK", "Montage-VK", "Gesamt-VK", "VK*Menge"})
                EXPECT_TRUE(shows(d, t)) << t;
            EXPECT_FALSE(shows(d, "Stundenlohnsatz"));
            for (const char* f : {"ME", "mindf", "pmindf", "npreisdf", "kgsatzdf", "arttext1", "arttext2", "bpreisdf"})
                EXPECT_NE(entry(d, f), nullptr) << f;
            EXPECT_EQ(entry(d, "lpreis"), nullptr);  // the line's own article: its list price as text
            // Entry buffers carry a decimal comma, while the computed display rows are matched
            // with a point.
            EXPECT_EQ(xb::alltrim(entry(d, "bpreisdf")->buffer), "90,00");
        })
        .type("npreisdf", "50")
        .focus("kgsatzdf")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(entry(d, "bpreisdf")->buffer), "75,00");
            EXPECT_TRUE(shows(d, "75.00")) << d.dump();    // Gesamt-VK, a display rule
            EXPECT_TRUE(shows(d, "150.00")) << d.dump();   // VK*Menge
        })
        .type("mindf", "10")
        .type("pmindf", "0.5")
        .focus("npreisdf")
        .check([](ui::Dialog& d) { EXPECT_TRUE(shows(d, "80.00")) << d.dump(); })
        .press("OK");
    run();
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 75);
    EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 50);
    EXPECT_DOUBLE_EQ(lineNumber("KF"), 1.5);
    EXPECT_DOUBLE_EQ(lineNumber("MIN"), 10);
    EXPECT_DOUBLE_EQ(lineNumber("PMIN"), 0.5);
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 5);
    EXPECT_EQ(lineText("ARTSCH"), "NYM3X1.5");
    EXPECT_EQ(lineText("ARTTEXT1"), "Kabel NYM3X1.5");
    EXPECT_FALSE(g<DialogState>().esca);
}

// Without its dialog (an import's lines) the mask stores what a confirmed one would and
// leaves the dialog state as the shown mask does: its help number, its closing row.
TEST_F(ValueMask, WithoutItsDialogItStoresTheLineAndLeavesItsHelpNumber) {
    lineFor("NYM3X1.5", false, {}, 2);
    // No mask is scripted here: wahlf7 makes vormask4 run without its dialog. The flag holds for
    // one call and is false again afterwards.
    m.wahlf7 = true;
    g<DialogState>().wnr = "H0000";
    Workstation& w = g<Workstation>();
    // The help number and the row start from values that differ from the expected ones, so the
    // checks below fail if vormask4 leaves either untouched.
    w.fa = w.fa1 + 5;
    run();
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 90);
    EXPECT_EQ(lineText("ARTTEXT1"), "Kabel NYM3X1.5");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<DialogState>().wnr, g<DocumentContext>().wnr6);
    EXPECT_EQ(w.fa, w.fa1 - 1);
    EXPECT_FALSE(m.wahlf7);
}

TEST_F(ValueMask, StockCatalogueCopperAndNormalValues) {
    Row nym = article("NYM3X1.5", 100, 60);
    nym["BESTAND"] = xb::Value(12.5, 2);
    // The group factors agree with the article: 100 * 0.6 is the net price 60, and 60 * 1.5 would
    // be a sales price of 90. The stored line below departs from both results.
    masters({nym}, {group("KG", "K1", "KGSATZ", 1.5)}, {group("RG", "R1", "RGSATZ", 0.6)},
            {{{"ARTSCH", xb::Value("NYM3X1.5")}, {"LIEFERER", xb::Value("EL")}, {"KAT", xb::Value("S.12")},
              {"CUM", xb::Value(100.0, 0)}, {"CUG", xb::Value(12.0, 3)}}});
    g<FirmSettings>().xbestand = "J";
    // A stored line of the article whose values leave the article's norm.
    lineFor("NYM3X1.5", true,
            {{"LIEFERER", xb::Value("EL")}, {"NPREIS", xb::Value(55.0, 2)}, {"BPREIS", xb::Value(70.0, 2)},
             {"LPREIS", xb::Value(100.0, 2)}, {"KF", xb::Value(1.2727, 4)}});
    mask()
        .check([](ui::Dialog& d) {
            EXPECT_TRUE(shows(d, "Bestand"));
            EXPECT_TRUE(shows(d, "12.50"));
            // The label may end in a no-break space or in nothing more, and either form is
            // accepted.
            EXPECT_TRUE(shows(d, "Katalog S.\u00A0") || shows(d, "Katalog S."));
            EXPECT_TRUE(shows(d, "CU-Basis"));
            // The brackets hold the article's own 60.00, although the line's net price is 55. The
            // user can thus compare the two, and OK must not replace the line's values with the
            // article's.
            EXPECT_TRUE(shows(d, "[ 60.00 ]"));  // the article's net price
            EXPECT_TRUE(shows(d, "Zahlen in [ ] sind Werte aus Artikeldaten, Firmenkonstanten oder Auftragsstammdaten"));
            EXPECT_EQ(xb::alltrim(entry(d, "bpreisdf")->buffer), "70,00");
        })
        .press("OK");
    run();
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 70);
    EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 55);
}

TEST_F(ValueMask, SalesPriceTypedGivesTheFactor) {
    lineFor("NYM3X1.5", false);
    // The rule also works backwards: a typed sales price keeps the net price and changes the
    // factor, here 120 / 60 = 2. Moving the focus to another field lets the rule run before the
    // check reads the factor.
    mask().type("bpreisdf", "120").focus("arttext1").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(entry(d, "kgsatzdf")->buffer), "2,0000");
    }).press("OK");
    run();
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 120);
    EXPECT_DOUBLE_EQ(lineNumber("KF"), 2);
}

TEST_F(ValueMask, WageLine) {
    lineFor("LOHN1", false);
    // The line kind is set after lineFor and before the mask opens, since it decides which rows
    // and fields the mask builds.
    m.ga1df = "L";
    mask()
        .check([](ui::Dialog& d) {
            EXPECT_TRUE(shows(d, "Stundenlohnsatz"));
            EXPECT_TRUE(shows(d, "Montage-VK"));
            for (const char* t : {"Rabattgruppe", "Listenpreis", "Gesamt-VK", "Material-VK", "Nettopreis/St"})
                EXPECT_FALSE(shows(d, t)) << t;
            for (const char* f : {"mindf", "pmindf", "npreisdf", "kgsatzdf", "bpreisdf"})
                EXPECT_EQ(entry(d, f), nullptr) << f;
            EXPECT_NE(entry(d, "ME"), nullptr);
            EXPECT_TRUE(shows(d, "48.00")) << d.dump();  // the article's wage per hour as installation price
        })
        .press("OK");
    run();
    EXPECT_EQ(lineText("GA"), "L");
    EXPECT_DOUBLE_EQ(lineNumber("MIN"), 12);
    // A wage line carries its value in LOHN alone, so the material sales price has to stay 0.
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 0);
    EXPECT_DOUBLE_EQ(lineNumber("LOHN"), 48) << "the wage per unit the mask showed";
}

TEST_F(ValueMask, FreeLine) {
    lineFor("E", false);
    mask()
        .check([](ui::Dialog& d) {
            EXPECT_FALSE(shows(d, "Listenpreis"));
            EXPECT_FALSE(shows(d, "Stundenlohnsatz"));
            EXPECT_NE(entry(d, "npreisdf"), nullptr);
            EXPECT_NE(entry(d, "kgsatzdf"), nullptr);
        })
        .type("arttext1", "Eigenleistung")
        .type("npreisdf", "10")
        .press("OK");
    run();
    EXPECT_EQ(lineText("ARTTEXT1"), "Eigenleistung");
    EXPECT_EQ(lineText("LIEFERER"), "EI");
    EXPECT_DOUBLE_EQ(lineNumber("NPREIS"), 10);
    EXPECT_DOUBLE_EQ(lineNumber("BPREIS"), 10);
}

TEST_F(ValueMask, CancelLeavesTheLineAsItWas) {
    lineFor("NYM3X1.5", false);
    // lpvkdf gets a known value before the mask opens, so that the last check can show that a
    // cancel leaves it alone.
    docState.lpvkdf = "N";
    m.wahlf7 = false;
    mask().type("arttext1", "geändert").type("npreisdf", "50").key(Esc);
    run();
    EXPECT_TRUE(g<DialogState>().esca);
    // The new line was still blank when the mask opened. Text and prices typed before Esc must not
    // reach it, nor may the defaults that the mask prepared itself.
    for (const char* f : {"ARTSCH", "ARTTEXT1", "ME", "EPOS", "WAEHRUNG"}) EXPECT_EQ(lineText(f), "") << f;
    for (const char* f : {"BPREIS", "NPREIS", "LPREIS", "MIN", "KF"}) EXPECT_DOUBLE_EQ(lineNumber(f), 0) << f;
    EXPECT_EQ(docState.lpvkdf, "N");
}

TEST_F(ValueMask, SupplierChoiceAndSearchThatChoseNothingEndWithoutTheMask) {
    // gleichli of the article search, left with Esc.
    record({"gleichli"}, [](const std::string&) { g<DialogState>().esca = true; });
    lineFor("NYM3X1.5", false);
    run();
    EXPECT_EQ(calls, std::vector<std::string>{"gleichli"});
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(lineText("ARTSCH"), "");

    // A key the master lacks goes to the article search; nothing picked.
    calls.clear();
    record({"artsuch(artschdf,.F.)"});
    lineFor("GIBTSNICHT", false);
    run();
    EXPECT_EQ(calls, std::vector<std::string>{"artsuch(artschdf,.F.)"});
    EXPECT_TRUE(g<DialogState>().esca);

    // During a take-over of several articles the mask is shown all the same.
    lineFor("GIBTSNICHT", false);
    // wahllese stands for the take-over. With it the same unknown key leads to the mask, and OK
    // ends it without a cancel.
    m.wahllese = true;
    mask().press("OK");
    run();
    EXPECT_FALSE(g<DialogState>().esca);
}

TEST_F(ValueMask, ArticlePickedInTheSearchIsPriced) {
    record({"artsuch(artschdf,.F.)"}, [](const std::string&) {
        dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
        a.setOrder(1);
        a.seek(xb::Value("NYM3X1.5"));
        g<DocumentContext>().artschdf = xb::padr("NYM3X1.5", 15);
    });
    lineFor("NYM", false);
    mask().check([](ui::Dialog& d) { EXPECT_TRUE(shows(d, "NYM3X1.5")) << d.dump(); }).press("OK");
    run();
    EXPECT_EQ(lineText("ARTSCH"), "NYM3X1.5");
    EXPECT_EQ(lineText("ARTTEXT1"), "Kabel NYM3X1.5");
    EXPECT_EQ(lineText("LIEFERER"), "EL");
    EXPECT_TRUE(m.artschneuex);
}

TEST_F(ValueMask, MissingFirmOptionsEndTheMaskWithAMessage) {
    // The table is removed before the line is prepared and the mask runs. The failure shows one
    // message, ends like a cancel and leaves the line unwritten.
    std::filesystem::remove(driveF / "STAMM" / "fikonst7.dbf");
    lineFor("NYM3X1.5", false);
    script.message("H9006");
    run();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(lineText("ARTSCH"), "");
}

}  // namespace veq::test
