// Articles marked in the article search taken into the document, and the re-read of a
// line's article data from the article master (key Q).
#include <map>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/linefields.h"
#include "editor/maskrun.h"
#include "editor/preisregeln.h"
#include "editor/vorein.h"
#include "lookup/liefsuch.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

void message(const std::string& line) { nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {line}); }

// The article of a supplier and number through the order ARTLIEF.
bool seekArtlief(dbf::WorkArea& art, const std::string& lieferer, const std::string& artsch) {
    if (!art.used()) return false;
    art.setOrder(3);
    return art.seek(xb::Value(xb::upper(xb::padr(lieferer, 2) + xb::padr(artsch, 15))));
}

// The factor of the article's calculation group: its KGSATZ (1 for 0); without the
// group the line's own factor where both net prices are known, otherwise 1.
double groupFactor(const dbf::WorkArea& art, const dbf::WorkArea& doc) {
    dbf::WorkArea& kg = dbf::workspace().area(area::KG);
    if (kg.used() && kg.seek(xb::Value(lineText(art, "KG")))) {
        const double f = fieldNumber(kg, "KGSATZ");
        return f == 0 ? 1 : f;
    }
    const double npreis = lineNumber(doc, "NPREIS");
    if (lineNumber(art, "NPREIS") != 0 && npreis != 0) return lineNumber(doc, "BPREIS") / npreis;
    return 1;
}

// The stored factor: sales over net price, 1 below 1 and above what the field holds.
double rereadFactor(double vk, double npreis) {
    const double q = vk / npreis;
    return q > 1 && q <= 9.99 ? q : 1;
}

// The supplier of a line without one, asked before the re-read.
void askSupplier(std::string& clkz, dbf::WorkArea& doc) {
    DialogState& ds = g<DialogState>();
    SupplierFields f;
    f.keyq = true;
    ds.wnr = "H1xxx ";
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Liefererkürzel");
    // A blank code opens the supplier browse too; nothing is written into the line here.
    std::map<std::string, xb::Value> none;
    gl.get(3 + hz, 22, ui::anchor(clkz, "clkz"), "!!").withValid([&clkz, &f, &none] {
        if (auto chosen = liefsuch(clkz, f, &none)) clkz = xb::padr(*chosen, 2);
        refreshRunning();
        return true;
    });
    okCancelButtons(gl, 5);
    if (ReadGui(gl, ds.titelzeile)) {
        doc.fieldPut("LIEFERER", xb::Value(clkz));
        doc.commit();
    }
}

}  // namespace

bool artlese() {
    RunState& rs = g<RunState>();
    if (!g<Wertmaske>().wahllese) return true;
    Vormaske* v = currentEditor();
    if (!v) return true;
    Eingabe* e = currentEntry();
    DocumentContext& dc = g<DocumentContext>();
    g<DialogState>().esca = false;
    KeepSelected keep;
    // The direct take-over of the search has advanced the number it left there.
    aposSetzen(*v, dc.aposdf);
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    for (int n = 1; n <= static_cast<int>(g<ArticleSearch>().wahlvar) && n <= 30; ++n) {
        const std::string key = rs.wahlarr[static_cast<std::size_t>(n - 1)];
        const bool found = seekArtlief(art, xb::substr(key, 1, 2), xb::substr(key, 3, 15));
        const std::string artsch = found ? lineText(art, "ARTSCH") : xb::padr(xb::substr(key, 3, 15), 15);
        dbf::WorkArea& doc = dbf::workspace().select(v->vorselect);
        if (n > 1 || g<Wertmaske>().wahlf7) {
            if (!addrec()) return true;
        } else if (e ? !eingabezeile(*e) : doc.eof()) {
            return true;
        }
        dc.artschdf = artsch;
        doc.fieldPut("ARTSCH", xb::Value(artsch));
        doc.fieldPut("GA", xb::Value(xb::alltrim(lineText(art, "TKZ1")) == "L" && found ? "L" : "N"));
        double& menge = rs.wahlmenge[static_cast<std::size_t>(n - 1)];
        doc.fieldPut("MENGE", xb::Value(menge, 2));
        g<Wertmaske>().menge1df = menge;
        menge = 0;
        if (found) doc.fieldPut("ME", xb::Value(lineText(art, "ME")));
        doc.fieldPut("APOS", xb::Value(v->aposdf, 0));
        if (doc.hasField("LIEFERER") && found) doc.fieldPut("LIEFERER", xb::Value(lineText(art, "LIEFERER")));
        if (found) {
            doc.fieldPut("ARTTEXT1", xb::Value(lineText(art, "ARTTEXT1")));
            doc.fieldPut("ARTTEXT2", xb::Value(lineText(art, "ARTTEXT2")));
        }
        doc.commit();
        doc.unlock();
        v->satzneu = true;
        // Its dialog shows unless the direct take-over was used in this search.
        wertmaskeRufen(*v);
        aposSetzen(*v, naechsteHundert(v->aposdf));
    }
    if (e) e->beenden = true;
    return true;
}

