// The road of a bill of quantities: a job's job list opened in the editor, the interface
// menu's "(4) Gaeb" reading a GAEB 90 file and a GAEB DA XML one with titles, positions
// and texts, and a malformed file refused with nothing changed; a new offer read from
// both, priced and sent back through "(5) Export GAEB D84" with its XML twin and its
// transfer list, and a full disk that leaves the last export as it was (where a tmpfs can be mounted);
// a tender numbered without leading zeros and one with indexes answered under their own numbers.
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "support/files.h"
#include "support/mounted.h"
#include "../exchange/d83_fixture.h"
#include "../exchange/gaebxml_checker.h"
#include "os/path.h"
#include "road/road.h"
#include "support/gaebschema.h"
#include "state/folders.h"
#include "xb/number.h"

namespace veq {
namespace {

using road::Road;
using test::breakdownOf;
using test::d83;
using test::itemsOf;
using test::rec;

class GaebRoad : public Road {
protected:
    // A file in the GAEB folder, as the file dialog answers it.
    void gaebFile(const std::string& name, const std::string& bytes) {
        const std::string path = g<Folders>().gaebpfad + name;
        std::ofstream(os::native(path), std::ios::binary) << bytes;
        user.fileDialog().answer(std::vector<std::string>{path});
    }
    // "(4) Gaeb" from the editor's interface menu, titles and long texts taken.
    void importInto(const std::string& name, const std::string& bytes) {
        user.dialog("H1996").type("uebers", "4").key(ui::key::PgDn);
        gaebFile(name, bytes);
        user.dialog("H10-33").type("ltj", "J").type("ttj", "J").key(ui::key::PgDn);
        user.message("H10-33");
    }
};

TEST_F(GaebRoad, ABillOfQuantitiesIsReadIntoAJobAndAMalformedOneChangesNothing) {
    std::vector<std::string> malformed = test::twoLevelBill();
    malformed[11] = rec("21", {{3, "01010020"}, {24, "000000zwölf"}});
    drive([&] {
        customerMeier(false);
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        const auto interfaceKey = ui::key::shift(ui::key::fn(1));
        user.dialog(kEditor).key(interfaceKey).key(interfaceKey).key(interfaceKey).key(ui::key::Esc);
        importInto("lv.d83", d83(test::twoLevelBill()));
        importInto("kaputt.d83", d83(malformed));
        std::ifstream x83(std::string(VEQ_FIXTURES) + "/gaeb/lv.x83", std::ios::binary);
        importInto("lv.x83", std::string((std::istreambuf_iterator<char>(x83)), std::istreambuf_iterator<char>()));
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    });
    bool named = false;
    for (const auto& shown : user.record())
        for (const auto& l : shown.lines) named = named || l.find("Zeile 12: die Menge") != std::string::npos;
    EXPECT_TRUE(named) << "the malformed file's line is named";
    const auto lines = rows("C:\\VEQ\\VOR\\V10000");
    std::vector<std::string> kinds, numbers, texts;
    for (const auto& l : lines) {
        kinds.push_back(l.at("ARTSCH"));
        numbers.push_back(l.at("EPOS"));
        texts.push_back(l.at("ARTTEXT1"));
    }
    // The XML file's lines follow the GAEB 90 file's, the malformed file left none.
    const std::vector<std::string> bill = {"TITELANFANG", "TITELANFANG", "GAEB", "TEXTZEILE", "GAEB", "TITELENDE", "TITELENDE"};
    std::vector<std::string> both = bill;
    both.insert(both.end(), {"TITELANFANG", "TITELANFANG", "GAEB", "TEXTZEILE", "TEXTZEILE", "TEXTZEILE", "GAEB",
                             "TITELENDE", "TITELENDE"});
    EXPECT_EQ(kinds, both);
    ASSERT_EQ(numbers.size(), both.size());
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 7),
              (std::vector<std::string>{"01", "01.01", "01.01.0010", "", "01.01.0020", "01.01", "01"}));
    EXPECT_EQ(numbers[9], "01.01.0010");
    EXPECT_EQ(texts[13], "Alternative Leuchte für Müller");
    EXPECT_EQ(lines[9].at("MENGE"), "12.35");
    EXPECT_EQ(texts[2], "Kabelkanal verlegen");
    EXPECT_EQ(lines[2].at("MENGE"), "12.35");
    EXPECT_EQ(lines[2].at("ME"), "m³");
    EXPECT_EQ(lines[4].at("MENGE"), "-12.50");
}

// A bill of one title 02 with one position, 3 Stck, asking for offers.
std::vector<std::string> smallBill() {
    return {rec("00", {{3, "83"}, {63, "11PPPP000"}}, 1), rec("11", {{3, "02"}}, 2), rec("12", {{3, "Beleuchtung"}}, 3),
            rec("21", {{3, "020010"}, {12, "N"}, {24, "00000003000"}, {35, "Stck"}}, 4),
            rec("25", {{3, "Leuchte montieren"}}, 5), rec("31", {{3, "02"}}, 6), rec("99", {}, 7)};
}

