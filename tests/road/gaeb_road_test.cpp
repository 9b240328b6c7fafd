// The road of a GAEB 90 bill of quantities: a job's job list opened in the editor, the
// interface menu's "(4) Gaeb" reading a file with titles, positions and texts, and a
// malformed file refused with nothing changed.
#include <fstream>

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
        user.dialog(kEditor).key(ui::key::shift(ui::key::fn(1))).key(ui::key::shift(ui::key::fn(1))).key(ui::key::Esc);
        importInto("lv.d83", d83(test::twoLevelBill()));
        importInto("kaputt.d83", d83(malformed));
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
    EXPECT_EQ(kinds, (std::vector<std::string>{"TITELANFANG", "TITELANFANG", "GAEB", "TEXTZEILE", "GAEB", "TITELENDE",
                                               "TITELENDE"}));
    EXPECT_EQ(numbers, (std::vector<std::string>{"01", "01.01", "01.01.0010", "", "01.01.0020", "01.01", "01"}));
    EXPECT_EQ(texts[2], "Kabelkanal verlegen");
    EXPECT_EQ(lines[2].at("MENGE"), "12.35");
    EXPECT_EQ(lines[2].at("ME"), "m³");
    EXPECT_EQ(lines[4].at("MENGE"), "-12.50");
}

}  // namespace
}  // namespace veq
