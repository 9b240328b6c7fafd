// The article steps of a line entry: the duplicate check, the lookup in the article
// master, the hand-over of a line that keeps its article to the value mask, the plain
// take-over of a new article and the common end with the minutes hand-back.
#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/linefields.h"
#include "editor/vorein.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "tables/startvalues.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

dbf::WorkArea& articles() { return dbf::workspace().area(area::ARTIKEL); }

// The question whether the quantity goes to the line that holds the article already.
bool anhaengenFragen(dbf::WorkArea& doc, const std::string& artschdf, std::string& artschan) {
    // The document has to stand on the line that already holds the article, because the number,
    // quantity, texts, price and supplier shown here are read from its current record.
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    const std::string nummer = xb::alltrim(artschdf);
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Artikel wurde bereits erfasst in Zeile " + xb::alltrim(xb::str(lineNumber(doc, "APOS"), 6, 0)));
    gl.text(4, 5,
            xb::alltrim(xb::str(lineNumber(doc, "MENGE"), 7, 2)) + " " + lineText(doc, "ME") + "  " + nummer + "  " +
                lineText(doc, "ARTTEXT1") + xb::alltrim(xb::str(lineNumber(doc, "BPREIS"), 10, 2)) +
                "   Lieferer: " + lineText(doc, "LIEFERER"));
    gl.text(5.5, 5, "Artikel " + nummer + " an bestehenden Satz anhängen J/N   ");
    // The answer field moves right with the length of the article number in the prompt: a number
    // of 6 characters puts it at column 56.
    gl.get(5.5 + hz, 50 + static_cast<double>(xb::len(nummer)), ui::anchor(artschan, "artschan"), "!")
        .withValid(oneOf(artschan, "JN"));
    return ReadGui(gl, g<DialogState>().titelzeile);
}

// What the plain take-over writes of a new article: the article's values, or the
// own-article defaults.
struct Artikelwerte {
    std::string rg = kOwnGroup, kg = kOwnGroup;
    std::string arttext1, arttext2, me = "     ", wg = " ", lieferer = "  ";
    double npreis = 0, lpreis = 0, min = 0;
};

// Reads from the record the article master stands on, so the caller has to have found the article
// first. The net price is the one netOfOnePiece works out, not the plain field.
Artikelwerte articleValues(const dbf::WorkArea& art) {
    Artikelwerte w;
    w.rg = lineText(art, "RG");
    w.kg = lineText(art, "KG");
    w.arttext1 = lineText(art, "ARTTEXT1");
    w.arttext2 = lineText(art, "ARTTEXT2");
    w.npreis = netOfOnePiece(art);
    w.lpreis = lineNumber(art, "LPREIS");
    w.me = lineText(art, "ME");
    w.min = lineNumber(art, "MIN");
    w.wg = lineText(art, "WG");
    w.lieferer = lineText(art, "LIEFERER");
    return w;
}

// KF of a new article: its calculation group's factor when 0 or more, otherwise 0.
double groupFactorOf(const std::string& kg) {
    dbf::WorkArea& groups = dbf::workspace().area(area::KG);
    if (!groups.used() || !groups.seek(xb::Value(kg))) return 0;
    const double f = fieldNumber(groups, "KGSATZ");
    return f >= 0 ? f : 0;
}

// Trailing blanks are field padding and don't count, so "AB" equals "AB  "; case and leading
// blanks do count.
bool sameText(const std::string& a, const std::string& b) { return xb::rtrim(a) == xb::rtrim(b); }

}  // namespace