class GaebExportRoad : public GaebRoad {
protected:
    static constexpr int kInterfaceKey = ui::key::shift(ui::key::fn(1));
    // A file of the GAEB folder, found in the installation.
    std::string gaebPath(const std::string& name) const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(inst.root()))
            if (e.path().filename() == name) return e.path().string();
        ADD_FAILURE() << "no file " << name;
        return {};
    }
    std::string gaebBytes(const std::string& name) const {
        std::ifstream in(gaebPath(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // "~Ausdrucke > ~Angebot" of job 10000 to a PDF, the header page as proposed.
    void printOffer() {
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
    }
    std::string fixture(const std::string& name) {
        std::ifstream in(std::string(VEQ_FIXTURES) + "/gaeb/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A new job of customer 1, its job list left at once.
    void newJob() {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // The position `down` lines below the first priced as a free article ("E") of the
    // firm: its text and material price typed into the value mask.
    void price(ui::headless::DialogExpectation& editor, int down, const std::string& text, const std::string& bpreis) {
        for (int n = 0; n < down; ++n) editor.key(ui::key::Down);
        editor.key(ui::key::Enter);
        user.dialog("H1005").type("artschdf", "E").key(ui::key::PgDn);
        user.dialog("H1076").type("arttext1", text).type("bpreisdf", bpreis).key(ui::key::PgDn);
    }
    // "(5) Export GAEB D84" with prices in the list, the list printed to a PDF.
    void exportD84() {
        user.dialog("H1996").type("uebers", "5").key(ui::key::PgDn);
        user.dialog("H9054").type("preisex", "J").press("OK");
        user.dialog("H10-34").type("ldruck", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
    }
    // Offer 10000 of a new job of customer 1, read from a small bill, one position priced
    // and exported once.
    void exportedOffer() {
        drive([&] {
            customerMeier(false);
            newJob();
            user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
            user.dialog("H10712").press("OK");
            auto& editor = user.dialog(kEditor);
            editor.key(kInterfaceKey);
            importInto("klein.d83", d83(smallBill()));
            price(editor, 1, "Leuchte montieren", "10");
            editor.key(kInterfaceKey);
            exportD84();
            editor.key(ui::key::Esc);
            choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        });
    }
};

TEST_F(GaebExportRoad, AnOfferReadFromGaebFilesIsPricedAndExportedWithItsListAndTwin) {
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");  // the offer is not made yet
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("klein.d83", d83(smallBill()));
        price(editor, 1, "Leuchte montieren", "10");
        editor.key(kInterfaceKey);
        importInto("lv.x83", fixture("lv.x83"));
        price(editor, 5, "Kabelkanal verlegen", "2");
        editor.key(kInterfaceKey);
        exportD84();
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "8").key(ui::key::PgDn);
        user.dialog("H10-34").type("ldruck", "N").press("OK");
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        printOffer();
    });
    const auto lines = rows("C:\\VEQ\\ANG\\A10000");
    std::vector<std::string> kinds;
    for (const auto& l : lines) kinds.push_back(l.at("ARTSCH") + " " + l.at("EPOS"));
    EXPECT_EQ(kinds, (std::vector<std::string>{"TITELANFANG 02", "E 02.0010", "TITELENDE 02", "TITELANFANG 01",
                                               "TITELANFANG 01.01", "E 01.01.0010", "TEXTZEILE ", "TEXTZEILE ",
                                               "TEXTZEILE ", "GAEB 01.01.0020", "TITELENDE 01.01", "TITELENDE 01"}));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[5].at("MENGE"), "12.35");

    // The file, record by record as the layout places the document's values.
    const std::string today = xb::dtoc(xb::Date::today());
    std::vector<std::string> expected = {
        rec("00", {{11, "84L"}, {63, "1122PPPP090"}}, 1),
        rec("01", {{3, "Leistungsverzeichnis"}, {43, xb::left(today, 6) + xb::right(today, 2)}, {72, "X"}}, 2),
        rec("02", {{3, "Neubau Meier"}}, 3), rec("03", {{3, "Hans Meier"}}, 4), rec("04", {{3, firm.name}}, 5),
        rec("08", {{3, "EUR   Euro"}}, 6), rec("11", {{3, "02"}, {12, "N"}}, 7), rec("12", {{3, "Beleuchtung"}}, 8),
        rec("21", {{3, "02  0010"}, {12, "NNNN"}, {24, "0000003.000"}, {35, "Stck"}}, 9),
        rec("23", {{3, "02  0010"}, {13, "0000001000"}, {25, "000000003000"}}, 10),
        rec("25", {{3, "Leuchte montieren"}}, 11), rec("31", {{3, "02"}, {13, "N"}}, 12),
        rec("11", {{3, "01"}, {12, "N"}}, 13), rec("12", {{3, "Rohbau"}}, 14), rec("11", {{3, "0101"}, {12, "N"}}, 15),
        rec("12", {{3, "Elektroinstallation"}}, 16),
        rec("21", {{3, "01010010"}, {12, "NNNN"}, {24, "0000012.350"}, {35, lines[5].at("ME")}}, 17),
        rec("23", {{3, "01010010"}, {13, "0000000200"}, {25, "000000002470"}}, 18),
        rec("25", {{3, "Kabelkanal verlegen"}}, 19), rec("20", {}, 20)};
    for (int n = 6; n <= 8; ++n) expected.push_back(rec("26", {{6, lines[static_cast<std::size_t>(n)].at("ARTTEXT1")}}, 15 + n));
    for (const auto& r : {rec("21", {{3, "01010020"}, {12, "ANNN"}, {23, "-0000012.500"}, {35, "Stck"}}, 24),
                          rec("23", {{3, "01010020"}, {13, "0000000000"}, {25, "000000000000"}}, 25),
                          rec("25", {{3, "Alternative Leuchte für Müller"}}, 26), rec("31", {{3, "0101"}, {13, "N"}}, 27),
                          rec("31", {{3, "01"}, {13, "N"}}, 28),
                          rec("99", {{3, "000000005470"}, {22, "1900"}, {70, "00021"}}, 29)})
        expected.push_back(r);
    EXPECT_EQ(gaebBytes("A10000.d84"), d83(expected));

    // The twin, valid and read back with the positions of the file.
    const std::string x84 = gaebBytes("A10000.x84");
    test::GaebXmlChecker checker;
    EXPECT_EQ(checker.check(x84, "84"), std::vector<std::string>{});
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "");
    EXPECT_EQ(checker.items(), 3);

    // The cost estimate of the same offer: positions with prices, no texts.
    const std::string d82 = gaebBytes("A10000.d82");
    EXPECT_EQ(d82.substr(0, 82), d83({rec("00", {{11, "82"}, {63, "1122PPPP0"}, {72, "90"}}, 1)}));
    EXPECT_NE(d82.find(d83({rec("23", {{3, "01010010"}, {13, "0000000200"}, {25, "000000002470"}}, 9)})), std::string::npos);
    EXPECT_EQ(test::GaebXmlChecker().check(gaebBytes("A10000.x82"), "82"), std::vector<std::string>{});
    EXPECT_EQ(testsupport::gaebSchemaProblems(gaebBytes("A10000.x82"), "82"), "");

    const std::string list = pdf("GAEB-Protokoll");
    expectIn(list, {"Übergabeliste GAEB-Angebot (D84)", firm.name, "A10000", "Neubau Meier", "Hans Meier", "02.0010",
                    "Leuchte montieren", "30,00", "01.01.0010", "24,70", "Alternative", "Summe netto", "54,70",
                    "Seite 1 von 1"});
    expectIn(pdf("A10000"), {"Leuchte montieren", "Kabelkanal verlegen", "54,70"});
}

// An offer priced with the fitter's minutes (3 x (10,00 + 6 x 0,50)) and less 5 % ("Nachlass",
// the editor's key "o"), printed without wages where the firm proposes them ("Lohn N":
// 3 x 10,00), then exported: the bid prices by the answers the paper was printed with
// (the firm's proposal would bid 39,00), the discount line is no position
// of it and the XML twin carries the discount on the whole, so that its total after the
// discount is the paper's; GAEB 90 has no place for it, no D84 goes out and the message
// names the line.
TEST_F(GaebExportRoad, ABidWrittenAfterThePrintStatesThePapersAnswersAndDiscount) {
    const ui::headless::MessageExpectation* told = nullptr;
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("klein.d83", d83(smallBill()));
        editor.key(ui::key::Down).key(ui::key::Enter);
        user.dialog("H1005").type("artschdf", "E").key(ui::key::PgDn);
        user.dialog("H1076").type("arttext1", "Leuchte montieren").type("mindf", "6").type("pmindf", "0.5").type("bpreisdf", "10")
            .key(ui::key::PgDn);
        editor.key('o');
        user.dialog("Eingabe Nachlass").type("nachsatz", "5").type("arttext1df", "Nachlass").press("OK");
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").type("lz", "N").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").type("minschalter", "J").type("lpvkdf", "N")
            .press("OK");
        auto& again = user.dialog(kEditor);
        again.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "5").key(ui::key::PgDn);
        user.dialog("H9054").press("OK");
        told = &user.message("H10-34");
        again.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Bearbeiten bestehendes Angebot"});
    });
    const auto job = rows("VORDAT");
    ASSERT_FALSE(job.empty());
    EXPECT_EQ(job.front().at("ALOHN"), "N");
    const std::string x84 = gaebBytes("A10000.x84");
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "");
    test::GaebXmlChecker checker;
    EXPECT_EQ(checker.check(x84, "84"), std::vector<std::string>{});
    EXPECT_EQ(checker.items(), 1) << "the discount line is no item";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(x84.c_str()));
    const pugi::xml_node totals = doc.child("GAEB").child("Award").child("BoQ").child("BoQInfo").child("Totals");
    const double total = std::stod(totals.child_value("Total"));
    const double after = std::stod(totals.child_value("TotAfterDisc"));
    EXPECT_EQ(total, 30.0) << "3 x 10,00: the paper bills no wage, nor does the bid";
    EXPECT_NEAR(std::stod(totals.child_value("DiscountAmt")), std::round(total * 5) / 100, 0.001);
    const auto german = [](double v) { return xb::strtran(xb::alltrim(xb::str(v, 20, 2)), ".", ","); };
    expectIn(pdf("A10000"), {german(total), german(after)});
    bool gone = true;
    for (const auto& e : std::filesystem::recursive_directory_iterator(inst.root()))
        gone = gone && e.path().filename() != "A10000.d84";
    EXPECT_TRUE(gone) << "no D84 states another total";
    ASSERT_NE(told, nullptr);
    ASSERT_GE(told->lines().size(), 3u);
    EXPECT_EQ(told->lines().at(2).substr(0, 24), "Nachlass -5,00 % (Zeile ");
}

