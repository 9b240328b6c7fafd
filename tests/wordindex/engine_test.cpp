#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <xapian.h>

#include <map>

#include "os/drivemap.h"
#include "os/path.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "wordindex/engine.h"
#include "wordindex/protocol.h"

namespace {

namespace fs = std::filesystem;
namespace error = wordindex::error;
using wordindex::Answer;
using wordindex::Engine;

// One article: number, text 1, text 2, and whether it is marked deleted.
struct Article {
    std::string artsch, text1, text2;
    bool deleted = false;
};

std::vector<Article> makeArticles(int count) {
    const char* kinds[] = {"Kabel NYM-J", "Schalter", "Steckdose", "Rohr Kupfer", "Muffe", "Abzweigdose"};
    const char* sizes[] = {"3x1,5", "5x2,5", "15mm", "22mm", "AP", "UP"};
    const char* makers[] = {"Meier", "Schulz", "Größe", "Lehmann"};
    std::vector<Article> out;
    for (int i = 1; i <= count; ++i) {
        Article a;
        a.artsch = "A" + std::to_string(10000 + i);
        a.text1 = std::string(kinds[i % 6]) + " " + sizes[(i / 6) % 6];
        a.text2 = std::string("Hersteller ") + makers[i % 4];
        a.deleted = i % 37 == 0;
        out.push_back(a);
    }
    return out;
}

// The expected hits, worked out without the engine: every search word begins a
// word of the record's fields, or a decimal number inside one ("1,5" of "3x1,5"). The
// umlauts and ß are written out first, then ASCII case folding suffices for these texts.
std::vector<std::int32_t> expectedHits(const std::vector<Article>& articles, const std::string& search) {
    auto spelledOut = [](std::string s) {
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"Ä", "ae"}, {"ä", "ae"}, {"Ö", "oe"}, {"ö", "oe"}, {"Ü", "ue"}, {"ü", "ue"}, {"ß", "ss"}})
            for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at)) s.replace(at, from.size(), to);
        return s;
    };
    auto split = [&](const std::string& text, bool withNumbers) {
        const std::string s = spelledOut(text) + " ";
        std::vector<std::string> w;
        std::string cur;
        for (std::size_t i = 0; i < s.size(); ++i) {
            unsigned char u = static_cast<unsigned char>(s[i]);
            const bool decimal = (u == ',' || u == '.') && i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])) &&
                                 std::isdigit(static_cast<unsigned char>(s[i + 1]));
            if (std::isalnum(u) || decimal) {
                cur += static_cast<char>(std::tolower(u));
            } else if (!cur.empty()) {
                w.push_back(cur);
                // The number after the last letter of a word, when it has a decimal comma.
                const std::size_t letter = cur.find_last_not_of("0123456789,.");
                const std::string tail = letter == std::string::npos ? "" : cur.substr(letter + 1);
                if (withNumbers && tail.find_first_of(",.") != std::string::npos && std::isdigit(static_cast<unsigned char>(tail[0])))
                    w.push_back(tail);
                cur.clear();
            }
        }
        return w;
    };
    std::vector<std::int32_t> hits;
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const Article& a = articles[i];
        if (a.deleted) continue;
        auto have = split(a.artsch + " " + a.text1 + " " + a.text2, true);
        bool all = true;
        for (auto& w : split(search, false))
            all = all && std::any_of(have.begin(), have.end(), [&](const std::string& h) { return h.rfind(w, 0) == 0; });
        if (all) hits.push_back(static_cast<std::int32_t>(i + 1));
    }
    return hits;
}

