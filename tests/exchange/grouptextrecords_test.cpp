// The product-group, discount-group and long-text records read into a new installation:
// groups written over or appended as the questions about new groups allow (asked before
// anything is written), discount factors by kind with the calculation groups by the
// run's factor, and long texts collected and put in place of the supplier's stored ones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exchange/datanorm_fixture.h"
#include "state/areas.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

using xb::Value;

class GroupAndTextRecords : public DatanormImport {
protected:
    // The lines of a supplier's stored long text, "ZNR text" each.
    static std::vector<std::string> text(const std::string& lieferer, const std::string& ltnr) {
        std::vector<std::string> out;
        for (const auto& r : rows("LANGTEXT"))
            if (r.at("LIEFERER") == lieferer && r.at("LTNR") == ltnr) out.push_back(r.at("ZNR") + " " + r.at("LTEXT"));
        return out;
    }
    // TEXTE4.001 over stored texts of both suppliers and `others` lines of another
    // supplier's texts the file doesn't name.
    void replacesStoredTexts(int others) {
        add(area::LANGTEXT, {{"LIEFERER", Value("EI")}, {"LTNR", Value("LT2")}, {"ZNR", Value("01")}, {"LTEXT", Value("Alt")}});
        add(area::LANGTEXT, {{"LIEFERER", Value("EI")}, {"LTNR", Value("LT2")}, {"ZNR", Value("02")}, {"LTEXT", Value("Alt2")}});
        add(area::LANGTEXT, {{"LIEFERER", Value("EI")}, {"LTNR", Value("LT9")}, {"ZNR", Value("01")}, {"LTEXT", Value("weg")}});
        add(area::LANGTEXT, {{"LIEFERER", Value("KD")}, {"LTNR", Value("LT9")}, {"ZNR", Value("01")}, {"LTEXT", Value("bleibt")}});
        add(area::LANGTEXT, {{"LIEFERER", Value("KD")}, {"LTNR", Value("LT2")}, {"ZNR", Value("01")}, {"LTEXT", Value("auch")}});
        for (int i = 0; i < others; ++i)
            add(area::LANGTEXT, {{"LIEFERER", Value("KD")}, {"LTNR", Value("K" + std::to_string(i))},
                                 {"ZNR", Value("01")}, {"LTEXT", Value("fremd")}});
        dbf::workspace().closeAll();
        datopen("S");
        const std::string summary = import("TEXTE4.001", {{"dt", "J"}});
        EXPECT_EQ(text("EI", "LT1"), (std::vector<std::string>{"01 Zeile eins", "02 Zeile zwei"}));
        EXPECT_EQ(text("EI", "LT2"), (std::vector<std::string>{"01 Nur eine"}));  // a change replaces it whole
        EXPECT_EQ(text("EI", "LT3"), (std::vector<std::string>{"01 Klein"}));
        EXPECT_EQ(text("EI", "LT9"), (std::vector<std::string>{}));  // the deletion record
        EXPECT_EQ(text("KD", "LT9"), (std::vector<std::string>{"01 bleibt"}));
        EXPECT_EQ(text("KD", "LT2"), (std::vector<std::string>{"01 auch"}));
        EXPECT_EQ(rows("LANGTEXT").size(), 6u + static_cast<std::size_t>(others));
        EXPECT_EQ(shownBeside(summary, "Neue Langtexte"), "2");
        EXPECT_EQ(shownBeside(summary, "Akt. Langtexte"), "1");
    }
};

TEST_F(GroupAndTextRecords, ProductGroupsAsTheQuestionsAllow) {
    add(area::WG, {{"WG", Value("EIWG1")}, {"WGBEZ", Value("Alt")}, {"LIEFERER", Value("EI")}});
    add(area::WG, {{"WG", Value("EIWG3")}, {"WGBEZ", Value("Bleibt")}});
    dbf::workspace().closeAll();
    datopen("S");
    // "N": each new group is asked for; the first taken, the second left out.
    upToOptions(put("GRUPPEN.WRG", fixture("GRUPPEN.WRG")), {{"wgall", "N"}});
    auto& asked2 = script.dialog("H4201").type("wgantw", "J").key(ui::key::Enter);
    auto& askedShort = script.dialog("H4201").type("wgantw", "N").key(ui::key::Enter);
    script.window();
    auto& summary = endAtSummary();
    d4tein2();
    script.verify();
    EXPECT_NE(asked2.seen().dump.find("Neue Warengruppe EIWG2 einlesen"), std::string::npos) << asked2.seen().dump;
    EXPECT_NE(askedShort.seen().dump.find("Neue Warengruppe EIWG einlesen"), std::string::npos);
    EXPECT_EQ(row("WG", "WG", "EIWG1").at("WGBEZ"), "Schalter");
    EXPECT_EQ(row("WG", "WG", "EIWG1").at("DATUM"), "20240201");
    EXPECT_EQ(row("WG", "WG", "EIWG2").at("WGBEZ"), "Dosen");
    // A blank description writes the key only: the stored group keeps its own.
    EXPECT_EQ(row("WG", "WG", "EIWG3").at("WGBEZ"), "Bleibt");
    EXPECT_EQ(count("WG", "WG", "EIWG"), 0);  // left out: not the longer EIWG1 either
    EXPECT_EQ(shownBeside(summary.seen().dump, "Neue Warengruppen"), "1");
    EXPECT_EQ(shownBeside(summary.seen().dump, "Akt. Warengruppen"), "2");
}

