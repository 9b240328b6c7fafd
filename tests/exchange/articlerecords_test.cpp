// The article records of both versions read into a new installation: appended and
// updated articles field by field, the price units, the net price from the discount
// group, the groups made once, the date guard, the net-price-only update, and the
// checks that refuse a file before anything is written.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "exchange/d4tein.h"
#include "exchange/datanorm_fixture.h"
#include "state/areas.h"
#include "xb/date.h"

namespace veq::test {
namespace {

using TextRow = std::map<std::string, std::string>;

class ArticleRecords : public DatanormImport {
protected:
    static void expectFields(const TextRow& r, const TextRow& want) {
        for (const auto& [field, value] : want) EXPECT_EQ(r.at(field), value) << r.at("ARTSCH") << " " << field;
    }
};

TEST_F(ArticleRecords, Version4ArticlesFieldByField) {
    using xb::Value;
    const xb::Date later = xb::Date::fromYmd(2024, 2, 2), same = xb::Date::fromYmd(2024, 2, 1);
    add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(0.8, 4)}, {"RGBEZ", Value("Schalter")}});
    add(area::WG, {{"WG", Value("EIWG1")}, {"LIEFERER", Value("EI")}});
    add(area::ARTIKEL, {{"ARTSCH", Value("OLD1")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Alter Text")},
                        {"DATUM", Value(later)}});
    add(area::ARTIKEL, {{"ARTSCH", Value("SAME")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Alter Text")},
                        {"DATUM", Value(same)}});
    add(area::ARTIKEL, {{"ARTSCH", Value("NET1")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Netz")},
                        {"PE", Value(1.0, 0)}, {"PE2", Value(10.0, 2)}, {"NPREIS", Value(1.0, 2)}});
    add(area::ARTIKEL, {{"ARTSCH", Value("NET2")}, {"LIEFERER", Value("EI")}, {"ARTTEXT1", Value("Netz")},
                        {"NPREIS", Value(5.0, 2)}});
    dbf::workspace().closeAll();
    datopen("S");
    secondPriceUnitSwitch("J");

    const std::string summary = import("ARTIKEL4.001");
    // A list price per 100 (code 2) with the group's factor 0.8: 123.45 for 100, under
    // the second price unit the prices of 100 pieces and the cent of one beside them.
    expectFields(row("ARTIKEL", "ARTSCH", "4711"),
                 {{"LIEFERER", "EI"}, {"GA", "N"}, {"TKZ1", "0"}, {"TKZ2", "0"}, {"ARTTEXT1", "Schalter"},
                  {"ARTTEXT2", "weiss"}, {"PKZ", "1"}, {"PE", "1"}, {"PE2", "100.00"}, {"ME", "St"},
                  {"LPREIS2", "123.45"}, {"LPREIS", "1.23"}, {"NPREIS", "0.99"}, {"NPREIS2", "98.76"},
                  {"RG", "EIRG1"}, {"KG", "EIRG1"}, {"WG", "WG1"}, {"LTNR", "LT000001"}, {"WAEHRUNG", "EUR"},
                  {"USTZ", "0.0"}, {"DATUM", "20240201"}});
    // A net price: no list price, the group stored but made nowhere.
    expectFields(row("ARTIKEL", "ARTSCH", "4712"),
                 {{"PKZ", "2"}, {"PE", "1"}, {"PE2", "1.00"}, {"LPREIS", "0.00"}, {"LPREIS2", "0.00"},
                  {"NPREIS", "9.90"}, {"NPREIS2", "9.90"}, {"RG", "EIRG2"}, {"KG", "EIRG2"}});
    EXPECT_EQ(count("RG", "RG", "EIRG2"), 0);
    EXPECT_EQ(count("KG", "KG", "EIRG2"), 0);
    // A blank product group: the marker by the price; none is made.
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "4713").at("WG"), "$$$");
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "4714").at("WG"), "$P$");
    // The price-unit codes as the second price unit of new articles shows them.
    const std::vector<std::pair<std::string, std::string>> units = {
        {"4711", "100.00"}, {"4712", "1.00"}, {"4713", "10.00"}, {"4714", "1000.00"},
        {"4715", "1.00"},   {"4716", "5.00"}, {"4717", "1.00"}};
    for (const auto& [number, pe2] : units) EXPECT_EQ(row("ARTIKEL", "ARTSCH", number).at("PE2"), pe2) << number;
    // The discount group made once, in small letters or not, with one protocol line.
    expectFields(row("RG", "RG", "EIRG3"), {{"RGSATZ", "1.0000"}, {"RGBEZ", "noch nicht erfasst"}, {"DATUM", "20240201"}});
    EXPECT_EQ(count("RG", "RG", "EIRG3"), 1);
    expectFields(row("KG", "KG", "EIRG3"), {{"KGSATZ", "1.0000"}, {"KGBEZ", "noch nicht erfasst"}});
    EXPECT_EQ(count("KG", "KG", "EIRG3"), 1);
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "4715").at("RG"), "EIRG3");
    EXPECT_EQ(row("RG", "RG", "EIRG1").at("DATUM"), "20240201");  // a stored group is dated
    EXPECT_EQ(row("KG", "KG", "EIRG1").at("KGSATZ"), "1.0000");   // made beside the stored discount group
    EXPECT_EQ(protocolKeys(), (std::vector<std::string>{"REIRG3010224", "V010224", "VA010224", "VB010224"}));
    EXPECT_EQ(row("DATPROT", "VORBLOCK", "REIRG3010224").at("BLOCK"), "RG/KG - EIRG3 neu erstellt");
    // Product groups made with the working date, a shorter code not taken for a longer one.
    expectFields(row("WG", "WG", "EIWG2"), {{"LIEFERER", "EI"}, {"DATUM", "20240528"}});
    EXPECT_EQ(count("WG", "WG", "EIWG"), 1);
    // The date guard: a later article stays, one of the data's day is written.
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "OLD1").at("ARTTEXT1"), "Alter Text");
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "SAME").at("ARTTEXT1"), "Neuer Text");
    // The net price only, over the second price unit; a blank price changes nothing.
    expectFields(row("ARTIKEL", "ARTSCH", "NET1"),
                 {{"ARTTEXT1", "Netz"}, {"NPREIS2", "123.45"}, {"NPREIS", "12.35"}, {"PE", "1"}});
    expectFields(row("ARTIKEL", "ARTSCH", "NET2"), {{"NPREIS", "5.00"}, {"PE", "0"}});
    EXPECT_EQ(rows("ARTIKEL").size(), 11u);
    // Seven new, one written over (SAME); the net-price update and the older article count nowhere.
    EXPECT_EQ(shownBeside(summary, "Neue Artikel"), "7") << summary;
    EXPECT_EQ(shownBeside(summary, "Aktualisierungen"), "1") << summary;
}

