#include "masters/artlist.h"

#include <functional>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/wgsuche.h"
#include "lookup/worktables.h"
#include "masters/masterkit.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/artikellayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const WorkTable& partlist() {
    static const WorkTable t{"PARTLIST", partliststruct(), {}};
    return t;
}

// The code page's hard blank: a spacer line that the form leaves empty.
const char* const kSpacer = "\u00A0";

std::string orMark(const std::string& text) { return xb::alltrim(text).empty() ? std::string("¦") : text; }

void tellLineTimed(const char* helpId, double display, const std::string& line) {
    g<DialogState>().wnr = helpId;
    nbox(display, helpId, 1, {line});
}

// The current article's line.
void articleLine(const std::string& kopf, const std::string& bereich) {
    const dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    p_artlist(a.fieldGet("ARTSCH").text(), a.fieldGet("ARTTEXT1").text(), a.fieldGet("ARTTEXT2").text(),
              a.fieldGet("PE").number(), a.fieldGet("ME").text(), a.fieldGet("LPREIS").number(), a.fieldGet("RG").text(),
              a.fieldGet("KG").text(), a.fieldGet("MIN").number(), a.fieldGet("LIEFERER").text(), a.fieldGet("WG").text(),
              kopf, bereich);
}

// The heading of a product group of a supplier: a spacer, the heading line, a spacer.
void groupHeading(const std::string& lieferer, const std::string& wg, const std::string& kopf, const std::string& bereich) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    auto line = [&](const std::string& artsch, const std::string& text) {
        out.appendBlank();
        out.fieldPut("LINK", xb::Value(std::string("1")));
        out.fieldPut("ARTSCH", xb::Value(artsch));
        out.fieldPut("ARTTEXT1", xb::Value(text));
        out.fieldPut("LIEFERER", xb::Value(lieferer));
        out.fieldPut("WG", xb::Value(wg));
        out.fieldPut("KOPF", xb::Value(kopf));
        out.fieldPut("BEREICH", xb::Value(bereich));
    };
    line(kSpacer, "");
    line(" ", "Lieferer " + xb::alltrim(lieferer) + ", Warengruppe: " + wg);
    line(kSpacer, "");
}

bool print(const std::string& form, const std::string& name) {
    dbf::workspace().area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = po.dokname1 = po.cbetreff = name;
    return rrdruck1(form, std::string("R"));
}

// The partner of the mail: the list's one supplier (its number), else none.
void mailPartner(const std::string& lkz) {
    PrintOptions& po = g<PrintOptions>();
    po.persnrdff = 0;
    g<Session>().faktart.clear();
    if (xb::alltrim(lkz).size() != 2) return;
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    if (!lief.used()) return;
    const KeepSelected keep;
    dbf::workspace().select(area::LIEFDAT);
    lief.setOrder(4);
    if (lief.seek(xb::Value(lkz)) && lief.fieldGet("LI").text() == lkz) {
        g<Session>().faktart = "L";
        po.persnrdff = xb::val(lief.fieldGet("PERSNR").text()).value;
    }
}

std::string listSupplierName(const std::string& lkz) {
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    if (!lief.used() || xb::alltrim(lkz).size() != 2) return {};
    const KeepSelected keep;
    dbf::workspace().select(area::LIEFDAT);
    lief.setOrder(4);
    return lief.seek(xb::Value(lkz)) && lief.fieldGet("LI").text() == lkz ? xb::rtrim(lief.fieldGet("ADR1").text())
                                                                         : std::string();
}

bool selectionConfirmed(GroupFields& f) {
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Warengruppe mit Lieferer");
    gl.get(10 + g<Workstation>().hz, 30, ui::anchor(f.wgdf1, "wgdf1"), "!!!!!");
    gl.text(10, 60, "A erzeugt Komplettliste aller Artikel nach Warengruppen");
    gl.text(11.5, 60, "Eingabe Lieferer erzeugt Liste aller Artikel eines Lieferers sortiert nach Warengruppen");
    gl.text(13, 60, "Leereingabe oder ab drei Zeichen erzeugt Suche nach Warengruppe");
    frameButtons(gl);
    // The group check runs on the confirmed entry: "A" the complete list, a supplier code
    // as typed, a group key, else the group picker.
    const bool confirmed = ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
    if (confirmed) wgsuche3(f.wgdf1, f);
    return confirmed && !g<DialogState>().esca;
}

