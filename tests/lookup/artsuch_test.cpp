/*
 * Takes artsuch() through the ways a typed key can go: found at once, asked for by supplier, the
 * special keys E and KD, or the browse after the choice of a method. Most tests start on the
 * document in work area 8 and expect to be back there, whatever the search selected meanwhile. The
 * return value alone does not tell whether the user cancelled; DialogState::esca does. Found
 * articles are read from DocumentContext, ArticleSearch and work area 1.
 */
#include <gtest/gtest.h>

#include "article_fixture.h"
#include "state/wertmaske.h"
#include "lookup/artsuch.h"
#include "ui/keys.h"

namespace veq {
namespace {

constexpr const char* kChoice = "Auswahlverfahren";  // the method choice, by its help id
constexpr const char* kBrowseText1 = "Artikelsuche Artikeltext1";

class Artsuch : public test::ArticleTest {
protected:
    DocumentContext& doc = g<DocumentContext>();
    ArticleSearch& s = g<ArticleSearch>();
    DialogState& d = g<DialogState>();

    void SetUp() override {
        ArticleTest::SetUp();
        d.wnr = "H1100";
        ws.select(8);
    }
    // The method choice, answered with `method` typed and OK.
    void choose(const char* method) {
        // The choice comes up under the help id in wnr, and an earlier dialog may have changed it,
        // so it is set before each one.
        d.wnr = "H1100";
        script.dialog("H1100").type("auswahl1", method).press("OK");
    }
};

TEST_F(Artsuch, AnEmptyKeyEndsTheGroupEntryWhenAskedTo) {
    // No dialog is scripted, as the empty key ends the entry at once. Without the second argument
    // an empty key leads to the method choice instead.
    EXPECT_TRUE(artsuch(std::string(15, ' '), true));
    EXPECT_TRUE(s.grende);
    EXPECT_EQ(ws.selected(), 8);
    script.verify();
}

TEST_F(Artsuch, AKeyOnFileIsTakenWithoutADialog) {
    struct Case {
        const char* key;
        bool artstamm, voreinkor;
        const char* welief;
        const char* tkz1df;
    };
    // A lower-case key finds the upper-case article; the master mode and a direct hit take
    // its supplier, the correction mode only its record type.
    const Case cases[] = {{"dose1", false, false, "GR", "N"},
                          {"LOHN1", false, false, "GR", "L"},
                          {"dose1", true, false, "GR", "N"},
                          {"lohn1", false, true, "", "L"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.artstamm ? " master" : "") + (c.voreinkor ? " correction" : ""));
        g<RunState>().artstamm = c.artstamm;
        doc.voreinkor = c.voreinkor;
        // Emptied for each case, so that the correction case shows the supplier was left alone and
        // not carried over from the case before.
        doc.welief = "";
        ws.select(8);
        EXPECT_TRUE(artsuch(c.key));
        EXPECT_EQ(xb::rtrim(doc.welief), c.welief);
        EXPECT_EQ(s.tkz1df, c.tkz1df);
        EXPECT_EQ(ws.selected(), 8);
        EXPECT_EQ(field(1, "ARTSCH"), xb::upper(c.key));
        EXPECT_FALSE(d.esca);
    }
    script.verify();
}

TEST_F(Artsuch, AKeyAtThreeSuppliersAsksWhichOne) {
    // The unknown supplier "zz" brings the question up again, which is why two dialogs are
    // scripted. The second answer "cd" is accepted in lower case and stored as CD.
    script.dialog("Auswahl Lieferer")
        .check([](ui::Dialog& dlg) { EXPECT_NE(dlg.dump().find("Welcher Lieferer │AB│CD│EF│"), std::string::npos); })
        .type("welief", "zz")
        .press("OK");
    script.dialog("Auswahl Lieferer").type("welief", "cd").press("OK");
    EXPECT_TRUE(artsuch("KAB100"));
    EXPECT_EQ(doc.welief, "CD");
    EXPECT_EQ(field(1, "LIEFERER"), "CD");
    EXPECT_EQ(s.artrecno, ws.area(1).recno());
    EXPECT_EQ(ws.area(1).order(), 1);
    script.verify();
}

TEST_F(Artsuch, ACancelledSupplierQuestionLeavesTheMasterOnTheKey) {
    ws.area(1).setOrder(1);
    script.dialog("Auswahl Lieferer").key(ui::key::Esc);
    // The result is true although the user cancelled, so a caller has to look at esca. The master
    // rests on AB, the first supplier of the key.
    EXPECT_TRUE(artsuch("KAB100"));
    EXPECT_TRUE(d.esca);
    EXPECT_EQ(field(1, "ARTSCH"), "KAB100");
    EXPECT_EQ(field(1, "LIEFERER"), "AB");
    script.verify();
}

TEST_F(Artsuch, EMakesTheLineAFreeOwnArticle) {
    ws.area(8).fieldPut("ARTTEXT1", xb::Value("alt"));
    // The line was at position 100; the entry moves it to the position held in aposdf.
    doc.aposdf = 150;
    EXPECT_TRUE(artsuch("E"));
    EXPECT_EQ(field(8, "LIEFERER"), "EI");
    EXPECT_EQ(field(8, "ME"), "Stck");
    EXPECT_EQ(field(8, "ARTTEXT1"), "");
    EXPECT_EQ(number(8, "APOS"), 150);
    EXPECT_EQ(field(8, "GA"), "N");
    EXPECT_EQ(ws.selected(), 8);
    script.verify();
}

TEST_F(Artsuch, TheCustomerArticleFillsTheLineOnlyFromARecordPicked) {
    const std::filesystem::path kd = inst.folder("KD");
    testsupport::makeTableByName(kd / "kdstamm.dbf",
                                 {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 40, 0}, {"ARTTEXT2", 'C', 40, 0},
                                  {"MIN", 'N', 8, 3}, {"LOHN", 'N', 9, 2}, {"PREIS1", 'N', 9, 2}},
                                 {{{"ARTSCH", xb::Value("KDART")}, {"ARTTEXT1", xb::Value("Sonderteil")},
                                   {"PREIS1", xb::Value(10.0, 2)}, {"MIN", xb::Value(5.0, 3)}}});
    // The cancelled round comes first, while the line still holds ALT100; the picked round then
    // overwrites it.
    for (bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "picked" : "cancelled");
        ws.area(8).goTop();
        record(kKdartsuch, [&] {
            dbf::WorkArea& a = ws.select(33);
            if (!a.used()) a.open((kd / "kdstamm.dbf").string(), "KDSTAMM");
            a.goTop();
            d.esca = !pick;
        });
        EXPECT_TRUE(artsuch("KD"));
        EXPECT_EQ(doc.welief, "KD");
        EXPECT_EQ(d.esca, !pick);
        EXPECT_EQ(ws.selected(), 8);
        if (pick) {
            EXPECT_EQ(field(8, "ARTSCH"), "KDART");
            EXPECT_EQ(field(8, "LIEFERER"), "KD");
            // The price of the customer record, 10.00, becomes the list price, and times the group
            // rate it gives the net price: 10.00 × 0.8 = 8.00.
            EXPECT_DOUBLE_EQ(number(8, "NPREIS"), 8.0);  // KD9999 at 0.8
            EXPECT_DOUBLE_EQ(number(8, "LPREIS"), 10.0);
            EXPECT_DOUBLE_EQ(s.kgsatz, 1.25);
            EXPECT_EQ(s.rgdf, "KD9999");
        } else {
            EXPECT_EQ(field(8, "ARTSCH"), "ALT100");
        }
    }
    script.verify();
}