TEST_F(ArticleRecords, Version5ArticlesFieldByField) {
    using xb::Value;
    add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(0.8, 4)}, {"RGBEZ", Value("Dosen")}});
    add(area::WG, {{"WG", Value("EIWG1")}, {"LIEFERER", Value("EI")}});
    dbf::workspace().closeAll();
    datopen("S");
    const std::string summary = import("ARTIKEL5.001");
    // Supplements and dimension texts of version 5 no writer takes: counted in the summary.
    EXPECT_NE(summary.find("Nicht verarbeitete Sätze: B;N 2, D;N 1"), std::string::npos) << summary;
    // The unit blank: "St"; the price unit the number itself, the prices those of 100.
    expectFields(row("ARTIKEL", "ARTSCH", "5001"),
                 {{"ARTTEXT1", "Dose DN5"}, {"ARTTEXT2", "zweite"}, {"ME", "St"}, {"PKZ", "1"}, {"PE", "100"},
                  {"PE2", "0.00"}, {"LPREIS", "9.90"}, {"NPREIS", "7.92"}, {"TKZ1", "0"}, {"TKZ2", "9"},
                  {"LTNR", "LT5"}, {"RG", "EIRG1"}, {"WG", "WG1"}, {"KG", ""}, {"DATUM", ""}});
    expectFields(row("ARTIKEL", "ARTSCH", "5002"),
                 {{"ME", "m"}, {"PKZ", "2"}, {"PE", "1"}, {"LPREIS", "0.00"}, {"NPREIS", "12.50"}, {"TKZ1", "1"},
                  {"TKZ2", "2"}, {"WG", "WG"}});
    EXPECT_EQ(row("RG", "RG", "EIRG1").at("DATUM"), "");  // version 5 reads the stored group only
    EXPECT_EQ(count("WG", "WG", "EIWG"), 1);
    EXPECT_EQ(count("RG", "RG", "EIRG9"), 0);
}

