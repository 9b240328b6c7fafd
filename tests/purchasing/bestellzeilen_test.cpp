// The lines of an order being captured, through the keys of the capture window: new
// lines with the number proposed after the order's last one, an article, a free line
// and a group article in its components; corrections; marks, deletion, page breaks,
// empty lines and the line search; the search's read-in key; cancels that change nothing.
#include "bestellzeilen_fixture.h"
#include "common/workareas.h"
#include "lookup/akeyf7.h"
#include "os/syncs.h"
#include "purchasing/erfassung.h"
#include "purchasing/artsuchm.h"
#include "purchasing/beingabe.h"
#include "purchasing/bestzeile.h"
#include "state/articlesearch.h"
#include "state/firm.h"
#include "ui/keys.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using ui::key::Enter;
using ui::key::Esc;

// Drives the capture window with scripted keys and compares the order lines that remain in the
// table. A test first fills articles, groups and lines, narrows the view to order B1, puts the
// cursor on a line and queues the dialogs in the order they will open; only then does fenster()
// play the script. dump() turns the lines into text, one string a line, so that a line too many
// fails as surely as a wrong value. Some tests skip the window and call the line numbering, the
// deletion, the read-in key or the article pick directly, setting the shared document, session and
// search state themselves.
class OrderLines : public OrderLinesTest {};

