// Entering and correcting a document line: the proposal and the line-number rule, the
// refusals, the duplicate check, the key words, the plain take-over, the take-over of
// marked articles and the re-read of a line.
#include <gtest/gtest.h>

#include <map>

#include "common/priceunit.h"
#include "editor/kdartsuch.h"
#include "editor/vormask4.h"
#include "entry_fixture.h"
#include "state/articlesearch.h"
#include "state/folders.h"
#include "ui/read.h"

namespace veq::test {
namespace {

using namespace ui::key;

// Twenty is added before rounding up to a hundred: 180 gives exactly 200 and proposes it, 181
// gives 201 and proposes 300. An empty document, with last number 0, starts at 100.
TEST(LineNumbers, ProposalIsTheNextHundredAtLeastTwentyAbove) {
    for (auto [last, proposal] : std::vector<std::pair<double, double>>{
             {0, 100}, {100, 200}, {150, 200}, {180, 200}, {181, 300}, {199, 300}, {200, 300}})
        EXPECT_EQ(neueZeilennummer(last), proposal) << last;
    // This one knows no minimum distance, so 290 goes to 300. The result is still always above the
    // given number: 300 gives 400, not 300.
    for (auto [last, next] : std::vector<std::pair<double, double>>{{0, 100}, {250, 300}, {290, 300}, {300, 400}})
        EXPECT_EQ(naechsteHundert(last), next) << last;
}

TEST_F(EntryTest, TheDialogProposesTheNumberAfterTheLastLine) {
    for (double last : {0.0, 181.0}) {
        offer(last == 0 ? std::vector<Line>{} : std::vector<Line>{line(last, "4712")});
        double proposed = 0;
        // The number is read while the dialog is open; Esc then ends it, which leaves "N" as the
        // answer.
        entry().check([&](ui::Dialog&) { proposed = v.aposdf; }).key(Esc);
        newLine();
        EXPECT_EQ(proposed, last == 0 ? 100 : 300);
        EXPECT_EQ(v.antwort, "N");
        // Each round offers a new document, so the tables are closed and opened again before the
        // next one.
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
}

// Fields typed in the dialog and data found by the article search meet in one record: quantity and
// position come from the keys, supplier, prices and factors from the search. The value mask is
// opened once and receives the article.
TEST_F(EntryTest, ANewLineIsWrittenWithTheDialogsValuesAndHandedToTheValueMask) {
    offer({line(100, "4712")});
    entry().type("menge1df", "3").type("epos1df", "1.1").type("artschdf", "4711").key(PgDn);
    newLine();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "4712", 1}, {200, "4711", 3}}));
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks[0].artschdf, "4711");
    // The new line has the highest number, 200, and so is the last one.
    doc().goBottom();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "EPOS")), "1.1");
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "LIEFERER")), "GC");  // the supplier the search found
    EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS").number(), 10);
    EXPECT_DOUBLE_EQ(doc().fieldGet("KF").number(), 1.5);
    EXPECT_DOUBLE_EQ(doc().fieldGet("PMIN").number(), 0.8);
}

TEST_F(EntryTest, AnExistingNumberTurnsTheDialogToThatLine) {
    offer({line(100, "4712", " ", "A", 4), line(200, "4711")});
    std::string ga;
    double menge = 0;
    // The steps run in the order written, so the values are read after the number has been typed
    // and before PgDn accepts the dialog.
    entry().type("aposdf", "100").type("artschdf", "4711").check([&](ui::Dialog&) {
        ga = g<Wertmaske>().ga1df;
        menge = g<Wertmaske>().menge1df;
    }).key(PgDn);
    newLine();
    EXPECT_EQ(ga, "A");
    EXPECT_EQ(menge, 4);
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "4711", 4}, {200, "4711", 1}}));
}