TEST_F(GroupAndTextRecords, ACancelledGroupQuestionWritesNothing) {
    const auto before = rows("WG");
    upToOptions(put("GRUPPEN.WRG", fixture("GRUPPEN.WRG")), {{"wgall", "N"}});
    script.dialog("H4201").type("wgantw", "J").key(ui::key::Enter);
    script.dialog("H4201").key(ui::key::Esc);
    d4tein2();
    script.verify();
    EXPECT_EQ(rows("WG"), before);
}

TEST_F(GroupAndTextRecords, DiscountGroupsWithTheirGrossFactors) {
    add(area::KG, {{"KG", Value("EIRG3")}, {"KGSATZ", Value(1.5, 4)}});
    dbf::workspace().closeAll();
    datopen("S");
    const std::string summary = import("RABATT.RAB", {{"kgsatzdf", "9,999"}});
    const std::vector<std::pair<std::string, std::string>> factors = {
        {"EIRG1", "0.7000"}, {"EIRG2", "0.6500"}, {"EIRG3", "1.0000"}, {"EIRG4", "1.0000"}, {"EIRG5", "0.0000"}};
    for (const auto& [rg, f] : factors) EXPECT_EQ(row("RG", "RG", rg).at("RGSATZ"), f) << rg;
    EXPECT_EQ(row("RG", "RG", "EIRG1").at("RGBEZ"), "Zweimal");  // the later record stays
    EXPECT_EQ(row("RG", "RG", "EIRG3").at("RGBEZ"), "");
    EXPECT_EQ(count("RG", "RG", "EIRG1"), 1);
    const std::vector<std::pair<std::string, std::string>> gross = {
        {"EIRG1", "1.4286"}, {"EIRG2", "1.5385"}, {"EIRG3", "1.0000"}, {"EIRG4", "1.0000"}, {"EIRG5", "0.0000"}};
    for (const auto& [kg, f] : gross) EXPECT_EQ(row("KG", "KG", kg).at("KGSATZ"), f) << kg;
    // A factor 0 has no reciprocal: the calculation group untouched, and said.
    EXPECT_EQ(row("DATPROT", "VORBLOCK", "REIRG5010224").at("PROTART"), "R");
    EXPECT_EQ(shownBeside(summary, "Neue Rabattgruppe"), "5");
    EXPECT_EQ(shownBeside(summary, "Akt. Rabattgruppe"), "1");
}

// The stored net prices follow the file's factors when the summary's question is
// answered "J", and stay when it is answered "N".
TEST_F(GroupAndTextRecords, ADiscountFileRecomputesTheNetPricesOnRequest) {
    for (const char* answer : {"N", "J"}) {
        dbf::workspace().closeAll();
        datopen("S");
        for (const char* number : {"A1", "A2"})
            if (count("ARTIKEL", "ARTSCH", number) == 0)
                add(area::ARTIKEL, {{"ARTSCH", Value(number)}, {"LIEFERER", Value("EI")}, {"PE", Value(1.0, 0)},
                                    {"LPREIS", Value(10.0, 2)}, {"NPREIS", Value(10.0, 2)},
                                    {"RG", Value(std::string("EIRG") + number[1])}});
        upToOptions(put("RABATT.RAB", fixture("RABATT.RAB")), {{"kgsatzdf", "0"}});
        script.window();
        script.dialog("H4009").type("npantwort", answer).type("antwort", "N").press("OK");
        d4tein2();
        script.verify();
        const bool recomputed = std::string(answer) == "J";
        EXPECT_EQ(row("ARTIKEL", "ARTSCH", "A1").at("NPREIS"), recomputed ? "7.00" : "10.00") << answer;
        EXPECT_EQ(row("ARTIKEL", "ARTSCH", "A2").at("NPREIS"), recomputed ? "6.50" : "10.00") << answer;
    }
}

