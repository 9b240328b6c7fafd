/*
 * Runs artbrowse() over the seven standard articles with a scripted user. Each test queues the
 * dialogs and keys in the order they will come up, then calls artbrowse(), which works through
 * them, and script.verify() closes the test. A chosen row shows up in the global document and
 * dialog state, and a cancelled browse returns false.
 */
#include <gtest/gtest.h>

#include "article_fixture.h"
#include "data/myhandler.h"
#include "lookup/a_order.h"
#include "lookup/artbrowse.h"
#include "ui/keys.h"

namespace veq {
namespace {

constexpr const char* kBrowse = "Artikelsuche";

class Browse : public test::ArticleTest {
protected:
    void SetUp() override {
        ArticleTest::SetUp();
        // The browse reaches its search box through this hook, which is global and therefore
        // cleared again in TearDown.
        searchBoxes().perssuches2 = [] { return perssuches2(); };
        // The scripted dialogs are found by their title, so it must equal kBrowse.
        g<DialogState>().titelzeile = kBrowse;
        ws.select(1).setOrder(1);
        ws.area(1).goTop();
    }
    void TearDown() override {
        searchBoxes().perssuches2 = nullptr;
        ArticleTest::TearDown();
    }
    static bool has(ui::Dialog& d, const std::string& text) { return d.dump().find(text) != std::string::npos; }
};

TEST_F(Browse, OrderSwitchesStartAtTheTopAndF6NamesItselfInTheTitle) {
    std::vector<std::string> firsts;
    auto at = [&](ui::Dialog&) { firsts.push_back(field(1, "ARTSCH") + field(1, "LIEFERER")); };
    // Two Downs leave the first row, so landing on DOSE1 after F6 proves the jump to the top; its
    // second text "AP grau" sorts first. F4 orders by supplier and key: AB KAB100 comes first, and
    // GR SCHALTER is last after Ctrl+PgDn.
    script.dialog(kBrowse)
        .key(ui::key::Down)
        .key(ui::key::Down)
        .key(ui::key::fn(6))
        .check(at)
        .check([](ui::Dialog& d) { EXPECT_TRUE(has(d, "Artikelauswahl - Sortierung: Artikeltext 2")); })
        .key(ui::key::F4)
        .check(at)
        .check([](ui::Dialog& d) {
            EXPECT_TRUE(has(d, "Sortierung: LKZ +Artikelschlüssel"));
            EXPECT_FALSE(has(d, "Auswahl des Kunden"));
        })
        .key(ui::key::withCtrl(ui::key::PgDn))
        .check(at)
        .press("OK");
    EXPECT_TRUE(artbrowse(7));
    EXPECT_EQ(firsts, (std::vector<std::string>{"DOSE1GR", "KAB100AB", "SCHALTERGR"}));
    EXPECT_EQ(xb::rtrim(g<DocumentContext>().artschdf), "SCHALTER");
    script.verify();
}

// The list and the net price stand beside the price unit they are of.
TEST_F(Browse, ThePricesStandBesideTheirPriceUnit) {
    dbf::WorkArea& articles = ws.area(1);
    articles.goTop();
    articles.skip(1);  // KAB100 of AB: 100,00 and 65,00 per 100 m
    ASSERT_EQ(field(1, "ARTSCH") + field(1, "LIEFERER"), "KAB100AB");
    ASSERT_TRUE(articles.lockRecord());
    // The standard articles have a price unit of 1. With 100 the row shows that neither price is
    // divided by it: 65.00 stays 65.00.
    articles.fieldPut("PE", xb::Value(100.0, 0));
    articles.unlock();
    articles.goTop();
    script.dialog(kBrowse)
        .key(ui::key::Down)
        .check([](ui::Dialog& d) { EXPECT_TRUE(has(d, "|  100.00 |   65.00 |  100 |")) << d.dump(); })
        .key(ui::key::Esc);
    EXPECT_FALSE(artbrowse(7));
    script.verify();
}

TEST_F(Browse, TheReadInButtonsFollowTheSwitchButTheKeysAlwaysAct) {
    g<ArticleSearch>().f7lese = false;
    script.dialog(kBrowse)
        .check([](ui::Dialog& d) {
            EXPECT_FALSE(has(d, "F8 Sammeln"));
            EXPECT_TRUE(has(d, "Anzahl der Sätze: 7"));
            EXPECT_TRUE(has(d, "SH F4 Mehrfachsuche"));
        })
        .key(ui::key::fn(8))
        .key(ui::key::Esc);
    EXPECT_FALSE(artbrowse(7));
    // The F8 entry outlives Esc here, because artbrowse() does not undo what was collected; after
    // a cancelled search through artsuch() the count is 0 again.
    EXPECT_EQ(g<ArticleSearch>().wahlvar, 1);
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

TEST_F(Browse, SOpensTheSearchBoxAndShiftF3TheDetailWindow) {
    // The search box and the detail window open inside the running browse, so their scripts follow
    // in the order of the keys. The detail text proves that "lohn" had already moved the row to
    // LOHN1 when Shift+F3 was pressed, and the final Enter takes it.
    script.dialog(kBrowse).key('s').key(ui::key::shift(ui::key::fn(3))).key(ui::key::Enter);
    script.dialog("Suche nach Artikelnummer").type("suchwert", "lohn").press("OK");
    std::string shown;
    script.dialog("Detailanzeige").check([&shown](ui::Dialog& d) { shown = d.dump(); }).press("OK");
    EXPECT_TRUE(artbrowse(7));
    EXPECT_NE(shown.find("Montage Elektriker"), std::string::npos);
    EXPECT_EQ(xb::rtrim(g<DialogState>().artsuchdf), "LOHN1");
    EXPECT_EQ(ws.selected(), 1);
    script.verify();
}

TEST_F(Browse, AMultiTermPickMovesTheBrowseOntoTheArticle) {
    ws.area(1).setOrder(2);
    ws.area(1).goTop();
    g<DocumentContext>().artschdf = xb::padr("schalt", 15);
    // OK is pressed on the browse only after the nested search has ended, so it takes the row the
    // pick moved to. The search must also give back order 2, in which the browse was opened.
    script.dialog(kBrowse).press("SH F4 Mehrfachsuche").press("OK");
    script.dialog("Suchbegriff Artikel eingeben").press("OK");
    script.window("Suchbegriff Artikel eingeben");
    script.dialog("Suchbegriff Artikel eingeben").type("nummer", "1").key(ui::key::Enter);
    EXPECT_TRUE(artbrowse(7));
    EXPECT_EQ(xb::rtrim(g<DocumentContext>().artschdf), "SCHALTER");
    EXPECT_EQ(ws.area(1).order(), 2);
    script.verify();
}

}  // namespace
}  // namespace veq