// True lets the entry go on with its own line. False ends it here, either because the question was
// cancelled or because the quantity has gone to the other line.
bool doppeltPruefen(Eingabe& e) {
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& doc = document(e);
    // An entry of just "E" skips the whole step, so artrecno and the editor's quantity also stay
    // as they were.
    if (xb::alltrim(dc.artschdf) == "E") return true;
    // Record 0 stands for "no article known yet"; artikelSuchen tries again when it finds 0 here.
    e.artrecno = stehtAuf(articles(), dc.artschdf) ? static_cast<std::uint32_t>(articles().recno()) : 0;
    e.editor.mengedf = lineNumber(doc, "MENGE");
    byLineNumber(doc);
    bool gleichart = false;
    std::uint32_t altrecno = 0;
    // The entry's own line is passed over, as it would otherwise match itself. In line-number
    // order the first other line with the article wins, even if several hold it.
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (static_cast<std::uint32_t>(doc.recno()) != e.actrecno && xb::eq(lineText(doc, "ARTSCH"), dc.artschdf)) {
            gleichart = true;
            altrecno = static_cast<std::uint32_t>(doc.recno());
            break;
        }
    // The scan has moved the document, so it goes back to the entered line before the entry
    // continues. A correction is let through without the question, as is any entry when fiko10df
    // isn't "J".
    if (!gleichart || dc.voreinkor || g<FirmSettings>().fiko10df != "J") {
        doc.goTo(e.actrecno);
        return true;
    }
    std::string artschan = "J";
    if (!anhaengenFragen(doc, dc.artschdf, artschan)) return false;
    if (artschan == "J") {
        // The document still stands on the existing line here. With 3 on that line and 2 entered,
        // the line then holds 5.00.
        doc.fieldPut("MENGE", xb::Value(lineNumber(doc, "MENGE") + g<Wertmaske>().menge1df, 2));
        doc.commit();
        // The entered line goes by its record: its number may stand on other lines too.
        zeileEntfernen(e);
        // Removing the entered line moved the document onto that record, so it is put back on the
        // line that took the quantity.
        doc.goTo(altrecno);
        e.editor.satzneu = true;
        return false;
    }
    doc.goTo(e.actrecno);
    return true;
}

// Leaves its result in the entry: artrecno for the master record, a for the article's GA, tkz1,
// and actartschdf for the number the line holds now. schluesselwort and the take-over decide by
// these values.
void artikelSuchen(Eingabe& e) {
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& doc = document(e);
    dbf::WorkArea& art = articles();
    if (art.used()) art.setOrder(1);
    if (!e.zusatz && !dc.voreinkor && stehtAuf(art, dc.artschdf) && xb::alltrim(lineText(art, "TKZ1")) == "L") {
        doc.fieldPut("GA", xb::Value("L"));
        doc.commit();
    }
    if (e.artrecno == 0 && stehtAuf(art, dc.artschdf)) e.artrecno = static_cast<std::uint32_t>(art.recno());
    bool found = false;
    const std::string lieferer = lineText(doc, "LIEFERER");
    if (art.used()) {
        // When an existing line with a supplier is corrected, the same article number may exist
        // for several suppliers, so the search uses the supplier as well. Order 3 expects 2
        // characters of supplier followed by 15 of article number, in capitals: supplier "7" and
        // article "k10" give "7 K10" filled with blanks to 17 characters.
        if (e.liefex && dc.voreinkor && !dc.bvt && !xb::alltrim(lieferer).empty()) {
            art.setOrder(3);
            found = art.seek(xb::Value(xb::upper(xb::padr(lieferer, 2) + xb::padr(dc.artschdf, 15))));
            e.artrecno = found ? static_cast<std::uint32_t>(art.recno()) : 0;
        } else {
            // Order 1 is searched by the article number alone, whatever its supplier.
            art.setOrder(1);
            found = art.seek(xb::Value(xb::upper(xb::padr(dc.artschdf, 15))));
        }
    }
    if (found) {
        e.a = xb::upper(xb::alltrim(lineText(art, "GA")));
        e.tkz1 = xb::alltrim(lineText(art, "TKZ1"));
    } else {
        // With "N" the entry isn't taken for a group article, which schluesselwort recognises by
        // "J".
        e.a = "N";
    }
    // Without a known record the master goes past its last one, where the fields read blank.
    // stehtAuf then answers false instead of matching a record left over from an earlier search.
    if (art.used()) art.goTo(e.artrecno == 0 ? art.recCount() + 1 : e.artrecno);
    dbf::workspace().select(e.editor.vorselect);
    // Kept for artikelUebernehmen, which compares it with the entered number to see whether the
    // article was changed.
    e.actartschdf = lineText(doc, "ARTSCH");
}

