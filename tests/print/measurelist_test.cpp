// The lines of the measurement list and of the parts list over documents made by code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/aufmlist.h"
#include "print/stcklist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

DocLine line(double apos, const char* artsch, const char* ga = "N", double menge = 1, const char* text2 = "") {
    DocLine l;
    l.APOS = apos;
    l.EPOS = xb::padr("01-" + xb::strzero(static_cast<int>(apos), 3), 15);
    l.ARTSCH = xb::padr(artsch, 15);
    l.GA = ga;
    l.MENGE = menge;
    l.ME = xb::padr("m", 5);
    l.ARTTEXT1 = xb::padr(std::string("Text ") + artsch, 40);
    l.ARTTEXT2 = xb::padr(text2, 40);
    l.recno = static_cast<std::uint32_t>(apos);
    return l;
}

Measurement measured(int apos, int nr, double menge, const char* lfdnr = "01") {
    Measurement m;
    m.apos = measuredPositionKey(apos);
    m.nr = xb::strzero(nr, 2);
    m.lfdnr = lfdnr;
    m.menge = menge;
    m.mtext1 = "Raum " + std::to_string(nr);
    m.datum = xb::Date::fromYmd(2024, 3, 1);
    return m;
}

// Each list line as "kind of text|sum|single quantity", the text being the compact
// text when there is one.
std::vector<std::string> shown(const std::vector<MeasureLine>& lines) {
    std::vector<std::string> out;
    for (const MeasureLine& l : lines) {
        const std::string text = xb::alltrim(l.quertext).empty() ? xb::alltrim(l.artsch) + " " + xb::alltrim(l.mtext1)
                                                                 : xb::alltrim(l.quertext);
        out.push_back(xb::alltrim(text) + "|" + xb::alltrim(xb::str(l.menge, 8, 2)) + "|" +
                      xb::alltrim(xb::str(l.asumme, 8, 2)));
    }
    return out;
}

MeasureOptions normal() {
    MeasureOptions o;
    o.ldatum = xb::Date::fromYmd(2024, 3, 5);
    o.arbdatum = o.ldatum;
    return o;
}

TEST(MeasurementListLines, FollowTheKindsOfLines) {
    MeasureOptions texts = normal();
    texts.alletexte = true;
    MeasureOptions undated = normal();
    undated.mitdatum = false;
    struct Case {
        const char* what;
        std::vector<DocLine> doc;
        std::vector<Measurement> m;
        MeasureOptions o;
        std::vector<std::string> expected;
    } cases[] = {
        {"a measured position with its single measurements",
         {line(1, "4711")}, {measured(1, 1, 2.5), measured(1, 2, 1.5)}, normal(),
         {"4711 Text 4711|4.00|0.00", "Einzelaufmaß:|0.00|0.00", "01.03.24 Raum 1|0.00|2.50", "01.03.24 Raum 2|0.00|1.50",
          "|0.00|0.00"}},
        {"all texts: the line above, the position and its text again; the first line has none above",
         {line(1, "4710"), line(2, "4711")}, {measured(1, 1, 1), measured(2, 1, 2)}, texts,
         {"4710 Text 4710|1.00|0.00", "Text 4710|0.00|0.00", "Einzelaufmaß:|0.00|0.00", "01.03.24 Raum 1|0.00|1.00",
          "|0.00|0.00", "Text 4710|0.00|0.00", "4711 Text 4711|2.00|0.00", "Text 4711|0.00|0.00",
          "Einzelaufmaß:|0.00|0.00", "01.03.24 Raum 1|0.00|2.00", "|0.00|0.00"}},
        {"a sum of 0 is not listed, a sum below 0 is, an unmeasured line never; no dates asked",
         {line(1, "4710"), line(2, "4711"), line(3, "4712")}, {measured(1, 1, 1), measured(1, 2, -1), measured(2, 1, -2)},
         undated,
         {"4711 Text 4711|-2.00|0.00", "Einzelaufmaß:|0.00|0.00", "Raum 1|0.00|-2.00", "|0.00|0.00"}},
        {"the second text of a position and a group with its members",
         {line(1, "GRUPPENARTIKEL", "G", 1, "zweite Zeile"), line(2, "4711", "J", 3), line(3, "4712", "N")},
         {measured(1, 1, 2)}, normal(),
         {"GRUPPENARTIKEL Text GRUPPENARTIKEL|2.00|0.00", "zweite Zeile|0.00|0.00", "Einzelaufmaß:|0.00|0.00",
          "01.03.24 Raum 1|0.00|2.00", "|0.00|0.00", "bestehend aus je:|0.00|0.00", "4711 Text 4711|0.00|3.00"}},
    };
    for (const Case& k : cases) {
        Document d;
        d.lines = k.doc;
        EXPECT_EQ(shown(measurementLines(d, k.m, k.o)), k.expected) << k.what;
    }
}