// A discount group is looked up once a file: a discount record of the file gives the
// articles after it its new factor, and the next file of the run dates the group again.
TEST_F(ArticleRecords, TheDiscountGroupAsTheRunChangesIt) {
    using xb::Value;
    add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(0.8, 4)}, {"RGBEZ", Value("Schalter")}});
    dbf::workspace().closeAll();
    datopen("S");
    auto header = [](const std::string& date) {
        return ("V " + date + "EI Elektro Testdaten").append(95, ' ') + "04EUR\r\n";
    };
    upToOptions(put("DATANORM.001", header("010224") + "A;N;A1;00;Vorher;;1;0;St;10000;RG1;WG1;;\r\n" +
                                        "R;;RG1;1;3500;Neu;\r\n" + "A;N;A2;00;Nachher;;1;0;St;10000;RG1;WG1;;\r\n"));
    script.dialog("H4011").type("kgsatzdf", "0").press("OK");
    script.window();
    script.dialog("H4009").type("npantwort", "N").type("antwort", "J").press("OK");
    upToOptions(put("DATANORM.002", header("150324") + "A;N;A3;00;Danach;;1;0;St;10000;RG1;WG1;;\r\n"));
    summaryAndEnd();
    d4tein2();
    script.verify();
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "A1").at("NPREIS"), "80.00");
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "A2").at("NPREIS"), "65.00");
    EXPECT_EQ(row("ARTIKEL", "ARTSCH", "A3").at("NPREIS"), "65.00");
    EXPECT_EQ(row("RG", "RG", "EIRG1").at("DATUM"), "20240315");
    EXPECT_EQ(row("KG", "KG", "EIRG1").at("DATUM"), "20240315");
}

// A record whose fields can't be stored refuses the file: named by its line, nothing written.
TEST_F(ArticleRecords, AMalformedArticleRecordRefusesTheFile) {
    const std::string header = std::string("V 010224EI Elektro Testdaten").append(95, ' ') + "04EUR\r\n";
    const std::string v5 = "V;050;A;20240301;EUR;Artikelstamm;(c) EI;EI;Elektro EI;;;Postfach;12345;Ort;DE\n";
    const std::string good = "A;N;4711;00;Schalter;;1;0;St;100;RG1;WG1;;\r\n";
    struct Case {
        std::string bytes;
        int column;  // of the field found wrong
        std::string why;
    };
    const std::vector<Case> cases = {
        {header + good + "A;N;4712;00;Dose;;1;0;St;12a;RG1;WG1;;\r\n", 26, "Preis ist keine Zahl"},
        {header + good + "A;N;;00;Dose;;1;0;St;100;RG1;WG1;;\r\n", 5, "Artikelnummer fehlt"},
        {header + good + "A;N;1234567890123456;00;Dose;;1;0;St;100;RG1;WG1;;\r\n", 5,
         "Artikelnummer länger als 15 Zeichen"},
        {header + good + "A;N;4712;00;Dose;;1;0;St;100;RG123;WG1;;\r\n", 30, "Rabattgruppe länger als 4 Zeichen"},
        {header + good + "A;N;4712;00;Dose;;1;0;St;100;RG1;WG12;;\r\n", 34, "Warengruppe länger als 3 Zeichen"},
        {header + good + "A;X;4711;;;\r\n", 11, "Neue Artikelnummer fehlt"},
        {header + good + "P;A;4711;1;12,5;;;;;;;\r\n", 12, "Preis ist keine Zahl"},
        {header + good + "R;;RG1;1;35%;Rabatt;\r\n", 10, "Rabattwert ist keine Zahl"},
        {v5 + "A;N;5001;Dose;;St;1;1x;990;RG1;WG1\n" + "A;N;5002;Dose;;St;1;1;990;RG1;WG1\n", 21,
         "Preiseinheit ist keine Zahl"},
    };
    for (const Case& c : cases) {
        upToOptions(put("DATANORM.009", c.bytes));
        auto& refused = script.message("H4008");
        d4tein2();
        script.verify();
        ASSERT_GE(refused.lines().size(), 4u);
        const std::string line = c.bytes.rfind("V;", 0) == 0 ? "2" : "3";
        EXPECT_EQ(refused.lines().at(1), "Fehlerhafter Satz in Zeile " + line + ", Spalte " + std::to_string(c.column) +
                                              " der Datei DATANORM.009");
        EXPECT_EQ(refused.lines().at(3), c.why);
        EXPECT_TRUE(articles().empty()) << c.why;
    }
}

}  // namespace
}  // namespace veq::test