// The entry adds its record while the dialog is still open. After Esc that record still counts in
// records(), but shown() no longer lists it.
TEST_F(EntryTest, ACancelledEntryWritesNothingWhateverNumbersWereTyped) {
    offer({line(100, "4712")});
    const auto before = records();
    entry().type("aposdf", "300").type("artschdf", "4711").type("aposdf", "400").type("artschdf", "4711").key(Esc);
    newLine();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(records(), before + 1);  // one line served both numbers and went again
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "4712", 1}}));
    EXPECT_EQ(v.antwort, "N");
    EXPECT_EQ(v.gruppga, "N");
    EXPECT_TRUE(masks.empty());
}

TEST_F(EntryTest, ASearchLeftWithoutAChoiceKeepsTheFieldAndTheEntryDecides) {
    offer({});
    // Acts like a user who leaves the search: it sets the escape flag and chooses nothing.
    search = [] { g<DialogState>().esca = true; };
    // The focus must still be in the article field after the failed search. The ordinary search is
    // put back from inside the open dialog, so the second article typed is found and the entry can
    // be accepted.
    entry().type("artschdf", "47").key(Tab).expectFocus("artschdf").check([&](ui::Dialog&) { search = [this] { findTyped(); }; })
        .type("artschdf", "4712").key(PgDn);
    newLine();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "4712", 1}}));
}

// No entry dialog is scripted for these lines. The page break is refused with a message, the title
// start and the surcharge silently, and the line stays unchanged in each case.
TEST_F(EntryTest, RefusedLinesOpenNoDialog) {
    struct Case {
        const char* artsch;
        const char* message;  // help id of the message, empty for none
    };
    for (const Case& c : {Case{"SEITENUMBRUCH", "H9009"}, Case{"TITELANFANG", ""}, Case{"ZULAGE", ""}}) {
        offer({line(100, c.artsch)});
        // A message is scripted only where one is expected, since script.done() would otherwise
        // find it left over.
        if (*c.message) script.message(c.message);
        correct(100);
        EXPECT_TRUE(script.done()) << c.artsch;
        EXPECT_EQ(shown(), (std::vector<Shown>{{100, c.artsch, 1}})) << c.artsch;
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
}

// No entry dialog is scripted here either: correcting an "M" line passes directly to the value
// mask.
TEST_F(EntryTest, CorrectedOneLetterKeyWordsGoStraightToTheValueMask) {
    offer({line(100, "M", " ", "N", 2)});
    correct(100);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(masks[0].artschdf, "M");
}

// The article ALT points to NEU, which the article master does not hold, so the entry ends with a
// message naming both numbers and leaves no line behind.
TEST_F(EntryTest, AReplacedArticleGoesOnUnderItsSuccessorOrEndsTheEntry) {
    offer({});
    entry().type("artschdf", "ALT").key(PgDn);
    script.message("");
    newLine();
    const auto& lines = script.record().back().lines;
    ASSERT_GE(lines.size(), 3u);
    // The trailing blanks belong to the message texts and are compared too.
    EXPECT_EQ(lines[1], "Artikelnummer ALT vom Lieferanten geändert  ");
    EXPECT_EQ(lines[2], "Neue Artikelnummer NEU nicht im Artikelstamm vorhanden   ");
    EXPECT_TRUE(shown().empty());
}

// The list price 45 goes into the wage field and the sales price stays 0, so the amount stands in
// one of the two only.
TEST_F(EntryTest, AWageArticleIsAWageLineWithItsListPriceAsWage) {
    offer({});
    entry().type("artschdf", "MONTAGE").key(PgDn);
    newLine();
    doc().goTop();
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 45);
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 0);
}

// With this setting on "J" the entry asks when an article is already in the document. Without it
// the same article may be entered twice with no question.
class DuplicateTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        g<FirmSettings>().fiko10df = "J";
    }
};

TEST_F(DuplicateTest, AnswerJAddsTheQuantityToTheFirstLineAndDropsTheNewOne) {
    offer({line(200, "4711", " ", "N", 2), line(500, "4711")});
    entry().type("menge1df", "3").type("artschdf", "4711").key(PgDn);
    script.dialog("Auftragsbearbeitung").type("artschan", "J").key(Enter);
    newLine();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown(), (std::vector<Shown>{{200, "4711", 5}, {500, "4711", 1}}));
    EXPECT_EQ(doc().fieldGet("APOS").number(), 200);
    EXPECT_TRUE(masks.empty());
}

