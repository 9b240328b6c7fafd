/*
 * Checks the text search for articles on two levels. The first tests hand strings of fixed-length
 * records straight to `textHits()` and compare the article keys it returns. The others build an
 * article table with `rohre()`, queue the input box, the scan window and the hit list in the order
 * they appear, and then call `arrsuche()` or `arrsuche1pr()`. The outcome is read from shared
 * state: the record and order of area 1, and the flags `esca` and `escdel`, which are set when no
 * hit is taken.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "article_fixture.h"
#include "lookup/arrsuche.h"
#include "lookup/arrsuche1pr.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"

namespace veq {
namespace {

// The input box, the scan window and the hit list of `arrsuche()` all bear this title, so only the
// order in the queue tells them apart.
constexpr const char* kTitle = "Suchbegriff Artikel eingeben";

// A record of the text file: key, text 1, text 2, each padded.
std::string rec(const std::string& key, const std::string& t1, const std::string& t2 = "") {
    // 15 + 40 + 40 = 95 bytes with nothing between records, so a term can run across the border of
    // two records.
    return xb::padr(key, 15) + xb::padr(t1, 40) + xb::padr(t2, 40);
}

std::vector<std::string> keys(const std::vector<std::string>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(xb::rtrim(h));
    return out;
}

std::vector<std::string> hitsOf(const std::string& text, std::vector<std::string> terms, bool linked, long max = 200) {
    // The search gets four terms in all cases; those not given are empty strings. The callback
    // keeps answering false, which lets the scan go on to its end or to `max` hits.
    terms.resize(4);
    return keys(textHits(text, terms, linked, max, [](long) { return false; }));
}

TEST(TextHits, ATermCountsForTheRecordItBeginsIn) {
    // "ROHR" begins in the last bytes of record 1 and runs on into record 2.
    const std::string text = rec("A1", "", std::string(38, ' ') + "RO") + rec("HR", "NICHTS") + rec("A3", "ROHR ROHR");
    // "RO" fills offsets 93 and 94, the end of A1, and "HR" starts the next record at 95. The
    // match belongs to A1 alone. A3 holds the term twice but is listed once.
    EXPECT_EQ(hitsOf(text, {"ROHR"}, true), (std::vector<std::string>{"A1", "A3"}));
    EXPECT_EQ(hitsOf(text, {"A1"}, true), (std::vector<std::string>{"A1"}));  // at the very first byte
}

TEST(TextHits, LinkedAndEitherOrJoinTheTerms) {
    const std::string text = rec("K1", "KABEL", "RING") + rec("K1", "KABEL", "RING") + rec("K2", "KABEL") +
                             rec("R1", "RING");
    struct Case {
        std::vector<std::string> terms;
        bool linked;
        long max;
        std::vector<std::string> hits;
    };
    // Unlinked terms are searched one after the other. KABEL gives K1, K1, K2 and RING gives K1,
    // K1, R1; dropping a key equal to the one stored just before leaves K1, K2, K1, R1. A dropped
    // repeat does not use up `max`: with a limit of 2, K2 still gets in.
    const Case cases[] = {
        {{"KABEL", "RING"}, true, 200, {"K1", "K1"}},         // one article at two suppliers: two hits
        {{"KABEL"}, true, 200, {"K1", "K1", "K2"}},
        {{"", "RING"}, true, 200, {}},                        // a blank first term finds nothing
        {{"KABEL", "RING"}, false, 200, {"K1", "K2", "K1", "R1"}},  // repeats of the last one stored only
        {{"KABEL"}, false, 2, {"K1", "K2"}},
        {{"KABEL"}, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms.front() + (c.linked ? " V" : " W") + std::to_string(c.max));
        EXPECT_EQ(hitsOf(text, c.terms, c.linked, c.max), c.hits);
    }
}

class TextSearch : public test::ArticleTest {
protected:
    // `n` articles R001.. whose text 1 holds "ROHR", and one other.
    void rohre(int n) {
        // The muffe makes n + 1 records of which "rohr" finds n. Three-digit numbers keep the
        // article keys in the order they were counted.
        std::vector<test::Article> list;
        for (int i = 1; i <= n; ++i) {
            list.push_back({"R" + xb::strzero(i, 3), "GR", "Rohr " + std::to_string(i), "Stahl", 10, 6.5, "R1", "K1"});
        }
        list.push_back({"X1", "AB", "Muffe", "Stahl", 1, 1, "R1", "K1"});
        // A loop calls this again while area 1 still has the previous table open, so it is closed
        // before the files are made anew and `datopen()` opens them.
        ws.area(1).close();
        articles(list);
        ASSERT_TRUE(datopen("S").ok);
    }
    std::string textFile() { return (driveF / "VEQ" / "artikel.txt").string(); }
    // Queues two steps, the input box and the window of the scan that follows it. V asks for all
    // terms in one record, W for any of them.
    void ask(const std::string& term, const std::string& wahlver = "V") {
        script.dialog(kTitle).type("suche1", term).type("wahlver", wahlver).press("OK");
        script.window(kTitle);
    }
    // The page the list shows next: the number of its first hit, and the key pressed.
    ui::headless::DialogExpectation& page(std::vector<long>& firsts, int key) {
        // The check runs before the key is pressed and reads the hit number at row 3, column 2.
        // `firsts` is held by reference and must live until the search has returned.
        return script.dialog(kTitle)
            .check([&firsts](ui::Dialog& d) {
                std::smatch m;
                const std::string dump = d.dump();
                if (std::regex_search(dump, m, std::regex("@3,2 \"(\\d+)\""))) firsts.push_back(std::stol(m[1]));
            })
            .key(key);
    }
    void pick(const std::string& n) { script.dialog(kTitle).type("nummer", n).key(ui::key::Enter); }
};

TEST_F(TextSearch, AMissingTextFileIsWrittenFirstAndAHitIsPicked) {
    rohre(3);
    std::string suche1 = "rohr";
    ask("rohr 2");
    pick("1");
    EXPECT_TRUE(arrsuche(suche1));
    // Three pipes and the muffe: four records and not a byte more, so no line ends or header.
    EXPECT_EQ(std::filesystem::file_size(textFile()), 4 * kTextRecord);
    EXPECT_EQ(xb::rtrim(suche1), "ROHR 2");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_FALSE(g<RunState>().escdel);
    EXPECT_EQ(field(1, "ARTSCH"), "R002");
    EXPECT_EQ(ws.selected(), 1);
    EXPECT_EQ(ws.area(1).order(), 1);
    script.verify();
}

TEST_F(TextSearch, TheHitListPagesRoundTheList) {
    struct Case {
        int hits;
        std::vector<int> keys;     // pressed on each full page
        std::vector<long> firsts;  // first hit of each page shown
    };
    // A page holds ten hits, and a full one waits for a key. Paging wraps round: with 15 hits,
    // PgUp on the first page shows the last ten, starting at 15 - 9 = 6, and with 25 it starts at
    // 16. Down and Up move by one hit. An unknown key shows the same page again.
    const Case cases[] = {
        {9, {}, {}},  // one page, no waiting
        {10, {ui::key::PgDn, ui::key::Enter}, {1, 1}},
        {15, {ui::key::PgDn, ui::key::PgUp, ui::key::Esc}, {1, 11, 1}},
        {15, {ui::key::PgUp, ui::key::Esc}, {1, 6}},
        {25, {ui::key::PgUp, ui::key::End, ui::key::Home, ui::key::Down, ui::key::Up, ui::key::Esc},
         {1, 16, 16, 1, 2, 1}},
        {25, {'x', ui::key::Esc}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        rohre(c.hits);
        // Makes the search write the file from this case's articles; an old file could still give
        // the hits of the case before.
        std::filesystem::remove(textFile());
        std::string suche1;
        ask("rohr");
        std::vector<long> firsts;
        for (int k : c.keys) page(firsts, k);
        // The number is asked for even after Esc in the list. 0 takes no hit, which counts as
        // cancelled although the call returns true.
        pick("0");
        EXPECT_TRUE(arrsuche(suche1));
        EXPECT_EQ(firsts, c.firsts);
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_TRUE(g<RunState>().escdel);
    }
    script.verify();
}

TEST_F(TextSearch, EscStopsTheScanWithTheHitsFoundSoFar) {
    rohre(12);
    std::string suche1;
    script.dialog(kTitle).type("suche1", "rohr").type("wahlver", "W").press("OK");
    // Esc while the scan runs: the first look finds it, after the first hit.
    script.window(kTitle).check([](ui::Dialog&) { ui::keyboard(ui::key::Esc); });
    // No page key is queued: one hit does not fill a page. All twelve would have waited for a key
    // first.
    pick("1");
    EXPECT_TRUE(arrsuche(suche1));
    EXPECT_EQ(field(1, "ARTSCH"), "R001");
    script.verify();
}

TEST_F(TextSearch, TheStartTextLimitsTheScanToItsIndexRange) {
    rohre(12);
    g<DialogState>().titelzeile = "Textanfang";
    struct Case {
        const char* art12;
        const char* start;
        const char* t1;
        const char* t2;
        const char* wahlver;
        long hits;
    };
    // The first column picks the index the start text applies to: 0 the article key, 1 text 1, 2
    // text 2. "R00" covers R001 to R009, so W finds nine and V none, as no article is both pipe
    // and muffe. An empty start text covers all 13 records.
    const Case cases[] = {
        {"1", "rohr 1", "stahl", "", "V", 4},   // Rohr 1, 10, 11, 12; a blank term makes it W
        {"0", "R00", "rohr", "muffe", "W", 9},
        {"0", "R00", "rohr", "muffe", "V", 0},
        {"2", "STAHL", "muffe", "", "W", 1},
        {"1", "", "STAHL", "", "V", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.art12) + " " + c.start);
        // Differs from 0, so a list that was never shown is not mistaken for an empty one.
        long count = -1;
        g<DialogState>().esca = false;
        script.dialog("Textanfang")
            .type("suche", c.start)
            .type("suche1", c.t1)
            .type("suche2", c.t2)
            .type("wahlver", c.wahlver)
            .press("OK");
        script.window("Textanfang");
        // Ten hits or more fill the page, which then waits. Esc ends only the paging; the number
        // can still be picked, and `esca` stays false.
        if (c.hits >= 10) {
            script.dialog("Textanfang").key(ui::key::Esc);
        }
        script.dialog("Textanfang")
            .check([&count](ui::Dialog& d) {
                const std::string dump = d.dump();
                count = 0;
                // The hit numbers stand in column 2.
                std::regex number(",2 \"(\\d+)\"");
                for (auto it = std::sregex_iterator(dump.begin(), dump.end(), number); it != std::sregex_iterator(); ++it)
                    count = std::max(count, std::stol((*it)[1]));
            })
            .type("nummer", c.hits ? "1" : "0")
            .key(ui::key::Enter);
        EXPECT_TRUE(arrsuche1pr(c.art12, xb::padr("R", 15)));
        // The highest number on the page is counted, and a page ends at ten: 13 hits are seen as
        // 10.
        EXPECT_EQ(count, std::min<long>(c.hits, 10));
        EXPECT_EQ(g<DialogState>().esca, c.hits == 0);
        EXPECT_EQ(ws.area(1).order(), 1);
    }
    script.verify();
}

TEST_F(TextSearch, BothTermsBlankEndsWithoutAScan) {
    g<DialogState>().titelzeile = "Textanfang";
    // Only the start text is filled in. No scan window is queued, as the search ends like a
    // cancelled one before it reads any text.
    script.dialog("Textanfang").type("suche", "K").press("OK");
    EXPECT_TRUE(arrsuche1pr("1", std::string(15, ' ')));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(g<RunState>().escdel);
    script.verify();
}

}  // namespace
}  // namespace veq