TEST_F(OrderLines, NewLinesFollowTheOrdersLastLineAndTakeTheArticleItsGroupOrNone) {
    stamm({"K1", "GR", "Kabel NYM", 250, 180, 100});
    stamm({"A", "XY", "Abzweigdose", 3, 2, 0});
    stamm({"C", "GR", "Deckel", 1, 0.5, 0});
    stamm({"G1", "GR", "Dosenset", 10, 8, 0, "J"});
    // Four components go in and two lines come out: the blank one and FEHLT, which has no article
    // record, are passed over without using up a number. The quantities are those of the group
    // itself; ordering 5 of G1 leaves A at 2 and C at 1.
    gruppe("G1", {{"A", "2"}, {""}, {"FEHLT", "1"}, {"C", "1"}});
    zeile(100, "X1");
    zeile(200, "X2");
    zeile(350, "X3");
    zeile(900, "Y9", 1, " ", "B2");
    nurB1();
    aufZeile(200);
    // Each n, in either case, opens one H1906, so three of them need the three H1906 scripts
    // below, in this order. Esc then leaves the window.
    script.dialog("Bestellerfassung").key('n').key('N').key('n').key(Esc);
    script.dialog("H1906")
        .check([](ui::Dialog&) { EXPECT_EQ(g<DocumentContext>().aposdf, 450) << "B2's line 900 does not count"; })
        .type("MENGE", "4")
        .type("artschdf", "k1")
        .key(Enter);
    // The article typed as k1 is found as K1, and the mask opens with its number, supplier and
    // text filled in already.
    script.dialog("H1908")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(d.valueText(*ui::headless::findItem(d, "artschdf"))), "K1");
            EXPECT_EQ(xb::alltrim(d.valueText(*ui::headless::findItem(d, "lkz"))), "GR");
            EXPECT_EQ(xb::alltrim(d.valueText(*ui::headless::findItem(d, "ARTTEXT1"))), "Kabel NYM");
            EXPECT_NE(d.dump().find("\"je 100 St\""), std::string::npos) << "the prices name their unit\n" << d.dump();
        })
        .type("kdnr", "12345")
        .press("OK");
    // E takes no article record: text and net price come from the mask alone, and the line keeps a
    // gross price of 0.00 beside the typed 1.50.
    script.dialog("H1906").type("artschdf", "E").key(Enter);
    script.dialog("H1908").type("ARTTEXT1", "Schrauben").type("NPREIS", "1.50").press("OK");
    // No H1908 follows for a group article. Its head line and its components are written straight
    // from H1906, the head with the typed quantity 5.
    script.dialog("H1906").type("MENGE", "5").type("artschdf", "G1").key(Enter);
    fenster();
    // Component A keeps XY, the supplier of its own article record, although the order and the
    // group's head line carry GR.
    EXPECT_EQ(dump({"BPREIS", "NPREIS", "PE", "LPREIS", "LKZ", "KOMMISSION", "PERSNR", "GA", "APOSSTR", "ME"}),
              (std::vector<std::string>{
                  "100 X1 1.00 [ ] BPREIS=0.00 NPREIS=0.00 PE=0.00 LPREIS=0.00 LKZ=GR KOMMISSION= PERSNR= GA= APOSSTR=100 ME=",
                  "200 X2 1.00 [ ] BPREIS=0.00 NPREIS=0.00 PE=0.00 LPREIS=0.00 LKZ=GR KOMMISSION= PERSNR= GA= APOSSTR=200 ME=",
                  "350 X3 1.00 [ ] BPREIS=0.00 NPREIS=0.00 PE=0.00 LPREIS=0.00 LKZ=GR KOMMISSION= PERSNR= GA= APOSSTR=350 ME=",
                  "450 K1 4.00 [ ] BPREIS=250.00 NPREIS=180.00 PE=100.00 LPREIS=250.00 LKZ=GR KOMMISSION=Neubau Meier "
                  "PERSNR=12345 GA= APOSSTR=450 ME=St",
                  "550 E 1.00 [ ] BPREIS=0.00 NPREIS=1.50 PE=1.00 LPREIS=0.00 LKZ=GR KOMMISSION=Neubau Meier PERSNR= GA= "
                  "APOSSTR=550 ME=Stck",
                  "650 GRUPPENARTIKEL 5.00 [ ] BPREIS=10.00 NPREIS=8.00 PE=1.00 LPREIS=10.00 LKZ=GR KOMMISSION=Neubau Meier "
                  "PERSNR= GA=G APOSSTR=650 ME=St",
                  "750 A 2.00 [ ] BPREIS=3.00 NPREIS=2.00 PE=1.00 LPREIS=3.00 LKZ=XY KOMMISSION=Neubau Meier PERSNR= GA=J "
                  "APOSSTR=750 ME=St",
                  "850 C 1.00 [ ] BPREIS=1.00 NPREIS=0.50 PE=1.00 LPREIS=1.00 LKZ=GR KOMMISSION=Neubau Meier PERSNR= GA=J "
                  "APOSSTR=850 ME=St",
                  "900 Y9 1.00 [ ] BPREIS=0.00 NPREIS=0.00 PE=0.00 LPREIS=0.00 LKZ=GR KOMMISSION= PERSNR= GA= APOSSTR=900 ME=",
              }));
    // Index 3 is the first new line, after the existing 100, 200 and 350.
    EXPECT_EQ(dump({"BESTDAT"}).at(3), "450 K1 4.00 [ ] BESTDAT=20240508") << "a new line is dated";
}

TEST_F(OrderLines, AGroupTakesTheSupplierItNamesForAComponent) {
    stamm({"A", "AA", "Dose von AA", 3, 2, 0});
    stamm({"A", "GR", "Dose von GR", 4, 3, 0});
    stamm({"G1", "GR", "Set", 10, 8, 0, "J"});
    // Article A exists from two suppliers, AA at 2.00 net and GR at 3.00. The third entry names
    // GR, so the component must come out at 3.00; a search by article number alone could stop at
    // the record of AA.
    gruppe("G1", {{"A", "2", "GR"}});
    nurB1();
    script.dialog("Bestellerfassung").key('n').key(Esc);
    // The order has no lines yet, so the numbering starts at 100. No quantity is typed either, and
    // the head line gets 1.
    script.dialog("H1906").type("artschdf", "G1").key(Enter);
    fenster();
    EXPECT_EQ(dump({"LKZ", "NPREIS"}), (std::vector<std::string>{"100 GRUPPENARTIKEL 1.00 [ ] LKZ=GR NPREIS=8.00",
                                                                "200 A 2.00 [ ] LKZ=GR NPREIS=3.00"}));
}