// The question before a list of a supplier or of the whole file, with its count.
bool countConfirmed(const std::string& lkz) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0015";
    ds.titelzeile = "Selektierte Artikelliste";
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    long n = 0;
    if (lkz.size() == 2) {
        art.setOrder(3);
        for (art.seek(xb::Value(lkz), true); !art.eof() && art.fieldGet("LIEFERER").text() == lkz; art.skip(1)) ++n;
    } else {
        for (art.goTop(); !art.eof(); art.skip(1)) ++n;
    }
    std::string antwort3 = "N";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Die Erstellung einer Komplettliste dauert u.U. sehr lange bei " + std::to_string(n) + " Sätzen");
    gl.text(4.5, 5, "Soll die Liste wirklich ausgedruckt werden J/N");
    gl.get(4.5 + g<Workstation>().hz, 53, ui::anchor(antwort3, "antwort3"), "!").withValid(oneOf(antwort3, "JN"));
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return antwort3 == "J";
}

bool header(const std::string& lkz, const std::string& group) {
    if (!openListTable(area::PRINT_HEADER, "SARTLIST", &sartliststruct)) return false;
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    h.zap();
    h.appendBlank();
    h.fieldPut("LINK", xb::Value(std::string("1")));
    h.fieldPut("LIEFERER", xb::Value(lkz));
    h.fieldPut("WG", xb::Value(group));
    h.fieldPut("NAME", xb::Value(listSupplierName(lkz)));
    return true;
}

// The articles of a supplier code (starts-with: empty all, one letter the codes it
// begins) in product-group order, or of one group; a heading at every change of group
// or supplier when no group was named.
Walk selected(const std::string& lkz, const std::string& group, const std::string& kopf, const std::string& bereich,
              const CancelToken& cancelled) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(4);
    const bool oneGroup = !xb::alltrim(group).empty();
    art.seek(xb::Value(oneGroup ? lkz + group : lkz), true);
    std::string last;
    for (; !art.eof() && art.fieldGet("LIEFERER").text().starts_with(lkz); art.skip(1)) {
        const std::string li = art.fieldGet("LIEFERER").text(), wg = art.fieldGet("WG").text();
        if (oneGroup) {
            if (xb::padr(li, 2) != xb::padr(lkz, 2) || wg != group) continue;
        } else if (li + wg != last) {
            if (!last.empty() || !xb::alltrim(wg).empty()) groupHeading(li, wg, kopf, bereich);
            last = li + wg;
        }
        articleLine(kopf, bereich);
        if (cancelled && cancelled()) return Walk::Cancelled;
    }
    return Walk::Done;
}

Walk matching(const std::function<bool(const dbf::WorkArea&)>& wanted, const std::string& kopf,
              const std::string& bereich, const CancelToken& cancelled) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(1);
    for (art.goTop(); !art.eof(); art.skip(1)) {
        if (!wanted(art)) continue;
        articleLine(kopf, bereich);
        if (cancelled && cancelled()) return Walk::Cancelled;
    }
    return Walk::Done;
}

}  // namespace

bool p_artlist(const std::string& p_artsch, const std::string& p_arttext1, const std::string& p_arttext2, double p_pe,
               const std::string& p_me, double p_lpreis, const std::string& p_rg, const std::string& p_kg,
               double p_min, const std::string& p_lieferer, const std::string& p_wg, const std::string& kopf,
               const std::string& bereich) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("LINK", xb::Value(std::string("1")));
    out.fieldPut("ARTSCH", xb::Value(p_artsch));
    out.fieldPut("ARTTEXT1", xb::Value(orMark(p_arttext1)));
    out.fieldPut("ARTTEXT2", xb::Value(orMark(p_arttext2)));
    out.fieldPut("PE", xb::Value(p_pe, 0));
    out.fieldPut("ME", xb::Value(p_me));
    out.fieldPut("LPREIS", xb::Value(p_lpreis, 2));
    out.fieldPut("RG", xb::Value(p_rg));
    out.fieldPut("KG", xb::Value(p_kg));
    out.fieldPut("MIN", xb::Value(p_min, 3));
    out.fieldPut("LIEFERER", xb::Value(p_lieferer));
    out.fieldPut("WG", xb::Value(p_wg));
    out.fieldPut("KOPF", xb::Value(kopf));
    out.fieldPut("BEREICH", xb::Value(bereich));
    return true;
}

