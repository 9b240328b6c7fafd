/*
 * Checks the detail window of an article and two helpers beside it, the label list and the
 * classing of a typed key. adetail() finds its article either from the document line in work area
 * 8 or from the row of work area 1, whichever is selected. The tests read the window as a text
 * dump and compare positions and prices in it. They also check that the caller's work area and
 * record are as before.
 */
#include <gtest/gtest.h>

#include "article_fixture.h"
#include "lookup/adetail.h"
#include "lookup/artetierf.h"
#include "lookup/suchtext.h"
#include "ui/keys.h"

namespace veq {
namespace {

using Detail = test::ArticleTest;

// The group net price is of the article's price unit, as its list price is: 120,00 per 100
// at 0,5 is 60,00 per 100, never 0,60 a piece beside a net price of the unit.
TEST(ArticlePrices, TheGroupNetPriceIsThatOfTheArticlesPriceUnit) {
    struct Case {
        double lpreis, rgsatz, gruppennetto;
    };
    // The third case shows that nothing is rounded to cents: 10.01 × 0.65 stays 6.5065.
    const Case cases[] = {{120, 0.5, 60}, {100, 0.65, 65}, {10.01, 0.65, 6.5065}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpreis);
        EXPECT_NEAR(articlePrices(c.lpreis, c.rgsatz, 0, 1).gruppennetto, c.gruppennetto, 1e-9);
    }
    // The end price is the third argument times the fourth, 10 × 1.25; a list price of 0 plays no
    // part in it.
    EXPECT_DOUBLE_EQ(articlePrices(0, 1, 10, 1.25).endpreis, 12.5);
}

TEST_F(Detail, TheWindowShowsTheLinesArticleAndPutsTheCallerBack) {
    // The document line names KAB100 of supplier EF (group R5 at 0.5, list price 120).
    dbf::WorkArea& doc = ws.select(8);
    doc.goTop();
    doc.skip(1);
    // The fixture opens the document exclusively, so these writes need no record lock.
    doc.fieldPut("ARTSCH", xb::Value("KAB100"));
    doc.fieldPut("LIEFERER", xb::Value("EF"));
    const double line = doc.recno();
    std::string dump;
    script.dialog("Detailanzeige").check([&dump](ui::Dialog& d) { dump = d.dump(); }).press("OK");
    EXPECT_TRUE(adetail());
    EXPECT_NE(dump.find("Trommel"), std::string::npos);
    EXPECT_NE(dump.find("@12.5,85 \"    60.00\""), std::string::npos);  // 120 × 0.5, per piece
    EXPECT_NE(dump.find("@14,5 \"Nettopreis  \""), std::string::npos);   // differs from NPREIS 75
    EXPECT_NE(dump.find("@17,85 \"    93.75    \""), std::string::npos);  // 75 × 1.25
    EXPECT_NE(dump.find("\"F5 Druck\""), std::string::npos);
    EXPECT_EQ(ws.selected(), 8);
    EXPECT_EQ(doc.recno(), line);
    // Called from the document, adetail() leaves the master in order 3, supplier and key. Called
    // over work area 1 it restores the order it found, as the next test shows.
    EXPECT_EQ(ws.area(1).order(), 3);
    EXPECT_EQ(xb::rtrim(g<DialogState>().wnr), "H1997");
    script.verify();
}

TEST_F(Detail, RowFourteenShowsTheNetPriceOnlyWhereItDiffers) {
    struct Case {
        const char* li;
        const char* key;
        const char* row14;
    };
    // 4.00 × 0.65 = 2.60 and 100 × 0.65 = 65 equal the net prices; 120 × 0.5 is not 75.
    const Case cases[] = {{"GR", "DOSE1", "@14,5 \"Sonderpreis  \""}, {"AB", "KAB100", "@14,5 \"Sonderpreis  \""},
                          {"EF", "KAB100", "@14,5 \"Nettopreis  \""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dbf::WorkArea& art = ws.select(1);
        art.setOrder(3);
        art.seek(xb::Value(std::string(c.li) + c.key));
        // Order 3 is needed only to reach the exact supplier. Switching to order 1 keeps the
        // record but gives adetail() an order to restore that differs from the one it uses itself.
        art.setOrder(1);
        const double recno = art.recno();
        std::string dump;
        script.dialog("Detailanzeige").check([&dump](ui::Dialog& d) { dump = d.dump(); }).key(ui::key::Esc);
        // The case before left the flag set by its Esc, so it is cleared to make the check below
        // count for this case.
        g<DialogState>().esca = false;
        adetail();
        EXPECT_NE(dump.find(c.row14), std::string::npos);
        EXPECT_TRUE(g<DialogState>().esca);
        // Opened over work area 1, it gets its own order and record back.
        EXPECT_EQ(art.order(), 1);
        EXPECT_EQ(art.recno(), recno);
    }
    script.verify();
}

TEST_F(Detail, ALineNamingNoArticleShowsOnlyTheNoDataLineAndPrintsWhenRegistered) {
    // The current line holds ALT100, a key that is not in the article master.
    ws.select(8);
    int printed = 0;
    std::string dump;
    script.dialog("Detailanzeige").check([&dump](ui::Dialog& d) { dump = d.dump(); }).key(ui::key::fn(5)).press("OK");
    adetail();
    EXPECT_NE(dump.find("Keine Daten zu diesem Feld möglich"), std::string::npos);
    EXPECT_EQ(printed, 0);
    // SetUp empties the action table, so the first F5 had no print function to call. Once it is
    // registered, the key and the button both reach it, which makes two prints.
    record("artdruck", [&printed] { ++printed; });
    script.dialog("Detailanzeige").key(ui::key::fn(5)).press("F5 Druck").press("OK");
    adetail();
    EXPECT_EQ(printed, 2);
    script.verify();
}

TEST_F(Detail, TheLabelListCyclesThroughItsMarks) {
    const std::filesystem::path list = driveF / "VEQ" / "arteti.dbf";
    // LEER is entered with a blank status, to show that a blank mark is switched to J just as N
    // is.
    testsupport::makeTableByName(list, {{"ARTSCH", 'C', 15, 0}, {"STATUS", 'C', 1, 0}},
                                 {{{"ARTSCH", xb::Value("LEER")}, {"STATUS", xb::Value(" ")}}},
                                 {{"arteti.ntx", "artsch", false}});
    dbf::WorkArea& a = ws.select(50);
    a.open(list.string(), "ARTETI");
    a.addIndex((driveF / "VEQ" / "arteti.ntx").string());
    struct Case {
        const char* key;
        const char* help;
        const char* tail;
        const char* status;
    };
    // The cases build on each other and must stay in this order: the first adds KAB100, the second
    // turns its J into N, the third turns it back.
    const Case cases[] = {{"KAB100", "H1100", " in Liste aufgenommen", "J"},
                          {"KAB100", "H1018", " in Liste deaktiviert", "N"},
                          {"KAB100", "H1018", " in Liste wieder aktiviert", "J"},
                          {"LEER", "H1018", " in Liste wieder aktiviert", "J"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + c.tail);
        // Adding an article keeps the help id set here, while the switching messages come up under
        // H1018.
        g<DialogState>().wnr = "H1100";
        auto& m = script.message(c.help);
        EXPECT_TRUE(artetierf(c.key));
        EXPECT_EQ(m.lines().back(), "Artikel " + xb::padr(c.key, 15) + c.tail);
        EXPECT_EQ(field(50, "STATUS"), c.status);
    }
    // The keys come out in index order with KAB100 once, so switching marks changes the record and
    // adds none.
    EXPECT_EQ(column(50, "ARTSCH"), (std::vector<std::string>{"KAB100", "LEER"}));
    script.verify();
}

TEST_F(Detail, TheTypedKeyIsClassified) {
    ws.area(13).close();
    // The number 4711 exists only as ARTSCH2 in this table and leads to SCHALTER of GR in the
    // master.
    test::makeCatalogueTable(driveF / "VEQ", "ARTIKELB",
                       {{{"ARTSCH", xb::Value("SCHALTER")}, {"LIEFERER", xb::Value("GR")}, {"ARTSCH2", xb::Value("4711")}}});
    ws.area(13).close();
    struct Case {
        const char* key;
        bool grfound, artex;
        const char* master;  // ARTSCH where work area 1 stands
    };
    // A "-" leaves the position of work area 1 unchecked, and an empty string means it stands past
    // the last record, as for TEXTZEILE. Upper and lower case count here: "dose1" is not found,
    // whereas artsuch() accepts it.
    const Case cases[] = {{"TEXTZEILE", true, true, ""},      {"ZULAGE", false, true, "-"},
                          {"TITEL", false, false, "-"},       {"DOSE1", true, true, "DOSE1"},
                          {"dose1", false, false, "-"},       {"4711", false, true, "SCHALTER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ws.select(8);
        ws.area(1).goTop();
        const SuchtextResult r = suchtext(xb::padr(c.key, 15));
        EXPECT_EQ(r.grfound, c.grfound);
        EXPECT_EQ(r.artex, c.artex);
        if (std::string(c.master) != "-") {
            EXPECT_EQ(ws.area(1).eof() ? "" : field(1, "ARTSCH"), c.master);
        }
        EXPECT_EQ(ws.selected(), 8);
    }
    // This text comes from the last case, 4711, so that case has to stay last.
    EXPECT_EQ(xb::rtrim(g<ArticleSearch>().arttext1df), "Schalter");
    script.verify();
}

}  // namespace
}  // namespace veq
