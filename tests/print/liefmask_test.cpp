// The line rules of the delivery note over documents made by code.
#include <gtest/gtest.h>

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
