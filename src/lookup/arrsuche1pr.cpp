#include "lookup/arrsuche1pr.h"

#include <optional>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/hitpages.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kUpper15 = "!!!!!!!!!!!!!!!";

struct StartMethod {
    const char* art12;
    const char* label;
    int order;
    const char* field;
};

const StartMethod kMethods[] = {
    {"1", "Textanfang in Artikeltext 1  ", 2, "ARTTEXT1"},
    {"2", "Textanfang in Artikeltext 2  ", 5, "ARTTEXT2"},
    {"0", "Anfang in Artikelschlüssel   ", 1, "ARTSCH"},
};

const StartMethod& methodOf(const std::string& art12) {
    for (const StartMethod& m : kMethods)
        if (art12 == m.art12) return m;
    return kMethods[2];
}

struct StartEntry {
    std::string suche, suche1 = std::string(15, ' '), suche2 = std::string(15, ' ');
    std::string wahlver = "V";
    double suchmax = 200;
};

bool askEntry(const StartMethod& m, StartEntry& e) {
    const double hz = g<Workstation>().hz;
    constexpr double c1 = 33;
    ui::GetList gl;
    gl.text(8, 5, m.label);
    gl.get(8 + hz, c1, ui::anchor(e.suche, "suche"), kUpper15);
    gl.text(10, 5, "gewünschter Suchbegriff 1    ");
    gl.get(10 + hz, c1, ui::anchor(e.suche1, "suche1"), kUpper15);
    gl.text(11.5, 5, "gewünschter Suchbegriff 2    ");
    gl.get(11.5 + hz, c1, ui::anchor(e.suche2, "suche2"), kUpper15);
    gl.text(13, 5, "wahlweise oder verknüpft W/V   ");
    gl.get(13 + hz, c1, ui::anchor(e.wahlver, "wahlver"), "!").withValid(oneOf(e.wahlver, "WV"));
    gl.text(14.5, 5, "Abbrechen nach Artikel Nr.   ");
    gl.get(14.5 + hz, c1, ui::anchor(e.suchmax, "suchmax"), "999").withValid(within(e.suchmax, 0, 200));
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

// A non-blank term found in the upper-cased text 1 or text 2.
bool holds(const std::string& term, const std::string& text1, const std::string& text2) {
    return !term.empty() && (text1.find(term) != std::string::npos || text2.find(term) != std::string::npos);
}

}  // namespace

StartTextScan startTextScan(const std::string& art12, const std::string& startText, const std::string& term1,
                            const std::string& term2, bool linked, double suchmax) {
    const StartMethod& m = methodOf(art12);
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    const std::string start = xb::alltrim(startText);
    const std::string t1 = xb::upper(xb::alltrim(term1)), t2 = xb::upper(xb::alltrim(term2));
    StartTextScan result;
    std::vector<StartTextHit>& hits = result.hits;
    art.setOrder(m.order);
    if (start.empty()) art.goTop();
    else art.seek(xb::Value(start), true);

    ScanWindow window(g<DialogState>().titelzeile,
                      {{18, 5, "Bitte etwas Geduld, ich durchsuche " + std::to_string(art.recCount()) + " Sätze."},
                       {19, 1, "\u251c" + xb::replicate("\u2500", 100) + "\u2524"},
                       {21, 5, ""},
                       {22, 5, ""}});
    window.show(true);
    EscWatch esc;
    const int key = art.fieldPos(m.field), f1 = art.fieldPos("ARTTEXT1"), f2 = art.fieldPos("ARTTEXT2"),
              fa = art.fieldPos("ARTSCH");
    xb::Value keyValue, text1, text2;
    std::string upper1, upper2, upperKey;
    while (static_cast<double>(hits.size()) < suchmax && !art.eof()) {
        // The texts are upper-cased in buffers kept from record to record.
        if (!start.empty()) {
            art.fieldGet(key, keyValue);
            upperKey = keyValue.text();
            xb::upperInPlace(upperKey);
            if (upperKey.compare(0, start.size(), start) != 0) break;
        }
        ++result.examined;
        art.fieldGet(f1, text1);
        art.fieldGet(f2, text2);
        upper1 = text1.text();
        xb::upperInPlace(upper1);
        upper2 = text2.text();
        xb::upperInPlace(upper2);
        const bool h1 = holds(t1, upper1, upper2), h2 = holds(t2, upper1, upper2);
        if (linked ? h1 && h2 : h1 || h2) hits.push_back({art.fieldGet(fa).text(), text1.text(), text2.text()});
        if (window.due()) {
            window.set(2, text1.text());
            window.set(3, text2.text());
            window.show(true);
        }
        if (esc.pressed()) break;
        art.skip(1);
    }
    art.setOrder(1);
    return result;
}

bool arrsuche1pr(const std::string& art12, const std::string& artschdf) {
    DialogState& d = g<DialogState>();
    RunState& r = g<RunState>();
    const StartMethod& m = methodOf(art12);
    StartEntry e;
    e.suche = xb::padr(artschdf, 15);
    if (!askEntry(m, e)) {
        d.esca = true;
        return true;
    }
    const bool blank1 = xb::alltrim(e.suche1).empty(), blank2 = xb::alltrim(e.suche2).empty();
    if (blank1 || blank2) e.wahlver = "W";
    if (blank1 && blank2) {
        d.esca = r.escdel = true;
        return true;
    }
    const std::vector<StartTextHit> hits =
        startTextScan(art12, e.suche, e.suche1, e.suche2, e.wahlver == "V", e.suchmax).hits;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);

    HitList list;
    list.title = d.titelzeile;
    list.header = " " + std::string(m.art12) + "/Index:[" + xb::alltrim(e.suche) + "]" + " Filter 1:[" +
                  xb::alltrim(e.suche1) + "]" + " F 2:[" + xb::alltrim(e.suche2) + "] ";
    list.count = static_cast<long>(hits.size());
    list.picture = "999";
    list.draw = [&hits, &art](ui::GetList& gl, long n, double row) {
        const StartTextHit& h = hits[static_cast<std::size_t>(n - 1)];
        art.seek(xb::Value(h.artsch));
        gl.text(row, 2, std::to_string(n));
        gl.text(row, 6, h.artsch);
        gl.text(row, 25, h.arttext1);
        gl.text(row, 68, art.eof() ? std::string() : art.fieldGet("LIEFERER").text());
        gl.text(row, 71, art.eof() ? std::string() : xb::str(art.fieldGet("LPREIS").number(), 8, 2));
        gl.text(row + 1, 25, h.arttext2);
    };
    melde("Blättern mit   \u2193  \u2191  Bild \u2191  Bild \u2193  Ende   Pos1     ESC und Enter = ENDE");
    pickArticle(list, [&hits](long n) { return hits[static_cast<std::size_t>(n - 1)].artsch; });
    return true;
}

}  // namespace veq