// Returns true when the line has been dealt with here, including a cancel in the value mask, which
// skips the common end. False passes the entry on to the other steps; that is the case for a new
// line and for a group article.
bool zeileBehalten(Eingabe& e) {
    DocumentContext& dc = g<DocumentContext>();
    const dbf::WorkArea& art = articles();
    if (!dc.voreinkor || xb::upper(xb::alltrim(lineText(art, "GA"))) == "J") return false;
    dbf::WorkArea& doc = document(e);
    // When wahllese is set and the master stands on the entered number, the prices already
    // prepared are left alone; otherwise they come from the line.
    if (!(g<Wertmaske>().wahllese && stehtAuf(art, dc.artschdf))) {
        // The line's own minute price: its second minutes where set, its PMIN where it
        // has minutes.
        const double min2 = lineNumber(doc, "MIN2");
        if (min2 != 0) dc.pmindf = min2;
        // This comes second and wins over MIN2: with MIN2 0.80, MIN 5 and PMIN 0.90 the mask gets
        // 0.90.
        if (doc.hasField("PMIN") && lineNumber(doc, "MIN") != 0) dc.pmindf = lineNumber(doc, "PMIN");
        g<Wertmaske>().npreisdf = lineNumber(doc, "NPREIS");
    }
    // Cleared first, so that a set flag after the call can only come from the mask.
    g<DialogState>().esca = false;
    wertmaskeRufen(e.editor);
    if (g<DialogState>().esca) return true;
    gemeinsamesEnde(e);
    return true;
}

void artikelUebernehmen(Eingabe& e) {
    DocumentContext& dc = g<DocumentContext>();
    Wertmaske& m = g<Wertmaske>();
    dbf::WorkArea& doc = document(e);
    doc.goTo(e.actrecno);
    dbf::WorkArea& art = articles();
    // The number alone isn't enough, since another supplier can have the same one. Only when
    // number and supplier both fit is the current master record used without a new search.
    const bool steht = stehtAuf(art, dc.artschdf) && sameText(lineText(art, "LIEFERER"), lineText(doc, "LIEFERER"));
    bool found = steht;
    // A search by the supplier in welief makes this a fresh take-over: voreinkor is dropped, so
    // the article's values replace those of the line further down, even when nothing is found and
    // blanks are written.
    if (!steht && !xb::alltrim(dc.artschdf).empty() && art.used()) {
        g<DialogState>().wnr = dc.vwnr[24] + "     ";
        dc.voreinkor = false;
        art.setOrder(3);
        found = art.seek(xb::Value(xb::upper(xb::padr(dc.welief, 2) + xb::padr(dc.artschdf, 15))));
        dbf::workspace().select(e.editor.vorselect);
    }
    // fieldPos counts from 1 and structure() from 0, hence the minus one. The blank texts get the
    // full field width, or 40 when the document has no ARTTEXT1.
    const int artlen = doc.hasField("ARTTEXT1") ? doc.structure()[static_cast<std::size_t>(doc.fieldPos("ARTTEXT1") - 1)].len : 40;
    Artikelwerte w;
    w.arttext1 = w.arttext2 = std::string(static_cast<std::size_t>(artlen), ' ');
    if (found) w = articleValues(art);
    // A changed number turns a correction into a new take-over. Case and trailing blanks make no
    // difference: "ab1 " and "AB1" count as the same article.
    if (xb::upper(xb::rtrim(e.actartschdf)) != xb::upper(xb::rtrim(dc.artschdf))) dc.voreinkor = false;
    if (!dc.voreinkor) {
        if (doc.hasField("LIEFERER")) doc.fieldPut("LIEFERER", xb::Value(dc.welief));
        doc.fieldPut("ARTTEXT1", xb::Value(w.arttext1));
        doc.fieldPut("ARTTEXT2", xb::Value(w.arttext2));
        // The article's minutes are taken over only when minschalter is "J"; otherwise the line's
        // MIN stays as it is.
        if (xb::upper(g<FirmSettings>().minschalter) == "J") doc.fieldPut("MIN", xb::Value(w.min, 3));
        doc.fieldPut("GA", xb::Value("N"));
        if (doc.hasField("NPREIS")) doc.fieldPut("NPREIS", xb::Value(w.npreis, 2));
        if (doc.hasField("LPREIS")) {
            doc.fieldPut("LPREIS", xb::Value(w.lpreis, 2));
            if (doc.hasField("KF")) doc.fieldPut("KF", xb::Value(found ? groupFactorOf(w.kg) : 0.0, 4));
        }
        doc.commit();
    } else {
        // The same article: the value mask starts from the line's own prices.
        m.npreis = m.spreisdf = m.min = 0;
        m.pe = 1;
        m.me = "Stck";
    }
    m.bpreisdf = 0;
    m.npreisdf = 0;
    wertmaskeRufen(e.editor);
    // The next entry's number, unless the article's texts follow the line directly.
    const bool texte = g<FirmSettings>().dt == "J" && !dc.voreinkor;
    aposSetzen(e.editor, texte ? e.editor.aposdf : e.editor.aposdf + 100);
    if (texte) callAction(cmd::dteinles);
    gemeinsamesEnde(e);
}