// A copper cable read from the wholesaler's DATANORM file (43,20 kg copper per 100 m at a
// base of 150), the offer of 3 m of it printed at the copper price 600; the price raised
// to 900 in the firm constants, the offer opened in "~Bearbeiten bestehendes Angebot"
// and its bid written through the interface menu: the D84 and the X84 state the paper's
// total, priced at the copper the paper was printed with.
TEST_F(GaebExportRoad, ABidWrittenAfterACopperChangeStatesThePapersCopper) {
    const auto copper = [this](const std::string& price, bool asked) {
        if (asked) user.dialog("H0403").type("cuabfrage", "N").press("OK");
        user.dialog("H0400").type("cu", "J").type("cupreis", price).press("OK");
        user.dialog("H0401").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
    };
    drive([&] {
        copper("600", false);
        std::string header = "V 010224EI Elektro Testdaten Maerz";
        header.resize(123, ' ');
        std::ofstream(os::native(g<Folders>().datanormpfad) + "DATANORM.001", std::ios::binary)
            << header + "04EUR\r\nA;N;KABEL;00;Mantelleitung;NYM 3x1,5;1;0;m;100;RG1;WG1;\r\n"
                        "B;N;KABEL;KABEL;;;1;150;4320;;;;;;;\r\n";
        user.message("H4000");
        user.dialog("H4001").type("cFileName", "DATANORM.001").press("OK");
        user.dialog("H4003").press("OK");
        user.dialog("H4005").type("lkz", "EI").press("OK");
        user.window();
        user.dialog("H4009").type("antwort", "N").press("OK");
        choose({"~Übernahme", "~Datanorm einlesen"});
    });
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("klein.d83", d83(smallBill()));
        editor.key(ui::key::Down).key(ui::key::Enter);
        user.dialog("H1005").type("artschdf", "KABEL").key(ui::key::Enter);
        user.dialog("H1076").key(ui::key::PgDn);
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        printOffer();
        copper("900", true);
    });
    drive([&] {
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").type("minschalter", "J").type("lpvkdf", "N")
            .press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        exportD84();
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Bearbeiten bestehendes Angebot"});
    });
    const std::string paper = pdf("A10000");
    const std::string x84 = gaebBytes("A10000.x84");
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(x84.c_str()));
    const double total =
        std::stod(doc.child("GAEB").child("Award").child("BoQ").child("BoQInfo").child("Totals").child_value("Total"));
    const auto german = [](double v) { return xb::strtran(xb::alltrim(xb::str(v, 20, 2)), ".", ","); };
    EXPECT_NE(paper.find(german(total)), std::string::npos) << "X84 total " << total << "\n" << paper;
    const std::string d84 = gaebBytes("A10000.d84");
    EXPECT_NE(d84.find("99" + xb::padl(std::to_string(std::llround(total * 100)), 12, U'0')), std::string::npos) << d84;
}

