/*
 * Fills the one record of the print header with a delivery address and lets the user correct it.
 * adressfeld1 blanks the record, lets the routine for the address letter write its fields, and
 * commits. adressfeld runs that first, then edits copies of the fields; a change of the kind runs
 * adressfeld1 again and reloads the copies. Customer and object are asked in small dialogs whose
 * checks share the lookup, picker and session state, and an address is written only when the
 * dialog was confirmed and its lookups succeeded.
 */
#include "purchasing/adressfeld.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/kdsuchn.h"
#include "lookup/obsuch1.h"
#include "print/printkit.h"
#include "purchasing/bestellregeln.h"
#include "purchasing/pbestell.h"
#include "purchasing/kdaufsuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/lookup.h"
#include "state/pickers.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/orderlayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

void setzen(const char* feld, const std::string& wert) { putField(bestellkopf(), feld, xb::Value(wert)); }

void buero(const BestellVars& v) {
    setzen("LNAME", v.lnamedf);
    setzen("LNAME2", v.lname2df);
    setzen("LNAME3", v.lname3df);
    setzen("LSTRASSE", v.lstrassedf);
    // A firm in Germany puts no country in front of its postcode.
    setzen("LLAND", xb::alltrim(v.llanddf) == "D" ? std::string(6, ' ') : v.llanddf);
    setzen("LPLZ", v.lplzdf);
    setzen("LORT", v.lortdf);
}

void kunde(const dbf::WorkArea& k) {
    setzen("LNAME", fieldText(k, "ADR1"));
    // The outer trim removes the blank that joins the two names when one is empty: no VORNAME and
    // NAME "Meier" give "Meier", not " Meier".
    setzen("LNAME1", xb::alltrim(xb::alltrim(fieldText(k, "VORNAME")) + " " + fieldText(k, "NAME")));
    setzen("LNAME2", fieldText(k, "ADR2"));
    setzen("LSTRASSE", fieldText(k, "ADR3"));
    setzen("LLAND", fieldText(k, "IKZ"));
    setzen("LPLZ", fieldText(k, "PLZ"));
    setzen("LORT", fieldText(k, "ORT"));
}

// Writes neither LLAND nor LNAME1; both stay blank because adressfeld1 starts from a blank record.
void objekt(const dbf::WorkArea& o) {
    setzen("LNAME", fieldText(o, "OBADR1"));
    setzen("LNAME2", fieldText(o, "OBADR2"));
    setzen("LSTRASSE", fieldText(o, "OBADR3"));
    setzen("LPLZ", fieldText(o, "OBPLZ"));
    setzen("LORT", fieldText(o, "OBORT"));
}

// The customer field of the small dialogs where the job names no customer: a number
// or short name looked up, or a customer chosen from the list.
struct Kundensuche {
    std::string persnrsuch = std::string(5, ' ');
    bool gefunden = false;
};
// The check keeps references to `k` and `v`, so both must outlive the reading of `gl`. It accepts
// every entry, so the user can leave the field with an unknown number; the caller has to test
// `k.gefunden`.
void kundenfeld(ui::GetList& gl, Kundensuche& k, BestellVars& v, const std::string& picture, double col) {
    gl.get(3 + g<Workstation>().hz, col, ui::anchor(k.persnrsuch, "persnrsuch"), picture).withValid([&k, &v] {
        g<LookupState>().foart = "K";
        const Lookup found = kdsuche(k.persnrsuch, true);
        // Set anew at each lookup, so a wrong number typed after a good one takes the earlier hit
        // back.
        k.gefunden = found == Lookup::Found || found == Lookup::Picked;
        if (k.gefunden) v.kundenname = fieldText(dbf::workspace().area(area::PERSDAT), "ADR1");
        refreshRunning();
        return true;
    });
}

// "K": the job's customer, or the customer asked for.
void kundenadresse(BestellVars& v) {
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    bool gefunden = false;
    if (v.bvor) {
        Kundensuche k;
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(3, 5, "Kundennummer");
        kundenfeld(gl, k, v, "99999", 20);
        gefunden = ReadGui(gl, g<DialogState>().titelzeile) && k.gefunden;
    } else if (kunden.used()) {
        // Without a dialog the session's customer number is looked up, and the table is left on
        // that record for kunde to read.
        kunden.setOrder(1);
        gefunden = recordOfNumber(kunden, kCustomerNumber, g<Session>().persnrdf);
    }
    if (gefunden && kunden.used() && !kunden.eof()) kunde(kunden);
}

