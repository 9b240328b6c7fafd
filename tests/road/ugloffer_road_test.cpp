// The road of a wholesaler's offer: a new job's offer, a UGL file of cable priced per
// 100 m and screws per 1000 read in through the editor's interface menu "(7) UGL", the
// offer printed and read back. Each line bills its price over its price unit, rounded
// once: 12 m at 59,50 per 100 m 7,14, 2000 screws at 3,49 per 1000 6,98.
#include <fstream>

#include "road/road.h"
#include "state/folders.h"

namespace veq {
namespace {

using road::Road;

// A UGL position record: article, quantity in thousandths, the price in cents for the
// unit code's price unit.
std::string position(const std::string& artsch, const std::string& thousandths, const std::string& text,
                     const std::string& cents, const std::string& code) {
    std::string r(158, ' ');
    auto put = [&r](std::size_t at, const std::string& s) { r.replace(at - 1, s.size(), s); };
    put(1, "POA");
    put(24, artsch);
    put(39, std::string(11 - thousandths.size(), '0') + thousandths);
    put(50, text);
    put(130, std::string(11 - cents.size(), '0') + cents);
    put(141, code);
    put(142, std::string(11, '0'));
    put(153, "00000");
    return r;
}

class UglOfferRoad : public Road {
protected:
    static constexpr int kInterfaceKey = ui::key::shift(ui::key::fn(1));
};

TEST_F(UglOfferRoad, AWholesalersOfferBillsThePriceOfItsUnits) {
    drive([&] {
        customerMeier(false);
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});

        user.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", "10000").press("OK");
        user.dialog("H10712").press("OK");  // the offer is not made yet
        auto& editor = user.dialog(kEditor);
        editor.key(kInterfaceKey);
        user.dialog("H1996").type("uebers", "7").key(ui::key::PgDn);
        const std::string path = g<Folders>().uglpfad + "angebot.ugl";
        std::ofstream(os::native(path), std::ios::binary)
            << position("KABEL", "12000", "Mantelleitung NYM 3x1,5", "5950", "2") + "\r\n" +
                   position("SCHRAUBE", "2000000", "Holzschraube 4x30", "349", "3") + "\r\nEND\r\n";
        user.fileDialog().answer(std::vector<std::string>{path});
        user.dialog("Einlesen UGL-Dateien").type("ansi", "N").type("minschalter", "N").press("OK");
        user.message("H10-39");
        editor.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Wieder-/ Neuanlage Angebot"});

        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
    });
    const std::string offer = pdf("A10000");
    expectIn(offer, {"Mantelleitung NYM 3x1,5", "12,00", "59,50", "7,14", "Holzschraube 4x30", "2.000,00", "3,49",
                     "6,98", "14,12"});
    expectSoundPrint(offer);
}

}  // namespace
}  // namespace veq
