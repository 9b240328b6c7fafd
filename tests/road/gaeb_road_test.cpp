// The road of a bill of quantities: a job's job list opened in the editor, the interface
// menu's "(4) Gaeb" reading a GAEB 90 file and a GAEB DA XML one with titles, positions
// and texts, and a malformed file refused with nothing changed.
#include <fstream>
#include <iterator>

#include "../exchange/d83_fixture.h"
#include "road/road.h"
#include "state/folders.h"

namespace veq {
namespace {

using road::Road;
using test::d83;
using test::rec;

constexpr const char* kEditor = "Bearbeitung des gewünschten Auftrags";

class GaebRoad : public Road {
protected:
    void customer() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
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
        user.dialog("VWNR").type("ltj", "J").type("ttj", "J").key(ui::key::PgDn);
        user.message("VWNR");
    }
};

TEST_F(GaebRoad, ABillOfQuantitiesIsReadIntoAJobAndAMalformedOneChangesNothing) {
    std::vector<std::string> malformed = test::twoLevelBill();
    malformed[11] = rec("21", {{3, "01010020"}, {24, "000000zwölf"}});
    drive([&] {
        customer();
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

}  // namespace
}  // namespace veq
