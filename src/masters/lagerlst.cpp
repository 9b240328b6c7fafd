/*
 * Prints a valued stock list, one round per supplier code entered. A round asks for the code,
 * opens the print table, lets `fill` walk the articles and `lagerlst1` write one row for each that
 * has stock, then prints and asks whether to go on. The code is a two-character string throughout,
 * and "99" stands for all suppliers in the dialog check, the walk and the naming of the printout.
 * The rows go through the shared PRINT_LINES area, which is closed before the form runs and at the
 * end of each round.
 */
#include "masters/lagerlst.h"

#include <map>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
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

const char* const kAll = "99";

const WorkTable& plagerlst() {
    static const WorkTable t{"PLAGERLST", plagerlststruct(), {}};
    return t;
}

// The dialog edits the caller's two strings in place through the anchor and the captured
// references. True means confirmed without escape; the code may still be blank, which the caller
// has to test.
bool supplierConfirmed(std::string& lieferdf, std::string& liefname) {
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Liefererkürzel");
    gl.get(10 + hz, 20, ui::anchor(lieferdf, "lieferdf"), "!!").withValid([&lieferdf, &liefname] {
        liefsuchx(lieferdf, liefname);
        // The name on screen is a label with its own caption, so a newly picked name has to be
        // copied into it and the dialog refreshed.
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* name = d->item("liefname")) name->caption = liefname;
            d->refresh();
        }
        // Any input passes: the picker may have changed the code, and a code left blank ends the
        // run in `lagerlst`.
        return true;
    });
    gl.text(10, 40, "(99 = alle Artikel - Leer = Auswahl)");
    gl.text(11.5, 40, liefname).withId("liefname");
    frameButtons(gl);
    return ReadGuiPGDN(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

// The supplier names by code, for the groups of the all-suppliers list.
std::string stockSupplierName(const std::string& li) {
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    if (!lief.used()) return {};
    const KeepSelected keep;
    dbf::workspace().select(area::LIEFDAT);
    // The supplier table is shared with other code, so its order is put back after the seek by
    // code.
    const int order = lief.order();
    lief.setOrder(4);
    // The field is compared as well, so a seek that stops on another supplier's record gives an
    // empty name.
    const bool found = lief.seek(xb::Value(li)) && lief.fieldGet("LI").text() == li;
    const std::string name = found ? xb::rtrim(lief.fieldGet("ADR1").text()) : std::string();
    lief.setOrder(order);
    return name;
}

// Appends one print row for the article record on which `fill` stands; it must not move the
// article table, because the walk goes on from there.
void lagerlst1(const std::string& liefname, const std::string& kopf, const std::string& bereich) {
    const KeepSelected keep;
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    for (const char* f : {"LIEFERER", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "BESTAND"}) out.fieldPut(f, art.fieldGet(f));
    // Both prices of the article's price unit; the stock, counted in pieces, is valued at
    // the net price (the list price where there is none) of that unit, rounded once.
    const ArticlePrice p = listedArticlePrice(art);
    // With a net price of 8.00 and a list price of 10.00 the stock is valued at 8.00; with a net
    // price of 0 it is valued at 10.00, while NPREIS still shows 0.
    const UnitPrice preis{p.per, p.net != 0 ? p.net : p.list};
    out.fieldPut("LPREIS", xb::Value(p.list, 2));
    out.fieldPut("NPREIS", xb::Value(xb::round(p.net, 2), 2));
    out.fieldPut("PE", xb::Value(p.per, 0));
    out.fieldPut("WERT", xb::Value(priceAmount(preis, art.fieldGet("BESTAND").number()), 2));
    out.fieldPut("LIEFNAME", xb::Value(liefname));
    out.fieldPut("KOPF", xb::Value(kopf));
    out.fieldPut("BEREICH", xb::Value(bereich));
}

// One supplier from the seek of its code, or every supplier in the order by supplier
// and article number: the articles with stock.
Walk fill(const std::string& lieferdf, const CancelToken& cancelled) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    const bool all = lieferdf == kAll;
    const std::string kopf = letterheadLine(),
                      bereich = all ? "alle Lieferer" : "Lieferer " + lieferdf + " " + stockSupplierName(lieferdf);
    // The articles of one supplier stand together in this order. The walk for a single code relies
    // on that, as it ends at the first record with another code.
    art.setOrder(3);
    if (all) art.goTop();
    else art.seek(xb::Value(lieferdf), true);
    std::string li, name;
    for (; !art.eof() && (all || art.fieldGet("LIEFERER").text() == lieferdf); art.skip(1)) {
        // Only a stock of exactly 0 is left out; a negative stock is listed and valued.
        if (art.fieldGet("BESTAND").number() == 0) continue;
        // The name is looked up once per supplier group, not per article. The test for an empty
        // name forces the first lookup even when the first code is blank and so equals the initial
        // `li`.
        if (art.fieldGet("LIEFERER").text() != li || name.empty()) {
            li = art.fieldGet("LIEFERER").text();
            name = stockSupplierName(li);
            // An unknown supplier is listed under its code, so its group still has a heading.
            if (name.empty()) name = li;
        }
        lagerlst1(name, kopf, bereich);
        // Asked after each row written, so articles skipped for zero stock do not check for a
        // cancel.
        if (cancelled && cancelled()) return Walk::Cancelled;
    }
    return Walk::Done;
}

}  // namespace