std::string recordText(std::size_t n, const std::vector<std::string>& values) {
    std::string t = std::to_string(n);
    for (auto& v : values) t += "\\" + wordindex::escapeValue(v);
    return t;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "idx");
        saved_ = os::drives();
        os::setDrives(os::DriveMap(root_.string()));
    }
    void TearDown() override { os::setDrives(saved_); }

    // The commands of a build over one group of three fields (or ARTSCH alone
    // in group 1 and both texts in group 2).
    static Answer build(Engine& e, const std::vector<Article>& articles, bool twoGroups = false) {
        Answer a = e.run(twoGroups ? "&C&C:\\IDX\\ARTIKEL.WRT&&1&I1,C,N&I2,C,N&I2,C,N"
                                   : "&C&C:\\IDX\\ARTIKEL.WRT&&1&I1,C,N&I1,C,N&I1,C,N");
        if (a.error) return a;
        for (std::size_t i = 0; i < articles.size(); ++i) {
            const Article& r = articles[i];
            a = e.run("B\\1\\" + (r.deleted ? std::to_string(i + 1) : recordText(i + 1, {r.artsch, r.text1, r.text2})));
            if (a.error) return a;
        }
        return e.run("B\\1\\0");
    }
    static Answer open(Engine& e) { return e.run("&O&C:\\IDX\\ARTIKEL.WRT&1"); }

    // All hits of a search, walked with "N\1"; checks the count of "T\1".
    static std::vector<std::int32_t> hits(Engine& e, const std::string& groups) {
        std::vector<std::int32_t> out;
        Answer a = e.run("S\\1\\\\0" + groups);
        if (a.error) return out;
        out.push_back(a.value);
        for (a = e.run("N\\1"); a.error == error::kOk; a = e.run("N\\1")) out.push_back(a.value);
        EXPECT_EQ(e.run("T\\1").value, static_cast<std::int32_t>(out.size()));
        return out;
    }

    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (auto& entry : fs::directory_iterator(root_ / "idx"))
            if (entry.path().filename() != "ARTIKEL.WRT") out.push_back(entry.path().filename().string());
        return out;
    }

    testsupport::TempDir dir_;
    const fs::path& root_ = dir_.path();
    os::DriveMap saved_;
};

TEST_F(EngineTest, BuildsAndSearchesInRecordOrder) {
    auto articles = makeArticles(300);
    Engine e;
    EXPECT_EQ(e.run("Y\\2").error, error::kOk);
    EXPECT_EQ(open(e).error, error::kFailed);  // no index yet
    ASSERT_EQ(build(e, articles).error, error::kOk);
    EXPECT_TRUE(fs::is_directory(root_ / "idx" / "ARTIKEL.WRT"));
    EXPECT_TRUE(leftovers().empty());
    ASSERT_EQ(open(e).error, error::kOk);

    for (const char* search : {"kabel", "KAB", "kabel 3x1", "schalter meier", "größe", "GRÖSSE", "groesse",
                               "1,5", "kabel 2,5", "3x1,5", "a10042", "a1004", "rohr 22mm lehmann", "dose"}) {
        auto expected = expectedHits(articles, search);
        EXPECT_EQ(hits(e, "\\" + std::string(search)), expected) << search;
    }
    for (const char* search : {"kabel", "groesse", "1,5"}) EXPECT_FALSE(expectedHits(articles, search).empty()) << search;
    // "dose" begins no word ("Steckdose" is one word); "abel" is no beginning either.
    EXPECT_EQ(e.run("S\\1\\\\0\\abel").error, error::kNoHit);
    EXPECT_EQ(e.run("T\\1").value, 0);
    EXPECT_EQ(e.run("S\\1\\\\0\\  -- ").error, error::kNoHit);  // no words at all
    // A deleted record is never found.
    EXPECT_EQ(e.run("S\\1\\\\0\\A10037").error, error::kNoHit);
}

