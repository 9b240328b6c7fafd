#include "print/aktbestand.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/stockbooking.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string stockText(double n) { return xb::alltrim(xb::str(n, 12, n == static_cast<long>(n) ? 0 : 2)); }

// The stock dialog of one article; false when cancelled.
bool askQuantity(const std::string& artsch, double bestand, bool abgang, double& nabgang) {
    DialogState& d = g<DialogState>();
    d.titelzeile = "Aktualisierung Bestand";
    d.wnr = "H2320";
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, "Artikel");
    gl.text(3, 12, xb::alltrim(artsch) + std::string(8, ' '));
    gl.text(3, 30, "Bestand:");
    gl.text(3, 40, stockText(bestand) + std::string(8, ' '));
    gl.text(4.5, 30, abgang ? "Abgang:" : "Zugang:");
    gl.get(4.5 + g<Workstation>().hz, 40, ui::anchor(nabgang, "nabgang", 2));
    return ReadGui(gl, d.titelzeile);
}

// An invoice that takes more than the stock holds: the user decides.
bool negativeAccepted(const std::string& artsch, double neu) {
    bool ok = false;
    nbox(g<Messages>().wz, "H2320", 3,
         {"Der Bestand von Artikel " + xb::alltrim(artsch) + " wird negativ: " + stockText(neu),
          "Die Menge ist größer als der Bestand", "Trotzdem buchen?"},
         &ok);
    return ok;
}

// The area's record locks, released at scope end.
struct Freigeben {
    dbf::WorkArea& area;
    ~Freigeben() { area.unlock(); }
};

// The confirmed changes (by article record: the quantity that returns, negative where it
// leaves), each article locked first with the lock functions' question, then booked as
// one change onto its stock as read under the lock, so that what another workstation
// booked meanwhile stays booked. An article another workstation holds is given up and
// named, its change with it, for the stock to be corrected by hand.
void bookStocks(dbf::WorkArea& art, const std::map<std::uint32_t, double>& changes) {
    if (changes.empty()) return;
    dbf::workspace().select(area::ARTIKEL);
    const Freigeben freigeben{art};
    std::vector<std::pair<std::uint32_t, double>> held;
    std::vector<std::string> refused;
    for (const auto& [recno, change] : changes) {
        art.goTo(recno);
        if (reclockAlso()) held.emplace_back(recno, change);
        else
            refused.push_back("Artikel " + xb::alltrim(fieldText(art, "ARTSCH")) + ": " +
                              (change < 0 ? "Abgang " : "Zugang ") + stockText(std::abs(change)));
    }
    {
        const dbf::TableChange booking(art);
        for (const auto& [recno, change] : held) {
            art.goTo(recno);
            bookStockChange(art, change);
            art.commit();
        }
    }
    if (refused.empty()) return;
    std::vector<std::string> lines = {"Der Bestand dieser Artikel wurde nicht gebucht, sie sind an einem anderen "
                                      "Arbeitsplatz gesperrt:"};
    lines.insert(lines.end(), refused.begin(), refused.end());
    lines.push_back("Bitte den Bestand in den Artikelstammdaten berichtigen");
    nbox(g<Messages>().wz, "H2320", static_cast<int>(lines.size()), lines);
}

}  // namespace

bool aktbestand(const char* rechart) {
    if (g<FirmSettings>().xbestand != "J") return true;
    const int doc = static_cast<int>(g<DocumentContext>().vorselect);
    {
        const KeepSelected keep;
        dbf::Workspace& ws = dbf::workspace();
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        dbf::WorkArea& lines = ws.area(doc);
        const bool abgang = std::string(rechart) == "R";
        if (art.used() && art.hasField("BESTAND") && lines.used() && art.orderCount() >= 3) {
            art.setOrder(3);
            // The stocks confirmed line by line, by article record (an article on two
            // lines shows the stock the first left), booked after the questions as the
            // changes they confirm.
            std::map<std::uint32_t, double> confirmed, changes;
            for (lines.goTop(); !lines.eof(); lines.skip()) {
                const std::string key = xb::upper(fieldText(lines, "LIEFERER") + fieldText(lines, "ARTSCH"));
                double nabgang = fieldNumber(lines, "MENGE");
                if (!art.seek(xb::Value(key))) continue;
                const auto recno = static_cast<std::uint32_t>(art.recno());
                const auto earlier = confirmed.find(recno);
                const double bestand = earlier != confirmed.end() ? earlier->second : fieldNumber(art, "BESTAND");
                // Goods come back whatever the stock holds; only what is there can leave.
                if (abgang && bestand <= 0) continue;
                if (!askQuantity(fieldText(art, "ARTSCH"), bestand, abgang, nabgang) || nabgang <= 0) continue;
                const double neu = abgang ? bestand - nabgang : bestand + nabgang;
                if (neu < 0 && !negativeAccepted(fieldText(art, "ARTSCH"), neu)) continue;
                confirmed[recno] = neu;
                changes[recno] += abgang ? -nabgang : nabgang;
            }
            bookStocks(art, changes);
        }
    }
    aufzu(doc);
    return true;
}

}  // namespace veq
