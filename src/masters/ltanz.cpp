#include "masters/ltanz.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/textfenster.h"
#include "state/areas.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kMostLines = 99;
const std::string kNbsp = "\u00A0";

}  // namespace

bool langtextDa(const std::string& lieferer, const std::string& ltnr) {
    if (xb::alltrim(ltnr).empty()) return false;
    const KeepSelected keep;
    dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
    if (!lt.used() || lt.orderCount() == 0) return false;
    lt.setOrder(1);
    const std::string key = xb::padr(lieferer, 2) + xb::padr(ltnr, 8);
    return lt.seek(xb::Value(key)) && fieldText(lt, "LIEFERER") + fieldText(lt, "LTNR") == key;
}

void LTANZ() {
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const std::string lieferer = fieldText(art, "LIEFERER"), ltnr = fieldText(art, "LTNR");
    const std::string artsch = fieldText(art, "ARTSCH");
    std::vector<std::string> lines;
    if (!langtextDa(lieferer, ltnr)) {
        lines.push_back("Kein Langtext für  " + xb::padr(artsch, 15) + " vorhanden");
    } else {
        const KeepSelected keep;
        dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
        for (; !lt.eof() && lines.size() < kMostLines && fieldText(lt, "LTNR") == ltnr &&
               fieldText(lt, "LIEFERER") == xb::padr(lieferer, 2);
             lt.skip(1))
            lines.push_back(fieldText(lt, "LTEXT"));
    }
    const double w = g<Network>().artlaenge;
    Textfenster f;
    f.titel = "Anzeige Langtext für Artikel " + artsch;
    f.hilfe = "H0007";
    f.hilfeSpalte = 60;
    f.kopf = f.titel;
    f.kopfZeile = 4;
    f.regelZeile = 5;
    f.regel = std::string(static_cast<std::size_t>(3 * w + 4), '_');
    f.ersteZeile = 7;
    f.proSpalte = 33;
    f.spalte[1] = 5 + (w + 2);
    f.spalte[2] = 5 + 2 * (w + 2);
    f.ende[0] = kNbsp + kNbsp + kNbsp + kNbsp;
    textfenster(f, lines);
}

}  // namespace veq