TEST_F(DuplicateTest, AnswerNKeepsBothLines) {
    offer({line(200, "4711", " ", "N", 2), line(500, "4711")});
    entry().type("artschdf", "4711").key(PgDn);
    script.dialog("Auftragsbearbeitung").type("artschan", "N").key(Enter);
    newLine();
    EXPECT_EQ(shown(), (std::vector<Shown>{{200, "4711", 2}, {500, "4711", 1}, {600, "4711", 1}}));
    EXPECT_EQ(masks.size(), 1u);
}

TEST_F(DuplicateTest, CorrectingALineWithoutChangingItsArticleNeverAsks) {
    offer({line(200, "4711"), line(500, "4711")});
    entry().key(PgDn);
    correct(500);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(masks.size(), 1u);
}

// The key word and the cash-sale flag together decide the function. GRUPPENARTIKEL reaches
// VORGRUPP normally but the value mask in a cash sale, while GRP goes to grvorein in both.
// TEXTZEILE1 is not taken for TEXTZEILE and ends in the value mask.
TEST_F(EntryTest, KeyWordsReachTheirFunctionsInTheirOrder) {
    struct Case {
        const char* typed;
        bool cashSale;
        const char* called;
    };
    const std::vector<Case> cases = {
        {"GRP", false, "grvorein"},           {"GRUPPENARTIKEL", false, "VORGRUPP"},
        {"KUPFERBASIS", false, "vortext"},    {"TEXTZEILE", false, "vortext2t"},
        {"DIMTEXT", true, "vortext2d"},       {"TEXTZEILE1", false, "vormask4"},
        {"GRUPPENARTIKEL", true, "vormask4"}, {"GRP", true, "grvorein"},
    };
    for (const Case& c : cases) {
        offer({});
        // Both lists are emptied for each case; a call left from the case before would otherwise
        // be taken for the result of this one.
        calls.clear();
        masks.clear();
        record({"grvorein", "VORGRUPP", "vortext", "vortext2t", "vortext2d"});
        g<DocumentContext>().bvt = c.cashSale;
        entry().type("artschdf", c.typed).key(PgDn);
        newLine();
        // The value mask is noted in masks and not in calls, so a filled masks list means
        // vormask4; otherwise the first noted call counts.
        const std::string called = masks.empty() ? (calls.empty() ? "" : calls.front()) : "vormask4";
        EXPECT_EQ(called, c.called) << c.typed << (c.cashSale ? " in cash sale" : "");
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
}

// The number 100 leads to a line whose key word may not be typed over: 4711 is dropped, INSGEMEIN
// stays and no value mask opens.
TEST_F(EntryTest, AnOverheadLineReachedByItsNumberKeepsItsKeyWord) {
    offer({line(100, "INSGEMEIN")});
    entry().type("aposdf", "100").type("artschdf", "4711").key(PgDn);
    newLine();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "INSGEMEIN", 1}}));
    EXPECT_TRUE(masks.empty());
}

// The key word opens a dialog of its own, and its text and minutes are written into the new line.
TEST_F(EntryTest, FitterHoursAndSurchargeEditTheLine) {
    offer({});
    entry().type("artschdf", "ZULAGE").key(PgDn);
    script.dialog("Zulage auf eine Position").type("ARTTEXT1", "Höhenzulage").type("MIN", "12.5").press("OK");
    newLine();
    doc().goTop();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), "Höhenzulage");
    EXPECT_DOUBLE_EQ(doc().fieldGet("MIN").number(), 12.5);
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "");  // the dialog writes no key word
}

TEST_F(EntryTest, TitleEndWithoutAStartWritesTheEndLineOnly) {
    offer({line(100, "4711"), line(200, "4712")});
    entry().type("artschdf", "TITELENDE").key(PgDn);
    script.dialog("Auftragsbearbeitung").type("teildf", "7").type("earttext1", "Summe Titel").press("OK");
    newLine();
    doc().goTop();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), "");
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "TEIL")), "1");  // the first line is no title start
    doc().goBottom();
    EXPECT_EQ(doc().fieldGet("APOS").number(), 300);
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), "Summe Titel");
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "TEIL")), "7");
}