// "O" and "S": the object of the customer (and for "S" of a customer-service order).
void objektadresse(BestellVars& v, bool serviceauftrag) {
    if (!kundendienstTabelle(area::KDOBJEKT, "kdobjekt", g<Folders>().kdpfad, "kdobjekt")) return;
    dbf::WorkArea& objekte = dbf::workspace().area(area::KDOBJEKT);
    objekte.setOrder(1);
    PickerState& p = g<PickerState>();
    // The object field and its lookup work on the picker state, not on `v`; the number is copied
    // in here and back after the dialog.
    p.obnrdf = v.obnrdf;
    if (serviceauftrag) v.obaufdf = "001";
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    // Cleared because the final test reads it: a flag left by an earlier dialog would count as a
    // cancel here.
    ds.esca = false;
    const double col = serviceauftrag ? 25 : 20;
    Kundensuche k;
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Kundennummer");
    if (v.bvor) {
        v.kundenname = std::string(30, ' ');
        kundenfeld(gl, k, v, "!!!!!", col);
        gl.text(3, col + 10, " ").withId("kundenname");
    } else {
        // The customer is fixed by the job, so it counts as found and its number is only shown.
        k.gefunden = true;
        gl.text(3, col, wholeNumberRounded(g<Session>().persnrdf)).withFont(w.textfont1);
    }
    gl.text(4.5, 5, "Objektnummer");
    gl.get(4.5 + w.hz, col, ui::anchor(p.obnrdf, "obnrdf"), "999").withValid([] {
        obsuch1();
        refreshRunning();
        return true;
    });
    // True from the start where no order field is shown, that is for "O" or when the customer is
    // asked for. For "S" with a known customer it starts false, and only the check of the order
    // field can set it.
    bool auftragOk = !serviceauftrag || v.bvor;
    if (serviceauftrag && !v.bvor) {
        gl.text(6, 5, "KD-Auftrag");
        gl.get(6 + w.hz, col, ui::anchor(v.obaufdf, "obaufdf"), "999").withValid([&v, &auftragOk] {
            kdaufsuch(v.obaufdf, 'E');
            auftragOk = dbf::workspace().area(area::KDAUFDAT).found() && !g<DialogState>().esca;
            refreshRunning();
            return true;
        });
    }
    const bool bestaetigt = ReadGui(gl, ds.titelzeile);
    v.obnrdf = p.obnrdf;
    // The object counts when it is the one asked for: of this customer, by this number.
    const std::string obnr = xb::rtrim(fieldText(objekte, "OBNR"));
    // OBNR is trimmed first so that its last three characters are digits and not padding: an OBNR
    // ending in "007" matches the entry "007". The customer is compared too, since the same three
    // digits can occur under another customer.
    const bool passt = !objekte.eof() && wholeNumberIn(fieldText(objekte, "PERSNR")) == g<Session>().persnrdf &&
                       xb::right(obnr, 3) == p.obnrdf;
    if (bestaetigt && !ds.esca && k.gefunden && passt && auftragOk) objekt(objekte);
}

}  // namespace

bool adressfeld1(BestellVars& v, const std::string& typ) {
    const KeepSelected keep;
    if (!openListTable(area::PRINT_HEADER, "PSBESTEL", &psbestelstruct)) return false;
    // Comes before any address is written, so fields that a kind does not fill cannot keep values
    // of the address before.
    einLeererSatz(bestellkopf());
    putField(bestellkopf(), "LINK", xb::Value(std::string("1")));
    // Any other letter falls through the chain and leaves the address blank; the record is
    // committed all the same.
    if (typ == "B") buero(v);
    else if (typ == "K") kundenadresse(v);
    else if (typ == "O") objektadresse(v, false);
    else if (typ == "S") objektadresse(v, true);
    bestellkopf().commit();
    return true;
}

bool adressfeld(BestellVars& v) {
    DialogState& ds = g<DialogState>();
    if (!adressfeld1(v, v.ladr)) return false;
    ds.wnr = "H2753";
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Übergabe Adressdaten an den Report und an UGL";
    w.w_rahmtext2 = "  ";
    v.adresstyp = v.ladr;
    // The address lines are edited in a copy; OK writes them into the record.
    struct Zeile {
        const char* feld;
        const char* label;
        double row;
        std::string wert;
    };
    // The entries of the dialog are bound to `wert` inside these elements, so the vector must not
    // grow or shrink while the dialog runs.
    std::vector<Zeile> zeilen = {{"LNAME", "Firma", 13, ""},         {"LNAME1", "Vorname + Name", 14.5, ""},
                                 {"LNAME2", "Zusatzfeld Name", 16, ""}, {"LLAND", "Land", 17.5, ""},
                                 {"LPLZ", "PLZ", 19, ""},             {"LORT", "Ort", 20.5, ""},
                                 {"LSTRASSE", "Strasse", 22, ""}};
    const auto lesen = [&zeilen] {
        for (Zeile& z : zeilen) z.wert = bestellkopf().hasField(z.feld) ? fieldText(bestellkopf(), z.feld) : "";
    };
    lesen();
    ds.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(6, 5, "Auftrag");
    gl.text(6, 25, v.aufname).withFont(w.textfont1);
    gl.text(7.5, 5, "Lieferer");
    gl.text(7.5, 25, v.lkz + "  " + xb::alltrim(v.lieferername)).withFont(w.textfont1);
    gl.text(10, 5, "Lieferadresse dieser Bestellung");
    gl.text(11.5, 5, "Adresstyp");
    // What ladr leaves in `v.ladr` counts, not the letter typed. The record is then filled anew
    // and the copies reloaded, so corrections typed into the lines before are lost.
    gl.get(11.5, 25, ui::anchor(v.adresstyp, "adresstyp"), "!").withValid([&v, &lesen] {
        ladr(v, v.adresstyp);
        v.adresstyp = v.ladr;
        adressfeld1(v, v.adresstyp);
        lesen();
        refreshRunning();
        return true;
    });
    for (Zeile& z : zeilen) {
        if (!bestellkopf().hasField(z.feld)) continue;
        gl.text(z.row, 5, z.label);
        gl.get(z.row + w.hz, 25, ui::anchor(z.wert, z.feld));
    }
    frameButtons(gl);
    v.druckformdf = xb::alltrim(v.druckformdf);
    const bool ok = ReadGuiPGDN(gl, g<DialogState>().titelzeile) && !ds.esca;
    if (!ok) {
        // Set on both ways out, so a caller that reads only the flag also sees a dialog that was
        // left unconfirmed.
        ds.esca = true;
        return false;
    }
    for (const Zeile& z : zeilen) putField(bestellkopf(), z.feld, xb::Value(z.wert));
    bestellkopf().commit();
    return true;
}

}  // namespace veq