TEST_F(OrderLines, CancelsChangeNothing) {
    stamm({"K1", "GR", "Kabel NYM", 250, 180, 100});
    zeile(100, "K1", 2);
    nurB1();
    aufZeile(100);
    const auto vorher = dump({"ARTTEXT1", "NPREIS", "LKZ"});
    // Three ways out are tried in one run: the first n is left with Esc in H1906, the second gets
    // as far as H1908 and is cancelled there, and Enter opens the existing line in H1904, where
    // typed changes are dropped.
    script.dialog("Bestellerfassung").key('n').key('n').key(Enter).key(Esc);
    script.dialog("H1906").type("artschdf", "K1").key(Esc);
    script.dialog("H1906").type("artschdf", "K1").key(Enter);
    script.dialog("H1908").type("ARTTEXT1", "geändert").press("Abbruch");
    script.dialog("H1904").type("MENGE", "9").type("ARTTEXT1", "anders").type("lkz", "GR").press("Abbruch");
    fenster();
    // The comparison covers the number of lines too, so a blank line appended for a cancelled
    // entry and left behind would show up here.
    EXPECT_EQ(dump({"ARTTEXT1", "NPREIS", "LKZ"}), vorher);
}

// The read-in key writes into the order line at once, while the mask is still open. Leaving the
// mask's own entries unsaved is therefore not enough for Abbruch: the line has to go back to what
// it held before the mask opened.
TEST_F(OrderLines, AbbruchInTheMaskAlsoTakesBackWhatTheReadInKeyWrote) {
    stamm({"K1", "GR", "Kabel NYM", 250, 180, 100});
    stamm({"K2", "AB", "Kabel NYY", 300, 200, 10});
    zeile(100, "K1", 2);
    nurB1();
    aufZeile(100);
    const auto vorher = dump({"NPREIS", "PE", "APOSSTR"});
    script.dialog("Bestellerfassung").key(Enter).key(Esc);
    script.dialog("H1904")
        .check([](ui::Dialog&) {
            // F7 of the article search opened from the mask, on K2.
            dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
            art.setOrder(1);
            // The key takes the article on which the article table stands, so the seek has to come
            // before the call.
            ASSERT_TRUE(art.seek(xb::Value(std::string("K2"))));
            akeyf7();
            // Shows that the line really was changed before the cancel; without this the final
            // comparison would also pass if the key had done nothing.
            EXPECT_EQ(fieldText(z(), "ARTSCH").substr(0, 2), "K2");
        })
        .press("Abbruch");
    fenster();
    EXPECT_EQ(dump({"NPREIS", "PE", "APOSSTR"}), vorher);
}

// No filter is set here, so the function has to keep to the order by itself. Lines of A0 and B2
// lie on both sides of B1, and neither 50 nor 900 may come back. The third argument is returned
// unchanged when the order has no lines, hence 7 for C1.
TEST_F(OrderLines, TheProposalFollowsTheOrderAloneAlsoWithoutTheCapturesFilter) {
    zeile(100, "X1");
    zeile(350, "X3");
    zeile(900, "Y9", 1, " ", "B2");
    zeile(50, "Y0", 1, " ", "A0");
    EXPECT_EQ(letzteZeile(z(), "B1", 7), 350);
    EXPECT_EQ(letzteZeile(z(), "C1", 7), 7) << "an order without lines";
}