// A tender with an alternative and a Bedarfsposition without total, priced whole: the
// offer's printed total, the D84's sum and the X84's total are the tender's own, the sum
// of the positions with total.
TEST_F(GaebExportRoad, WhatTheTenderKeepsOutOfItsTotalStaysOutOfTheOffers) {
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("bedarf.x83", fixture("bedarf.x83"));
        // 20 × 10, its alternative 20 × 12, the Bedarfsposition 4 × 50, 2 × 30, the lump sum 500.
        price(editor, 1, "Modul 400 W", "10");
        price(editor, 1, "Modul 450 W", "12");
        price(editor, 1, "Ersatzmodul", "50");
        price(editor, 1, "Optimierer", "30");
        price(editor, 1, "Baustelleneinrichtung", "500");
        editor.key(kInterfaceKey);
        exportD84();
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        printOffer();
    });
    const auto lines = rows("C:\\VEQ\\ANG\\A10000");
    std::vector<std::string> kinds;
    for (const auto& l : lines) kinds.push_back(l.at("ARTSCH") + " " + l.at("EPOS") + " " + l.at("GA"));
    EXPECT_EQ(kinds, (std::vector<std::string>{"TITELANFANG 01 N", "E 01.0010 N", "E 01.0010 a A", "E 01.0020 A",
                                               "E 01.0030 N", "E 01.0040 N", "TITELENDE 01 N"}));
    // 200 + 60 + 500: the alternative's 240 and the Bedarfsposition's 200 stay out.
    const std::string d84 = gaebBytes("A10000.d84");
    const std::size_t end = d84.rfind("\r\n99");
    ASSERT_NE(end, std::string::npos) << d84;
    EXPECT_EQ(d84.substr(end + 4, 12), "000000076000");
    const std::string x84 = gaebBytes("A10000.x84");
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "");
    test::GaebXmlChecker checker;
    EXPECT_EQ(checker.check(x84, "84"), std::vector<std::string>{});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(x84.c_str()));
    EXPECT_EQ(std::string(doc.child("GAEB").child("Award").child("BoQ").child("BoQInfo").child("Totals").child_value("Total")),
              "760.00");
    EXPECT_EQ(itemsOf(x84), itemsOf(fixture("bedarf.x83"))) << "each item under the tender's number and index";
    EXPECT_EQ(itemsOf(x84, true).at(1), "0010|a|12.00");
    const std::string offer = pdf("A10000");
    expectIn(offer, {"Modul 450 W", "Ersatzmodul", "760,00"});
    EXPECT_EQ(offer.find("1.200,00"), std::string::npos) << offer;
}