TEST_F(Artsuch, TheBrowseStartsAtTheTypedTextAndTakesTheRowChosen) {
    struct Case {
        const char* key;
        const char* method;
        const char* title;
        const char* first;  // the row under the cursor when the browse opened
    };
    // The typed text is matched in the order of the chosen method, and lower case is enough:
    // "schal" finds the text "Schalter". That is the last row by text 1, so the Down that follows
    // has nowhere to go, yet OK still takes a row.
    const Case cases[] = {{"KAB", "3", "Artikelsuche Artikelschlüssel", "KAB100"},
                          {"schal", "1", kBrowseText1, "SCHALTER"},
                          {"", "2", "Artikelsuche Artikeltext2", "DOSE1"}};  // "AP grau" sorts first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string first;
        choose(c.method);
        script.dialog(c.title)
            .check([&](ui::Dialog&) { first = field(1, "ARTSCH"); })
            .key(ui::key::Down)
            .press("OK");
        ws.select(8);
        EXPECT_TRUE(artsuch(c.key));
        EXPECT_EQ(first, c.first);
        EXPECT_FALSE(d.esca);
        EXPECT_EQ(ws.selected(), 8);
        EXPECT_TRUE(doc.ueberartsuch);
    }
    script.verify();
}

TEST_F(Artsuch, AnArticleMarkedDeletedStaysHidden) {
    dbf::WorkArea& art = ws.select(1);
    art.setOrder(1);
    ASSERT_TRUE(art.seek(xb::Value("DOSE1")));
    ASSERT_TRUE(art.lockRecord());
    // DOSE1 would be the first row by key. With its record marked deleted, the browse opens on
    // KAB100.
    art.deleteRecord();
    art.unlock();
    ws.select(8);
    std::string first;
    choose("3");
    script.dialog("Artikelsuche Artikelschlüssel").check([&](ui::Dialog&) { first = field(1, "ARTSCH"); }).press("OK");
    EXPECT_TRUE(artsuch(""));
    EXPECT_EQ(first, "KAB100");
    EXPECT_EQ(xb::rtrim(doc.artschdf), "KAB100");
    script.verify();
}

