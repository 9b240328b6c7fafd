/*
 * Checks XFinder's word search over a dBase table against a plain scan of the same texts. The
 * fixture fills area 1 with generated articles, makeFinder() ties two groups of fields to an index
 * file, and createindex() has to run before a search can find anything. A search then moves the
 * table to its first hit, and the hit list is walked from there. The tests share the global
 * workspace, so each starts by closing what is open and ends by closing its own tables. Later
 * tests cover changes made after the build, long values, an empty table and a failed build.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/xfinder.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/tempdir.h"
#include "wordindex/protocol.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;
using veq::XFinder;

// The text cycles of 20, 7 and 3 repeat together after 420 records, so among 1000 each mix of
// texts occurs at least twice.
constexpr int kArticles = 1000;

// The article texts: ARTSCH, ARTTEXT1, ARTTEXT2 form group 1, HERST group 2.
struct Article {
    std::string artsch, text1, text2, herst;
};

// For n = 10 this gives A10010, "Kabel NYM-J 15mm" (kind 0, size 10 / 5 = 2), "Serie 3" and
// "Schulz". The numbers A10001 to A11000 have equal width, so a full number is never the beginning
// of another one.
Article article(int n) {
    static const char* kinds[] = {"Kabel NYM-J", "Schalter", "Steckdose", "Rohr Kupfer", "Muffe"};
    static const char* sizes[] = {"3x1,5", "5x2,5", "15mm", "22mm"};
    static const char* makers[] = {"Meier", "Schulz", "Größe"};
    return {"A" + std::to_string(10000 + n), std::string(kinds[n % 5]) + " " + sizes[(n / 5) % 4],
            "Serie " + std::to_string(n % 7), makers[n % 3]};
}

class XFinderTest : public ::testing::Test {
protected:
    // Articles are appended in order to a new table, so record n holds article(n). The hit lists
    // of expected() and the record numbers used in the tests rest on that.
    void SetUp() override {
        table_ = dir_.file("ARTIKEL.DBF");
        index_ = dir_.file("ARTIKEL");
        dbf::Table::create(table_, {{"ARTSCH", 'C', 15, 0},
                                    {"ARTTEXT1", 'C', 40, 0},
                                    {"ARTTEXT2", 'C', 40, 0},
                                    {"HERST", 'C', 20, 0},
                                    {"PREIS", 'N', 10, 2}});
        dbf::Workspace& ws = dbf::workspace();
        ws.closeAll();
        ws.setHideDeleted(false);
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table_, "ARTIKEL", dbf::OpenMode::Exclusive));
        for (int n = 1; n <= kArticles; ++n) {
            Article art = article(n);
            a.appendBlank();
            a.fieldPut("ARTSCH", xb::Value(art.artsch));
            a.fieldPut("ARTTEXT1", xb::Value(art.text1));
            a.fieldPut("ARTTEXT2", xb::Value(art.text2));
            a.fieldPut("HERST", xb::Value(art.herst));
        }
        a.goTop();
    }
    // Hiding deleted records is a setting of the global workspace and outlives the fixture, so it
    // is put back here. The tables are closed before dir_ is destroyed.
    void TearDown() override {
        dbf::workspace().closeAll();
        dbf::workspace().setHideDeleted(false);
    }

    dbf::WorkArea& area() { return dbf::workspace().area(1); }

    // The constructor is told no work area, only the index path and the field groups, so area 1 is
    // made the current one first.
    std::unique_ptr<XFinder> makeFinder() {
        dbf::workspace().select(1);
        return std::make_unique<XFinder>(index_, std::vector<std::vector<std::string>>{
                                                     {"ARTSCH", "ARTTEXT1", "ARTTEXT2"}, {"HERST"}});
    }

    // Expected hits without the index: each word of a group's text begins a word of
    // that group's fields (lower-case ASCII texts here).
    static std::vector<std::uint32_t> expected(const std::string& g1, const std::string& g2,
                                               const std::vector<Article>& arts) {
        // All search words must be found, each at the start of some word: "kabel 22" fits "Kabel
        // NYM-J 22mm", while "mm" would not. A search without words fits every text, which leaves
        // an unused group without effect.
        auto matches = [](const std::string& text, const std::string& search) {
            for (const std::string& s : wordindex::words(search)) {
                bool found = false;
                for (const std::string& w : wordindex::words(text)) found = found || w.rfind(s, 0) == 0;
                if (!found) return false;
            }
            return true;
        };
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < arts.size(); ++i) {
            const Article& a = arts[i];
            if (matches(a.artsch + " " + a.text1 + " " + a.text2, g1) && matches(a.herst, g2))
                out.push_back(static_cast<std::uint32_t>(i + 1));
        }
        return out;
    }
    static std::vector<Article> all() {
        std::vector<Article> v;
        for (int n = 1; n <= kArticles; ++n) v.push_back(article(n));
        return v;
    }

    testsupport::TempDir dir_;
    std::string table_, index_;
};

TEST_F(XFinderTest, BuildsAndSearchesOneAndTwoGroups) {
    auto finder = makeFinder();
    EXPECT_FALSE(finder->indexOpen());  // no index file yet
    ASSERT_EQ(finder->createindex(), 0) << finder->returnKey();
    EXPECT_TRUE(finder->indexOpen());
    EXPECT_TRUE(fs::exists(index_ + ".WRT"));

    struct Case {
        std::vector<std::string> groups;
    };
    // "kabel 22" needs n % 5 = 0 and (n / 5) % 4 = 3, that is records 15, 35 and so on to 995: 50
    // hits, with the table on 15. "A1050" is a beginning only and finds A10500 to A10509.
    for (const Case& c : {Case{{"kabel 22"}}, Case{{"schalter serie 3"}}, Case{{"A1050"}},
                          Case{{"kabel", "meier"}}, Case{{"rohr kupfer", "grö"}}, Case{{"", "schulz"}}}) {
        std::vector<std::uint32_t> want = expected(c.groups[0], c.groups.size() > 1 ? c.groups[1] : "", all());
        ASSERT_FALSE(want.empty());
        SCOPED_TRACE(c.groups[0]);
        ASSERT_EQ(finder->search(c.groups), 0);
        EXPECT_EQ(area().recno(), want.front());  // the table stands on the first hit
        EXPECT_EQ(finder->records(), static_cast<std::int32_t>(want.size()));
    }
    EXPECT_NE(finder->search({"zange"}), 0);
    EXPECT_TRUE(finder->getResultArray().empty());  // the last command failed
}

TEST_F(XFinderTest, WalksTheHitsAndAnswersTheResultArray) {
    auto finder = makeFinder();
    ASSERT_EQ(finder->createindex(), 0);
    std::vector<std::uint32_t> want = expected("muffe 15", "", all());
    ASSERT_GT(want.size(), 3u);

    ASSERT_EQ(finder->search({"muffe 15"}), 0);
    std::vector<std::uint32_t> walked{static_cast<std::uint32_t>(area().recno())};
    while (finder->nextresult() == 0) walked.push_back(static_cast<std::uint32_t>(area().recno()));
    EXPECT_EQ(walked, want);

    ASSERT_EQ(finder->lastresult(), 0);
    EXPECT_EQ(area().recno(), want.back());
    ASSERT_EQ(finder->prevresult(), 0);
    EXPECT_EQ(area().recno(), want[want.size() - 2]);
    ASSERT_EQ(finder->firstresult(), 0);
    EXPECT_EQ(area().recno(), want.front());
    EXPECT_NE(finder->prevresult(), 0);  // no hit before the first

    // The hits of "muffe 15" are records 14, 34, 54 and so on. The failed prevresult() must have
    // left the hit on 14, so this step brings the finder to 34 while the area stays on 14.
    ASSERT_EQ(finder->nextresult(false), 0);  // moves the hit, not the table
    EXPECT_EQ(area().recno(), want.front());
    EXPECT_EQ(finder->recno(), static_cast<std::int32_t>(want[1]));

    ASSERT_EQ(finder->search({"muffe 15"}), 0);
    EXPECT_EQ(finder->getResultArray(), want);
    EXPECT_EQ(area().recno(), want.front());  // the table stays where search put it
}

TEST_F(XFinderTest, BuildVisitsEveryRecordAndRestoresTheArea) {
    dbf::WorkArea& a = area();
    // Sets up what the build has to cope with and put back: a controlling order, a deleted record,
    // a current record in mid-table and deleted records hidden.
    a.createIndex(dir_.file("ARTNR.NTX"), "ARTSCH");
    a.goTo(10);
    a.deleteRecord();  // record 10: "Kabel NYM-J 15mm"
    a.goTo(500);
    dbf::workspace().setHideDeleted(true);

    auto finder = makeFinder();
    int calls = 0;
    xb::FunctionRegistry::global().add("COUNTREC", 2, 2, [&calls](const xb::FunctionCall& call) {
        ++calls;
        EXPECT_EQ(call.args[1].text(), "Fortschritt");
        return xb::Value(true);
    });
    ASSERT_TRUE(finder->setCallback("COUNTREC(dwRecords, dwUserData)", xb::Value("Fortschritt")));
    EXPECT_FALSE(finder->setCallback("KEINEFUNKTION(dwRecords)"));
    // Set a second time after a refused name; the count below still has to be one call for each
    // record, not two.
    ASSERT_TRUE(finder->setCallback("COUNTREC(dwRecords, dwUserData)", xb::Value("Fortschritt")));
    ASSERT_EQ(finder->createindex(), 0);
    EXPECT_EQ(calls, kArticles);  // deleted records too: the build switched hiding off

    EXPECT_EQ(a.recno(), 500);
    EXPECT_EQ(a.order(), 1);
    EXPECT_TRUE(dbf::workspace().hideDeleted());

    // A10011 is the control: its neighbour is found, so the miss is due to the deletion and not to
    // a failed build.
    EXPECT_NE(finder->search({"A10010"}), 0);  // the deleted record has no words
    EXPECT_EQ(finder->search({"A10011"}), 0);

    // This test registers no function of that name, yet the callback is accepted and the build
    // still succeeds.
    ASSERT_TRUE(finder->setCallback("PrintItNow(dwRecords)"));
    EXPECT_EQ(finder->createindex(), 0);
}

TEST_F(XFinderTest, KeepsTheIndexCurrentThroughTheEngineNotices) {
    auto finder = makeFinder();
    ASSERT_EQ(finder->createindex(), 0);
    dbf::WorkArea& a = area();

    // A write: the record's old words go, its new ones come.
    a.goTo(7);
    a.fieldPut("ARTTEXT1", xb::Value("Zange isoliert"));
    // Leaves the written record, so that standing on 7 after the search can only be the search's
    // doing. No generated article contains "zange", hence exactly one hit.
    a.goTo(8);
    ASSERT_EQ(finder->search({"zange"}), 0);
    EXPECT_EQ(a.recno(), 7);
    EXPECT_EQ(finder->records(), 1);
    EXPECT_NE(finder->search({"A10007 kabel"}), 0);
    EXPECT_EQ(finder->search({"A10007"}), 0);

    // A delete.
    a.goTo(12);
    a.deleteRecord();
    EXPECT_NE(finder->search({"A10012"}), 0);
    // recall() works on the current record, so this relies on the failed search having left the
    // area on record 12.
    a.recall();
    EXPECT_EQ(finder->search({"A10012"}), 0);  // a recall brings the words back

    // An append, while another record was current: that record keeps its words.
    a.goTo(20);
    a.appendBlank();
    a.fieldPut("ARTSCH", xb::Value("N1"));
    a.fieldPut("ARTTEXT1", xb::Value("Lüsterklemme"));
    a.fieldPut("HERST", xb::Value("Meier"));
    // Moves away from the new record, so the search has to find its way back to record 1001 by the
    // words of both groups.
    a.goTop();
    ASSERT_EQ(finder->search({"lüster", "meier"}), 0);
    EXPECT_EQ(a.recno(), kArticles + 1);
    EXPECT_EQ(finder->search({"A10020"}), 0);
    EXPECT_EQ(a.recno(), 20);
}

TEST_F(XFinderTest, EscapesValuesAndSendsLongCommandsWhole) {
    dbf::workspace().closeAll();
    const std::string wide = dir_.file("WIDE.DBF");
    dbf::Table::create(wide, {{"T1", 'C', 250, 0}, {"T2", 'C', 250, 0}, {"T3", 'C', 250, 0}, {"H", 'C', 20, 0}});
    dbf::WorkArea& a = dbf::workspace().select(1);
    ASSERT_TRUE(a.open(wide, "", dbf::OpenMode::Exclusive));
    a.appendBlank();
    a.fieldPut("T1", xb::Value("Rohr\\Muffe 100%"));  // a backslash inside a value
    a.fieldPut("H", xb::Value("Meier"));
    a.appendBlank();
    a.fieldPut("T1", xb::Value(std::string(240, 'x')));
    a.fieldPut("T2", xb::Value(std::string(240, 'y')));
    // The three texts come to 240 + 240 + 208 = 688 characters. "Endwort" stands at the very end,
    // so a command cut short would lose it, and the second group after it as well.
    a.fieldPut("T3", xb::Value(std::string(200, 'z') + " Endwort"));  // beyond 511 characters
    a.fieldPut("H", xb::Value("Schulz"));
    a.goTop();

    XFinder finder(dir_.file("WIDE"), {{"T1", "T2", "T3"}, {"H"}});
    ASSERT_EQ(finder.createindex(), 0) << finder.returnKey();
    EXPECT_EQ(finder.search({"muffe", "meier"}), 0);
    EXPECT_NE(finder.search({"", "muffe"}), 0);  // the value did not slide into group 2
    EXPECT_EQ(finder.search({"endwort", "schulz"}), 0);
    EXPECT_EQ(a.recno(), 2);
    EXPECT_EQ(finder.search({"", "schulz"}), 0);

    // A search text beyond what the word index takes is refused, not cut.
    EXPECT_EQ(finder.search({std::string(wordindex::kMaxCommand, 'k')}), wordindex::error::kTooLong);
}

TEST_F(XFinderTest, EmptyTableFailedBuildAndClosing) {
    dbf::workspace().closeAll();
    const std::string empty = dir_.file("LEER.DBF");
    dbf::Table::create(empty, {{"ARTSCH", 'C', 15, 0}});
    dbf::WorkArea& a = dbf::workspace().select(1);
    ASSERT_TRUE(a.open(empty, "", dbf::OpenMode::Exclusive));
    {
        XFinder finder(dir_.file("LEER"), {{"ARTSCH"}});
        EXPECT_EQ(finder.createindex(), 0);
        EXPECT_NE(finder.search({"a"}), 0);
        EXPECT_EQ(finder.records(), 0);

        EXPECT_EQ(veq::createindexMessage(0, finder),
                  std::vector<std::string>{"Neuaufbau der Indexdatei abgeschlossen"});

        // The folders of this path are not created, so the index file cannot be made.
        // createindex() has to report that as a nonzero result and leave no index open.
        XFinder broken(dir_.file("kein/Ordner/LEER"), {{"ARTSCH"}});
        const int result = broken.createindex();
        EXPECT_NE(result, 0);
        EXPECT_FALSE(broken.indexOpen());
        const std::vector<std::string> lines = veq::createindexMessage(result, broken);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("Neuaufbau der Indexdatei fehlgeschlagen", 0), 0u);

        // The area is closed while both finders still exist. They are destroyed at the end of the
        // block, and the check after it makes sure that area 1 is still unused then.
        a.close();  // the finders end with the area
        EXPECT_FALSE(finder.indexOpen());
    }
    EXPECT_FALSE(dbf::workspace().used(1));
}

}  // namespace
