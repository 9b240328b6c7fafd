// Letters I, P and O: the overhead, project-surcharge and discount pair at the end of
// the document, each replacing the lines of its own key word.
#include "marker_fixture.h"

namespace veq::test {
namespace {

// Describes one letter command as data, so that the same test body can run the overhead, the
// project surcharge and the discount. A test queues the dialog by its title, types into the
// percentage by its bound name, runs the letter and then looks for the lines that carry the key
// word. The pair is read back from the document itself, by line number.
struct Command {
    const char* letter;   // the editor's command
    const char* title;    // of its dialog
    const char* word;     // key word of both lines
    const char* percent;  // bound name of the percentage
};
// Overhead and project surcharge share the entry name inssatz, while the discount binds nachsatz;
// typing has to go through the percent member.
constexpr Command kOverhead{"insgemei", "Eingabe Insgemeinzuschlag", "INSGEMEIN", "inssatz"};
constexpr Command kProject{"keyP", "Eingabe Projektzuschlag", "PROJEKT", "inssatz"};
constexpr Command kDiscount{"keyO", "Eingabe Nachlass", "NACHLASS", "nachsatz"};

// A line with a title number in TEIL, from which the next pair's title is counted on.
Line titled(double apos, const std::string& artsch, const std::string& teil) {
    Line l = line(apos, artsch);
    l["TEIL"] = xb::Value(teil);
    return l;
}

class PairTest : public MarkerTest {};

// The hundred must lie at least 20 past the last line: 1080 leaves 20 and gives 1100, 1081 leaves
// 19 and gives 1200. The title counts as a number, so 999 is followed by 1000, and a blank one by
// 1.
TEST_F(PairTest, ThePairFollowsTheLastLineAtTheNextFreeHundredWithTheNextTitle) {
    struct Case {
        std::vector<Line> lines;
        double first;
        std::string teil;
    };
    const std::vector<Case> cases = {
        {{titled(1080, "A", "3")}, 1100, "4"},
        {{titled(1081, "A", "")}, 1200, "1"},
        {{titled(1000, "A", "999")}, 1100, "1000"},
        {{}, 100, "1"},
        // Only a pair of its own kind: placed as if it were absent.
        {{titled(100, "NACHLASS", "1"), titled(105, "NACHLASS", "1")}, 100, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        open(c.lines);
        script.dialog(kDiscount.title).type("nachsatz", "5.5").press("OK");
        letter(kDiscount.letter);
        std::vector<Row> pair;
        for (const Row& r : rows())
            if (r.artsch == "NACHLASS") pair.push_back(r);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0].apos, c.first);
        EXPECT_EQ(pair[1].apos, c.first + 5);
        EXPECT_EQ(pair[0].teil, c.teil);
        // The discount is typed as 5.5 and stored negative. The percentage stands on the first
        // line of the pair; the second, 5 further on, carries 0.
        EXPECT_EQ(number(c.first, "MENGE"), -5.5);
        EXPECT_EQ(number(c.first + 5, "MENGE"), 0);
        script.verify();
        // The editor scope works on the document's area, so it ends before that area is closed and
        // the next case opens its own.
        scope.reset();
        doc().close();
    }
}

TEST_F(PairTest, EachCommandWritesItsPercentageAndWordingsAndReplacesEveryLineOfItsWord) {
    // The key word with 1 or 2 appended finds the texts for the first or second line of the pair,
    // so these articles must exist before the command runs.
    wording("INSGEMEIN1", "Insgemeinkosten", "auf Material und Lohn");
    wording("INSGEMEIN2", "laut Vertrag", "");
    struct Case {
        Command c;
        const char* typed;
        double stored;
    };
    for (const Case& k : {Case{kOverhead, "12.5", 12.5}, Case{kProject, "3", 3}, Case{kDiscount, "2", -2}}) {
        SCOPED_TRACE(k.c.word);
        // A split pair and a second run further down: every line of the word goes.
        open({line(100, "A"), line(200, k.c.word), line(210, "B"), line(215, k.c.word), line(300, k.c.word)});
        script.dialog(k.c.title).type(k.c.percent, k.typed).press("OK");
        letter(k.c.letter);
        std::vector<double> lines;
        for (const Row& r : rows())
            if (r.artsch == k.c.word) lines.push_back(r.apos);
        // With the old lines at 200, 215 and 300 gone, B at 210 is the last line and 300 is free
        // again. Had the old 300 still counted, the pair would stand at 400.
        EXPECT_EQ(lines, (std::vector<double>{300, 305}));  // after B at 210
        EXPECT_EQ(number(300, "MENGE"), k.stored);
        // Wrapped in a std::string to compare the characters; two plain char pointers would
        // compare addresses.
        if (k.c.word == std::string("INSGEMEIN")) {
            EXPECT_EQ(text(300, "ARTTEXT1"), "Insgemeinkosten");
            EXPECT_EQ(text(305, "ARTTEXT1"), "laut Vertrag");
        }
        script.verify();
        scope.reset();
        doc().close();
    }
}

// The fixture sets the firm's overhead to 8, which is stored when OK is pressed with nothing
// typed. The project pair then follows the overhead pair at 200 and 205, hence 300.
TEST_F(PairTest, TheOverheadProposesTheFirmsPercentageAndTheOthersZero) {
    open({line(100, "A")});
    script.dialog(kOverhead.title).press("OK");
    letter(kOverhead.letter);
    EXPECT_EQ(number(200, "MENGE"), 8);
    script.dialog(kProject.title).press("OK");
    letter(kProject.letter);
    EXPECT_EQ(number(300, "MENGE"), 0);
    script.verify();
}

// The old pair may go only once the dialog is confirmed. All three commands run on the same
// document, so a change made by one would still show in the comparison at the end.
TEST_F(PairTest, CancelLeavesTheDocumentAsItWasWithTheOldPairAndTheUsersBlankLine) {
    open({line(100, ""), line(200, "NACHLASS"), line(205, "NACHLASS")});
    const auto before = rows();
    for (const Command& c : {kOverhead, kProject, kDiscount}) {
        script.dialog(c.title).type(c.percent, "9").press("Abbruch");
        letter(c.letter);
    }
    EXPECT_EQ(rows(), before);
    script.verify();
}

// After 999950 the next hundred would be 1000000, past the last number 999999. No dialog is
// queued, since the message comes in its place.
TEST_F(PairTest, NoPairPastTheLastLineNumber) {
    open({line(999950, "A")});
    const auto before = rows();
    auto& m = script.message("H10-14");
    letter(kOverhead.letter);
    EXPECT_NE(said(m).find("Am Ende des Dokuments ist keine Zeilennummer mehr frei,"), std::string::npos) << said(m);
    EXPECT_EQ(rows(), before);
    script.verify();
}

}  // namespace
}  // namespace veq::test