TEST_F(OrderLines, TheMaskCorrectsTheLineOnOkAndRenumbersALineZero) {
    stamm({"K1", "GR", "Kabel NYM", 250, 180, 100});
    stamm({"K2", "AB", "Kabel NYY", 300, 200, 10});
    // A line with number 0 and quantity 0: after OK it carries number 100 and quantity 1, although
    // neither was typed.
    zeile(0, "K1", 0);
    nurB1();
    script.dialog("Bestellerfassung").key(Enter).key(Esc);
    script.dialog("H1904")
        .check([](ui::Dialog&) {
            // The new number is settled when the mask opens, not first on OK.
            EXPECT_EQ(g<DocumentContext>().aposdf, 100);
        })
        .type("artschdf", "K2")
        .type("ARTTEXT2", "Ring 50 m")
        .check([](ui::Dialog&) { EXPECT_EQ(g<Session>().lkz, "AB") << "the article's supplier"; })
        .press("OK");
    fenster();
    EXPECT_EQ(dump({"ARTTEXT2", "LKZ", "APOSSTR"}),
              (std::vector<std::string>{"100 K2 1.00 [ ] ARTTEXT2=Ring 50 m LKZ=AB APOSSTR=100"}));
}

TEST_F(OrderLines, MarksPageBreaksEmptyLinesAndTheDeletion) {
    g<FirmSettings>().markzeichen = "#";
    zeile(100, "K1");
    zeile(200, "K2");
    zeile(300, "K3");
    zeile(400, "K4");
    // A line of another order that already carries the deletion mark; it has to survive the
    // deletion further down.
    zeile(500, "Z9", 1, "*", "B2");
    nurB1();
    aufZeile(100);
    script.dialog("Bestellerfassung")
        .key('l')                    // 100 marked for deletion
        .key(ui::key::F4)            // no letter S: no search opens
        .key(ui::key::Down)
        .key('Y')                    // 200 print mark
        .key('L')                    // ... replaced by the deletion mark
        .key('w')                    // ... and taken away
        .key('y')                    // print mark again
        .key(ui::key::Down)
        .key('u')                    // 302 page break after 300
        .key(ui::key::alt(ui::key::vk('L')))  // 304 empty line after it
        .key(Esc);
    fenster();
    EXPECT_EQ(dump({"LKZ", "KOMMISSION"}),
              (std::vector<std::string>{"100 K1 1.00 [*] LKZ=GR KOMMISSION=", "200 K2 1.00 [#] LKZ=GR KOMMISSION=",
                                        "300 K3 1.00 [ ] LKZ=GR KOMMISSION=",
                                        "302 SEITENUMBRUCH 0.00 [ ] LKZ=GR KOMMISSION=Neubau Meier",
                                        "304 LEERZEILE 0.00 [ ] LKZ=GR KOMMISSION=Neubau Meier",
                                        "400 K4 1.00 [ ] LKZ=GR KOMMISSION=", "500 Z9 1.00 [*] LKZ=GR KOMMISSION="}));

    aufZeile(200);
    // The star key deletes the marked lines of the order. Of the seven lines above only 100 goes;
    // 200 has the print mark, and the marked 500 belongs to B2, which leaves six.
    script.dialog("Bestellerfassung").key('*').key(Esc);
    fenster();
    EXPECT_EQ(cursor(), 200) << "the cursor stays on its line";
    EXPECT_EQ(dump().size(), 6u) << "only the lines of the order marked are deleted: "
                                 << ::testing::PrintToString(dump());
}