TEST(MeasurementListLines, AreListedUnderEachNumberTheyWereMeasuredUnder) {
    Document d;
    d.lines = {line(1, "4711")};
    const std::vector<Measurement> m = {measured(1, 1, 2, "01"), measured(1, 2, 5, "02")};
    for (const auto& [number, sum] : {std::pair{"01", "2.00"}, std::pair{"02", "5.00"}, std::pair{"99", "7.00"}}) {
        MeasureOptions o = normal();
        o.numbered = true;
        o.lfdnrdf = number;
        const std::vector<std::string> lines = shown(measurementLines(d, m, o));
        ASSERT_FALSE(lines.empty()) << number;
        EXPECT_EQ(lines[0], std::string("4711 Text 4711|") + sum + "|0.00") << number;
    }
}

TEST(MeasurementListLines, CompactRunsAreCutAtTheTextWidthLessSeven) {
    Document d;
    d.lines = {line(1, "4711")};
    std::vector<Measurement> m;
    for (int n = 1; n <= 20; ++n) m.push_back(measured(1, n, 1));
    MeasureOptions o = normal();
    o.quer = true;
    o.querlang = 80;
    const std::vector<MeasureLine> lines = measurementLines(d, m, o);
    ASSERT_EQ(lines.size(), 5u);  // position, two full runs, the last run, the blank line
    EXPECT_EQ(xb::alltrim(lines[0].quertext), "01-001            20,00 m     4711            Text 4711");
    const std::string nine = "Einzelaufmaß: " + [] {
        std::string s;
        for (int n = 0; n < 9; ++n) s += "  1,00 ";
        return s;
    }();
    EXPECT_EQ(lines[1].quertext, nine);
    EXPECT_EQ(lines[2].quertext.substr(0, 17), std::string(17, ' '));
    EXPECT_EQ(xb::alltrim(lines[3].quertext), "1,00   1,00");
    EXPECT_EQ(lines[3].ldatum, o.ldatum);
}

TEST(MeasurementListLines, TheQuantitiesTakenAreTheSumsOfAllMeasurements) {
    Document d;
    d.lines = {line(1, "4711"), line(2, "4712"), line(3, "4713")};
    const auto sums = measuredSums(d, {measured(1, 1, 2, "01"), measured(1, 2, 3, "02"), measured(2, 1, 0)});
    EXPECT_EQ(sums, (std::map<std::uint32_t, double>{{1, 5.0}}));
}

// Text A, article 1, title B, article 2, text C, article 3.
TEST(PartsListLines, CarryTheAdditionalTextUntilTheNextTitle) {
    Document d;
    DocLine a = line(1, "TEXTZEILE"), title = line(3, "TITELANFANG"), c = line(5, "TEXTZEILE");
    a.ARTTEXT1 = "A", title.ARTTEXT1 = "B", c.ARTTEXT1 = "C";
    d.lines = {a, line(2, "4711"), title, line(4, "4712"), c, line(6, "4713"), line(7, "TITELENDE"),
               line(8, "GRUPPENARTIKEL", "G"), line(9, "LOHN"), line(10, "E")};
    struct Case {
        bool alletexte;
        std::vector<std::pair<std::size_t, std::string>> expected;
    } cases[] = {
        {true, {{1, "A"}, {2, ""}, {3, ""}, {5, "C"}, {7, "C"}, {9, "C"}}},
        {false, {{1, ""}, {2, ""}, {3, ""}, {5, ""}, {7, ""}, {9, ""}}},
    };
    for (const Case& k : cases) {
        std::vector<std::pair<std::size_t, std::string>> got;
        for (const StckLine& s : stcklistLines(d, k.alletexte)) got.emplace_back(s.line, xb::alltrim(s.textzeile));
        EXPECT_EQ(got, k.expected) << k.alletexte;
    }
    int lines = 0;
    EXPECT_TRUE(stcklistLines(d, true, [&lines] { return ++lines == 3; }).empty());
}

}  // namespace
}  // namespace veq