// An end line typed after a sub-title that is closed ends the title around it: the
// title block names that title's start line, as the title model nests them, not the
// sub-title's above it.
TEST_F(EntryTest, TitleEndAfterAClosedSubTitleNamesTheOuterTitlesStart) {
    offer({line(100, "TITELANFANG"), line(200, "TITELANFANG"), line(300, "4711"), line(400, "TITELENDE")});
    entry().type("artschdf", "TITELENDE").key(PgDn);
    script.dialog("Auftragsbearbeitung").type("teildf", "7").type("aarttext1", "Haus").press("OK");
    newLine();
    // Looking up a number that is not in the map gives an empty pair, so a missing line fails the
    // comparison as well.
    std::map<double, std::pair<std::string, std::string>> titles;  // line: number, text
    for (doc().goTop(); !doc().eof(); doc().skip())
        titles[doc().fieldGet("APOS").number()] = {xb::rtrim(field(area::DOCUMENT, "TEIL")),
                                                   xb::rtrim(field(area::DOCUMENT, "ARTTEXT1"))};
    EXPECT_EQ(titles[100], (std::pair<std::string, std::string>{"7", "Haus"})) << "the outer title's start";
    EXPECT_EQ(titles[200].first, "1") << "the sub-title's start stays";
    EXPECT_EQ(titles[500].first, "7");
}

// The mask leaves 15 minutes on a line whose article has 12 in the master. With this setting the
// difference is asked about, and "J" carries the 15 over.
TEST_F(EntryTest, ChangedMinutesGoToTheArticleMasterOnJ) {
    g<FirmSettings>().minart = "J";
    offer({});
    // Replaces the value mask by one that writes the minutes without any keys, and commits them
    // before it returns to the entry.
    registerAction("vormask4", [this] {
        dbf::WorkArea& d = ws.area(area::DOCUMENT);
        d.fieldPut("ARTSCH", V(g<DocumentContext>().artschdf));
        d.fieldPut("MIN", V(15.0, 3));
        d.commit();
    });
    entry().type("artschdf", "4711").key(PgDn);
    script.dialog("").type("xantwort", "J").key(Enter);
    newLine();
    EXPECT_TRUE(script.done());
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    // Order 3 is searched by supplier and article in one key, hence "GC4711" and not "4711".
    art.setOrder(3);
    ASSERT_TRUE(art.seek(V("GC4711")));
    EXPECT_DOUBLE_EQ(art.fieldGet("MIN").number(), 15);
}