TEST_F(OrderLines, TheMarkedLinesOfALongOrderGoInOneChange) {
    const int n = 1000;
    dbf::WorkArea& a = z();
    for (int k = 1; k <= n; ++k) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BESTNR", xb::Value(std::string(k == n ? "B2" : "B1")));
        a.fieldPut("APOS", xb::Value(k * 100.0, 0));
        // The number is right-aligned in six places so that it sorts as text in numeric order; the
        // largest here, 1000 * 100 = 100000, just fills them.
        a.fieldPut("APOSSTR", xb::Value(xb::str(k * 100.0, 6, 0)));
        a.fieldPut("ARTSCH", xb::Value("A" + std::to_string(k)));
        a.fieldPut("M", xb::Value(std::string(k % 2 || k == n ? "*" : " ")));  // the last, of B2, marked too
    }
    a.commit();
    // Counted after the commit, so that the syncs of filling the table stay out of the
    // measurement.
    const std::uint64_t vorher = os::syncCount();
    ASSERT_TRUE(markierteEntfernen(a));
    // The limit is 10 + 1000 / 500 = 12 syncs; one for each deleted line would be 500.
    EXPECT_LE(os::syncCount() - vorher, 10u + n / 500) << "one change, not one a line";
    int geloescht = 0, b2 = 0;
    // Without the filter the loop also meets the line of B2. Deleted records are only flagged and
    // still visited, so they can be counted.
    a.clearFilter();
    for (a.goTop(); !a.eof(); a.skip(1)) {
        geloescht += a.deleted();
        b2 += xb::alltrim(fieldText(a, "BESTNR")) == "B2" && !a.deleted();
    }
    EXPECT_EQ(geloescht, n / 2) << "every marked line of B1";
    EXPECT_EQ(b2, 1) << "another order's marked line stays";
}

TEST_F(OrderLines, TextLinesOfTheOrderAreWrittenAndCorrectedInTheirDialog) {
    zeile(100, "K1");
    zeile(300, "K3");
    nurB1();
    aufZeile(100);
    script.dialog("Bestellerfassung").key('t').key(Enter).key(Esc);
    script.dialog("Erfassung/Korrektur Textzeilen").type("dimenstext1", "Anlieferung Tor 2").press("OK");
    script.dialog("H1904").type("ARTTEXT2", "bis 7 Uhr").press("OK");
    fenster();
    EXPECT_EQ(cursor(), 102) << "the cursor on the first text line";
    const auto zeilen = dump({"ARTTEXT1", "ARTTEXT2", "BESTNR", "APOSSTR", "BESTDAT"});
    // Guards the access to index 1 below. Only a lower limit is set on the number of lines; what
    // matters is that the text line comes second and 300 last.
    ASSERT_GE(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[1], "102 TEXTZEILE 0.00 [ ] ARTTEXT1=Anlieferung Tor 2 ARTTEXT2=bis 7 Uhr BESTNR=B1 APOSSTR=102 "
                         "BESTDAT=20240508")
        << "the order's text line, numbered for its index and dated";
    EXPECT_EQ(zeilen.back().substr(0, 6), "300 K3");
}

TEST_F(OrderLines, TheLineSearchGoesToTheNumberOrTheNextAndACancelStays) {
    zeile(200, "K2");
    zeile(300, "K3");
    nurB1();
    aufZeile(200);
    script.dialog("Bestellerfassung").key('s').key(Esc);
    script.dialog("Suche Zeile").type("suchstring", "250").key(Enter);
    fenster();
    EXPECT_EQ(cursor(), 300);
    script.dialog("Bestellerfassung").key('S').key(Esc);
    script.dialog("Suche Zeile").type("suchstring", "100").key(Esc);
    fenster();
    EXPECT_EQ(cursor(), 300);
}

TEST_F(OrderLines, TheReadInKeyWritesTheArticleAndAgainRaisesTheQuantity) {
    stamm({"K1", "GR", "Kabel NYM", 250, 180, 100});
    stamm({"K2", "GR", "Kabel NYY", 300, 200, 0});
    zeile(100, "ALT", 7);
    nurB1();
    aufZeile(100);
    g<DocumentContext>().aposdf = 300;
    g<ArticleSearch>().wahlalt = std::string(15, ' ');
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(1);
    auto f7 = [&](const char* artsch) {
        dbf::workspace().select(area::ARTIKEL);
        ASSERT_TRUE(art.seek(xb::Value(std::string(artsch))));
        akeyf7();
        // The key writes in the order lines' area and must select the article area again, because
        // the search that called it goes on there.
        EXPECT_EQ(dbf::workspace().selected(), area::ARTIKEL) << "the search's area again";
    };
    f7("K1");
    EXPECT_EQ(dump({"NPREIS", "PE", "BESTNR"}), (std::vector<std::string>{"400 K1 1.00 [ ] NPREIS=180.00 PE=100.00 BESTNR=B1"}));
    // The same article again counts up, from 1 to 2, and keeps number 400. A different one, K2
    // below, replaces the line and starts at 1 again, just as K1 did not add to the 7 of the old
    // line.
    f7("K1");
    EXPECT_EQ(dump(), (std::vector<std::string>{"400 K1 2.00 [ ]"}));
    f7("K2");
    EXPECT_EQ(dump(), (std::vector<std::string>{"400 K2 1.00 [ ]"}));
}