bool artakt(Vormaske& v) {
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof()) return true;
    const std::string artsch = lineText(doc, "ARTSCH");
    const std::string liefdf = xb::padr(lineText(doc, "LIEFERER"), 2);
    std::string clkz = liefdf;
    const auto rec = static_cast<std::uint32_t>(doc.recno());
    if (v.keyq && xb::alltrim(clkz).empty() && doc.hasField("LIEFERER")) {
        clkz = "  ";
        askSupplier(clkz, doc);
        dbf::workspace().select(v.vorselect);
        doc.goTo(rec);
    }
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!seekArtlief(art, clkz, artsch)) {
        message("Artikeldaten nicht vorhanden ");
        return true;
    }
    const double factor = groupFactor(art, doc);
    const double npreis = netOfOnePiece(art), lpreis = fieldNumber(art, "LPREIS");
    const double artMin = fieldNumber(art, "MIN");
    doc.fieldPut("ME", xb::Value(lineText(art, "ME")));
    doc.fieldPut("ARTTEXT1", xb::Value(lineText(art, "ARTTEXT1")));
    doc.fieldPut("ARTTEXT2", xb::Value(lineText(art, "ARTTEXT2")));
    if (doc.hasField("LPREIS")) doc.fieldPut("LPREIS", xb::Value(lpreis, 2));
    if (doc.hasField("NPREIS")) doc.fieldPut("NPREIS", xb::Value(npreis, 2));
    if (artMin != 0) doc.fieldPut("MIN", xb::Value(artMin, 3));
    // The wage follows the minutes the line keeps.
    doc.fieldPut("LOHN", xb::Value(xb::round(lineNumber(doc, "MIN") * dc.pmindf, 2), 2));
    // The list price is the price of the article's price unit; the value mask's rule
    // then takes a sales price near the line's list price as that list price.
    // An article priced per 10, 100 or 1000 keeps the precision of its price unit where
    // the line has the fields for it.
    const ArticlePrice unit = articleUnitPrice();
    const bool precise = unit.per > 1 && npreis != 0 && doc.hasField("PE2");
    Wertmaske rule;
    rule.preisje = precise ? unit.per : 1;
    const double netOfOne = precise ? unit.net / unit.per : npreis;
    const double listOfOne = precise ? unit.list / unit.per : lpreis / repairedPriceUnit();
    rule.bpreisdf = dc.lpvkdf == "J" ? listOfOne : netOfOne * factor;
    vkkor1(rule);
    const double vk = rule.bpreisdf;
    if (vk != 0 && npreis != 0) {
        const LinePrices prices = linePrices(rule.preisje, netOfOne, vk);
        doc.fieldPut("BPREIS", xb::Value(prices.bpreis, 2));
        if (doc.hasField("KF")) doc.fieldPut("KF", xb::Value(rereadFactor(vk, netOfOne), 4));
        if (doc.hasField("PE2")) {
            doc.fieldPut("PE2", xb::Value(prices.pe2, 2));
            doc.fieldPut("BPREIS2", xb::Value(prices.bpreis2, 4));
            doc.fieldPut("NPREIS2", xb::Value(prices.npreis2, 4));
        }
    }
    doc.commit();
    v.satzneu = true;
    if (v.keyq && !xb::alltrim(liefdf).empty() && liefdf != "99") {
        doc.skip();
        const bool dimtext = xb::eq(xb::rtrim(lineText(doc, "ARTSCH")), "DIMTEXT");
        doc.goTo(rec);
        if (!dimtext) {
            aposSetzen(v, lineNumber(doc, "APOS"));
            callAction(cmd::dteinles);
            dbf::workspace().select(v.vorselect);
            doc.goTo(rec);
        }
    }
    message("Artikeldaten neu eingelesen ");
    return true;
}

bool artaktl(Vormaske& v) {
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof()) return true;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!seekArtlief(art, lineText(doc, "LIEFERER"), lineText(doc, "ARTSCH"))) {
        message("Artikeldaten nicht vorhanden ");
        return true;
    }
    const double artMin = fieldNumber(art, "MIN");
    const double pmin = art.hasField("PMIN") ? fieldNumber(art, "PMIN") : 0;
    doc.fieldPut("ME", xb::Value(lineText(art, "ME")));
    doc.fieldPut("ARTTEXT1", xb::Value(lineText(art, "ARTTEXT1")));
    doc.fieldPut("ARTTEXT2", xb::Value(lineText(art, "ARTTEXT2")));
    if (doc.hasField("LPREIS")) doc.fieldPut("LPREIS", xb::Value(fieldNumber(art, "LPREIS"), 2));
    if (doc.hasField("NPREIS")) doc.fieldPut("NPREIS", xb::Value(netOfOnePiece(art), 2));
    if (artMin != 0) doc.fieldPut("MIN", xb::Value(artMin, 3));
    doc.fieldPut("LOHN", xb::Value(xb::round(lineNumber(doc, "MIN") * pmin, 2), 2));
    if (doc.hasField("PMIN")) doc.fieldPut("PMIN", xb::Value(pmin, 4));
    doc.commit();
    v.satzneu = true;
    dc.pmindf = pmin;
    dc.mindf = artMin;
    g<Wertmaske>().bpreisdf = 0;
    message("Lohnartikeldaten neu eingelesen ");
    return true;
}

}  // namespace veq