// Runs the take-over of marked articles twice: from the marks alone, and after F7 has already
// filled the entered line. In the second case that line remains beside those of the marked
// articles.
TEST_F(EntryTest, MarkedArticlesGetALineEachAndEndTheDialog) {
    for (bool f7 : {false, true}) {
        offer({line(200, "4712")});
        masks.clear();
        search = [this, f7] {
            RunState& rs = g<RunState>();
            if (f7) {
                // The direct take-over has written into the entered line already.
                ws.area(area::DOCUMENT).fieldPut("ARTSCH", V("4712"));
                g<Wertmaske>().wahlf7 = true;
            }
            // Each mark is the supplier's two letters followed by the article, with its quantity
            // in the same slot of the other array: "HZ4711" with 5 becomes an article 4711 of
            // quantity 5.
            rs.wahlarr[0] = "GC4711";
            rs.wahlarr[1] = "GC4712";
            rs.wahlarr[2] = "HZ4711";
            rs.wahlmenge[0] = 2;
            rs.wahlmenge[1] = 1;
            rs.wahlmenge[2] = 5;
            // Must equal the number of slots filled above, 0 to 2.
            g<ArticleSearch>().wahlvar = 3;
            g<Wertmaske>().wahllese = g<ArticleSearch>().wahlf8 = true;
            callAction("artlese");
        };
        entry().type("artschdf", "47").key(Tab);
        newLine();
        EXPECT_TRUE(script.done());
        std::vector<Shown> expected = {{200, "4712", 1}};
        if (f7) expected.push_back({300, "4712", 1});
        for (Shown s : std::vector<Shown>{{300, "4711", 2}, {400, "4712", 1}, {500, "4711", 5}}) expected.push_back(s);
        EXPECT_EQ(shown(), expected) << (f7 ? "after F7" : "marked only");
        // The quantity is reset in the array once its line is written, while the value mask has
        // still received the 5.
        EXPECT_EQ(g<RunState>().wahlmenge[2], 0);
        // One mask for each marked article; the line filled by F7 opens none.
        ASSERT_EQ(masks.size(), 3u);
        EXPECT_EQ(masks[2].menge1df, 5);
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
}

TEST_F(EntryTest, KeyQRereadsTheArticleDataOfTheLine) {
    Line l = line(100, "4711");
    l["LIEFERER"] = V("GC");
    l["MIN"] = V(7.0, 3);
    l["NPREIS"] = V(4.0, 2);
    offer({l, line(200, "4712")});
    g<DocumentContext>().pmindf = 0.5;
    doc().goTop();
    // Sends vorein() to the re-read instead of the entry dialog, so only the closing message is
    // scripted.
    v.keyq = true;
    record({"dteinles"});
    script.message("");
    vorein(v);
    EXPECT_EQ(script.record().back().lines[1], "Artikeldaten neu eingelesen ");
    doc().goTop();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), "Text 4711");
    EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS").number(), 10);
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 15);  // net price x group factor 1.5
    EXPECT_DOUBLE_EQ(doc().fieldGet("KF").number(), 1.5);
    EXPECT_DOUBLE_EQ(doc().fieldGet("MIN").number(), 12);
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 6);
    EXPECT_EQ(calls, std::vector<std::string>{"dteinles"});
}

// Article 4712 brings no minutes, so the 10 on the line are not overwritten with 0; the wage is 10
// times 0.5, that is 5.
TEST_F(EntryTest, RereadOfAnArticleWithoutMinutesKeepsMinutesAndWage) {
    Line l = line(100, "4712");
    l["LIEFERER"] = V("GC");
    l["MIN"] = V(10.0, 3);
    offer({l});
    g<DocumentContext>().pmindf = 0.5;
    doc().goTop();
    script.message("");
    artakt(v);
    doc().goTop();
    EXPECT_DOUBLE_EQ(doc().fieldGet("MIN").number(), 10);
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 5);
}

// A line without a supplier cannot name its article in the master, so the supplier is asked for
// first and is then stored on the line.
TEST_F(EntryTest, RereadAsksTheSupplierOfALineWithoutOneAndCapsTheFactor) {
    offer({line(100, "4713"), line(200, "DIMTEXT")});
    g<DocumentContext>().lpvkdf = "J";
    doc().goTop();
    v.keyq = true;
    script.dialog("").type("clkz", "GC").press("OK");
    script.message("");
    vorein(v);
    EXPECT_TRUE(script.done());
    doc().goTop();
    EXPECT_EQ(field(area::DOCUMENT, "LIEFERER"), "GC");
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 50);  // the list price as sales price
    EXPECT_DOUBLE_EQ(doc().fieldGet("KF").number(), 1);       // 50 is beyond what KF holds
}

// The escape flag set by the mask must reach the caller and stop the steps after it. The minutes 7
// against 12 would raise a question, none is scripted, and the master keeps its 12.
TEST_F(EntryTest, ACancelledMaskEndsTheCorrectionThere) {
    Line l = line(100, "4711");
    l["LIEFERER"] = V("GC");
    l["MIN"] = V(7.0, 3);  // the article has 12: the minutes would be offered to the master
    offer({l});
    g<FirmSettings>().minart = "J";
    registerAction("vormask4", [] { g<DialogState>().esca = true; });
    entry().key(PgDn);
    correct(100);
    EXPECT_TRUE(script.done());  // and no question about the minutes after it
    EXPECT_TRUE(g<DialogState>().esca);
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    art.setOrder(1);
    ASSERT_TRUE(art.seek(V("4711")));
    EXPECT_DOUBLE_EQ(art.fieldGet("MIN").number(), 12);
}