// A bill of title 01 with position 0010 and, after the title's end, position 0020 that
// no title holds.
std::vector<std::string> billWithAPositionOutside() {
    return {rec("00", {{3, "83"}, {63, "11PPPP000"}}, 1), rec("11", {{3, "01"}}, 2), rec("12", {{3, "Beleuchtung"}}, 3),
            rec("21", {{3, "010010"}, {12, "N"}, {24, "00000003000"}, {35, "Stck"}}, 4),
            rec("25", {{3, "Leuchte montieren"}}, 5), rec("31", {{3, "01"}}, 6),
            rec("21", {{3, "  0020"}, {12, "N"}, {24, "00000002000"}, {35, "Stck"}}, 7),
            rec("25", {{3, "Schalter setzen"}}, 8), rec("99", {}, 9)};
}

// Both positions are read into the offer; the paper neither prints nor sums the one no
// title holds, so no bid offers it: the export names it and asks, as the print does.
// Said yes, the files go out with position 0010 alone; said no, none is written.
class GaebOutsideRoad : public GaebExportRoad {
protected:
    // The offer read from the bill, 0010 priced, "(5) Export GAEB D84" answered `yes`:
    // the question's lines.
    std::string exportedWithAPositionOutside(bool yes) {
        const ui::headless::MessageExpectation* asked = nullptr;
        drive([&] {
            customerMeier(false);
            newJob();
            user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
            user.dialog("H10712").press("OK");
            auto& editor = user.dialog(kEditor);
            editor.key(kInterfaceKey);
            importInto("aussen.d83", d83(billWithAPositionOutside()));
            price(editor, 1, "Leuchte montieren", "10");
            editor.key(kInterfaceKey);
            user.dialog("H1996").type("uebers", "5").key(ui::key::PgDn);
            asked = &user.message("").answer(yes);
            if (yes) {
                user.dialog("H9054").type("preisex", "J").press("OK");
                user.dialog("H10-34").type("ldruck", "N").press("OK");
            }
            editor.key(ui::key::Esc);
            choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        });
        std::vector<std::string> kinds;
        for (const auto& l : rows("C:\\VEQ\\ANG\\A10000")) kinds.push_back(l.at("ARTSCH") + " " + l.at("EPOS"));
        EXPECT_EQ(kinds, (std::vector<std::string>{"TITELANFANG 01", "E 01.0010", "TITELENDE 01", "GAEB 0020"}))
            << "both positions read into the offer";
        std::string named;
        if (asked && user.done())
            for (const std::string& l : asked->lines()) named += l + "\n";
        EXPECT_NE(named.find("außerhalb eines Titels"), std::string::npos) << named;
        EXPECT_NE(named.find("0020"), std::string::npos) << "the position named: " << named;
        return named;
    }
    bool exported(const std::string& name) const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(inst.root()))
            if (e.path().filename() == name) return true;
        return false;
    }
};

TEST_F(GaebOutsideRoad, APositionOutsideEveryTitleIsNamedAndTheBidGoesOutWithoutIt) {
    exportedWithAPositionOutside(true);
    const std::string d84 = gaebBytes("A10000.d84");
    EXPECT_NE(d84.find("Leuchte montieren"), std::string::npos) << d84;
    EXPECT_EQ(d84.find("Schalter setzen"), std::string::npos) << d84;
    const std::string x84 = gaebBytes("A10000.x84");
    EXPECT_EQ(x84.find("Schalter setzen"), std::string::npos) << x84;
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "");
    EXPECT_EQ(test::GaebXmlChecker().check(x84, "84"), std::vector<std::string>{});
}

TEST_F(GaebOutsideRoad, APositionOutsideEveryTitleSaidNoToWritesNoBid) {
    exportedWithAPositionOutside(false);
    EXPECT_FALSE(exported("A10000.d84"));
    EXPECT_FALSE(exported("A10000.x84"));
}

// A tender of one title whose items are numbered 10 … 90, 100, 110 without an index (item
// length 3): the bid answers item 100 under number 100 with item 100's price, no item
// with an index, under the tender's own breakdown; the D84 the same under its mask.
TEST_F(GaebExportRoad, ATenderNumberedWithoutLeadingZerosIsAnsweredUnderItsOwnNumbers) {
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("ohneindex.x83", fixture("ohneindex.x83"));
        // Item 100 (10 Stck) at 7, item 110 (11 Stck) at 8; the others unpriced.
        price(editor, 10, "Leitungsschutzschalter B16", "7");
        price(editor, 1, "Zählerschrank", "8");
        editor.key(kInterfaceKey);
        exportD84();
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
    });
    const auto lines = rows("C:\\VEQ\\ANG\\A10000");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10].at("EPOS"), "01.100");
    EXPECT_EQ(lines[10].at("ARTTEXT1"), "Leitungsschutzschalter B16");
    const std::string x84 = gaebBytes("A10000.x84");
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "");
    EXPECT_EQ(test::GaebXmlChecker().check(x84, "84"), std::vector<std::string>{});
    std::vector<std::string> items;
    for (int n = 10; n <= 90; n += 10) items.push_back(std::to_string(n) + "||0.00");
    items.insert(items.end(), {"100||7.00", "110||8.00"});
    EXPECT_EQ(itemsOf(x84, true), items);
    EXPECT_EQ(x84.find("RNoIndex"), std::string::npos);
    EXPECT_EQ(breakdownOf(x84), breakdownOf(fixture("ohneindex.x83")));
    const std::string d84 = gaebBytes("A10000.d84");
    EXPECT_NE(d84.find(d83({rec("00", {{11, "84L"}, {63, "11PPP000090"}}, 1)})), std::string::npos) << d84;
    EXPECT_NE(d84.find("\r\n2301100     0000000700  000000007000"), std::string::npos) << d84;
}