// Wholesale articles under the second price unit, as the import stores them (cable at
// 85,00 per 100 m, 59,50 net; screws at 15,43 per 1000, 10,80 net), read into the order:
// each line takes the price of the article's unit with that unit, not the cent of one.
TEST_F(OrderLines, AnArticleOfASecondPriceUnitIsOrderedAtThatUnitsPrice) {
    // The price of a single piece is rounded to cents and cannot be multiplied back: 15.43 per
    // 1000 becomes 0.02, which would give 20.00 for a thousand, and 10.80 becomes 0.01, which
    // would give 10.00.
    const auto wholesale = [](const char* artsch, double list, double net, double per) {
        stamm({artsch, "GR", "Kabel NYM", xb::round(list / per, 2), xb::round(net / per, 2), 1});
        dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
        // Moves to the record that stamm has just added, to fill in the second unit's fields.
        art.goBottom();
        ASSERT_TRUE(art.lockRecord());
        art.fieldPut("PE2", xb::Value(per, 2));
        art.fieldPut("LPREIS2", xb::Value(list, 2));
        art.fieldPut("NPREIS2", xb::Value(net, 2));
        art.commit();
        art.unlock();
    };
    wholesale("KABEL", 85.00, 59.50, 100);
    wholesale("SCHRAUBE", 15.43, 10.80, 1000);
    zeile(100, "ALT", 7);
    nurB1();
    aufZeile(100);
    g<DocumentContext>().aposdf = 300;
    g<ArticleSearch>().wahlalt = std::string(15, ' ');
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(1);
    const auto readIn = [&](const char* artsch) {
        dbf::workspace().select(area::ARTIKEL);
        EXPECT_TRUE(art.seek(xb::Value(std::string(artsch))));
        akeyf7();
        return dump({"BPREIS", "NPREIS", "PE"});
    };
    EXPECT_EQ(readIn("KABEL"), std::vector<std::string>{"400 KABEL 1.00 [ ] BPREIS=85.00 NPREIS=59.50 PE=100.00"});
    EXPECT_EQ(readIn("SCHRAUBE"), std::vector<std::string>{"400 SCHRAUBE 1.00 [ ] BPREIS=15.43 NPREIS=10.80 PE=1000.00"});
}

TEST_F(OrderLines, TheArticlePickLeavesAFreeLineAndAnUnknownNumberWithoutAChoiceAsTyped) {
    stamm({"K1", "GR", "Kabel NYM", 250, 180, 100});
    // A supplier code that no article here has, so that any change made by the pick is visible.
    g<Session>().lkz = "QQ";
    g<DocumentContext>().artschdf = xb::padr("ZZ", 15);
    // E stands for a free line: the supplier stays and nothing counts as found. The call with K1
    // then sets the flag, the supplier and the article text from the record.
    artsuchm("E");
    EXPECT_EQ(g<Session>().lkz, "QQ");
    EXPECT_FALSE(g<OrderCapture>().mfound);
    artsuchm("K1");
    EXPECT_TRUE(g<OrderCapture>().mfound);
    EXPECT_EQ(g<Session>().lkz, "GR");
    EXPECT_EQ(xb::alltrim(g<OrderCapture>().artikeltext), "Kabel NYM");
}

}  // namespace
}  // namespace veq::test