bool liefsuchx(std::string& lieferdf, std::string& liefname) {
    if (lieferdf == kAll) return true;
    const KeepSelected keep;
    dbf::workspace().select(area::LIEFDAT);
    SupplierFields f;
    f.keyq = true;
    f.lkz = lieferdf;
    // A blank code opens the picker too: the picker writes into no record here (keyq).
    std::map<std::string, xb::Value> none;
    const std::optional<std::string> chosen = liefsuch(lieferdf, f, &none);
    // Padded to two places because `fill` compares the code with the whole field text; without a
    // choice the code typed stays as it is.
    if (chosen) lieferdf = xb::padr(*chosen, 2);
    if (!f.liefname.empty()) liefname = f.liefname;
    return true;
}

void lagerlst(const CancelToken& cancelled) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    Session& s = g<Session>();
    w.w_rahmtext1 = "Druck einer Bestandsliste für Lagerwaren";
    w.w_rahmtext2.clear();
    // Closes the print table on every way out, including the returns for a cancelled walk or a
    // declined question.
    struct AtEnd {
        ~AtEnd() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } atEnd;
    std::string antwort = "J";
    while (antwort == "J") {
        ds.esca = false;
        ds.wnr = "H0080";
        ds.titelzeile = "Druck einer Bestandsliste für Lagerwaren";
        std::string lieferdf = "  ", liefname(56, ' ');
        // Escape and a blank code both end the whole run, not just this round.
        if (!supplierConfirmed(lieferdf, liefname) || xb::alltrim(lieferdf).empty()) return;
        if (!openListTable(plagerlst())) return;
        // The partner of the mail: the list's one supplier, else none.
        po.persnrdff = 0;
        // Cleared each round, so a list of all suppliers does not keep the partner of the list
        // before it.
        s.faktart.clear();
        std::string name = "Lagerliste";
        if (lieferdf != kAll) {
            dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
            lief.setOrder(4);
            if (lief.seek(xb::Value(lieferdf)) && lief.fieldGet("LI").text() == lieferdf) {
                s.faktart = "L";
                po.persnrdff = xb::val(lief.fieldGet("PERSNR").text()).value;
                // For a supplier numbered 123 the printout is named "Lagerliste L 123" and the
                // partner number becomes 123; "99" or a code not found keeps plain "Lagerliste"
                // and partner 0.
                name = "Lagerliste L " + xb::alltrim(lief.fieldGet("PERSNR").text());
            }
        }
        // A cancelled walk prints nothing, not even the rows already written.
        if (fill(lieferdf, cancelled) == Walk::Cancelled) return;
        dbf::workspace().select(area::PRINT_LINES);
        if (leerpruefe()) {
            dbf::workspace().area(area::PRINT_LINES).close();
            po.rkopie = "N";
            po.schacht = "N";
            // One name serves as target, document name and subject.
            po.ctarget = po.dokname1 = po.cbetreff = name;
            rrdruck1("lagerlst", std::string("R"));
        }
        dbf::workspace().area(area::PRINT_LINES).close();
        ds.wnr = "H0081";
        ds.esca = false;
        if (!jnQuestion(antwort, "Noch eine Liste", 22, 60, ds.titelzeile) || ds.esca) return;
    }
}

}  // namespace veq
