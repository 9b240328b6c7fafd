/*
 * Asks for the settings of a material order list and puts the list out. Each entry point shows one
 * of two print dialogs; a confirmed one leads to drucken, a cancelled one to abgebrochen. drucken
 * copies the answers into a BestellVars, sets the printout's names and mail subject, opens the UGL
 * buffer and runs bestell1. Only when that reports the list as put out are the UGL file written,
 * the order number booked and `status` set.
 */
#include "purchasing/bdruck.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/printoutnames.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "purchasing/bestell.h"
#include "purchasing/bestell1.h"
#include "purchasing/bestellvars.h"
#include "purchasing/bestfilter.h"
#include "purchasing/bestnummer.h"
#include "purchasing/ugl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

bool dialog(Erfassungsdruck& e, std::string& lanfrage, std::string& druckformdf) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const double hz = w.hz;
    ds.wnr = "H1907";
    ds.titelzeile = "Materialbestellung";
    w.w_rahmtext1 = "Ausdruck des Bestellartikels";
    ui::GetList gl;
    frameTop(gl);
    // Widened copies for display only, so the blanks never reach `e`. The other entries are bound
    // to `e` itself and keep what was typed even after a cancel.
    std::string lieferer = e.lieferer + "   ", nummer = e.bestnrdf + "     ";
    gl.text(8, 5, "Liefererkürzel");
    gl.get(8 + hz, 28, ui::anchor(lieferer, "lieferer")).withReadOnly();
    gl.text(9.5, 5, "Bestell-Nummer");
    gl.get(9.5 + hz, 28, ui::anchor(nummer, "bestnrdf")).withReadOnly();
    gl.text(11, 5, "Kommission");
    gl.get(11 + hz, 28, ui::anchor(e.komm, "komm"));
    gl.text(12.5, 5, "Art der Liste B/A/S");
    // Six letters are accepted here; drucken later reduces them to "B", "A" or "S".
    gl.get(12.5 + hz, 28, ui::anchor(lanfrage, "lanfrage"), "!").withValid(oneOf(lanfrage, "BASMEP"));
    gl.text(14, 5, "Sonderformular");
    gl.get(14 + hz, 28, ui::anchor(druckformdf, "druckformdf"));
    gl.text(15.5, 5, "Übergabe in UGL");
    gl.get(15.5 + hz, 28, ui::anchor(e.uglabfrage, "uglabfrage"), "!").withValid(oneOf(e.uglabfrage, "JN"));
    gl.text(17, 5, "Nur markierte Zeilen");
    gl.get(17 + hz, 28, ui::anchor(e.mark, "mark"), "!").withValid(oneOf(e.mark, "JN"));
    gl.text(18.5, 5, "Druckanzahl");
    gl.get(18.5 + hz, 28, ui::anchor(e.druckdf, "druckdf"), "@U 99");
    // These four texts are offered in this dialog only; the one over the order table has just the
    // closing texts.
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Bestellungsnachtextzeilen");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(e.ntdf1x[n], "ntdf1" + std::to_string(n + 1)));
    gl.text(28, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(29.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(e.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    return ReadGuiPGDNunfit(gl, ds.titelzeile);
}

// The print dialog over the lines of an order of the order table, or of a year file
// (`jahr` shown: the year the file is for).
bool dialogn(Erfassungsdruck& e, std::string& lanfrage, std::string& druckformdf, const std::string* jahr) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const double hz = w.hz;
    ds.wnr = "H1907";
    ds.titelzeile = "Materialbestellung";
    ui::GetList gl;
    frameTop(gl);
    std::string lieferer = e.lieferer + "   ", afilter = e.afilter + "  ", nummer = e.bestnrdf + "     ",
                komm = e.komm + "     ";
    gl.text(10, 5, "Liefererkürzel");
    gl.get(10 + hz, 28, ui::anchor(lieferer, "lkz")).withReadOnly();
    gl.get(10 + hz, 40, ui::anchor(e.lieferername, "lieferername")).withReadOnly();
    gl.text(11.5, 5, "Artikeldatei filtern J/N");
    gl.get(11.5 + hz, 28, ui::anchor(afilter, "afilter")).withReadOnly();
    // Running row of the upper block. With a year the order number stands at 14.5, the commission
    // at 16 and the kind at 17.5; without one each moves up by 1.5. The rows from the special form
    // down are fixed.
    double zeile = 13;
    // Declared outside the branch because the entry is bound to it until the dialog has been read.
    std::string jahrzeile = jahr ? *jahr + "   " : std::string();
    if (jahr) {
        gl.text(zeile, 5, "Jahr");
        gl.get(zeile + hz, 28, ui::anchor(jahrzeile, "jahr")).withFont(w.textfont1).withReadOnly();
        zeile += 1.5;
    }
    gl.text(zeile, 5, "Bestell-Nummer");
    gl.get(zeile + hz, 28, ui::anchor(nummer, "bestnrdf")).withReadOnly();
    zeile += 1.5;
    gl.text(zeile, 5, "Kommissionsnummer");
    gl.get(zeile + hz, 28, ui::anchor(komm, "komm")).withReadOnly();
    zeile += 1.5;
    gl.text(zeile, 5, "Art der Liste B/A/S");
    gl.get(zeile + hz, 28, ui::anchor(lanfrage, "lanfrage"), "!").withValid([&lanfrage] {
        lanfragen(lanfrage);
        refreshRunning();
        return true;
    });
    gl.text(17.5, 50, "Sonderformular");
    gl.get(17.5 + hz, 65, ui::anchor(druckformdf, "druckformdf"));
    gl.text(19, 5, "Übergabe in UGL");
    gl.get(19 + hz, 28, ui::anchor(e.uglabfrage, "uglabfrage"), "!").withValid(oneOf(e.uglabfrage, "JN"));
    gl.text(20.5, 5, "Nur markierte Zeilen");
    gl.get(20.5 + hz, 28, ui::anchor(e.mark, "mark"), "!").withValid(oneOf(e.mark, "JN"));
    // One copy at least: a list of no copies would book its number unprinted.
    gl.text(22, 5, "Druckanzahl");
    gl.get(22 + hz, 28, ui::anchor(e.druckdf, "druckdf"), "@U 99").withValid(within(e.druckdf, 1, 99));
    gl.text(23.5, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(25 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(e.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    return ReadGuiPGDNunfit(gl, ds.titelzeile);
}

}  // namespace

namespace {

// The list of a confirmed print dialog: built, printed, written as a UGL file when asked,
// its number booked once it was put out.
void drucken(Erfassungsdruck& e, std::string lanfrage, const std::string& druckformdf, bool bestelltabelle,
             bool* status) {
    BestellVars v;
    v.bestelltabelle = bestelltabelle;
    v.matvor = false;
    // Marks a job that names no customer, as the list belongs to a supplier's order.
    v.bvor = true;
    v.vorselect = e.mselect;
    // Padded to two characters, so a missing supplier is exactly two blanks, which the tests below
    // compare with.
    v.lieferer = v.lkz = xb::padr(e.lieferer, 2);
    v.xlieferer = {v.lkz};
    v.bestnrdf = e.bestnrdf;
    v.komm = e.komm;
    v.mark = e.mark;
    v.eka = v.bestlkz = "L";
    v.ladr = "N";
    v.ntdf = e.ntdf;
    // The dialog over the order table does not ask for these texts, so they are blanked instead of
    // printing whatever `e` still holds.
    v.ntdf1x = bestelltabelle ? std::array<std::string, 4>{} : e.ntdf1x;
    v.kopiezahl = e.druckdf;
    v.druckformdf = xb::alltrim(druckformdf);
    // A special form makes the list another list; without one, an order or an enquiry.
    if (!v.druckformdf.empty()) lanfrage = "S";
    else if (lanfrage != "A" && lanfrage != "P") lanfrage = "B";
    // "P" without a special form becomes "A", a "Preisanfrage" with UGL kind "AN". "S" typed
    // without a form has become "B" above, a "Bestellung" with "BE". Any form name gives "S", a
    // "Sonstige Liste" with "AN".
    v.lanfrage = lanfrage == "P" ? "A" : lanfrage;
    v.listenart = v.lanfrage == "B" ? "Bestellung" : v.lanfrage == "A" ? "Preisanfrage" : "Sonstige Liste";
    v.uglart = v.lanfrage == "B" ? "BE" : "AN";

    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const bool filtern = e.afilter == "J" && art.used() && v.lkz != "  ";
    // Stays on the article master while the list is built and is cleared at the end, which every
    // path reaches because there is no early return in between.
    if (filtern) art.setFilter("lieferer == '" + v.lkz + "'");
    PrintOptions& po = g<PrintOptions>();
    // Reset so that an order without a known supplier does not go out under the number of the
    // printout before.
    po.persnrdff = 0;
    // An order of order lines is named by its number, with or without its supplier.
    po.dokname1 = bestelltabelle ? "Bestellung_" + xb::alltrim(e.bestnrdf) : unaddressedOrderPrintoutName(e.bestnrdf);
    po.ctarget = po.dokname1;
    po.cbetreff = "Materialbestellung " + xb::alltrim(e.bestnrdf) + " vom: " + xb::dtoc(g<Session>().arbdatum, true);
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    if (lief.used() && v.lkz != "  ") {
        // The supplier is sought by its code in order 4; order 1 is selected again afterwards,
        // whether it was found or not.
        lief.setOrder(4);
        if (lief.seek(xb::Value(v.lkz))) {
            po.persnrdff = xb::val(fieldText(lief, "PERSNR")).value;
            // A list over the order table keeps its "Bestellung_" name; otherwise the supplier's
            // printout name replaces the default set above.
            if (!bestelltabelle)
                po.dokname1 = po.ctarget = supplierPrintoutName(SupplierPrintout::Order, fieldText(lief, "PERSNR"));
            po.cbetreff = "Materialbest. " + e.bestnr + "Komm. " + e.komm + " " + wholeNumberRounded(e.persnrdf) +
                          "  vom: " + xb::dtoc(g<Session>().arbdatum, true);
            // Both numbers go into the UGL head record, so they must be set before it is made
            // below.
            v.lnummer = fieldText(lief, "PERSNR");
            v.knummer = fieldText(lief, "LNR");
        }
        lief.setOrder(1);
    }
    // The buffer is needed even when no UGL file was asked for: the head record is written in any
    // case, and if the buffer cannot be opened nothing is printed or booked.
    bool ok = uglPufferOeffnen();
    if (ok) {
        uglPufferLeeren(v.ugl);
        uglSatz(uglKop({v.knummer, v.lnummer, v.uglart, {}, xb::left(g<Session>().waehrungdf, 3), "04.00", v.uglsach,
                        g<Session>().arbdatum}));
        const Listenlauf l = bestell1(v);
        // With any other result the number stays unbooked, no file is written and `status` keeps
        // its value.
        if (l.ergebnis == Listenlauf::Ergebnis::Ausgegeben) {
            if (e.uglabfrage == "J") {
                const std::string datei =
                    uglDateiname("Bestellung_" + xb::alltrim(e.bestnrdf), g<Folders>().uglpfad);
                uglAusgeben(datei, v.ugl);
            }
            // Booked only when the firm's setting `bn` is "J" and the flag `bs` is not set.
            if (g<FirmSettings>().bn == "J" && !g<Messages>().bs) bestellnummerVerbuchen(e.bestnrdf, v.lkz, e.komm);
            // Only ever set to true, so the caller has to start it as false.
            if (status) *status = true;
        }
        dbf::workspace().area(area::UGL).close();
    }
    if (art.used()) art.clearFilter();
}

// The cancelled dialog: the order lines back in their first order.
void abgebrochen(const Erfassungsdruck& e) {
    dbf::WorkArea& zeilen = dbf::workspace().area(e.mselect);
    // Tested for an order first, since the area may be open without one.
    if (zeilen.used() && zeilen.orderCount() > 0) zeilen.setOrder(1);
}

}  // namespace

bool bdruck(Erfassungsdruck& e, bool* status) {
    const KeepSelected keep;
    g<Session>().faktart = "L";
    g<DialogState>().esca = false;
    std::string lanfrage = "B", druckformdf = std::string(10, ' ');
    if (dialog(e, lanfrage, druckformdf)) drucken(e, lanfrage, druckformdf, false, status);
    else abgebrochen(e);
    // Cleared after a print and after a cancel alike, so callers cannot tell a cancel from this
    // flag; an untouched `status` shows that nothing was put out.
    g<DialogState>().esca = false;
    return true;
}

namespace {

// The print dialog over one order's order lines, and its list.
void bestellzeilenDrucken(Erfassungsdruck& e, const std::string* jahr, bool* status) {
    const KeepSelected keep;
    g<Session>().faktart = "L";
    // The dialog's own answer counts, not a flag a cancelled line entry left.
    g<DialogState>().esca = false;
    std::string lanfrage = "B", druckformdf = std::string(10, ' ');
    if (dialogn(e, lanfrage, druckformdf, jahr)) {
        // The true selects the order-table rules in drucken: the "Bestellung_" name is kept and
        // the additional order texts are blanked.
        drucken(e, lanfrage, druckformdf, true, status);
        // Whatever the printing left in the flag is dropped, so afterwards it is true only when
        // the dialog itself was cancelled.
        g<DialogState>().esca = false;
    } else {
        abgebrochen(e);
        g<DialogState>().esca = true;
    }
}

}  // namespace

// Passing no year leaves the year row out of the dialog.
bool bdruckn(Erfassungsdruck& e, bool* status) {
    bestellzeilenDrucken(e, nullptr, status);
    return true;
}

bool bdruckd(Erfassungsdruck& e, bool* status) {
    bestellzeilenDrucken(e, &e.jahr, status);
    return true;
}

}  // namespace veq