// The shape of a public flat-roof tender (levels 1 and 1, items 3): items 1.10 … 1.120
// and 3.10, 3.110 at depth 1 beside 2.1.10 at depth 2, three of them priced. Every file of
// the bid answers each item once under its own number with its own price, the XML files
// under the tender's breakdown, the GAEB 90 files under a mask of the same widths.
TEST_F(GaebExportRoad, ATenderOfMixedDepthsIsAnsweredUnderItsOwnNumbersInAllFourFiles) {
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("gemischt.x83", fixture("gemischt.x83"));
        // 1.10 (1 Stck) at 2, 1.100 (3 Stck) at 3, 3.110 (9 Stck) at 9.
        price(editor, 1, "Dampfsperre", "2");
        price(editor, 2, "Dachabdichtung", "3");
        price(editor, 12, "Fangstange", "9");
        for (const char* choice : {"5", "8"}) {
            editor.key(kInterfaceKey);
            user.dialog("H1996").type("uebers", choice).key(ui::key::PgDn);
            if (std::string(choice) == "5") user.dialog("H9054").press("OK");
            user.dialog("H10-34").type("ldruck", "N").press("OK");
        }
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
    });
    const std::vector<std::string> priced = {"10||2.00", "20||0.00", "100||3.00", "110||0.00", "120||0.00",
                                             "10||0.00", "20||0.00", "10||0.00", "110||9.00"};
    for (const char* phase : {"84", "82"}) {
        SCOPED_TRACE(phase);
        const std::string twin = gaebBytes(std::string("A10000.x") + phase);
        EXPECT_EQ(testsupport::gaebSchemaProblems(twin, phase), "") << twin;
        EXPECT_EQ(test::GaebXmlChecker().check(twin, phase), std::vector<std::string>{});
        EXPECT_EQ(itemsOf(twin, true), priced);
        EXPECT_EQ(breakdownOf(twin), breakdownOf(fixture("gemischt.x83")));
    }
    const std::vector<std::string> numbers = {"1.10", "1.20", "1.100", "1.110", "1.120", "2.1.10", "2.1.20", "3.10", "3.110"};
    const std::string d84 = gaebBytes("A10000.d84");
    const std::string d82 = gaebBytes("A10000.d82");
    EXPECT_NE(d84.find(d83({rec("00", {{11, "84L"}, {63, "12PPP000090"}}, 1)})), std::string::npos) << d84;
    EXPECT_NE(d82.find(d83({rec("00", {{11, "82"}, {63, "12PPP0000"}, {72, "90"}}, 1)})), std::string::npos) << d82;
    EXPECT_EQ(test::maskedNumbers(d84, "21"), numbers);
    EXPECT_EQ(test::maskedNumbers(d84, "23"), numbers);
    EXPECT_EQ(test::maskedNumbers(d82, "23"), numbers) << "no item read with an index";
    EXPECT_NE(d84.find("\r\n231 100     0000000300  000000000900"), std::string::npos) << "item 100 with its own price";
    EXPECT_NE(d82.find("\r\n233 110     0000000900  000000008100"), std::string::npos) << d82;
}

// The offer paper prints the tender's numbers whole, however wide they are for the
// position column: 01.01.0010, 01.01.0020 and 01.01.0030 stand apart, none cut to 01.01.0.
TEST_F(GaebExportRoad, TheOfferPaperPrintsEveryTenderNumberWhole) {
    std::vector<std::string> tender = {rec("00", {{3, "83"}, {63, "1122PPPP0"}}), rec("11", {{3, "01"}}),
                                       rec("12", {{3, "Rohbau"}}), rec("11", {{3, "0101"}}), rec("12", {{3, "Keller"}})};
    for (const char* item : {"01010010", "01010020", "01010030"}) {
        tender.push_back(rec("21", {{3, item}, {24, "00000002000"}, {35, "Stck"}}));
        tender.push_back(rec("25", {{3, "Position"}}));
    }
    for (const char* end : {"0101", "01"}) tender.push_back(rec("31", {{3, end}}));
    tender.push_back(rec("99"));
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("breit.d83", d83(tender));
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        printOffer();
    });
    const std::string paper = pdf("A10000");
    for (const char* number : {"01.01.0010", "01.01.0020", "01.01.0030"})
        EXPECT_NE(paper.find(number), std::string::npos) << number << "\n" << paper;
}