// With a blank lpvk the calculated price stands unless it comes close to the list price. 1.43 less
// 1.40 is 0.03, below the limit of 0.05; 0.10 on 1,500.10 is about 0.00007, below a
// ten-thousandth.
TEST_F(EntryTest, RereadPricesTheLineByTheValueMasksRules) {
    struct Case {
        const char* artsch;
        const char* lpvk;
        double bpreis;
    };
    // The list price of 100 pieces gives the price of one; 1.40 lies 0.05 from the list
    // price 1.35, not a binary hair less, and stays; 1.40 beside 1.43 becomes the list
    // price, and so does 1,500.00 beside 1,500.10 (less than a ten-thousandth off).
    for (const Case& c : std::vector<Case>{{"4714", "J", 2.5}, {"4715", " ", 1.4}, {"4713", "J", 50},
                                           {"4716", " ", 1.43}, {"4717", " ", 1500.10}}) {
        Line l = line(100, c.artsch);
        l["LIEFERER"] = V("GC");
        offer({l});
        g<DocumentContext>().lpvkdf = c.lpvk;
        doc().goTop();
        script.message("");
        artakt(v);
        doc().goTop();
        EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), c.bpreis) << c.artsch;
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
}

// The article "E" has no data to be read again; the message naming it is the only thing shown.
TEST_F(EntryTest, RereadOfAnOwnArticleIsRefused) {
    offer({line(100, "E")});
    doc().goTop();
    v.keyq = true;
    script.message("");
    vorein(v);
    EXPECT_EQ(script.record().back().lines[1], "Artikeldaten für Artikel \"E\" werden nicht neu eingelesen ");
}

}  // namespace
}  // namespace veq::test

namespace veq::test {
namespace {

// The customer-service product's customer articles (KDSTAMM with its three orders) and
// customer links (PERSKD).
class ServiceTest : public EntryTest {
protected:
    fs::path service = driveF / "SERVICE";
    // Builds both tables on disk and points the customer-service path at them. The directory is
    // the one that the program reaches as F:\SERVICE\, so it must exist before the tables are
    // made.
    void SetUp() override {
        EntryTest::SetUp();
        fs::create_directories(service);
        g<Folders>().kdpfad = "F:\\SERVICE\\";
        g<DocumentContext>().vwnr[26] = "H10-26";
        g<DocumentContext>().pmindf = 0.8;
        // The first two orders sort by article, the third by text in capitals. KD-B carries a wage
        // but no minutes, so no minute price can be worked out from it.
        testsupport::makeTableByName(
            service / "kdstamm.dbf",
            {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 40, 0}, {"ARTTEXT2", 'C', 40, 0}, {"PE", 'N', 5, 0},
             {"PREIS1", 'N', 10, 2}, {"PREIS2", 'N', 10, 2}, {"PREIS3", 'N', 10, 2}, {"MIN", 'N', 8, 2},
             {"LOHN", 'N', 9, 2}},
            std::vector<Line>{{{"ARTSCH", V("KD-WARTUNG")}, {"ARTTEXT1", V("Wartung Therme")}, {"PREIS1", V(80.0, 2)},
                               {"PREIS2", V(100.0, 2)}, {"MIN", V(30.0, 2)}, {"LOHN", V(15.0, 2)}},
                              {{"ARTSCH", V("KD-B")}, {"ARTTEXT1", V("Alpha")}, {"LOHN", V(9.0, 2)}}},
            {{"kdstamm.ntx", "ARTSCH"}, {"kdstamm1.ntx", "ARTSCH"}, {"kdstamm2.ntx", "upper(ARTTEXT1)"}});
        // Customer 17 stands second, with price level 2 and factor 0.9. The first record would
        // give another price, 80 instead of 90, so a wrong link shows up in the result.
        testsupport::makeTableByName(service / "perskd.dbf",
                                     {{"PERSNR", 'C', 10, 0}, {"PREISKZ", 'C', 1, 0}, {"KDRABATT", 'N', 6, 3}},
                                     std::vector<Line>{{{"PERSNR", V("9")}, {"PREISKZ", V("1")}, {"KDRABATT", V(1.0, 3)}},
                                                       {{"PERSNR", V("17")}, {"PREISKZ", V("2")}, {"KDRABATT", V(0.9, 3)}}},
                                     {});
    }
};

// "KD" in the article field: the customer-article search (a stand-in here) chooses the
// service article.
class CustomerArticleTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The article field is filled up to 15 characters, so "KD" is compared with its 13 blanks.
        // Any other input goes to the ordinary search, and the document is selected again before
        // returning to the entry.
        search = [this] {
            if (g<DocumentContext>().artschdf != "KD" + std::string(13, ' ')) return findTyped();
            dbf::WorkArea& kd = ws.select(area::KDSTAMM);
            if (!kd.used()) kd.open((service / "kdstamm.dbf").string(), "kdstamm");
            kd.goTop();
            g<DocumentContext>().artschdf = xb::padr("KD-WARTUNG", 15);
            ws.select(area::DOCUMENT);
        };
    }
};

