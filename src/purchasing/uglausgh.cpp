/*
 * Writes a sample enquiry file from fixed values, one head and three equal positions, handing the
 * records straight to uglSchreiben() without the line buffer.
 */
#include "purchasing/uglausgh.h"

#include <vector>

#include "common/nbox.h"
#include "purchasing/ugl.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

std::string uglMusterName(xb::Date tag) {
    const std::string jjjjmmtt = xb::dtos(tag);
    // Years count from 2000 in three digits: 20240315 gives 24, hence "A0240315".
    const int jahr = std::stoi(jjjjmmtt.substr(0, 4)) - 2000;
    return "A" + xb::padl(std::to_string(jahr), 3, U'0') + jjjjmmtt.substr(4, 4);
}

std::string uglausgh() {
    const xb::Date heute = xb::Date::today();
    UglKopf k;
    k.knummer = "55555";
    k.lnummer = "666666";
    k.art = "AN";
    k.lieferwunsch = xb::Date::fromYmd(2001, 1, 1);
    k.sachbearbeiter = "Muster";
    k.datum = heute;
    std::vector<std::string> saetze{uglKop(k)};
    const UglArtikel muster{"A222N", "Artikeltext 1", "Artikeltext 2", 70, 100, 10};
    // Quantity 70 is written as 70000 and price 100 as 10000, with code "1" for the unit of 10.
    for (int pos = 1; pos <= 3; ++pos) saetze.push_back(uglPoa(pos, muster));
    const std::string datei = g<Folders>().uglpfad + uglMusterName(heute) + ".ugl";
    const std::string fehler = uglSchreiben(datei, saetze);
    if (fehler.empty()) return datei;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {fehler});
    return {};
}

}  // namespace veq