// GAEB 90 tenders whose title levels are not two characters wide, read through the menu
// into a new job and answered by offer and cost estimate: every item of every file under
// the tender's own number, read by the tender's mask, none twice.
class GaebMaskRoad : public GaebExportRoad {
protected:
    struct Tender {
        const char* mask;
        std::vector<std::pair<const char*, const char*>> records;  // type and ordinal
        std::vector<std::string> numbers;
        std::vector<std::string> breakdown;
        // The cost estimate's numbers and its index column fit GAEB 90's nine characters;
        // else it goes out as its XML file alone, with the message naming it.
        bool estimateFits = true;
    };
    void answered(const Tender& c) {
        std::vector<std::string> tender = {rec("00", {{3, "83"}, {63, c.mask}})};
        for (const auto& [type, ordinal] : c.records) {
            const bool item = std::string(type) == "21";
            tender.push_back(rec(type, {{3, ordinal}, {24, item ? "00000002000" : ""}, {35, item ? "Stck" : ""}}));
            tender.push_back(rec(item ? "25" : "12", {{3, item ? "Position" : "Titel"}}));
        }
        tender.push_back(rec("99"));
        drive([&] {
            customerMeier(false);
            newJob();
            user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
            user.dialog("H10712").press("OK");
            auto& editor = user.dialog(kEditor);
            editor.key(kInterfaceKey);
            importInto("masken.d83", d83(tender));
            for (const char* choice : {"5", "8"}) {
                editor.key(kInterfaceKey);
                user.dialog("H1996").type("uebers", choice).key(ui::key::PgDn);
                if (std::string(choice) == "5") user.dialog("H9054").press("OK");
                if (std::string(choice) == "8" && !c.estimateFits) user.message("H10-34");
                else user.dialog("H10-34").type("ldruck", "N").press("OK");
            }
            editor.key(ui::key::Esc);
            choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
        });
        EXPECT_EQ(test::maskedNumbers(gaebBytes("A10000.d84"), "21"), c.numbers);
        if (c.estimateFits) {
            const std::string d82 = gaebBytes("A10000.d82");
            EXPECT_EQ(test::maskedNumbers(d82, "23"), c.numbers);
            EXPECT_EQ(d82.substr(62, 9), c.mask) << "the tender's mask, no index column it lacks";
        }
        for (const char* phase : {"84", "82"}) {
            SCOPED_TRACE(phase);
            const std::string twin = gaebBytes(std::string("A10000.x") + phase);
            EXPECT_EQ(testsupport::gaebSchemaProblems(twin, phase), "") << twin;
            EXPECT_EQ(test::GaebXmlChecker().check(twin, phase), std::vector<std::string>{});
            EXPECT_EQ(breakdownOf(twin), c.breakdown);
            EXPECT_EQ(itemsOf(twin).size(), c.numbers.size());
        }
    }
};

TEST_F(GaebMaskRoad, ThreeTitleLevelsAreAnsweredUnderTheTendersNumbers) {
    answered({"112233PPP",
              {{"11", "01"}, {"11", "0101"}, {"11", "010101"}, {"21", "010101001"}, {"21", "010101002"},
               {"31", "010101"}, {"11", "010102"}, {"21", "010102001"}, {"21", "010102002"}, {"31", "010102"},
               {"31", "0101"}, {"31", "01"}},
              {"01.01.01.001", "01.01.01.002", "01.01.02.001", "01.01.02.002"},
              {"BoQLevel 2", "BoQLevel 2", "BoQLevel 2", "Item 3"}});
}

// Nine characters without an index: the cost estimate takes them all, as the offer does.
TEST_F(GaebMaskRoad, NineCharactersOfThreeLevelsGoOutAsCostEstimateToo) {
    answered({"122333PPP",
              {{"11", "1"}, {"11", "122"}, {"11", "122333"}, {"21", "122333001"}, {"21", "122333002"},
               {"31", "122333"}, {"31", "122"}, {"31", "1"}},
              {"1.22.333.001", "1.22.333.002"},
              {"BoQLevel 1", "BoQLevel 2", "BoQLevel 3", "Item 3"}});
}

TEST_F(GaebMaskRoad, NineCharactersOfOneWideLevelGoOutAsCostEstimateToo) {
    answered({"1111PPPPP",
              {{"11", "0001"}, {"21", "000100010"}, {"21", "000100020"}, {"31", "0001"}},
              {"0001.00010", "0001.00020"},
              {"BoQLevel 4", "Item 5"}});
}

TEST_F(GaebMaskRoad, TitleLevelsOfOneCharacterAreAnsweredUnderTheTendersNumbers) {
    answered({"12PPP0000",
              {{"11", "1"}, {"11", "11"}, {"21", "11010"}, {"21", "11020"}, {"31", "11"}, {"31", "1"}, {"11", "2"},
               {"11", "25"}, {"21", "25100"}, {"31", "25"}, {"31", "2"}},
              {"1.1.010", "1.1.020", "2.5.100"},
              {"BoQLevel 1", "BoQLevel 1", "Item 3"}});
}

// A tender of 3 + 3 + 4 characters and an index (11 of GAEB 90's 9): the offer and the
// cost estimate go out as their XML files alone, every item under its number and index,
// and the message names the file to send; no GAEB 90 file is cut to fit.
TEST_F(GaebExportRoad, ATenderOfNumbersWiderThanGaeb90GoesOutAsItsXmlFilesAlone) {
    drive([&] {
        customerMeier(false);
        newJob();
        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").type("minschalter", "J").press("OK");
        user.dialog("H10712").press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        importInto("elfstellig.x83", fixture("elfstellig.x83"));
        price(editor, 2, "Kabeltrasse", "4");
        for (const char* choice : {"5", "8"}) {
            editor.key(kInterfaceKey);
            user.dialog("H1996").type("uebers", choice).key(ui::key::PgDn);
            if (std::string(choice) == "5") user.dialog("H9054").press("OK");
            user.message("H10-34");
        }
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});
    });
    for (const char* phase : {"84", "82"}) {
        SCOPED_TRACE(phase);
        const std::string twin = gaebBytes(std::string("A10000.x") + phase);
        EXPECT_EQ(testsupport::gaebSchemaProblems(twin, phase), "") << twin;
        EXPECT_EQ(test::GaebXmlChecker().check(twin, phase), std::vector<std::string>{});
        EXPECT_EQ(itemsOf(twin), itemsOf(fixture("elfstellig.x83")));
        EXPECT_EQ(breakdownOf(twin), breakdownOf(fixture("elfstellig.x83")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gaebPath(std::string("A10000.x") + phase))
                                                 .replace_extension(std::string(".d") + phase)));
        bool named = false;
        for (const auto& shown : user.record())
            for (const auto& l : shown.lines)
                named = named || (l.find("Senden Sie die GAEB-XML-Datei") != std::string::npos &&
                                  l.find(std::string("A10000.x") + phase) != std::string::npos);
        EXPECT_TRUE(named) << "the message names the XML file to send";
    }
    EXPECT_EQ(itemsOf(gaebBytes("A10000.x84"), true).at(0), "0010||4.00");
}