TEST_F(GroupAndTextRecords, TheRunsFactorForEveryGroupOrNone) {
    add(area::KG, {{"KG", Value("EIRG3")}, {"KGSATZ", Value(1.5, 4)}});
    dbf::workspace().closeAll();
    datopen("S");
    import("RABATT.RAB", {{"kgsatzdf", "1.25"}});
    EXPECT_EQ(row("KG", "KG", "EIRG2").at("KGSATZ"), "1.2500");
    EXPECT_EQ(row("KG", "KG", "EIRG3").at("KGSATZ"), "1.2500");
    dbf::workspace().closeAll();
    datopen("S");
    import("RABATT.RAB", {{"kgsatzdf", "0"}});
    EXPECT_EQ(row("KG", "KG", "EIRG3").at("KGSATZ"), "1.2500");  // left alone
}

// The stored lines of the texts a file brings go by a look-up of each text, or, where
// the file brings many texts against the lines stored, in one pass over all lines: the
// same lines either way (another supplier's lines of the same text numbers stay).
TEST_F(GroupAndTextRecords, Version4LongTextsReplaceTheStoredOnesInOnePass) { replacesStoredTexts(0); }
TEST_F(GroupAndTextRecords, Version4LongTextsReplaceTheStoredOnesOneByOne) { replacesStoredTexts(40); }

// Each file of a run: its lines carry the data date of their own pass.
TEST_F(GroupAndTextRecords, EachFileOfARunDatesItsOwnTexts) {
    auto file = [](const std::string& date, const std::string& ltnr) {
        return ("V " + date + "EI Elektro Testdaten").append(95, ' ') + "04EUR\r\n" + "T;N;" + ltnr +
               ";;1;;Eins;2;;Zwei;\r\n";
    };
    upToOptions(put("TEXTE.001", file("010224", "LT1")), {{"dt", "J"}});
    script.window();
    script.dialog("H4009").type("antwort", "J").press("OK");
    upToOptions(put("TEXTE.002", file("150324", "LT2")), {{"dt", "J"}});
    summaryAndEnd();
    d4tein2();
    script.verify();
    std::vector<std::string> lines;
    for (const auto& r : rows("LANGTEXT")) lines.push_back(r.at("LIEFERER") + " " + r.at("LTNR") + " " + r.at("ZNR") +
                                                           " " + r.at("LTEXT") + " " + r.at("DATUM"));
    EXPECT_EQ(lines, (std::vector<std::string>{"EI LT1 01 Eins 20240201", "EI LT1 02 Zwei 20240201",
                                               "EI LT2 01 Eins 20240315", "EI LT2 02 Zwei 20240315"}));
}

// A LANGTEXT of another layout than the work table's (its fields in another order)
// takes the collected lines field by field.
TEST_F(GroupAndTextRecords, LongTextsIntoALangtextOfAnotherLayout) {
    dbf::workspace().closeAll();
    const std::string table = os::native(netpath("LANGTEXT", g<Folders>().veqpfad));
    dbf::Table::create(table + ".DBF", {{"LTNR", 'C', 8, 0}, {"LIEFERER", 'C', 2, 0}, {"ZNR", 'C', 2, 0},
                                        {"LTEXT", 'C', 40, 0}, {"DATUM", 'D', 8, 0}});
    {
        dbf::Workspace ws;
        ASSERT_TRUE(ws.select(1).open(table + ".DBF", "", dbf::OpenMode::Exclusive));
        ws.area(1).createIndex(table + ".NTX", "lieferer+ltnr+znr");
    }
    datopen("S");
    import("TEXTE4.001", {{"dt", "J"}});
    EXPECT_EQ(text("EI", "LT1"), (std::vector<std::string>{"01 Zeile eins", "02 Zeile zwei"}));
    EXPECT_EQ(text("EI", "LT3"), (std::vector<std::string>{"01 Klein"}));
    EXPECT_EQ(rows("LANGTEXT").size(), 4u);
}

TEST_F(GroupAndTextRecords, Version5LongTextsCollectedByTextNumber) {
    import("TEXTE5.001", {{"dt", "J"}});
    // A text number that comes again after another keeps only its later lines.
    EXPECT_EQ(text("EI", "LT5"), (std::vector<std::string>{"01 Neu erste"}));
    EXPECT_EQ(text("EI", "LT6"), (std::vector<std::string>{"01 Sechs"}));  // code 0 passed over
    EXPECT_EQ(text("EI", "LT7"), (std::vector<std::string>{"01 Geändert"}));
}

TEST_F(GroupAndTextRecords, WithoutTextsNoTextIsCollected) {
    import("TEXTE4.001", {{"dt", "N"}});
    EXPECT_TRUE(rows("LANGTEXT").empty());
}

}  // namespace
}  // namespace veq::test
