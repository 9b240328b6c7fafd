// The line rules of the delivery note over documents made by code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print/liefmask.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

DocLine line(const char* artsch, const char* ga, double menge, const char* text, const char* m = " ",
             const char* teil = "1", const char* text2 = "") {
    DocLine l;
    l.ARTSCH = xb::padr(artsch, 15);
    l.GA = ga;
    l.MENGE = menge;
    l.ME = "Stk";
    l.ARTTEXT1 = text;
    l.ARTTEXT2 = xb::padr(text2, 40);
    l.M = m;
    l.TEIL = teil;
    return l;
}

// Each print line as "number quantity text", an alternative marked with "A:".
std::vector<std::string> printed(const std::vector<DocLine>& lines, const LiefOptions& o, std::size_t first = 0) {
    Document d;
    d.lines = lines;
    std::vector<std::string> out;
    for (const LiefLine& l : lieferLines(d, first, o))
        out.push_back((l.alternative ? "A:" : "") + xb::alltrim(xb::str(l.lfd, 5, 0)) + " " +
                      xb::alltrim(xb::str(l.menge, 8, 1)) + " " + xb::alltrim(l.arttext));
    return out;
}

LiefOptions options(const char* mitalt = "N", const char* lz = "J", const char* kurz = "N", const char* mfilter = "N") {
    LiefOptions o;
    o.mitalt = mitalt, o.lz = lz, o.kurz = kurz, o.mfilter = mfilter, o.markzeichen = "#";
    return o;
}

TEST(DeliveryNoteLines, FollowTheRulesOfEachLineKind) {
    struct Case {
        const char* what;
        std::vector<DocLine> lines;
        LiefOptions o;
        std::vector<std::string> expected;
    } cases[] = {
        {"a group multiplies its members and ends at the next normal line",
         {line("GRUPPENARTIKEL", "G", 2, "Verteiler"), line("4711", "J", 3, "Klemme"), line("4712", "J", 0.5, "Kabel"),
          line("4713", "N", 4, "Dose")},
         options(),
         {"0 0.0 Gruppenartikel: Verteiler", "1 6.0 Klemme", "2 1.0 Kabel", "0 0.0 Ende Gruppenartikel", "3 4.0 Dose"}},
        {"a group at the end of the document ends without its closing line",
         {line("GRUPPENARTIKEL", "G", 2, "Verteiler"), line("4711", "J", 3, "Klemme")},
         options(),
         {"0 0.0 Gruppenartikel: Verteiler", "1 6.0 Klemme"}},
        {"a line of kind 1 after a head takes the group's factor",
         {line("GRUPPENARTIKEL", "G", 2, "Verteiler"), line("4711", "1", 5, "Schalter")},
         options(),
         {"0 0.0 Gruppenartikel: Verteiler", "1 10.0 Schalter"}},
        {"without alternatives an alternative goes with its members",
         {line("4711", "A", 1, "Alt"), line("4712", "J", 1, "Teil"), line("4713", "J", 1, "Teil"),
          line("4714", "N", 2, "Dose")},
         options(),
         {"1 2.0 Dose"}},
        {"with alternatives an alternative is marked",
         {line("4711", "A", 1, "Alt"), line("4714", "N", 2, "Dose")},
         options("J"),
         {"A:1 1.0 Alt", "2 2.0 Dose"}},
        {"without wage two wage lines are left out",
         {line("LOHN1", "L", 1, "Monteur"), line("LOHN2", "L", 1, "Helfer"), line("4714", "N", 2, "Dose")},
         options("N", "N"),
         {"1 2.0 Dose"}},
        {"short output leaves text lines out but not titles",
         {line("TITELANFANG", "N", 0, "Elektro"), line("TEXTZEILE", "N", 0, "Hinweis")},
         options("N", "J", "J"),
         {"0 0.0 ", "0 0.0 Titel 1 Elektro"}},
        {"full output prints both texts of a text line and a title end",
         {line("TEXTZEILE", "N", 0, "Hinweis", " ", "1", "zweite Zeile"), line("TITELENDE", "N", 0, "Elektro", " ", "2")},
         options(),
         {"0 0.0 Hinweis", "0 0.0 zweite Zeile", "0 0.0 ", "0 0.0 Ende Titel 2 Elektro"}},
        {"the mark filter prints marked lines; unmarked ones use up their numbers",
         {line("4711", "N", 1, "Eins", "#"), line("4712", "N", 1, "Zwei"), line("4713", "N", 1, "Drei", "#")},
         options("N", "J", "N", "J"),
         {"1 1.0 Eins", "3 1.0 Drei"}},
        {"the key E is an article; a blank number prints only the second text",
         {line("E", "N", 1, "Eigenleistung"), line("", "N", 1, "ohne", " ", "1", "nur Text"), line("4711", "N", 1, "Dose")},
         options(),
         {"1 1.0 Eigenleistung", "0 0.0 nur Text", "3 1.0 Dose"}},
        {"overhead and closing lines print nothing",
         {line("INSGEMEIN", "N", 1, "Kosten"), line("NACHTEXT", "N", 0, "Danke"), line("4711", "N", 1, "Dose")},
         options(),
         {"1 1.0 Dose"}},
    };
    for (const Case& k : cases) EXPECT_EQ(printed(k.lines, k.o), k.expected) << k.what;
}