// The last step for articles, group articles, text lines, surcharges and kept lines. It brings the
// master back to order 1 and the document back to the entry's record, and may offer to write the
// line's minutes into the article.
void gemeinsamesEnde(Eingabe& e) {
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    const FirmSettings& firm = g<FirmSettings>();
    dbf::WorkArea& art = articles();
    if (art.used()) art.setOrder(1);
    ds.esca = false;
    dbf::WorkArea& doc = document(e);
    doc.goTo(e.actrecno);
    const double lineMin = lineNumber(doc, "MIN");
    const bool ownArticle = stehtAuf(art, lineText(doc, "ARTSCH")) && sameText(lineText(art, "LIEFERER"), lineText(doc, "LIEFERER"));
    const std::string minart = xb::alltrim(firm.minart).empty() ? "N" : firm.minart;
    // Asked only if the line's minutes are set and differ from the article's, say 12 against 10,
    // and the master stands on the same number and supplier. A surcharge is excluded because its
    // MIN holds a percentage. A blank minart counts as "N", so the question doesn't appear then.
    if (!e.zusatz && ownArticle && lineMin != lineNumber(art, "MIN") && lineMin != 0 && minart == "J" &&
        e.tkz1 != "L" && !dc.bvt) {
        std::string xantwort = minart;
        ds.wnr = dc.wnr7;
        ui::GetList gl;
        gl.text(g<Workstation>().wrow - 2, 5, "Übergabe Minuten  J/N  ");
        gl.get(g<Workstation>().wrow - 2 + g<Workstation>().hz, 30, ui::anchor(xantwort, "xantwort"), "!")
            .withValid(oneOf(xantwort, "JN"));
        if (ReadGui1(gl, ds.titelzeile) && xantwort == "J") {
            KeepSelected keep;
            // The lock is taken with the article master selected, since it is the article record
            // that gets written. Without the lock the article keeps its old minutes and the entry
            // ends normally; the guard restores the selection.
            dbf::workspace().select(area::ARTIKEL);
            RecordLock lock;
            if (lock.held()) {
                art.fieldPut("MIN", xb::Value(lineMin, 3));
                art.commit();
            }
        }
    }
    dbf::workspace().select(e.editor.vorselect);
    doc.goTo(e.actrecno);
}

}  // namespace veq
