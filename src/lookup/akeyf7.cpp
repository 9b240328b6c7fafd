#include "lookup/akeyf7.h"

#include <cmath>
#include <string>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/wertmaske.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kCollectMax = 30;

// The order capture reads the article current in work area 1: over the full-text
// result that is not the row under the cursor, so work area 1 is put on it first.
void positionMaster(dbf::WorkArea& browsed, const std::string& lieferer, const std::string& artsch) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (&browsed == &art || !art.used()) return;
    const int order = art.order();
    art.setOrder(3);
    art.seek(xb::Value(xb::upper(lieferer + artsch)));
    art.setOrder(order);
}

void writeLine(dbf::WorkArea& doc, dbf::WorkArea& browsed, const std::string& lieferer) {
    ArticleSearch& s = g<ArticleSearch>();
    DocumentContext& d = g<DocumentContext>();
    doc.fieldPut("ARTTEXT1", xb::Value(s.arttext1df));
    doc.fieldPut("ARTTEXT2", xb::Value(s.arttext2df));
    doc.fieldPut("LPREIS", xb::Value(s.lpreisdf, 2));
    doc.fieldPut("MIN", xb::Value(d.mindf, 3));
    doc.fieldPut("LOHN", xb::Value(xb::round(d.mindf * d.pmindf, 2), 2));
    doc.fieldPut("ARTSCH", xb::Value(d.artschdf));
    s.rg = fieldText(browsed, "RG");
    s.kg = s.kgdf = fieldText(browsed, "KG");
    doc.fieldPut("GA", xb::Value(std::string(s.tkz1 == "L" ? "L" : "N")));
    doc.fieldPut("ME", xb::Value(s.me));
    if (fieldex("lieferer")) doc.fieldPut("LIEFERER", xb::Value(lieferer));
}

}  // namespace

void clearCollected() {
    RunState& r = g<RunState>();
    g<ArticleSearch>().wahlvar = 0;
    for (double& m : r.wahlmenge) m = 0;
}

bool akeyf7() {
    ArticleSearch& s = g<ArticleSearch>();
    DocumentContext& d = g<DocumentContext>();
    Wertmaske& m = g<Wertmaske>();
    m.wahlf7 = true;
    if (g<RunState>().artstamm) return true;
    KeepSelected keep;
    m.wahllese = s.f7used = true;
    dbf::WorkArea& browsed = dbf::workspace().current();
    if (!browsed.used() || browsed.eof()) return true;
    d.artschdf = browsed.fieldGet("ARTSCH").text();
    s.arttext1df = browsed.fieldGet("ARTTEXT1").text();
    s.arttext2df = browsed.fieldGet("ARTTEXT2").text();
    d.mindf = fieldNumber(browsed, "MIN");
    s.lpreisdf = fieldNumber(browsed, "LPREIS");
    s.tkz1 = fieldText(browsed, "TKZ1");
    s.me = browsed.fieldGet("ME").text();
    const std::string lieferer = browsed.fieldGet("LIEFERER").text();

    if (d.matbestellung) {
        positionMaster(browsed, lieferer, d.artschdf);
        selectArea(area::ORDER_LINES);
        callAction(kMatbestlese);
        return true;
    }

    dbf::WorkArea& doc = selectArea(area::DOCUMENT);
    if (!doc.used()) return true;
    // The same article of the same supplier again: the line it wrote grows by one.
    if (s.wahlalt == d.artschdf && s.walief == lieferer) {
        doc.fieldPut("MENGE", xb::Value(fieldNumber(doc, "MENGE") + 1, 2));
        return true;
    }
    if (s.akeyf7del) {
        s.akeyf7del = false;
    } else {
        if (!addrec()) return true;
        d.aposdf = std::floor(d.aposdf / 100) * 100 + 100;
        doc.fieldPut("APOS", xb::Value(d.aposdf, 0));
        doc.fieldPut("MENGE", xb::Value(1.0, 2));
    }
    writeLine(doc, browsed, lieferer);
    s.wahlalt = d.artschdf;
    s.walief = lieferer;
    const auto line = static_cast<std::uint32_t>(doc.recno());
    callAction(kVormask4a);
    dbf::workspace().area(area::DOCUMENT).goTo(line);
    // The pricing takes the flag for its own run; the line entry still has to see it.
    m.wahlf7 = true;
    return true;
}

bool akeyf8() {
    ArticleSearch& s = g<ArticleSearch>();
    RunState& r = g<RunState>();
    if (g<DocumentContext>().matbestellung || r.artstamm) return true;
    s.wahlf8 = g<Wertmaske>().wahllese = true;
    if (s.wahlvar >= kCollectMax) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1,
             {"Die Sammelliste ist voll: höchstens " + std::to_string(kCollectMax) + " Artikel"});
        return true;
    }
    dbf::WorkArea& browsed = dbf::workspace().current();
    if (!browsed.used() || browsed.eof()) return true;
    const std::string entry = xb::padr(browsed.fieldGet("LIEFERER").text(), 2) + xb::padr(browsed.fieldGet("ARTSCH").text(), 15);
    const auto last = static_cast<std::size_t>(s.wahlvar) - 1;
    if (s.wahlvar > 0 && r.wahlarr[last] == entry) {
        r.wahlmenge[last] += 1;
        return true;
    }
    s.wahlvar += 1;
    r.wahlarr[last + 1] = entry;
    r.wahlmenge[last + 1] += 1;
    return true;
}

}  // namespace veq
