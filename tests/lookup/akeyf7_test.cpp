/*
 * Presses the read-in keys through akeyf7() and akeyf8() and checks what they leave behind. Each
 * press first puts work area 1 on an article. F7 then writes document lines in work area 8 and
 * triggers the pricing action, while F8 fills the collected list in RunState. The keys keep their
 * memory in shared global state (ArticleSearch, Wertmaske, RunState), so a test that starts over
 * has to reset it by hand.
 */
#include <gtest/gtest.h>

#include "article_fixture.h"
#include "state/wertmaske.h"
#include "lookup/akeyf7.h"
#include "ui/keys.h"

namespace veq {
namespace {

class ReadInKeys : public test::ArticleTest {
protected:
    ArticleSearch& s = g<ArticleSearch>();
    DocumentContext& doc = g<DocumentContext>();

    void SetUp() override {
        ArticleTest::SetUp();
        record(kVormask4a, [this] { EXPECT_EQ(ws.selected(), 8); });
        s.akeyf7del = true;
        s.wahlalt = std::string(15, ' ');
        doc.aposdf = 250;
        // Labour lines depend on this rate: 60 minutes × 0.5 gives the LOHN of 30 expected for
        // LOHN1.
        doc.pmindf = 0.5;
        ws.area(1).setOrder(3);  // supplier and key
    }
    // Work area 1 on the article of supplier `li`, selected as the browse has it.
    void on(const std::string& li, const std::string& key) {
        dbf::WorkArea& art = ws.select(1);
        ASSERT_TRUE(art.seek(xb::Value(li + key)));
    }
    // F7 must hand the selection back to the article table, or the next key of the browse would
    // act on the document.
    void f7(const std::string& li, const std::string& key) {
        on(li, key);
        akeyf7();
        EXPECT_EQ(ws.selected(), 1);
    }
    void f8(const std::string& li, const std::string& key) {
        on(li, key);
        akeyf8();
    }
};

TEST_F(ReadInKeys, F7WritesPricedLinesAndRaisesTheQuantityOfARepeat) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> presses;
        std::vector<std::string> keys;     // ARTSCH of the document lines, in line order
        std::vector<double> menge;
        std::vector<double> apos;
        size_t priced;                     // calls of the pricing
    };
    const Case cases[] = {
        // The first press overwrites the current line (its number and quantity stay).
        {{{"AB", "KAB100"}}, {"KAB100", "ALT200"}, {3, 3}, {100, 200}, 1},
        {{{"AB", "KAB100"}, {"AB", "KAB100"}}, {"KAB100", "ALT200"}, {4, 3}, {100, 200}, 1},
        {{{"AB", "KAB100"}, {"GR", "DOSE1"}, {"AB", "KAB100"}},
         {"KAB100", "ALT200", "DOSE1", "KAB100"}, {3, 3, 1, 1}, {100, 200, 300, 400}, 3},
        // Another supplier's article of the same key is a line of its own.
        {{{"AB", "KAB100"}, {"CD", "KAB100"}}, {"KAB100", "ALT200", "KAB100"}, {3, 3, 1}, {100, 200, 300}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        document({100, 200});
        calls.clear();
        // The search state outlives the rebuilt document, so the overwrite flag and the remembered
        // article are put back for each case.
        s.akeyf7del = true;
        s.wahlalt = std::string(15, ' ');
        doc.aposdf = 250;
        for (const auto& [li, key] : c.presses) f7(li, key);
        EXPECT_EQ(column(8, "ARTSCH"), c.keys);
        std::vector<double> menge, apos;
        dbf::WorkArea& d = ws.area(8);
        d.setOrder(0);
        for (d.goTop(); !d.eof(); d.skip(1)) {
            menge.push_back(d.fieldGet("MENGE").number());
            apos.push_back(d.fieldGet("APOS").number());
        }
        EXPECT_EQ(menge, c.menge);
        EXPECT_EQ(apos, c.apos);
        EXPECT_EQ(calls.size(), c.priced);
        EXPECT_TRUE(g<Wertmaske>().wahllese);
        EXPECT_TRUE(g<Wertmaske>().wahlf7);
    }
}

TEST_F(ReadInKeys, F7FillsTheLineFromTheArticle) {
    ws.area(8).setOrder(0);
    f7("GR", "LOHN1");
    ws.area(8).goTop();
    EXPECT_EQ(field(8, "ARTSCH"), "LOHN1");
    EXPECT_EQ(field(8, "ARTTEXT1"), "Montage Elektriker");
    // The article row itself carries GA "N"; the "L" matches its TKZ1.
    EXPECT_EQ(field(8, "GA"), "L");
    EXPECT_EQ(field(8, "LIEFERER"), "GR");
    EXPECT_EQ(field(8, "ME"), "Stck");
    EXPECT_DOUBLE_EQ(number(8, "MIN"), 60);
    EXPECT_DOUBLE_EQ(number(8, "LOHN"), 30);
    // The second press appends a line and leaves work area 8 on it, so the fields are read without
    // moving.
    f7("GR", "DOSE1");
    EXPECT_EQ(field(8, "GA"), "N");
    EXPECT_DOUBLE_EQ(number(8, "LPREIS"), 4);
}

TEST_F(ReadInKeys, TheKeysDoNothingInTheArticleMasterAndF8NothingInTheOrderCapture) {
    g<RunState>().artstamm = true;
    f7("AB", "KAB100");
    f8("AB", "KAB100");
    // F7 sets wahlf7 even where it takes nothing; wahllese stays false until an article is really
    // read in.
    EXPECT_TRUE(g<Wertmaske>().wahlf7);
    EXPECT_FALSE(g<Wertmaske>().wahllese);
    EXPECT_EQ(column(8, "ARTSCH"), (std::vector<std::string>{"ALT100", "ALT200"}));
    g<RunState>().artstamm = false;
    doc.matbestellung = true;
    f8("AB", "KAB100");
    EXPECT_EQ(s.wahlvar, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ReadInKeys, F7InTheOrderCaptureOverTheFullTextResultHandsOverTheRowsArticle) {
    doc.matbestellung = true;
    std::string handed;
    record(kMatbestlese, [&] {
        EXPECT_EQ(ws.selected(), 25);
        handed = field(1, "LIEFERER") + field(1, "ARTSCH");
    });
    // The full-text result in work area 200 holds the article of supplier EF.
    dbf::WorkArea& art = ws.select(1);
    art.seek(xb::Value("EFKAB100"));
    const std::filesystem::path temp = inst.folder("LISTE") / "arttemp.dbf";
    // Entry 3 of the standard articles is KAB100 of EF, so reordering that list breaks this test.
    testsupport::makeTableByName(temp, *layoutStructure("arttempstruct", 40), {test::articleRow(test::standardArticles()[3])});
    dbf::WorkArea& t = ws.select(200);
    t.open(temp.string(), "ARTTEMP");
    t.goTop();
    // The master is moved to supplier AB on purpose: EF can then be handed over only if akeyf7()
    // goes by the row in work area 200. It is called directly because f7() would select work area
    // 1 first.
    ws.area(1).seek(xb::Value("ABKAB100"));
    akeyf7();
    EXPECT_EQ(handed, "EFKAB100");
    EXPECT_EQ(ws.selected(), 200);
}

TEST_F(ReadInKeys, F8CollectsEntriesAndSaysWhenTheListIsFull) {
    f8("AB", "KAB100");
    f8("AB", "KAB100");
    f8("GR", "DOSE1");
    f8("AB", "KAB100");
    // Four presses make three entries. The second raises the first entry to 2, but the fourth
    // follows DOSE1 and so opens an entry of its own.
    EXPECT_EQ(s.wahlvar, 3);
    const RunState& r = g<RunState>();
    // An entry is the supplier's two characters plus the key padded to 15, 17 in all.
    EXPECT_EQ(r.wahlarr[0], "ABKAB100         ");
    EXPECT_EQ(r.wahlarr[1], "GRDOSE1          ");
    EXPECT_EQ((std::vector<double>(r.wahlmenge.begin(), r.wahlmenge.begin() + 4)), (std::vector<double>{2, 1, 1, 0}));
    EXPECT_TRUE(s.wahlf8);
    EXPECT_TRUE(g<Wertmaske>().wahllese);

    // With 30 entries the list is full: the next press shows the message and changes neither the
    // count nor the last quantity at index 29.
    s.wahlvar = 30;
    const double last = r.wahlmenge[29];
    script.message("H1100");
    g<DialogState>().wnr = "H1100";
    f8("AB", "KAB100");
    EXPECT_EQ(s.wahlvar, 30);
    EXPECT_EQ(r.wahlmenge[29], last);
    script.verify();
}

}  // namespace
}  // namespace veq