TEST_F(GaebExportRoad, AGaeb2000FileReplacesTheOfferAndAFullDiskLeavesTheLastExportAsItWas) {
    exportedOffer();
    // The file of an earlier export, and a disk without room for the next one: the GAEB
    // folder's files on a small file system of their own, filled once the bill is read.
    const std::string before = "die Datei der letzten Ausgabe";
    const std::filesystem::path gaebFolder = std::filesystem::path(gaebPath("A10000.d84")).parent_path();
    std::map<std::string, std::string> exported;
    for (const auto& e : std::filesystem::directory_iterator(gaebFolder))
        exported[e.path().filename().string()] = testsupport::readFile(e.path());
    exported["A10000.d84"] = before;
    testsupport::Mounted full(gaebFolder.string(), "size=256k");
    if (!full.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    for (const auto& [name, bytes] : exported) testsupport::writeFile(gaebFolder / name, bytes);
    drive([&] {
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").type("minschalter", "J").type("lpvkdf", "N")
            .press("OK");
        auto& editor = user.dialog(kEditor);
        // "(6) Gaeb 2000" in place of the offer's lines.
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "6").key(ui::key::PgDn);
        user.dialog("H1998").type("antwort1", "J").press("OK");
        gaebFile("lv2000.txt", fixture("lv2000.txt"));
        user.dialog("H1998").type("langtext", "J").press("OK");
        user.message("H1998");
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "5").key(ui::key::PgDn);
        // The bill read, the disk is full when the export begins.
        user.dialog("H9054").check([&](ui::Dialog&) { full.fill(); }).press("OK");
        user.message("H10-34");
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Bearbeiten bestehendes Angebot"});
    });
    bool named = false;
    for (const auto& shown : user.record())
        for (const auto& l : shown.lines) named = named || l.find("A10000.d84: Der Datenträger ist voll") != std::string::npos;
    EXPECT_TRUE(named) << "the message names the file and the cause";
    EXPECT_EQ(gaebBytes("A10000.d84"), before);
    const auto lines = rows("C:\\VEQ\\ANG\\A10000");
    ASSERT_EQ(lines.size(), 13u) << "the bill's lines in place of the offer's";
    EXPECT_EQ(lines[0].at("ARTTEXT1"), "Projekt: Neubau Meier Wohnhaus in Köln");
    EXPECT_EQ(lines[5].at("ARTTEXT1"), "Kabelkanal für Gebäude verlegen");
    EXPECT_EQ(lines[5].at("MENGE"), "12.35");
    EXPECT_EQ(testsupport::gaebSchemaProblems(gaebBytes("A10000.x84"), "84"), "") << "the twin of the first export";
}

// A bill whose ordinal numbers are aligned by blanks, its quantities behind the
// descriptions, goes out as an offer and a cost estimate.
TEST_F(GaebExportRoad, AGaeb2000BillAlignedByBlanksGoesOutAsOfferAndCostEstimate) {
    exportedOffer();
    drive([&] {
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").type("minschalter", "J").type("lpvkdf", "N")
            .press("OK");
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "6").key(ui::key::PgDn);
        user.dialog("H1998").type("antwort1", "J").press("OK");
        gaebFile("lv2000oz.txt", fixture("lv2000oz.txt"));
        user.dialog("H1998").press("OK");
        user.message("H1998");
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "5").key(ui::key::PgDn);
        user.dialog("H9054").press("OK");
        user.dialog("H10-34").type("ldruck", "N").press("OK");
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "8").key(ui::key::PgDn);
        user.dialog("H10-34").type("ldruck", "N").press("OK");
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Bearbeiten bestehendes Angebot"});
    });
    for (const char* phase : {"84", "82"}) {
        const std::string twin = gaebBytes(std::string("A10000.x") + phase);
        EXPECT_EQ(testsupport::gaebSchemaProblems(twin, phase), "") << twin;
        test::GaebXmlChecker checker;
        EXPECT_EQ(checker.check(twin, phase), std::vector<std::string>{});
        EXPECT_EQ(checker.items(), 3);
        EXPECT_NE(twin.find("<Qty>120.500</Qty>"), std::string::npos) << "the quantity behind the description";
    }
    EXPECT_NE(gaebBytes("A10000.d84").find("0000120.500"), std::string::npos) << gaebBytes("A10000.d84");
}

}  // namespace
}  // namespace veq
