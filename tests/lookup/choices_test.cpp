/*
 * Runs the article lookups on the test's article table and compares the shared state they leave
 * behind. A lookup takes its settings from that state and from the record under the cursor of area
 * 1, so a test sets both first. The windows it will open are scripted next, and then the lookup is
 * called. Its answer is read from the cursor, the selected supplier and the cancel flag rather
 * than from the return value alone. The closing verify compares the script with what was really
 * shown.
 */
#include <gtest/gtest.h>

#include "article_fixture.h"
#include "state/wertmaske.h"
#include "lookup/a_order.h"
#include "lookup/buttonwahl.h"
#include "lookup/gleichli.h"
#include "xb/number.h"
#include "ui/keys.h"

namespace veq {
namespace {

using Choices = test::ArticleTest;

// A leave is judged by three values together: the entry, its copy in the mask and esca. With the
// switch at 3, OK gives 3, 3 and false. Typing 5 gives 5 with the copy left at 0 and esca true.
// Typing 8 does the same, except with artstamm set, where the call ends with 0, 0 and no cancel.
TEST_F(Choices, TheMethodChoiceEndsAsTheUserLeavesIt) {
    struct Case {
        double fiko11df;
        bool artstamm;
        std::function<void(ui::headless::DialogExpectation&)> act;
        double auswahl1, auswahl2;
        bool esca;
    };
    const Case cases[] = {
        {3, false, [](auto& e) { e.press("OK"); }, 3, 3, false},
        {1, false, [](auto& e) { e.press("Volltext"); }, 4, 4, false},
        {0, false, [](auto& e) { e.press("Art.schlüssel"); }, 3, 3, false},
        {1, false, [](auto& e) { e.type("auswahl1", "5").press("OK"); }, 5, 0, true},
        {1, false, [](auto& e) { e.type("auswahl1", "8").press("OK"); }, 8, 0, true},
        {1, true, [](auto& e) { e.type("auswahl1", "8").press("OK"); }, 0, 0, false},
        {1, false, [](auto& e) { e.press("Abbruch"); }, 9, 0, true},
        // Esc keeps no entry: the preset stays.
        {1, false, [](auto& e) { e.type("auswahl1", "2").key(ui::key::Esc); }, 1, 0, true},
        // A blank firm switch: OK waits for a number.
        {0, false, [](auto& e) { e.press("OK").type("auswahl1", "1").press("OK"); }, 1, 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        // The state outlives a round of the loop, so the switch, artstamm, esca and the window
        // number are set anew; otherwise a case would start from the cancel of the one before.
        g<FirmSettings>().fiko11df = c.fiko11df;
        g<RunState>().artstamm = c.artstamm;
        g<DialogState>().esca = false;
        g<DialogState>().wnr = "H1100";
        // The switch must appear as the preset of the entry, written as one digit: 3 is looked for
        // as "3" in the dump.
        auto& e = script.dialog("H1100").check([&c](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("[auswahl1] = \"" + xb::alltrim(xb::str(c.fiko11df, 1, 0)) + "\""), std::string::npos);
        });
        // The key presses join the script before buttonwahl() runs, because the call itself plays
        // them and returns when the window is closed.
        c.act(e);
        EXPECT_TRUE(buttonwahl());
        EXPECT_EQ(g<DialogState>().auswahl1, c.auswahl1);
        EXPECT_EQ(g<Wertmaske>().auswahl2, c.auswahl2);
        EXPECT_EQ(g<DialogState>().esca, c.esca);
    }
    script.verify();
}

// DOSE1 has the single supplier GR, so gleichli() takes it from the record under the cursor. No
// window is scripted here.
TEST_F(Choices, OneSupplierIsTakenWithoutAQuestion) {
    dbf::WorkArea& art = ws.select(1);
    art.setOrder(1);
    ASSERT_TRUE(art.seek(xb::Value("DOSE1")));
    EXPECT_TRUE(gleichli());
    EXPECT_EQ(g<DocumentContext>().welief, "GR");
    EXPECT_EQ(g<ArticleSearch>().artrecno, art.recno());
    script.verify();
}

// KAB100 is stocked under several suppliers. With kor set the record under the cursor, AB, is
// taken as it is; gleichkor brings the question back for one call and is cleared by it.
TEST_F(Choices, TheCorrectionModeAsksOnlyWhenForced) {
    DocumentContext& doc = g<DocumentContext>();
    dbf::WorkArea& art = ws.select(1);
    art.setOrder(1);
    doc.kor = true;
    ASSERT_TRUE(art.seek(xb::Value("KAB100")));
    const double first = art.recno();
    gleichli();
    EXPECT_EQ(art.recno(), first);
    EXPECT_EQ(doc.welief, "AB");

    g<Wertmaske>().gleichkor = true;
    art.seek(xb::Value("KAB100"));
    // The code is typed in small letters and comes back as EF, and the cursor of the article table
    // has moved to that supplier's record.
    script.dialog("Auswahl Lieferer").type("welief", "ef").press("OK");
    gleichli();
    EXPECT_EQ(doc.welief, "EF");
    EXPECT_EQ(field(1, "LIEFERER"), "EF");
    EXPECT_FALSE(g<Wertmaske>().gleichkor);
    script.verify();
}

TEST_F(Choices, NothingIsAskedForTheOwnArticleOrRightAfterTheBrowse) {
    DocumentContext& doc = g<DocumentContext>();
    dbf::WorkArea& art = ws.select(1);
    art.setOrder(1);
    art.seek(xb::Value("KAB100"));
    // The key E leads to the supplier EI although the cursor stands on KAB100, so here the entered
    // key decides and not the record.
    doc.artschdf = xb::padr("E", 15);
    gleichli();
    EXPECT_EQ(doc.welief, "EI");
    EXPECT_EQ(g<ArticleSearch>().liefererdf, "EI");
    // Right after a browse the supplier has already been chosen. The value XX belongs to no
    // record, so its survival shows that gleichli() did not work the supplier out again.
    doc.ueberartsuch = true;
    doc.artschdf = xb::padr("KAB100", 15);
    doc.welief = "XX";
    gleichli();
    EXPECT_EQ(doc.welief, "XX");
    script.verify();
}

TEST_F(Choices, AnOrderSwitchStartsAtTheTopAndNamesTheOrder) {
    dbf::WorkArea& art = ws.select(1);
    // The cursor starts at the bottom, here and after each case, so that finding the first record
    // proves the switch moved it.
    art.goBottom();
    Session& s = g<Session>();
    s.browsetitel = "Artikelauswahl";
    struct Case {
        int order;
        const char* first;
        const char* sortzeige;
        const char* title;
    };
    // Order 5 comes first because it alone extends the browse title. The next case, order 2, must
    // then show the bare title again. Order 3 sorts by supplier before article key, which puts
    // KAB100 of AB ahead of DOSE1 of GR.
    const Case cases[] = {{5, "DOSE1", "Sortierung: Artikeltext 2", "Artikelauswahl - Sortierung: Artikeltext 2"},
                          {2, "DOSE1", "Sortierung: Artikeltext 1 ", "Artikelauswahl"},
                          {3, "KAB100", "Sortierung: LKZ +Artikelschlüssel", "Artikelauswahl"},
                          {1, "DOSE1", "Sortierung: Artikelschlüssel    ", "Artikelauswahl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(a_order(c.order), c.order);
        EXPECT_EQ(art.order(), c.order);
        EXPECT_EQ(field(1, "ARTSCH"), c.first);
        EXPECT_EQ(g<ArticleSearch>().sortzeige, c.sortzeige);
        EXPECT_EQ(s.browsetitel, c.title);
        EXPECT_EQ(s.stype, "C");
        art.goBottom();
    }
}

TEST_F(Choices, TheSearchBoxSeeksInTheCurrentOrder) {
    dbf::WorkArea& art = ws.select(1);
    struct Case {
        int order;
        const char* title;
        const char* typed;
        const char* at;  // ARTSCH + LIEFERER after the seek
    };
    // The typed text is matched against the key of the current order. In order 3 "cdkab" means
    // supplier CD and a key beginning with KAB. An empty entry goes to the top, and one beyond the
    // last key leaves the cursor at the end of the table.
    const Case cases[] = {{3, "Suche nach Lieferer und Artikelschlüssel", "cdkab", "KAB100CD"},
                          {2, "Suche nach Artikeltext 1", "kabel nym-j 5", "KAB200GR"},
                          {1, "Suche nach Artikelnummer", "", "DOSE1GR"},
                          {1, "Suche nach Artikelnummer", "ZZZ", "<eof>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        art.setOrder(c.order);
        art.goBottom();
        script.dialog(c.title).type("suchwert", c.typed).press("OK");
        EXPECT_TRUE(perssuches2());
        EXPECT_EQ(art.eof() ? "<eof>" : field(1, "ARTSCH") + field(1, "LIEFERER"), c.at);
    }
    art.setOrder(1);
    art.goTop();
    const double recno = art.recno();
    // KAB would have moved the cursor from DOSE1 to KAB100, so an unchanged record number shows
    // that Esc drops the entry.
    script.dialog("Suche nach Artikelnummer").type("suchwert", "KAB").key(ui::key::Esc);
    perssuches2();
    EXPECT_EQ(art.recno(), recno);
    script.verify();
}

}  // namespace
}  // namespace veq
