/*
 * Collects the long text of the current ARTIKEL record line by line from LANGTEXT and lays it out
 * in a text window. LTANZ relies on findLongText leaving LANGTEXT on the text's first line and
 * reads on from there; both give the caller's selected area back.
 */
#include "masters/ltanz.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/masterkit.h"
#include "masters/textwindow.h"
#include "state/areas.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kMostLines = 99;

}  // namespace

bool findLongText(const std::string& lieferer, const std::string& ltnr) {
    if (xb::alltrim(ltnr).empty()) return false;
    const KeepSelected keep;
    dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
    if (!lt.used() || lt.orderCount() == 0) return false;
    lt.setOrder(1);
    // Both parts are padded to a fixed width, 2 + 8 characters, and the record found must match
    // all ten.
    const std::string key = xb::padr(lieferer, 2) + xb::padr(ltnr, 8);
    return lt.seek(xb::Value(key)) && fieldText(lt, "LIEFERER") + fieldText(lt, "LTNR") == key;
}

void LTANZ() {
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const std::string lieferer = fieldText(art, "LIEFERER"), ltnr = fieldText(art, "LTNR");
    const std::string artsch = fieldText(art, "ARTSCH");
    std::vector<std::string> lines;
    if (!findLongText(lieferer, ltnr)) {
        lines.push_back("Kein Langtext für  " + xb::padr(artsch, 15) + " vorhanden");
    } else {
        const KeepSelected keep;
        dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
        // Stops at the end of the table, at the first line of another text or after 99 lines.
        for (; !lt.eof() && lines.size() < kMostLines && fieldText(lt, "LTNR") == ltnr &&
               fieldText(lt, "LIEFERER") == xb::padr(lieferer, 2);
             lt.skip(1))
            lines.push_back(fieldText(lt, "LTEXT"));
    }
    const double w = g<Network>().artlaenge;
    TextWindow f;
    f.title = "Anzeige Langtext für Artikel " + artsch;
    f.helpId = "H0007";
    f.helpCol = 60;
    f.heading = f.title;
    f.headingRow = 4;
    f.ruleRow = 5;
    f.rule = std::string(static_cast<std::size_t>(3 * w + 4), '_');
    f.firstRow = 7;
    // Three columns of 33 lines hold exactly the 99 lines of kMostLines. With a text width of 40
    // the second column starts at 47 and the third at 89.
    f.perColumn = 33;
    f.columns[1] = 5 + (w + 2);
    f.columns[2] = 5 + 2 * (w + 2);
    f.endings[0] = xb::replicate(xb::kHardBlank, 4);
    showTextWindow(f, lines);
}

}  // namespace veq
