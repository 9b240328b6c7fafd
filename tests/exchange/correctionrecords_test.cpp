// The records that change stored articles, read into a new installation: partial
// changes and net-price updates, deletions with the article's supplement, dimension
// text and a long text nothing names any more, and number changes, refused onto a
// number the supplier already has.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exchange/datanorm_fixture.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using xb::Value;

class CorrectionRecords : public DatanormImport {
protected:
    static void article(const std::string& number, const std::map<std::string, Value>& more = {}) {
        std::map<std::string, Value> fields = {{"ARTSCH", Value(number)}, {"LIEFERER", Value("EI")}};
        fields.insert(more.begin(), more.end());
        add(area::ARTIKEL, fields);
    }
    static void dimLine(const std::string& lieferer, const std::string& number, const std::string& ltnr) {
        add(area::DIMTEXT, {{"LIEFERER", Value(lieferer)}, {"ARTSCH", Value(number)}, {"ZNR", Value("01")},
                            {"LTNR", Value(ltnr)}, {"ARTTEXT1", Value("Masse")}});
    }
    static void textLine(const std::string& ltnr) {
        add(area::LANGTEXT, {{"LIEFERER", Value("EI")}, {"LTNR", Value(ltnr)}, {"ZNR", Value("01")}, {"LTEXT", Value("Text")}});
    }
    static std::vector<std::string> keys(const std::string& table, const std::string& field) {
        std::vector<std::string> out;
        for (const auto& r : rows(table)) out.push_back(r.at("LIEFERER") + " " + r.at(field));
        return out;
    }
};

TEST_F(CorrectionRecords, Version4CorrectionsDeletionsAndNumberChanges) {
    const xb::Date same = xb::Date::fromYmd(2024, 2, 1), later = xb::Date::fromYmd(2024, 2, 2);
    add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(0.8, 4)}});
    article("K1", {{"PKZ", Value("1")}, {"PE", Value(1.0, 0)}, {"ARTTEXT1", Value("Alt")}, {"ARTTEXT2", Value("Zwei")},
                   {"WG", Value("WG1")}, {"DATUM", Value(same)}});
    article("K2", {{"ARTTEXT1", Value("Bleibt")}, {"DATUM", Value(later)}});
    article("K3", {{"NPREIS", Value(7.0, 2)}});
    article("K4", {{"PKZ", Value("1")}});
    article("K5", {{"PKZ", Value("1")}});
    article("D1", {{"LTNR", Value("LTD1")}});
    article("D2", {{"LTNR", Value("LTS")}});
    article("S1", {{"LTNR", Value("LTS")}});
    article("R1");
    article("R2");
    add(area::ARTIKELB, {{"LIEFERER", Value("EI")}, {"ARTSCH", Value("D1")}});
    add(area::ARTIKELB, {{"LIEFERER", Value("EI")}, {"ARTSCH", Value("R1")}});
    dimLine("EI", "D1", "LTD1");
    dimLine("KD", "D1", "LTK");
    dimLine("EI", "R1", "LTR");
    textLine("LTD1");
    textLine("LTS");
    dbf::workspace().closeAll();
    datopen("S");
    const std::string summary = import("KORREKT.001");

    // A partial change: what the record gives, the rest kept; the price by the stored
    // mark, 5.00 for 10 (code 1).
    const auto k1 = row("ARTIKEL", "ARTSCH", "K1");
    const std::map<std::string, std::string> want = {{"ARTTEXT1", "Neu"}, {"ARTTEXT2", "Zwei"}, {"PKZ", "1"},
                                                     {"LPREIS2", "0.00"}, {"LPREIS", "5.00"},  {"NPREIS", "4.00"},
                                                     {"PE", "10"},        {"RG", "EIRG1"},     {"WG", "WG2"},
                                                     {"DATUM", "20240201"}};
    for (const auto& [field, value] : want) EXPECT_EQ(k1.at(field), value) << field;
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "K2").at("ARTTEXT1"), "Bleibt");  // dated later
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "K3").at("NPREIS"), "7.00");     // a blank net price changes nothing
    // A missing discount group: factor 1, said once.
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "K5").at("NPREIS"), "2.00");
    EXPECT_EQ(count("DATPROT", "VORBLOCK", "REIRG7010224"), 1);
    EXPECT_EQ(row("DATPROT", "VORBLOCK", "REIRG7010224").at("BLOCK"), "RG - EIRG7 fehlt");
    EXPECT_EQ(count("ARTIKEL", "ARTSCH", "K9"), 0);

    // The deletions: the article with its supplement and dimension text, another
    // supplier's line kept; the long text only where nothing names it any more.
    EXPECT_EQ(count("ARTIKEL", "ARTSCH", "D1") + count("ARTIKEL", "ARTSCH", "D2"), 0);
    EXPECT_EQ(keys("ARTIKELB", "ARTSCH"), (std::vector<std::string>{"EI R1NEU"}));
    EXPECT_EQ(keys("DIMTEXT", "ARTSCH"), (std::vector<std::string>{"KD D1", "EI R1NEU"}));
    EXPECT_EQ(keys("LANGTEXT", "LTNR"), (std::vector<std::string>{"EI LTS"}));
    EXPECT_EQ(count("DATPROT", "BLOCK", "Gelöschter Artikelschlüssel: EID1"), 1);

    // The number changes: one made, one onto a number the supplier has refused.
    EXPECT_EQ(count("ARTIKEL", "ARTSCH", "R1NEU"), 1);
    EXPECT_EQ(count("ARTIKEL", "ARTSCH", "R2"), 1);
    EXPECT_EQ(count("ARTIKEL", "ARTSCH", "S1"), 1);
    EXPECT_EQ(count("DATPROT", "BLOCK", "Art.nummer alt: R1              - neu: R1NEU"), 1);
    EXPECT_EQ(count("DATPROT", "BLOCK", "Art.nummer alt: R2              - neu: S1 vergeben"), 1);
    EXPECT_EQ(shownBeside(summary, "Art.löschungen"), "2");
    EXPECT_EQ(shownBeside(summary, "Neue Art.nummer"), "1");
    EXPECT_EQ(shownBeside(summary, "Aktualisierungen"), "3");  // K1, K4, K5
}

TEST_F(CorrectionRecords, Version5DeletionAndNumberChange) {
    article("R5");
    article("D5");
    dbf::workspace().closeAll();
    datopen("S");
    import("KORREKT.002");
    EXPECT_EQ(articles(), (std::vector<std::string>{"R5NEU"}));
}

// A file of new articles into an empty master has the indexes built at its commit: its
// number changes find the articles it appended and the numbers it gave, and afterwards
// the index finds them.
TEST_F(CorrectionRecords, NumberChangesAmongTheFilesNewArticles) {
    import("NEUNUMM.001");
    // The number an article gave up is free again: the file's last article takes it anew.
    EXPECT_EQ(articles(), (std::vector<std::string>{"N3", "N2", "N1"}));
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "N3").at("ARTTEXT1"), "Kabel drei");  // the renumbered one, updated
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "N1").at("ARTTEXT1"), "Kabel neu");
    EXPECT_EQ(count("DATPROT", "BLOCK", "Art.nummer alt: N2              - neu: N3 vergeben"), 1);
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    a.setOrder(3);
    for (const auto& [number, recno] : {std::pair{"N3", 1}, {"N2", 2}, {"N1", 3}}) {
        EXPECT_TRUE(a.seek(Value("EI" + xb::padr(number, 15)))) << number;
        EXPECT_EQ(a.recno(), recno) << number;
    }
}

}  // namespace
}  // namespace veq::test
