/*
 * Searches articles by words through a Xapian index that is kept beside the article table. A
 * search asks for its terms, builds the index if it is absent or out of date, and copies the hits
 * into the table in area 200, where the tests read them. Articles are changed through the article
 * table itself, and the index has to follow without a rebuild. The script must hold the terms
 * window, and the progress window where a build is due, before the search is called.
 */
#include <gtest/gtest.h>
#include <xapian.h>

#include "article_fixture.h"
#include "data/xfinder.h"
#include "lookup/artsuch.h"
#include "lookup/xfsuche.h"
#include "ui/keys.h"

namespace veq {
namespace {

constexpr const char* kTerms = "Eingabe des/der Suchbegriffe";

class FullText : public test::ArticleTest {
protected:
    // The base class must have created the tables before the index can be bound to them.
    void SetUp() override {
        ArticleTest::SetUp();
        // Bound as the master set opens; the index file does not exist yet, so the first
        // search builds it, with the progress window.
        bindArticleIndex();
        script.window();
        ASSERT_NE(articleIndex(), nullptr);
        // Opening the index here builds it and uses up the progress window scripted above, so the
        // tests begin with an index in place and script that window again just where they force a
        // rebuild.
        ASSERT_TRUE(articleIndex()->indexOpen());
    }
    // Scripts the terms window for the search that follows, so it has to be called before
    // xfsuche(). The supplier field is left untouched when no supplier is given.
    void terms(const std::string& lieferer, const std::string& t1, const std::string& t2) {
        auto& e = script.dialog(kTerms);
        if (!lieferer.empty()) e.type("lieferdf", lieferer);
        e.type("suche1", t1).type("suche2", t2).press("OK");
    }
    // An article of supplier GR appended to the master, in the index at once.
    void add(const char* artsch, const char* text1, const char* text2) {
        // Leaves the article table selected, with the cursor on the new record.
        dbf::WorkArea& art = ws.select(1);
        ASSERT_TRUE(art.appendBlank());
        art.fieldPut("ARTSCH", xb::Value(artsch));
        art.fieldPut("LIEFERER", xb::Value("GR"));
        art.fieldPut("ARTTEXT1", xb::Value(text1));
        art.fieldPut("ARTTEXT2", xb::Value(text2));
        art.unlock();
    }
    // Lists the hits as key/supplier in record order, the order in which they were copied. It
    // leaves area 200 in order 0 and at its end, so a test that needs the key order sets it
    // afterwards.
    std::vector<std::string> found() {
        std::vector<std::string> out;
        dbf::WorkArea& t = ws.area(200);
        t.setOrder(0);
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back(xb::rtrim(t.fieldGet("ARTSCH").text()) + "/" + t.fieldGet("LIEFERER").text());
        return out;
    }
};

// Both terms must match, though they may come from different fields: "RING" and "kab100" together
// find the two KAB100 articles by text and key. Case does not matter, and the supplier narrows the
// result: "kabel" for GR leaves KAB200 alone.
TEST_F(FullText, TermsMustEachBeginAWordAndTheSupplierFilters) {
    struct Case {
        const char* lieferer;
        const char* t1;
        const char* t2;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"", "kabel", "ring", {"KAB100/AB", "KAB100/CD", "KAB200/GR"}},
        {"GR", "kabel", "", {"KAB200/GR"}},
        {"", "RING", "kab100", {"KAB100/AB", "KAB100/CD"}},
        {"", "abel", "", {}},  // inside a word: no hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.t1) + " " + c.t2 + " " + c.lieferer);
        terms(c.lieferer, c.t1, c.t2);
        EXPECT_TRUE(xfsuche());
        EXPECT_EQ(found(), c.hits);
        // An empty result must also be a usable table with its five orders, because the browse
        // switches between them.
        EXPECT_EQ(ws.area(200).orderCount(), 5);
        ws.area(200).setOrder(1);
        ws.area(200).goTop();
        // The copies carry the article's fields; order 1 is the key order.
        if (!c.hits.empty()) {
            EXPECT_EQ(field(200, "ARTSCH") + "/" + field(200, "LIEFERER"), c.hits.front());
            EXPECT_EQ(field(200, "ARTTEXT1").substr(0, 9), "Kabel NYM");
        }
    }
    script.verify();
}

// DOSE1 gets a new text and NEU1 is appended, and both are found with no progress window scripted.
TEST_F(FullText, AChangedOrNewArticleIsFoundAtOnce) {
    dbf::WorkArea& art = ws.select(1);
    art.setOrder(1);
    ASSERT_TRUE(art.seek(xb::Value("DOSE1")));
    // An existing record has to be locked before its fields are written; unlock() then ends the
    // change.
    ASSERT_TRUE(art.lockRecord());
    art.fieldPut("ARTTEXT1", xb::Value("Verteilerdose"));
    art.unlock();
    ASSERT_TRUE(art.appendBlank());
    art.fieldPut("ARTSCH", xb::Value("NEU1"));
    art.fieldPut("LIEFERER", xb::Value("GR"));
    art.fieldPut("ARTTEXT1", xb::Value("Verteilerkasten"));
    art.unlock();
    terms("", "verteiler", "");
    EXPECT_TRUE(xfsuche());
    EXPECT_EQ(found(), (std::vector<std::string>{"DOSE1/GR", "NEU1/GR"}));
    // The word that was replaced must be gone from the index as well, or DOSE1 would still be
    // found under its old text.
    terms("", "abzweigdose", "");
    EXPECT_TRUE(xfsuche());
    EXPECT_TRUE(found().empty());
    script.verify();
}

// The keys run from R10001 to R12100, all with the same word. The small search afterwards shows
// that the result table is emptied first: one record remains and not 2101.
TEST_F(FullText, ALargeResultAndTheSmallOneAfterIt) {
    std::vector<test::Article> list = test::standardArticles();
    for (int i = 1; i <= 2100; ++i) list.push_back({"R" + std::to_string(10000 + i), "GR", "Rohr", "Stahl", 1, 1, "R1", "K1"});
    // The table is closed before its file is written again with the longer list.
    ws.area(1).close();
    articles(list);
    // A new article table without its word index: the first search builds it.
    for (const auto& e : std::filesystem::directory_iterator(driveF / "VEQ"))
        if (xb::upper(e.path().filename().string()) == "ARTIKEL.WRT") std::filesystem::remove_all(e.path());
    ASSERT_TRUE(datopen("S").ok);
    terms("", "rohr", "");
    // Scripted after the terms, since the search asks for them first and builds the index then.
    script.window();
    EXPECT_TRUE(xfsuche());
    EXPECT_EQ(found().size(), 2100u);
    EXPECT_EQ(g<ArticleSearch>().volltexttreffer, 2100);
    ws.area(200).setOrder(1);
    ws.area(200).goTop();
    EXPECT_EQ(field(200, "ARTSCH"), "R10001");
    EXPECT_EQ(field(200, "ARTTEXT2"), "Stahl");
    terms("", "schalter", "");
    EXPECT_TRUE(xfsuche());
    EXPECT_EQ(found(), (std::vector<std::string>{"SCHALTER/GR"}));
    EXPECT_EQ(ws.area(200).recCount(), 1u);
    script.verify();
}

// A decimal comma does not split a number, so "4,25" is one word. It is found inside "7x4,25"
// because the part after the x counts as the beginning of a word too, unlike "abel" in "Kabel". An
// umlaut and its written-out form find each other.
TEST_F(FullText, GermanSpellingAndDecimalNumbersFindTheirArticles) {
    dbf::WorkArea& art = ws.select(1);
    ASSERT_TRUE(art.appendBlank());
    art.fieldPut("ARTSCH", xb::Value("NYM7X4,25"));
    art.fieldPut("LIEFERER", xb::Value("GR"));
    art.fieldPut("ARTTEXT1", xb::Value("Mantelleitung 7x4,25 Müller"));
    art.unlock();
    for (const char* term : {"4,25", "7x4,25", "mueller", "MÜLLER", "nym7x4,25"}) {
        SCOPED_TRACE(term);
        terms("", term, "");
        EXPECT_TRUE(xfsuche());
        EXPECT_EQ(found(), std::vector<std::string>{"NYM7X4,25/GR"});
    }
    script.verify();
}

// The spellings users type for a word with an umlaut: without it and without its e too,
// whether the article holds the umlaut or writes it out.
TEST_F(FullText, AWordIsFoundTypedWithoutItsUmlautOrItsE) {
    // The three articles cover both ways of writing. "muller" must reach "Müller", "kuhlung" must
    // reach "KUEHLUNG", and "Schafer" must reach "Schaefer" and "Schäfer" alike, listed in the
    // order they are added here.
    add("FL1", "Feuerlöscher 6 kg", "Müller");
    add("KL1", "KUEHLUNG", "Schaefer");
    add("ST1", "Gerät", "Schäfer");
    const struct {
        const char* term;
        std::vector<std::string> hits;
    } cases[] = {
        {"muller", {"FL1/GR"}},
        {"feuerloscher", {"FL1/GR"}},
        {"kuhlung", {"KL1/GR"}},
        {"Schafer", {"KL1/GR", "ST1/GR"}},
        {"gerat", {"ST1/GR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        terms("", c.term, "");
        EXPECT_TRUE(xfsuche());
        EXPECT_EQ(found(), c.hits);
    }
    script.verify();
}

// An installation's index made by the former word rule, which kept no typed spellings, is
// built anew at the first search, without a question.
TEST_F(FullText, AnIndexOfTheFormerWordRuleIsBuiltAnewAtTheNextSearch) {
    // Gives the index an entry under "muller", which the block below takes out again.
    add("FL1", "Müller", "");
    {
        std::filesystem::path index;
        for (const auto& e : std::filesystem::directory_iterator(driveF / "VEQ"))
            if (xb::upper(e.path().filename().string()) == "ARTIKEL.WRT") index = e.path();
        // Opened past the program's own classes to put the index into the earlier state. The
        // handle lives in this block alone: its end closes the database and gives up Xapian's
        // write lock before the index is bound again.
        Xapian::WritableDatabase db(index.string(), Xapian::DB_OPEN);
        // The document numbers are copied first, because replacing documents while walking the
        // same posting list would change the list under the iterator.
        std::vector<Xapian::docid> holding(db.postlist_begin("G1:muller"), db.postlist_end("G1:muller"));
        // Without an entry to remove, the search below could succeed without any rebuild.
        ASSERT_FALSE(holding.empty());
        for (Xapian::docid id : holding) {
            Xapian::Document doc = db.get_document(id);
            doc.remove_term("G1:muller");
            db.replace_document(id, doc);
        }
        // The stored mark of the word rule is what tells the program that the index is out of
        // date; the missing terms alone would just lead to fewer hits.
        db.set_metadata("veq.words", "2");
        db.commit();
    }
    bindArticleIndex();  // as the program's start binds it
    terms("", "muller", "");
    // The progress window is the sign that a build takes place.
    script.window();
    EXPECT_TRUE(xfsuche());
    EXPECT_EQ(found(), std::vector<std::string>{"FL1/GR"});
    script.verify();
}

// Calls the filling step directly, without the terms window. The blank supplier means no filter.
// With a cut of 2 the first two records in table order stay, AB and CD of KAB100, and the longer
// result of the first call is replaced.
TEST_F(FullText, TheResultStopsAtTheCutInRecordOrder) {
    const long all = fillArttemp({"kabel", ""}, "  ");
    ASSERT_GE(all, 3);
    EXPECT_EQ(fillArttemp({"kabel", ""}, "  ", 2), 2);
    EXPECT_EQ(found(), (std::vector<std::string>{"KAB100/AB", "KAB100/CD"}));
}

// A second term without a first is not searched. The window comes back with that field blanked to
// its 30 spaces, and the search goes on once the first term is given.
TEST_F(FullText, Term2AloneAsksAgainAndEscCancels) {
    script.dialog(kTerms).type("suche2", "ring").press("OK");
    script.dialog(kTerms)
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("[suche2] = \"" + std::string(30, ' ')), std::string::npos); })
        .type("suche1", "zweig")
        .press("OK");
    EXPECT_TRUE(xfsuche());
    EXPECT_TRUE(found().empty());  // "Abzweigdose": the term does not begin the word
    // Esc wins over a term already typed: the call returns false and sets esca, where a search
    // without hits returns true.
    script.dialog(kTerms).type("suche1", "kabel").key(ui::key::Esc);
    EXPECT_FALSE(xfsuche());
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

// Goes the whole way from the choice of method through the terms to the list of hits. artsuch()
// returns true in all three endings, so the caller has to tell them apart by the state: a
// supplier, volltextfehler or esca.
TEST_F(FullText, TheSearchShowsItsHitsOrSaysThereAreNone) {
    g<DialogState>().wnr = "H1100";
    ws.select(8);
    script.dialog("H1100").press("Volltext");
    terms("", "kabel", "ring");
    // The list of hits carries the same title as the terms window, so the record count is checked
    // to know it. One step down from KAB100 of AB leads to the same key of CD.
    script.dialog(kTerms).check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Anzahl der Sätze: 3"), std::string::npos);
    }).key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(artsuch("NYM"));
    EXPECT_EQ(g<DocumentContext>().welief, "CD");
    EXPECT_EQ(xb::rtrim(g<DocumentContext>().artschdf), "KAB100");
    EXPECT_TRUE(g<ArticleSearch>().sfindersuche);

    g<DialogState>().wnr = "H1100";
    script.dialog("H1100").press("Volltext");
    terms("", "gibtesnicht", "");
    // Without hits a message takes the place of the list, and the article table is left selected.
    script.message("H9016");
    EXPECT_TRUE(artsuch("NYM"));
    EXPECT_TRUE(g<ArticleSearch>().volltextfehler);
    EXPECT_EQ(ws.selected(), 1);

    // Esc in the terms: no browse of the earlier result.
    g<DialogState>().wnr = "H1100";
    script.dialog("H1100").press("Volltext");
    script.dialog(kTerms).key(ui::key::Esc);
    EXPECT_TRUE(artsuch("NYM"));
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

}  // namespace
}  // namespace veq