TEST_F(Artsuch, TheTakeOverNamesTheRowsSupplierAndTheKeysGroups) {
    choose("3");
    // Two Downs from AB pass CD and reach EF, the third supplier of KAB100.
    script.dialog("Artikelsuche Artikelschlüssel").key(ui::key::Down).key(ui::key::Down).press("OK");
    EXPECT_TRUE(artsuch("KAB"));
    EXPECT_EQ(xb::rtrim(doc.artschdf), "KAB100");
    EXPECT_EQ(doc.welief, "EF");
    EXPECT_EQ(g<Session>().lkz, "EF");
    // Work area 1 rests on the first supplier of the key, with its groups.
    EXPECT_EQ(field(1, "LIEFERER"), "AB");
    EXPECT_EQ(xb::rtrim(s.rgdf), "R1");
    EXPECT_DOUBLE_EQ(s.rgsatzdf, 0.65);
    EXPECT_DOUBLE_EQ(s.kgsatzdf, 1.25);
    EXPECT_EQ(s.tkz1df, "N");
    script.verify();
}

TEST_F(Artsuch, ACancelledBrowseTakesNothing) {
    for (int how : {0, 1}) {
        SCOPED_TRACE(how ? "Abbruch" : "Esc");
        doc.artschdf = std::string(15, ' ');
        doc.welief = "XX";
        choose("3");
        // F8 collects an article before the browse is left, so there is something to take back:
        // the count, the first quantity and wahllese must all be as if no key had been pressed.
        auto& e = script.dialog("Artikelsuche Artikelschlüssel").key(ui::key::Down).key(ui::key::fn(8));
        if (how) e.press("Abbruch");
        else e.key(ui::key::Esc);
        EXPECT_FALSE(artsuch("KAB"));
        EXPECT_TRUE(d.esca);
        // The marker "XX" set above would be overwritten by any take-over.
        EXPECT_EQ(doc.welief, "XX");
        EXPECT_EQ(s.wahlvar, 0);
        EXPECT_FALSE(g<Wertmaske>().wahllese);
        EXPECT_EQ(g<RunState>().wahlmenge[0], 0);
        EXPECT_EQ(ws.selected(), 8);
    }
    script.verify();
}

TEST_F(Artsuch, OkPastTheLastRowChoosesNothing) {
    doc.artschdf = std::string(15, ' ');
    doc.welief = "XX";
    // No key sorts at or after ZZZ, so the browse opens past the last row and OK has no article to
    // take. That counts as a cancel, with false and esca set.
    choose("3");
    script.dialog("Artikelsuche Artikelschlüssel").press("OK");
    EXPECT_FALSE(artsuch("ZZZ"));
    EXPECT_TRUE(d.esca);
    EXPECT_EQ(doc.welief, "XX");
    script.verify();
}

TEST_F(Artsuch, ACancelledMethodChoiceShowsNoBrowse) {
    // Typing 5 and confirming ends the search just as Abbruch does.
    for (const char* how : {"Abbruch", "5"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "5") choose("5");
        else script.dialog("H1100").press("Abbruch");
        d.wnr = "H1100";
        // A cancelled choice returns true, unlike a cancelled browse, which returns false; esca is
        // set in both.
        EXPECT_TRUE(artsuch("KAB"));
        EXPECT_TRUE(d.esca);
        EXPECT_EQ(ws.selected(), 8);
    }
    script.verify();
}

}  // namespace
}  // namespace veq
