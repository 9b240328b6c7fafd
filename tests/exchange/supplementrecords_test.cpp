// The version 4 supplement and dimension-text records read into a new installation: a
// supplement appended and then updated field by field (empty fields keeping the stored
// values), dimension texts replacing the article's stored lines once per file, and
// records of an article the master lacks passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/datanorm_fixture.h"
#include "state/areas.h"

namespace veq::test {
namespace {

using xb::Value;

class SupplementRecords : public DatanormImport {};

TEST_F(SupplementRecords, SupplementsAndDimensionTextsOfStoredArticles) {
    const auto dimLine = [](const char* lieferer, const char* znr, const char* text) {
        add(area::DIMTEXT, {{"LIEFERER", Value(lieferer)}, {"ARTSCH", Value("4711")}, {"ZNR", Value(znr)},
                            {"ARTTEXT1", Value(text)}});
    };
    dimLine("EI", "01", "Alt");
    dimLine("EI", "02", "Alt zwei");
    dimLine("KD", "01", "Anderer Lieferer");
    dbf::workspace().closeAll();
    datopen("S");
    const std::string summary = import("BEIGABEN.001", {{"dt", "J"}});

    const auto supplements = rows("ARTIKELB");
    ASSERT_EQ(supplements.size(), 1u) << "none for an article the master lacks";
    // The second record brings no match code, second number, page, copper base, second
    // group, catalogue mark, packing quantity or revisions: kept; its copper mark 0 clears
    // the weight.
    const std::map<std::string, std::string> want = {{"ARTSCH", "4711"}, {"LIEFERER", "EI"}, {"MATCH", "MATCH1"},
                                                     {"ARTSCH2", "ZWEIT"}, {"KAT", "K12"},    {"CUM", "0"},
                                                     {"CUK", "150.00"},    {"CUG", "0.000"},
                                                     {"EAN", "4001234567890"}, {"BILD", "bild.jpg"},
                                                     {"WG1", "WG9"},       {"KA", "KA1"},
                                                     {"VM", "25.00"},      {"REV1", "Rev eins"},
                                                     {"REV2", "Rev zwei"}, {"DATUM", "20240201"}};
    for (const auto& [field, value] : want) EXPECT_EQ(supplements[0].at(field), value) << field;
    EXPECT_EQ(shownBeside(summary, "Neue B-Artikel"), "1");
    EXPECT_EQ(shownBeside(summary, "Akt. B-Artikel"), "1");

    std::vector<std::string> lines;
    for (const auto& r : rows("DIMTEXT"))
        lines.push_back(r.at("LIEFERER") + " " + r.at("ARTSCH") + " " + r.at("ZNR") + " " + r.at("ARTTEXT1"));
    EXPECT_EQ(lines, (std::vector<std::string>{"KD 4711 01 Anderer Lieferer", "EI 4711 01 Masse 10x20",
                                               "EI 4711 02 Zweite", "EI 4711 03 Dritte"}));
    EXPECT_EQ(row("DIMTEXT", "ZNR", "02").at("DATUM"), "20240201");
    EXPECT_EQ(shownBeside(summary, "Akt. Dimtexte"), "1");
    EXPECT_EQ(shownBeside(summary, "Neue Dim.texte"), "0");
}

TEST_F(SupplementRecords, TheCopperWeightByItsMark) {
    upToOptions(put("KUPFER.001", std::string("V 010224EI Elektro Testdaten").append(95, ' ') + "04EUR\r\n" +
                                      "A;N;4711;00;Kabel;;1;0;m;100;RG1;WG1;;\r\n" +
                                      "B;N;4711;;;;1;;250;;;;;;;;\r\n"));
    script.window();
    endAtSummary();
    d4tein2();
    script.verify();
    EXPECT_EQ(row("ARTIKELB", "ARTSCH", "4711").at("CUM"), "100");
    EXPECT_EQ(row("ARTIKELB", "ARTSCH", "4711").at("CUG"), "2.500");
}

}  // namespace
}  // namespace veq::test