void artlist(const CancelToken& cancelled) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Druck einer selektierten Artikelliste eines Lieferers";
    w.w_rahmtext2.clear();
    struct AtEnd {
        ~AtEnd() {
            dbf::workspace().area(area::PRINT_LINES).close();
            dbf::workspace().area(area::PRINT_HEADER).close();
        }
    } atEnd;
    ds.esca = false;
    ds.wnr = "H0010";
    ds.titelzeile = "Auflistung von Artkeln einer Warengruppe";
    GroupFields f;
    if (!selectionConfirmed(f)) {
        ds.esca = true;
        return;
    }
    const std::string entry = xb::padr(xb::eq(f.wgdf1, "A") ? std::string() : f.wgdf1, 5);
    const std::string lkz = xb::alltrim(xb::left(entry, 2)), group = xb::substr(entry, 3, 3);
    if (xb::alltrim(entry).size() <= 2 && !countConfirmed(lkz)) return;
    const std::string name = xb::alltrim("Artikelliste L " + xb::left(entry, 2) + " " + xb::alltrim(group));
    mailPartner(lkz);
    if (!header(lkz, group) || !openListTable(partlist())) return;
    const std::string bereich = lkz.empty() ? std::string("alle Artikel nach Lieferer und Warengruppe")
                                            : "Lieferer " + lkz + (xb::alltrim(group).empty() ? "" : ", Warengruppe " + group);
    if (selected(lkz, group, letterheadLine(), bereich, cancelled) == Walk::Cancelled) return;
    dbf::workspace().select(area::PRINT_LINES);
    if (dbf::workspace().area(area::PRINT_LINES).recCount() == 0) {
        tellLineTimed(
            "H0014", g<Messages>().wz,
            "Bei WG " + xb::left(entry, 2) + " " + xb::alltrim(group) + " sind keine Daten zur Ansicht vorhanden");
        return;
    }
    dbf::workspace().area(area::PRINT_HEADER).close();
    print("artlist", name);
}

void lartlist(const CancelToken& cancelled) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Druck einer Artikelliste mit Lohn";
    w.w_rahmtext2.clear();
    struct AtEnd {
        ~AtEnd() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } atEnd;
    ds.esca = false;
    ds.wnr = "H0090";
    ds.titelzeile = "Selektierte Artikelliste mit Lohn";
    std::string dlohn = "J", mlohn = "J";
    {
        const double hz = g<Workstation>().hz;
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Druck Lohnartikel");
        gl.get(10 + hz, 30, ui::anchor(dlohn, "dlohn"), "!").withValid(oneOf(dlohn, "JN"));
        gl.text(11.5, 5, "Druck Artikel mit Lohn");
        gl.get(11.5 + hz, 30, ui::anchor(mlohn, "mlohn"), "!").withValid(oneOf(mlohn, "JN"));
        frameButtons(gl);
        if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return;
        }
    }
    tellLineTimed("H0091", 2, "Die Artikelliste(n) werden erstellt und gedruckt");
    // Neither list names a supplier: the mail offers no partner.
    mailPartner("");
    struct List {
        bool wanted;
        const char *form, *name, *bereich;
        std::function<bool(const dbf::WorkArea&)> takes;
    };
    const List lists[] = {
        {dlohn == "J", "lartlist", "Artikelliste Lohn", "Lohnartikel",
         [](const dbf::WorkArea& a) { return a.fieldGet("TKZ1").text() == "L"; }},
        {mlohn == "J", "martlist", "Artikelliste_Minuten", "Artikel mit Minuten",
         [](const dbf::WorkArea& a) { return a.fieldGet("MIN").number() != 0; }},
    };
    const std::string kopf = letterheadLine();
    for (const List& l : lists) {
        if (!l.wanted) continue;
        if (!openListTable(partlist())) return;
        if (matching(l.takes, kopf, l.bereich, cancelled) == Walk::Cancelled) return;
        if (dbf::workspace().area(area::PRINT_LINES).recCount() == 0) {
            tellLineTimed("H0014", g<Messages>().wz, "Es sind keine Daten zur Ansicht vorhanden");
            continue;
        }
        print(l.form, l.name);
    }
}

}  // namespace veq