// Price level 2 gives 100, and the factor 0.9 makes it a sales price of 90 with 100 kept as net
// price. The 30 minutes and the wage of 15 in the article record are not carried to the line.
TEST_F(CustomerArticleTest, TheCustomersPriceLevelAndDiscountPriceTheLine) {
    offer({});
    entry().type("artschdf", "KD").key(PgDn);
    script.dialog("Auftragsbearbeitung").key(PgDn);
    newLine();
    EXPECT_TRUE(script.done());
    doc().goTop();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "KD-WARTUNG");
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), "Wartung Therme");
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 90);
    EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS").number(), 100);
    EXPECT_DOUBLE_EQ(doc().fieldGet("KF").number(), 1);
    EXPECT_DOUBLE_EQ(doc().fieldGet("MIN").number(), 0);
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 0);
    // Customer articles have a mask of their own; the general value mask is not opened after it.
    EXPECT_TRUE(masks.empty());
    EXPECT_FALSE(ws.used(area::PERSKD));  // the link table was opened for the mask only
}

// A line priced per 100 pieces typed over with a customer article priced per piece bills
// by the piece: the old price unit and its prices go.
TEST_F(CustomerArticleTest, ALineOfAPriceUnitTypedOverIsPricedByThePiece) {
    // The old prices agree with each other: 50.00 per 100 pieces is 0.50 for one, and 40.00 is
    // 0.40. Any of them left behind would mix with the new price per piece.
    Line old = line(100, "KABEL", " ", "N", 3);
    old["PE2"] = V(100.0, 2);
    old["BPREIS"] = V(0.5, 2);
    old["BPREIS2"] = V(50.0, 4);
    old["NPREIS"] = V(0.4, 2);
    old["NPREIS2"] = V(40.0, 4);
    offer({old});
    entry().type("artschdf", "KD").key(PgDn);
    script.dialog("Auftragsbearbeitung").key(PgDn);
    correct(100);
    EXPECT_TRUE(script.done());
    doc().goTop();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "KD-WARTUNG");
    EXPECT_DOUBLE_EQ(doc().fieldGet("PE2").number(), 0);
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS2").number(), 0);
    EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS2").number(), 0);
    const UnitPrice sale = lineSalePrice(doc());
    EXPECT_DOUBLE_EQ(sale.per, 1);
    // The quantity 3 of the old line stays: 3 times 90 is 270, and the net price gives 3 times
    // 100.
    EXPECT_DOUBLE_EQ(priceAmount(sale, doc().fieldGet("MENGE").number()), 270);
    EXPECT_DOUBLE_EQ(priceAmount(lineNetPrice(doc()), doc().fieldGet("MENGE").number()), 300);
}

