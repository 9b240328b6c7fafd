#include "masters/artvklst.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/wgsuche.h"
#include "lookup/worktables.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/netprices.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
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

const WorkTable& partvkls() {
    static const WorkTable t{"PARTVKLS", partvklsstruct(), {}};
    return t;
}

double factorOf(int areaNo, const char* field) {
    const dbf::WorkArea& a = dbf::workspace().area(areaNo);
    if (!a.used() || a.eof() || !a.hasField(field)) return 0;
    return a.fieldGet(field).number();
}

bool selectionConfirmed(GroupFields& f, PriceListOptions& o) {
    Workstation& w = g<Workstation>();
    const double hz = w.hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Warengruppe mit Lieferkürzel");
    gl.get(10 + hz, 41, ui::anchor(f.wgdf1, "wgdf1"), "!!!!!").withValid([&f] {
        if (!xb::alltrim(f.wgdf1).empty()) wgsuche2(f.wgdf1, "1", f);
        refreshRunning();
        return true;
    });
    gl.text(11.5, 5, "Preisbasis Listenpr/kalk.Preis L/K");
    gl.get(11.5 + hz, 41, ui::anchor(o.mitrab, "mitrab"), "!").withValid(oneOf(o.mitrab, "LK"));
    gl.text(13, 5, "Artikeltext zweizeilig J/N");
    gl.get(13 + hz, 41, ui::anchor(o.artzeige, "artzeige"), "!").withValid(oneOf(o.artzeige, "JN"));
    gl.text(14.5, 5, "Allgemeiner Aufschlagssatz in %");
    gl.get(14.5 + hz, 41, ui::anchor(o.afaktor, "afaktor", 2), "99.99");
    gl.text(16.5, 5, "Anzeige der Felder:");
    gl.text(18, 5, "Listenpreis");
    gl.get(18 + hz, 41, ui::anchor(o.al, "al"), "!").withValid(oneOf(o.al, "JN"));
    gl.text(19.5, 5, "Rabatt/Zuschlag");
    gl.get(19.5 + hz, 41, ui::anchor(o.ar, "ar"), "!").withValid(oneOf(o.ar, "JN"));
    gl.text(21, 5, "Verkaufspreis");
    gl.get(21 + hz, 41, ui::anchor(o.av, "av"), "!").withValid(oneOf(o.av, "JN"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

bool sortAsked(std::string& asort) {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = " Sortierungsart Schlüssel";
    ds.wnr = "H0041";
    asort = "A";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Sortierung Artikelschlüssel (A)/Artikeltext (T)");
    gl.get(3 + g<Workstation>().hz, 50, ui::anchor(asort, "asort"), "!").withValid(oneOf(asort, "AT"));
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

void partvklst(const std::string& text, const std::string& artsch, double lpreis, const std::string& rgproz, double vkp,
               const std::string& wg, const std::string& lieferer, double pe, const std::string& me,
               const std::string& kopf, const std::string& bereich) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("ARTTEXT1", xb::Value(text));
    out.fieldPut("ARTSCH", xb::Value(artsch));
    out.fieldPut("LPREIS", xb::Value(lpreis, 2));
    out.fieldPut("VKPREIS", xb::Value(xb::round(vkp, 2), 2));
    out.fieldPut("RGPROZ", xb::Value(rgproz));
    out.fieldPut("WG", xb::Value(wg));
    out.fieldPut("LIEFERER", xb::Value(lieferer));
    out.fieldPut("PE", xb::Value(pe, 0));
    out.fieldPut("ME", xb::Value(me));
    out.fieldPut("KOPF", xb::Value(kopf));
    out.fieldPut("BEREICH", xb::Value(bereich));
}

// The two lines of the current article.
void artvklst1(const PriceListOptions& o, const std::string& kopf, const std::string& bereich) {
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const ListedPrice p = artvklstPrice(o);
    const std::string text2 = art.fieldGet("ARTTEXT2").text();
    partvklst(art.fieldGet("ARTTEXT1").text(), art.fieldGet("ARTSCH").text(), o.al == "J" ? art.fieldGet("LPREIS").number() : 0,
              o.ar == "J" ? percentagesText(p.rgproz, p.kgproz) : std::string(), o.av == "J" ? p.vkp : 0,
              art.fieldGet("WG").text(), art.fieldGet("LIEFERER").text(), art.fieldGet("PE").number(),
              art.fieldGet("ME").text(), kopf, bereich);
    const bool second = o.artzeige == "J" && !xb::alltrim(xb::left(text2, 15)).empty();
    partvklst(second ? text2 : " ", " ", 0, " ", 0, " ", " ", 0, " ", kopf, bereich);
}

Walk fill(const GroupFields& f, const PriceListOptions& o, const std::string& asort, const std::string& kopf,
          const std::string& bereich, const CancelToken& cancelled) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    const std::string lkz = xb::left(xb::padr(f.wgdf1, 5), 2), group = xb::substr(xb::padr(f.wgdf1, 5), 3, 3);
    std::function<bool()> within = [] { return true; };
    if (xb::alltrim(lkz).empty()) {
        art.setOrder(asort == "A" ? 1 : 2);
        art.goTop();
    } else if (xb::alltrim(group).empty()) {
        // One supplier: its code as typed, a one-letter code taking the codes it begins.
        const std::string code = xb::upper(xb::alltrim(lkz));
        art.setOrder(3);
        art.seek(xb::Value(code), true);
        within = [&art, code] { return xb::upper(art.fieldGet("LIEFERER").text()).starts_with(code); };
    } else {
        art.setOrder(4);
        art.seek(xb::Value(lkz + group), true);
        within = [&art, lkz, group] {
            return art.fieldGet("LIEFERER").text() == lkz && xb::upper(art.fieldGet("WG").text()) == xb::upper(group);
        };
    }
    for (; !art.eof() && within(); art.skip(1)) {
        artvklst1(o, kopf, bereich);
        if (cancelled && cancelled()) return Walk::Cancelled;
    }
    return Walk::Done;
}

std::string selectionText(const std::string& lkz, const std::string& group, const std::string& asort,
                          const PriceListOptions& o) {
    std::string s = xb::alltrim(lkz).empty()
                        ? std::string("alle Artikel, sortiert nach ") + (asort == "A" ? "Artikelschlüssel" : "Artikeltext")
                        : "Lieferer " + xb::alltrim(lkz) + (xb::alltrim(group).empty() ? "" : ", Warengruppe " + xb::alltrim(group));
    s += o.mitrab == "L" ? "; Listenpreise" : "; kalkulierte Preise";
    if (o.afaktor != 0) s += " + " + xb::strtran(xb::alltrim(xb::str(o.afaktor, 6, 2)), ".", ",") + " %";
    return s;
}

}  // namespace

ListedPrice artvklstPrice(const PriceListOptions& o) {
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    ListedPrice p;
    const double lpreis = art.fieldGet("LPREIS").number(), surcharge = 1 + o.afaktor / 100;
    if (o.mitrab == "L") {
        p.vkp = lpreis * surcharge;
        return p;
    }
    double rfaktor = 1, kfaktor = 1;
    if (const double r = factorOf(area::RG, "RGSATZ"); r != 0) {
        p.rgproz = 100 - r * 100;
        rfaktor = r;
    }
    if (const double k = factorOf(area::KG, "KGSATZ"); k != 0) {
        p.kgproz = k * 100 - 100;
        kfaktor = k;
    }
    // Per price unit, as the list price is, exact: never from the stored one-piece price.
    const double netto = netPricePerUnit(art);
    p.vkp = (netto != 0 ? netto : lpreis * rfaktor) * kfaktor * surcharge;
    return p;
}

std::string percentagesText(double rgproz, double kgproz) {
    return xb::str(rgproz, 7, 2) + " " + xb::str(kgproz, 7, 2) + " ";
}

void artvklst(const CancelToken& cancelled) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    Session& s = g<Session>();
    w.w_rahmtext1 = "Druck einer Artikelpreisliste";
    w.w_rahmtext2.clear();
    struct AtEnd {
        ~AtEnd() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } atEnd;
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    if (lief.used()) lief.setOrder(4);
    GroupFields f;
    PriceListOptions o;
    std::string antwort = "J", asort = "A";
    while (antwort == "J") {
        ds.esca = false;
        ds.wnr = "H0040";
        ds.titelzeile = "Druck Artikelpreisliste";
        if (!selectionConfirmed(f, o)) return;
        const std::string key = xb::padr(f.wgdf1, 5), lkz = xb::left(key, 2), group = xb::substr(key, 3, 3);
        if (xb::alltrim(lkz).empty() && !sortAsked(asort)) return;
        if (!openListTable(partvkls())) return;
        // The partner of the mail: the list's one supplier, else none.
        po.persnrdff = 0;
        s.faktart.clear();
        std::string name = "VK-Liste";
        if (!xb::alltrim(lkz).empty() && lief.used()) {
            dbf::workspace().select(area::LIEFDAT);
            if (lief.seek(xb::Value(lkz)) && lief.fieldGet("LI").text() == lkz) {
                s.faktart = "L";
                po.persnrdff = xb::val(lief.fieldGet("PERSNR").text()).value;
                name = "Preisliste L " + xb::alltrim(lief.fieldGet("PERSNR").text());
            }
        }
        if (fill(f, o, asort, letterheadLine(), selectionText(lkz, group, asort, o), cancelled) == Walk::Cancelled) return;
        dbf::workspace().select(area::PRINT_LINES);
        if (!leerpruefe()) {
            // An empty list is said, and the next one may follow.
        } else {
            dbf::workspace().area(area::PRINT_LINES).close();
            po.rkopie = "N";
            po.schacht = "N";
            po.ctarget = po.dokname1 = po.cbetreff = name;
            rrdruck1(o.al == "N" ? "artvkls1" : "artvkls2", std::string("R"));
        }
        dbf::workspace().area(area::PRINT_LINES).close();
        ds.wnr = "H0042";
        ds.esca = false;
        if (!jnQuestion(antwort, "Noch eine Liste", 22, 60, ds.titelzeile) || ds.esca) return;
    }
}

}  // namespace veq
