#include "purchasing/bestellwahl.h"

#include "common/priceunit.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "editor/titlelines.h"
#include "purchasing/bestell1.h"
#include "state/areas.h"
#include "state/firm.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The key words of lines that are no articles: no print line and no position, unless
// only marked lines are listed.
const std::string& schluesselwoerter() {
    static const std::string list = [] {
        std::string l;
        for (auto w : {"INSGEMEIN", "ZULAGE", "DIMTEXT", "TEXTZEILE", "TITELANFANG", "PROJEKT", "KUPFERBASIS",
                       "TITELENDE", "RESTZAHLUNG", "SEITENUMBRUCH", "NACHTEXT", "PAUSCHALE", "PROTEXT", "INSTEXT",
                       "NACHLASS", "MONTEURSTUNDEN", "LOHN"})
            l += xb::padr(w, 15);
        return l;
    }();
    return list;
}
bool schluesselwort(const std::string& artsch) {
    const std::string key = xb::padr(artsch, 15);
    for (std::size_t at = 0; at < schluesselwoerter().size(); at += 15)
        if (schluesselwoerter().compare(at, 15, key) == 0) return true;
    return false;
}

Quellzeile lesen(const dbf::WorkArea& a, const BestellVars& v) {
    Quellzeile z;
    const auto text = [&a](const char* f, const std::string& sonst) { return a.hasField(f) ? fieldText(a, f) : sonst; };
    z.lieferer = xb::upper(xb::padr(a.hasField("LIEFERER") ? fieldText(a, "LIEFERER") : text("LKZ", v.lieferer), 2));
    z.ga = xb::upper(xb::padr(text("GA", "N"), 1));
    z.m = text("M", " ");
    z.teil = text("TEIL", "");
    z.artsch = xb::padr(text("ARTSCH", ""), 15);
    z.arttext1 = text("ARTTEXT1", "");
    z.arttext2 = text("ARTTEXT2", "");
    z.me = text("ME", "");
    z.menge = fieldNumber(a, "MENGE");
    z.apos = fieldNumber(a, "APOS");
    const auto stored = [&a](const char* f) { return a.hasField(f) ? fieldNumber(a, f) : 0.0; };
    if (a.hasField("PE2")) {
        // A document line: its prices of one unit, or of its price unit where it has one.
        const UnitPrice net = lineNetPrice(a);
        z.pe = net.per;
        z.npreis = net.price;
        z.bpreis = priceFor(lineSalePrice(a), z.pe).price;
        z.lpreis = priceFor({1, stored("LPREIS")}, z.pe).price;
        return z;
    }
    // An order line: its prices of its PE units.
    z.npreis = stored("NPREIS");
    z.bpreis = stored("BPREIS");
    z.lpreis = stored("LPREIS");
    if (stored("PE") != 0) z.pe = stored("PE");
    return z;
}

bool markiert(const Quellzeile& z) {
    return z.m == g<FirmSettings>().markzeichen || z.m == std::string(1, '\x10');
}

// The supplier of a line without one, from ARTIKEL (order 1: article number and
// supplier): the list supplier's when he carries the article. The area stays as it stood.
void artikelSuchen(Quellzeile& z, const std::string& lkz) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used() || xb::alltrim(z.artsch).empty()) return;
    const int order = art.order();
    art.setOrder(1);
    const std::string key = xb::upper(z.artsch);
    if (z.lieferer == "  " && lkz != "  " && art.seek(xb::Value(key + lkz))) z.lieferer = lkz;
    art.setOrder(order);
}

// The title model of the source (a job's document, or order lines, which have no
// titles), read in line-number order; the source keeps its order.
DocumentTitles titlesOf(dbf::WorkArea& quelle) {
    const int order = quelle.order();
    DocumentTitles titles = documentTitles(quelle);
    quelle.setOrder(order);
    return titles;
}

}  // namespace

bool bestellzeilenWaehlen(dbf::WorkArea& quelle, const BestellVars& v, Zeilenziel& ziel) {
    const bool nurMarkierte = v.mark == "J";
    // Another supplier's ordinary line is passed over before it is read whole, unless
    // the list takes every supplier's lines.
    const bool fremdeNehmen = v.allart == "J" || v.bestlkz == "A" || (v.lkz == "EI" && v.bestlkz == "E");
    const int feldLieferer = quelle.fieldPos("LIEFERER"), feldGa = quelle.fieldPos("GA");
    double gmenge = 0;  // the quantity of the group article whose members follow
    // A line the paper does not bill (an alternative or eventual one, one inside an
    // alternative title, a member of an alternative group) is an alternative.
    const DocumentTitles titles = titlesOf(quelle);
    for (quelle.goTop(); !quelle.eof(); quelle.skip(1)) {
        // A key pressed while the list is made: Esc stops it.
        if (!ui::typeAheadEmpty() && ui::nextTypeAhead() == ui::key::Esc) return false;
        if (!fremdeNehmen && feldLieferer > 0 && feldGa > 0 && gmenge == 0) {
            const std::string lief = xb::upper(xb::padr(quelle.fieldGet(feldLieferer).text(), 2));
            const std::string ga = xb::upper(quelle.fieldGet(feldGa).text());
            if (lief != "  " && lief != v.lkz && ga != "G" && ga != "J") continue;
        }
        Quellzeile z = lesen(quelle, v);
        if (z.m == "*") continue;  // deleted
        if (xb::alltrim(z.artsch).empty() && z.menge == 0 && xb::alltrim(z.arttext1).empty()) continue;  // empty
        if (z.ga != "J") gmenge = 0;
        // A group's head, an alternative one too: its members follow for each of its units.
        if (z.ga == "G" || kindIsGroupHead(z.artsch)) {
            gmenge = z.menge;
            continue;
        }
        if (z.ga == "L") continue;
        // A line outside every title is material the job needs, ordered as any other,
        // though the paper bills it not.
        const auto line = titles.indexOf(static_cast<std::uint32_t>(quelle.recno()));
        const bool alternative = !titles.billed(static_cast<std::uint32_t>(quelle.recno())) && !(line && titles.model.outside[*line]);
        if (alternative && !markiert(z)) continue;
        if (nurMarkierte && !markiert(z)) continue;
        const std::string key = xb::alltrim(z.artsch);
        if (kindIsTitleLine(key)) {
            if (v.dtitel != "J") continue;
            if (kindStartsTitle(key)) ziel.titelanfang(z);
            else ziel.titelende(z);
            continue;
        }
        if (key == "TEXTZEILE") {
            if (v.ugltext == "J") ziel.textzeile(z);
            continue;
        }
        const bool wort = schluesselwort(z.artsch);
        if (wort && !nurMarkierte) continue;
        artikelSuchen(z, v.lkz);
        if (!(v.bestelltabelle ? aufBestellliste(z.lieferer, v.lkz, v.bestlkz)
                               : aufListe(z.lieferer, v.lkz, z.ga, v.bestlkz, v.allart)))
            continue;
        if (z.ga == "J" && gmenge > 0) ziel.artikel(z, z.menge * gmenge, true, false);
        else ziel.artikel(z, z.menge, !wort && z.ga != "J", true);
    }
    return true;
}

}  // namespace veq