// Esc in this mask drops the 12.5 typed there but not the line, unlike Esc in the entry dialog,
// which takes the new line away.
TEST_F(CustomerArticleTest, ACancelledMaskKeepsItsStartValues) {
    offer({});
    entry().type("artschdf", "KD").key(PgDn);
    script.dialog("Auftragsbearbeitung").type("mindf", "12.5").key(Esc);
    newLine();
    doc().goTop();
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "KD-WARTUNG");
    EXPECT_DOUBLE_EQ(doc().fieldGet("MIN").number(), 0);
    EXPECT_DOUBLE_EQ(doc().fieldGet("MENGE").number(), 1);
}

}  // namespace
}  // namespace veq::test

namespace veq::test {
namespace {

using KdSearchTest = ServiceTest;

// Choice 2 shows the articles by text through the third order, where "Alpha" precedes "Wartung
// Therme". Taking the second row also sets the minute price: wage 15 divided by 30 minutes gives
// 0.5 in place of 0.8.
TEST_F(KdSearchTest, TheTextViewAndTheChosenKey) {
    script.dialog("H10-26").type("suchitem1", "2").key(PgDn);
    script.dialog("").chooseRow("oBrowse", 2).key(Enter);
    const auto key = kdartsuch();
    EXPECT_TRUE(script.done());
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(xb::rtrim(*key), "KD-WARTUNG");  // "Wartung" comes second by text
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pmindf, 0.5);
    EXPECT_EQ(ws.area(area::KDSTAMM).order(), 3);
}

// Leaving the first dialog keeps the article field empty; leaving the list puts the key under the
// cursor there. Both return no key and set the escape flag, so a caller must go by the result and
// not by the article field.
TEST_F(KdSearchTest, LeftWithoutAChoice) {
    script.dialog("H10-26").key(Esc);
    EXPECT_FALSE(kdartsuch().has_value());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(g<DocumentContext>().artschdf, "");
    EXPECT_TRUE(ws.used(area::KDSTAMM));

    script.dialog("H10-26").key(PgDn);
    script.dialog("").key(Esc);
    EXPECT_FALSE(kdartsuch().has_value());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(xb::rtrim(g<DocumentContext>().artschdf), "KD-B");  // the key under the cursor
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pmindf, 0.8);             // a record without minutes

    // Left on an article with minutes: its minute price is not taken either.
    script.dialog("H10-26").key(PgDn);
    // Accepted with Enter, this row would set the minute price to 15 / 30 = 0.5; left with Esc, it
    // keeps 0.8.
    script.dialog("").chooseRow("oBrowse", 2).key(Esc);
    EXPECT_FALSE(kdartsuch().has_value());
    EXPECT_EQ(xb::rtrim(g<DocumentContext>().artschdf), "KD-WARTUNG");
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pmindf, 0.8);
}

}  // namespace
}  // namespace veq::test

namespace veq::test {
namespace {

// The entry with the program's own value mask.
class EntryWithMaskTest : public EntryTest {
protected:
    // The pricing actions are registered after the base set-up, so that vormask4 leads to the real
    // mask and no longer to the one that only notes its calls.
    void SetUp() override {
        EntryTest::SetUp();
        registerPricingActions(actionTable());
        g<FirmSettings>().runddf = "N";
        g<FirmSettings>().bildart = "N";
        g<DocumentContext>().pminfiko = 0.8;
    }
};

// Two dialogs follow each other, the entry and then the value mask, which is accepted unchanged.
// The sales price is the net price 10 times the group factor 1.5; it is a price for one piece, so
// the quantity 2 does not enter into it.
TEST_F(EntryWithMaskTest, ANewLineIsPricedInTheValueMask) {
    offer({line(100, "4712")});
    entry().type("menge1df", "2").type("artschdf", "4711").key(PgDn);
    script.dialog("Auftragsbearbeitung").press("OK");
    newLine();
    EXPECT_TRUE(script.done()) << script.transcript();
    doc().goBottom();
    EXPECT_EQ(doc().fieldGet("APOS").number(), 200);
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "4711");
    EXPECT_EQ(field(area::DOCUMENT, "LIEFERER"), "GC");
    EXPECT_DOUBLE_EQ(doc().fieldGet("MENGE").number(), 2);
    EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS").number(), 10);
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 15);
}

}  // namespace
}  // namespace veq::test
