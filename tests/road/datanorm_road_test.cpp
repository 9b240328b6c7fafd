// The DATANORM road from a new installation: a version 4 and a version 5 file of the
// supplier "EI" read through "~Datanorm einlesen" (the header shown, the options, the
// summary), each article then found by its number in the article entry, the protocol
// printed through "~Ausdruck Einlese - Protokoll" and read back,
// and a file with a malformed third line refused by name with nothing changed.
#include <fstream>
#include <map>
#include <string>

#include "os/path.h"
#include "road/road.h"
#include "state/folders.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

using road::Road;

class DatanormRoad : public Road {
protected:
    // Puts a file into the installation's DATANORM folder, answers its name.
    static std::string put(const std::string& name, const std::string& bytes) {
        std::ofstream(os::native(g<Folders>().datanormpfad) + name, std::ios::binary) << bytes;
        return name;
    }
    static std::string header4() {
        std::string l = "V 010224EI Elektro Testdaten Maerz";
        l.resize(123, ' ');
        return l + "04EUR";
    }
    // One pass: the warning, the file, the header, the options for "EI", the summary.
    void readFile(const std::string& name, const ui::headless::DialogExpectation** summary) {
        user.message("H4000");
        user.dialog("H4001").type("cFileName", name).press("OK");
        user.dialog("H4003").press("OK");
        user.dialog("H4005").type("lkz", "EI").press("OK");
        user.window();
        *summary = &user.dialog("H4009").type("antwort", "N").press("OK");
    }
    // The article entry finds the imported article by its number: its texts and prices.
    void findArticle(const std::string& number, std::map<std::string, std::string>& shown) {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", number).press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes")
            .check([&shown](ui::Dialog& d) {
                for (const char* f : {"ARTTEXT1", "ARTTEXT2", "LPREIS", "ME"})
                    if (const auto* item = ui::headless::findItem(d, f)) shown[f] = xb::alltrim(item->buffer);
            })
            .press("Abbruch");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
    }
    void printProtocol(const std::string& kind) {
        user.dialog("H4200").type("protform", kind).press("OK");
        user.message("H9001");
        user.preview(kind == "D" ? "Datanormprotokoll" : "Reorganisationsprotokoll").close();
        user.dialog("H9111").key(ui::key::Esc);  // no mail
        choose({"~Übernahme", "~Ausdruck Einlese - Protokoll"});
    }
};

TEST_F(DatanormRoad, FilesOfBothVersionsReadAndTheProtocolPrinted) {
    const ui::headless::DialogExpectation *first = nullptr, *second = nullptr;
    std::map<std::string, std::string> found4, found5;
    drive([&] {
        const std::string dn4 = put("DATANORM.001", header4() + "\r\nA;N;4711;00;Schalter;weiss;1;0;St;1250;RG1;WG1;\r\n");
        readFile(dn4, &first);
        choose({"~Übernahme", "~Datanorm einlesen"});
        findArticle("4711", found4);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        printProtocol("D");

        const std::string dn5 = put("DATANORM.002",
                                    "V;050;A;20240301;EUR;Artikelstamm;(c) EI;EI;Elektro EI;;;Postfach;12345;Ort;DE\n"
                                    "A;N;4712;Dose;;St;1;1;990;RG1;WG1\n"
                                    "E;;Daten vollstaendig\n");
        readFile(dn5, &second);
        choose({"~Übernahme", "~Datanorm einlesen"});
        findArticle("4712", found5);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        printProtocol("R");
    });
    ASSERT_TRUE(user.done());
    for (const auto* s : {first, second}) {
        ASSERT_NE(s, nullptr);
        expectIn(s->seen().dump, {"Neue Artikel", "Aktualisierungen", "Neue Langtexte", "Noch ein Einlesevorgang J/N"});
    }
    expectIn(second->seen().dump, {"Hinweis des Datenerstellers: Daten vollstaendig"});
    // The articles as the article entry shows them, and their net prices by the discount
    // group the first file made (factor 1).
    EXPECT_EQ(found4, (std::map<std::string, std::string>{
                          {"ARTTEXT1", "Schalter"}, {"ARTTEXT2", "weiss"}, {"LPREIS", "12,50"}, {"ME", "St"}}));
    EXPECT_EQ(found5, (std::map<std::string, std::string>{
                          {"ARTTEXT1", "Dose"}, {"ARTTEXT2", ""}, {"LPREIS", "9,90"}, {"ME", "St"}}));
    std::map<std::string, std::string> net;
    for (const auto& r : rows("ARTIKEL")) net[r.at("ARTSCH")] = r.at("NPREIS");
    EXPECT_EQ(net, (std::map<std::string, std::string>{{"4711", "12.50"}, {"4712", "9.90"}}));
    expectIn(pdf("Datanormprotokoll"), {"Datanorm-Einleseprotokoll", "Einleseprotokoll vom:",
                                        "V 010224EI Elektro Testdaten Maerz", "Liste der nicht übernommenen Warengruppen",
                                        "Liste der gelöschten Artikelnummern", "Seite 1 von 1"});
    expectIn(pdf("Reorganisationsprotokoll"), {"Reorganisationsprotokoll", "Liste der Reorganisationsfehler vom:",
                                               "V;050;A;20240301;EUR;Artikelstamm", "Seite 1 von 1"});
    // The first run's lines left the protocol with its printout; the second's wait.
    std::vector<std::string> keys;
    for (const auto& r : rows("DATPROT")) keys.push_back(r.at("VORBLOCK"));
    EXPECT_EQ(keys, (std::vector<std::string>{"V20240301", "VA20240301", "VB20240301"}));
}

TEST_F(DatanormRoad, AMalformedThirdLineIsNamedAndNothingChanges) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        const std::string bad = put("DATANORM.003", header4() + "\r\nA;N;4711;00;Schalter\r\nA\x01kaputt\r\nA;N;4713\r\n");
        user.message("H4000");
        user.dialog("H4001").type("cFileName", bad).press("OK");
        user.dialog("H4003").press("OK");
        user.dialog("H4005").type("lkz", "EI").press("OK");
        refused = &user.message("H4008");
        choose({"~Übernahme", "~Datanorm einlesen"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_GT(refused->lines().size(), 2u);
    EXPECT_EQ(refused->lines().at(1), "Fehlerhafter Satz in Zeile 3, Spalte 2 der Datei DATANORM.003");
    EXPECT_EQ(refused->lines().at(2), "A<01>kaputt") << "the offending byte shown";
    EXPECT_TRUE(rows("DATPROT").empty());
    EXPECT_TRUE(rows("ARTIKEL").empty());
}

}  // namespace
}  // namespace veq