// A word that begins thousands of indexed words (the first digits of the
// article numbers) is checked on the records that the other words found, or,
// alone, gathered from its words; the hits are the same. "hersteller" is in
// every record but those marked deleted.
TEST_F(EngineTest, BroadWordsFindTheSameHits) {
    auto articles = makeArticles(2600);
    Engine e;
    ASSERT_EQ(build(e, articles).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    for (const char* search : {"a1", "hersteller", "a1 schalter", "schalter a1", "a1 a12", "a12 meier", "a1 hersteller"}) {
        auto expected = expectedHits(articles, search);
        EXPECT_FALSE(expected.empty()) << search;
        EXPECT_EQ(hits(e, "\\" + std::string(search)), expected) << search;
    }
    EXPECT_EQ(e.run("S\\1\\\\0\\a1 zange").error, error::kNoHit);
}

TEST_F(EngineTest, WalksTheHits) {
    auto articles = makeArticles(120);
    Engine e;
    ASSERT_EQ(build(e, articles).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    auto expected = expectedHits(articles, "muffe");
    ASSERT_GE(expected.size(), 3u);
    Answer a = e.run("S\\1\\\\0\\muffe");
    EXPECT_EQ(a.error, error::kOk);
    EXPECT_EQ(a.value, expected.front());
    EXPECT_EQ(e.run("P\\1").error, error::kNoHit);
    EXPECT_EQ(e.run("N\\1").value, expected[1]);
    EXPECT_EQ(e.run("P\\1").value, expected[0]);
    EXPECT_EQ(e.run("L\\1").value, expected.back());
    EXPECT_EQ(e.run("N\\1").error, error::kNoHit);
    EXPECT_EQ(e.run("L\\1").value, expected.back());  // a failed move keeps the place
    EXPECT_EQ(e.run("F\\1").value, expected.front());
    EXPECT_EQ(e.run("T\\1").value, static_cast<std::int32_t>(expected.size()));
}

TEST_F(EngineTest, GroupsAreSearchedInTheirOwnFields) {
    auto articles = makeArticles(200);
    Engine e;
    ASSERT_EQ(build(e, articles, true).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    // Group 1 is ARTSCH only, group 2 the texts.
    EXPECT_EQ(hits(e, "\\a10012\\"), (std::vector<std::int32_t>{12}));
    EXPECT_EQ(hits(e, "\\a10012\\schalter"), (std::vector<std::int32_t>{}));  // record 12 is no Schalter
    EXPECT_EQ(hits(e, "\\a1001\\schalter"), (std::vector<std::int32_t>{13, 19}));
    EXPECT_TRUE(hits(e, "\\kabel").empty());  // a text word is not in group 1
    EXPECT_EQ(hits(e, "\\\\kabel"), expectedHits(articles, "kabel"));
    EXPECT_EQ(e.run("S\\1\\\\0\\a\\b\\c").error, error::kBadCommand);  // three texts, two groups
}

TEST_F(EngineTest, BackslashesInValuesAreEscaped) {
    std::vector<Article> articles{{"R1", "Rohr\\Bogen", "50%\\x"}, {"R2", "Bogen", ""}};
    Engine e;
    ASSERT_EQ(build(e, articles).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    EXPECT_EQ(hits(e, "\\rohr bogen"), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(hits(e, "\\" + wordindex::escapeValue("50%\\x")), (std::vector<std::int32_t>{1}));
    // Unescaped, the values would not fit the fields: refused, not misread.
    EXPECT_EQ(e.run("I\\1\\2\\R2\\Rohr\\Bogen\\").error, error::kBadCommand);
    EXPECT_EQ(hits(e, "\\r2 bogen"), (std::vector<std::int32_t>{2}));
}

TEST_F(EngineTest, OverlongCommandsAreRefusedWhole) {
    std::vector<Article> articles{{"L1", "Leuchte", ""}};
    Engine e;
    ASSERT_EQ(build(e, articles).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    std::string longText = "Strahler " + std::string(wordindex::kMaxCommand, 'x');
    Answer a = e.run("I\\1\\" + recordText(1, {"L1", longText, ""}));
    EXPECT_EQ(a.error, error::kTooLong);
    EXPECT_FALSE(a.text.empty());
    EXPECT_EQ(hits(e, "\\leuchte"), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(hits(e, "\\strahler").empty());
    // Just below the limit is fine.
    std::string fits = recordText(1, {"L1", "Strahler", std::string(1000, 'y')});
    EXPECT_EQ(e.run("I\\1\\" + fits).error, error::kOk);
    EXPECT_EQ(hits(e, "\\strahler"), (std::vector<std::int32_t>{1}));
}

TEST_F(EngineTest, KeepsTheIndexCurrent) {
    auto articles = makeArticles(60);
    Engine e;
    ASSERT_EQ(build(e, articles).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    const Article& five = articles[4];
    std::string before = recordText(5, {five.artsch, five.text1, five.text2});

    // A write: the old words go, the new ones come.
    EXPECT_EQ(e.run("D\\1\\" + before).error, error::kOk);
    EXPECT_EQ(e.run("I\\1\\" + recordText(5, {five.artsch, "Bewegungsmelder", ""})).error, error::kOk);
    EXPECT_EQ(hits(e, "\\bewegung"), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(hits(e, "\\" + five.text1 + " " + five.artsch).empty());

    // A remove for another record's number takes nothing from record 5.
    EXPECT_EQ(e.run("D\\1\\" + recordText(6, {five.artsch, "Bewegungsmelder", ""})).error, error::kOk);
    EXPECT_EQ(hits(e, "\\bewegungsmelder"), (std::vector<std::int32_t>{5}));

    // An insert without a remove (an appended record, a write nobody announced)
    // leaves no old words behind.
    EXPECT_EQ(e.run("I\\1\\" + recordText(5, {five.artsch, "Dimmer", ""})).error, error::kOk);
    EXPECT_EQ(hits(e, "\\dimmer"), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(hits(e, "\\bewegung").empty());
    EXPECT_EQ(e.run("I\\1\\" + recordText(61, {"A99999", "Neuer Dimmer", ""})).error, error::kOk);
    EXPECT_EQ(hits(e, "\\dimmer"), (std::vector<std::int32_t>{5, 61}));

    // A delete.
    EXPECT_EQ(e.run("D\\1\\" + recordText(5, {five.artsch, "Dimmer", ""})).error, error::kOk);
    EXPECT_EQ(hits(e, "\\dimmer"), (std::vector<std::int32_t>{61}));
    // Removing what is not there is no failure.
    EXPECT_EQ(e.run("D\\1\\" + recordText(5, {five.artsch, "Dimmer", ""})).error, error::kOk);
    EXPECT_EQ(e.run("D\\1\\" + recordText(999, {"", "", ""})).error, error::kOk);
}

TEST_F(EngineTest, AnotherWorkstationSeesChangesAtOnce) {
    auto articles = makeArticles(50);
    Engine a, b;
    ASSERT_EQ(build(a, articles).error, error::kOk);
    ASSERT_EQ(open(a).error, error::kOk);
    ASSERT_EQ(open(b).error, error::kOk);
    EXPECT_TRUE(hits(b, "\\zeitschaltuhr").empty());
    ASSERT_EQ(a.run("I\\1\\" + recordText(7, {"Z1", "Zeitschaltuhr", ""})).error, error::kOk);
    EXPECT_EQ(hits(b, "\\zeitschalt"), (std::vector<std::int32_t>{7}));
    ASSERT_EQ(b.run("I\\1\\" + recordText(8, {"Z2", "Zeitschaltuhr", ""})).error, error::kOk);
    EXPECT_EQ(hits(a, "\\zeitschaltuhr"), (std::vector<std::int32_t>{7, 8}));
    // A rebuild on the other workstation replaces the index under the open one.
    ASSERT_EQ(build(b, {{"N1", "Neu", ""}, {"N2", "Zeitschaltuhr", ""}}).error, error::kOk);
    EXPECT_EQ(hits(a, "\\zeitschaltuhr"), (std::vector<std::int32_t>{2}));
}

TEST_F(EngineTest, RebuildReplacesAndAFailedBuildKeepsTheOldIndex) {
    auto articles = makeArticles(80);
    Engine e;
    ASSERT_EQ(build(e, articles).error, error::kOk);
    // A rebuild over other data replaces the index.
    std::vector<Article> other{{"X1", "Heizkörper", ""}, {"X2", "Thermostat", ""}};
    ASSERT_EQ(build(e, other).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    EXPECT_EQ(hits(e, "\\heizk"), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(hits(e, "\\kabel").empty());

    // A build that meets a bad record stops; the index it was to replace stays.
    ASSERT_EQ(e.run("&C&C:\\IDX\\ARTIKEL.WRT&&1&I1,C,N&I1,C,N&I1,C,N").error, error::kOk);
    ASSERT_EQ(e.run("B\\1\\" + recordText(1, {"Y1", "Pumpe", ""})).error, error::kOk);
    EXPECT_EQ(e.run("B\\1\\2\\only two\\values").error, error::kBadCommand);
    EXPECT_EQ(e.run("B\\1\\0").error, error::kNotOpen);
    ASSERT_EQ(open(e).error, error::kOk);
    EXPECT_EQ(hits(e, "\\thermostat"), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(hits(e, "\\pumpe").empty());
    EXPECT_TRUE(leftovers().empty());

    // A build given up by closing leaves nothing behind either.
    ASSERT_EQ(e.run("&C&C:\\IDX\\ARTIKEL.WRT&&1&I1,C,N&I1,C,N&I1,C,N").error, error::kOk);
    EXPECT_EQ(e.run("K\\1").error, error::kOk);
    EXPECT_TRUE(leftovers().empty());
    // An empty table: the create command and at once the end.
    ASSERT_EQ(build(e, {}).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    EXPECT_TRUE(hits(e, "\\thermostat").empty());
}

TEST_F(EngineTest, AnIndexMadeByAnotherWordRuleIsNotOpened) {
    Engine e;
    ASSERT_EQ(build(e, makeArticles(10)).error, error::kOk);
    {
        Xapian::WritableDatabase db((root_ / "idx" / "ARTIKEL.WRT").string(), Xapian::DB_OPEN);
        db.set_metadata("veq.words", "");
        db.commit();
    }
    const Answer a = open(e);
    EXPECT_EQ(a.error, error::kFailed);
    EXPECT_NE(a.text.find("built anew"), std::string::npos) << a.text;
}

TEST_F(EngineTest, RefusesWhatItCannotDo) {
    Engine e;
    struct Case {
        std::string command;
        int error;
    } cases[] = {
        {"", error::kBadCommand},
        {"X\\1", error::kBadCommand},
        {"D\\1\\5\\a\\b\\c", error::kNotOpen},
        {"I\\1\\5\\a\\b\\c", error::kNotOpen},
        {"S\\1\\\\0\\kabel", error::kNotOpen},
        {"F\\1", error::kNoHit},
        {"B\\1\\1\\a", error::kNotOpen},
        {"&C&C:\\IDX\\ARTIKEL.WRT&&1", error::kBadCommand},
        {"&C&C:\\IDX\\ARTIKEL.WRT&&1&I0,C,N", error::kBadCommand},
        {"&O&C:\\IDX\\ARTIKEL.WRT", error::kBadCommand},
        {"&O&\\\\OTHER\\SHARE\\X.WRT&1", error::kFailed},
        {"T\\1", error::kOk},
        {"K\\1", error::kOk},
    };
    for (const auto& c : cases) {
        Answer a = e.run(c.command);
        EXPECT_EQ(a.error, c.error) << c.command;
        if (c.error) {
            EXPECT_FALSE(a.text.empty()) << c.command;
        }
    }
    ASSERT_EQ(build(e, {{"A1", "Kabel", ""}}).error, error::kOk);
    ASSERT_EQ(open(e).error, error::kOk);
    EXPECT_EQ(e.run("I\\1\\x1\\a\\b\\c").error, error::kBadCommand);
    EXPECT_EQ(e.run("I\\1\\0\\a\\b\\c").error, error::kBadCommand);
    EXPECT_EQ(e.run("S\\1\\\\0kabel").error, error::kBadCommand);
    // An index file of another kind is not taken for ours.
    fs::create_directories(root_ / "idx" / "FREMD.WRT");
    EXPECT_EQ(e.run("&O&C:\\IDX\\FREMD.WRT&1").error, error::kFailed);
    // A file of the former index format is refused, and a build replaces it.
    std::ofstream(root_ / "idx" / "ALT.WRT") << "XF\x01\x02 binary";
    EXPECT_EQ(e.run("&O&C:\\IDX\\ALT.WRT&1").error, error::kFailed);
    ASSERT_EQ(e.run("&C&C:\\IDX\\ALT.WRT&&1&I1,C,N").error, error::kOk);
    ASSERT_EQ(e.run("B\\1\\1\\Kabel").error, error::kOk);
    ASSERT_EQ(e.run("B\\1\\0").error, error::kOk);
    ASSERT_EQ(e.run("&O&C:\\IDX\\ALT.WRT&1").error, error::kOk);
    EXPECT_EQ(e.run("S\\1\\\\0\\kab").value, 1);
}

// Every entry below `folder` (not following links) with its bytes; a link by its target.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) out[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) out[name] = testsupport::readFile(it->path());
        else out[name] = "folder";
    }
    return out;
}

// The index lies in a folder other users write: a link one of them planted at its name or
// at any name a build used to take (to a colleague's folder holding an index, or
// dangling) is never read, written or followed; a build replaces the link at the index's
// name with a folder of its own.
TEST_F(EngineTest, NoLinkAtTheIndexsNamesIsFollowed) {
    const testsupport::TempDir home;
    const fs::path colleague = home.path() / "kollege", absent = home.path() / "weg";
    const fs::path index = root_ / "idx" / "ARTIKEL.WRT";
    struct Case {
        const char* what;
        fs::path atIndex;  // the link planted at the index's own name, none when empty
    };
    const Case cases[] = {{"no link at the index", {}}, {"a link to the colleague's index", colleague},
                          {"a dangling link", absent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "idx");
        fs::remove_all(colleague);
        fs::create_directories(root_ / "idx");
        {
            Engine theirs;
            ASSERT_EQ(build(theirs, {{"K1", "Kollegenkabel", ""}}).error, error::kOk);
        }
        fs::rename(index, colleague);
        std::vector<std::string> planted;
        for (int n = 1; n <= 4; ++n)
            for (const char* kind : {".new-", ".old-"}) {
                const std::string name = "ARTIKEL.WRT" + std::string(kind) + std::to_string(::getpid()) + "-" + std::to_string(n);
                testsupport::plantLink((n % 2 ? colleague : absent).string(), (root_ / "idx" / name).string());
                planted.push_back(name);
            }
        if (!c.atIndex.empty()) testsupport::plantLink(c.atIndex.string(), index.string());
        const auto before = contents(colleague);

        Engine e;
        if (!c.atIndex.empty()) {
            EXPECT_EQ(open(e).error, error::kFailed) << "opened through the link";
            EXPECT_EQ(e.run("I\\1\\" + recordText(9, {"Z9", "Zange", ""})).error, error::kNotOpen);
        }
        ASSERT_EQ(build(e, {{"A1", "Kabel", ""}, {"A2", "Schalter", ""}}).error, error::kOk);
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(index)));
        ASSERT_EQ(open(e).error, error::kOk);
        ASSERT_EQ(e.run("I\\1\\" + recordText(3, {"A3", "Kabelbinder", ""})).error, error::kOk);
        EXPECT_EQ(hits(e, "\\kabel"), (std::vector<std::int32_t>{1, 3}));
        EXPECT_EQ(contents(colleague), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(absent)));
        std::vector<std::string> left = leftovers();
        std::sort(left.begin(), left.end());
        std::sort(planted.begin(), planted.end());
        EXPECT_EQ(left, planted) << "a build folder left behind";
    }
}

// A link put at the name of an open index (the index moved away and a colleague's put
// there by a link) gets no write: the change is refused.
TEST_F(EngineTest, AChangeIsNotWrittenThroughALinkPutAtTheNameOfTheOpenIndex) {
    const testsupport::TempDir home;
    const fs::path colleague = home.path() / "kollege", index = root_ / "idx" / "ARTIKEL.WRT";
    Engine e;
    ASSERT_EQ(build(e, {{"A1", "Kabel", ""}}).error, error::kOk);
    fs::copy(index, colleague, fs::copy_options::recursive);
    const auto before = contents(colleague);
    ASSERT_EQ(open(e).error, error::kOk);
    fs::rename(index, root_ / "weggeraeumt");
    testsupport::plantLink(colleague.string(), index.string());
    EXPECT_EQ(e.run("I\\1\\" + recordText(2, {"A2", "Kabelschuh", ""})).error, error::kFailed);
    EXPECT_EQ(e.run("D\\1\\" + recordText(1, {"A1", "Kabel", ""})).error, error::kFailed);
    EXPECT_TRUE(hits(e, "\\kabel").empty()) << "searched through the link";
    EXPECT_EQ(contents(colleague), before);
}

// A new index takes the access rights of the folder it lies in, whatever the umask: the
// office's group writes the index one of them built.
TEST_F(EngineTest, ANewIndexTakesTheRightsOfItsFolder) {
    const testsupport::ScopedUmask umask(022);
    const std::optional<gid_t> other = testsupport::secondGroup();
    for (const mode_t folderMode : {mode_t(02770), mode_t(0770), mode_t(0755)}) {
        SCOPED_TRACE(std::to_string(folderMode));
        const fs::path folder = root_ / "idx";
        ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
        if (other) {
            ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), *other), 0);
        }
        Engine e;
        ASSERT_EQ(build(e, {{"A1", "Kabel", ""}}).error, error::kOk);
        const std::string index = (folder / "ARTIKEL.WRT").string();
        struct stat st {};
        ASSERT_EQ(::lstat(index.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 02777, folderMode);
        EXPECT_EQ(st.st_gid, testsupport::groupOf(folder.string()));
        int files = 0;
        for (const auto& entry : fs::directory_iterator(index)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            EXPECT_EQ(testsupport::permissionsOf(entry.path().string()), folderMode & 0666) << entry.path();
            EXPECT_EQ(testsupport::groupOf(entry.path().string()), testsupport::groupOf(folder.string())) << entry.path();
        }
        EXPECT_GT(files, 2);
    }
}

TEST_F(EngineTest, InstancesBehindHandles) {
    std::int32_t h = wordindex::makeInstance(1, 0);
    EXPECT_GT(h, 0);
    std::int32_t err = -1;
    std::string result;
    EXPECT_EQ(wordindex::command(h, "Y\\2", err, result), 0);
    EXPECT_EQ(err, error::kOk);
    wordindex::command(h, "&C&C:\\IDX\\ARTIKEL.WRT&&1&I1,C,N", err, result);
    wordindex::command(h, "B\\1\\" + recordText(3, {"Verteiler"}), err, result);
    wordindex::command(h, "B\\1\\0", err, result);
    ASSERT_EQ(err, error::kOk);
    wordindex::command(h, "&O&C:\\IDX\\ARTIKEL.WRT&1", err, result);
    EXPECT_EQ(wordindex::command(h, "S\\1\\\\0\\vert", err, result), 3);
    EXPECT_EQ(err, error::kOk);
    EXPECT_EQ(wordindex::endInstance(h), 0);
    EXPECT_EQ(wordindex::endInstance(h), -1);
    EXPECT_EQ(wordindex::command(h, "T\\1", err, result), 0);
    EXPECT_EQ(err, error::kNotOpen);
    EXPECT_NE(wordindex::makeInstance(), h);
}

}  // namespace