// The lines of an alternative title, as the title model nests them, are alternatives:
// left out with their title without alternatives, marked with them; a normal sub-title
// of the alternative one too.
TEST(DeliveryNoteLines, TheLinesOfAnAlternativeTitleAreAlternatives) {
    auto numbered = [](std::vector<DocLine> lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i].APOS = 10.0 * static_cast<double>(i + 1);
        return lines;
    };
    const std::vector<DocLine> lines = numbered(
        {line("TITELANFANG", "N", 0, "Haus", " ", "01"), line("4711", "N", 1, "Dose", " ", "01"),
         line("TITELANFANG", "N", 0, "Option", " ", "0101"), line("4712", "N", 2, "Leuchte", " ", "0101"),
         line("TITELANFANG", "N", 0, "Unter", " ", "0102"), line("4713", "N", 3, "Klemme", " ", "0102"),
         line("TITELENDE", "N", 0, "Unter", " ", "0102"), line("TITELENDE", "A", 0, "Option", " ", "0101"),
         line("4714", "N", 4, "Kabel", " ", "01"), line("TITELENDE", "N", 0, "Haus", " ", "01")});
    EXPECT_EQ(printed(lines, options("N")), (std::vector<std::string>{"0 0.0 ", "0 0.0 Titel 01 Haus", "1 1.0 Dose",
                                                                      "2 4.0 Kabel", "0 0.0 ",
                                                                      "0 0.0 Ende Titel 01 Haus"}));
    const std::vector<std::string> shown = printed(lines, options("J"));
    for (const char* alternative : {"A:2 2.0 Leuchte", "A:3 3.0 Klemme"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), alternative), shown.end()) << alternative;
    EXPECT_NE(std::find(shown.begin(), shown.end(), "1 1.0 Dose"), shown.end());
}

// An alternative group article (its head marked "A"): with alternatives its members are
// alternatives too, each for every unit of the head, as the paper reads them.
TEST(DeliveryNoteLines, TheMembersOfAnAlternativeGroupAreAlternativesForEachUnitOfTheHead) {
    const std::vector<DocLine> lines = {line("GRUPPENARTIKEL", "A", 2, "Verteiler"), line("4711", "J", 3, "Klemme"),
                                        line("4713", "N", 4, "Dose")};
    const std::vector<std::string> shown = printed(lines, options("J"));
    const auto member = std::find_if(shown.begin(), shown.end(),
                                     [](const std::string& s) { return s.ends_with("Klemme"); });
    ASSERT_NE(member, shown.end());
    EXPECT_TRUE(member->starts_with("A:")) << *member;
    EXPECT_NE(member->find(" 6.0 "), std::string::npos) << *member;
    EXPECT_NE(std::find(shown.begin(), shown.end(), "3 4.0 Dose"), shown.end());
}

TEST(DeliveryNoteLines, StartAtTheDocumentsCurrentLine) {
    std::vector<DocLine> lines;
    for (int n = 1; n <= 6; ++n) lines.push_back(line("4711", "N", n, ("Artikel " + std::to_string(n)).c_str()));
    EXPECT_EQ(printed(lines, options(), 4), (std::vector<std::string>{"1 5.0 Artikel 5", "2 6.0 Artikel 6"}));
}

TEST(DeliveryNoteLines, TheKeyWordListLeavesGroupHeadsToTheArticles) {
    const std::string list = lieferAusschluss();
    EXPECT_EQ(list.size(), 17u * 15u);
    EXPECT_NE(list.find(xb::padr("MONTEURSTUNDEN", 15)), std::string::npos);
    EXPECT_EQ(list.find("GRUPPENARTIKEL"), std::string::npos);
}

}  // namespace
}  // namespace veq
