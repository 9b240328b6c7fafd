/*
 * Collects in one dialog what the printout of an immediate or partial invoice needs, leaving the
 * answers in the caller's SofortParameter and in the shared PrintOptions. The firm's defaults are
 * loaded once; after that each round proposes a number, reads the form and asks for whatever the
 * form's own fields have not yet asked. Two field checks open further windows, for cash discount
 * and delivery note, and report through flags that they ran. A cancelled dialog or an unreadable
 * settings table sets DialogState's esca and returns false.
 */
#include "print/sorech1.h"

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "print/belegnummer.h"
#include "print/offerprint.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "print/vatchoice.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

// The firm's defaults of the additional PDF and the header picture.
bool readDefaults() {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    printDefaults(dbf::workspace().area(area::FIKONST7));
    zuneu(area::FIKONST7);
    return true;
}

// The document's own number, else the counter of the circle as the proposal; false when
// FIKONST1 can't be read.
bool propose(SofortParameter& p) {
    // The caller's string sets the width, so it must arrive padded: at width 10, "4711" gets six
    // trailing blanks, while an empty string would leave no room for a number.
    const long breite = static_cast<long>(xb::len(p.annummer));
    if (g<FirmSettings>().rn == "J") {
        const KeepSelected keep;
        if (!openSettingsShared(area::FIKONST1, "FIKONST1")) return false;
        p.vorschlag = zaehlerstand(dbf::workspace().area(area::FIKONST1), zaehlerfeld(Belegart::Rechnung, p.rkreis));
        p.annummer = xb::padr(p.vorschlag, breite);
        zuneu(area::FIKONST1);
    }
    // Comes after the counter so that the document's own number wins; vorschlag still holds the
    // counter's value.
    if (!p.eigeneNummer.empty()) p.annummer = xb::padr(p.eigeneNummer, breite);
    return true;
}

// Both flags are set from field checks while the form is read. A field the user never enters may
// leave its flag unset, which is why sorech1 tests them afterwards.
bool runDialog(SofortParameter& p, bool& skaufruf, bool& islsdrck) {
    PrintOptions& o = g<PrintOptions>();
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, g<Workstation>().w_rahmtext1, "", g<Workstation>().w_rahmtext3, 2);
    auto letters = [&](double row, double lcol, double ecol, const char* caption, std::string& var,
                       const char* name, const char* allowed) -> ui::Item& {
        gl.text(row, lcol, caption);
        return gl.get(row + hz, ecol, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    gl.text(7, 5, "Kundennummer");
    gl.text(7, 30, p.kunde);
    gl.text(10, 5, "Rechnungsnummer");
    gl.get(10 + hz, 30, ui::anchor(p.annummer, "annummer"), "@K");
    gl.text(10, 80, "Rechnungsdatum");
    gl.get(10 + hz, 96, ui::anchor(p.datumdf, "datumdf"));
    gl.text(10, 120, "Formulartitel");
    if (g<FirmSettings>().isxpform) gl.get(10 + hz, 135, ui::anchor(p.xpform, "xpform"));
    else gl.text(10, 135, p.xpform);
    letters(11.5, 5, 30, "Kurzausgabe", p.kurz, "kurz", "JNE");
    letters(11.5, 40, 63, "Lohn anzeigen", p.lz, "lz", "JN");
    gl.text(13, 5, "Lieferschein J/N");
    gl.get(13 + hz, 30, ui::anchor(p.lsdruck, "lsdruck"), "!").withValid([&p, &islsdrck] {
        islsdrck = p.lsdruck == "J";
        return islsdruck(p);
    });
    letters(13, 40, 63, "Art.nummer anzeigen", p.oart, "oart", "JN");
    letters(14.5, 5, 30, "Rechnungskopie", p.rkopie, "rkopie", "JN");
    gl.text(14.5, 40, "Druckanzahl");
    gl.get(14.5 + hz, 63, ui::anchor(o.kopiezahl, "kopiezahl"), "@U 99");
    gl.text(14.5, 80, "Schacht");
    gl.get(14.5 + hz, 96, ui::anchor(o.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    // This switch and the § 13b switch further down constrain each other, so both rules work on
    // the same mitust, revchargedf and mitustBefore.
    letters(16, 5, 30, "mit Ust J/N", p.mitust, "mitust", "JN")
        .withValid(vatChargedRule(p.mitust, p.revchargedf, &p.mitustBefore));
    gl.text(16, 40, "USt-Satz");
    gl.get(16 + hz, 63, ui::anchor(p.ustzdf, "ustzdf", 1), "@U 99.9");
    gl.text(16, 80, "mit Skonto J/N");
    // The result of skonto is ignored here, so cancelling its window does not hold the user in the
    // field.
    gl.get(16 + hz, 96, ui::anchor(p.skzeige, "skzeige"), "!").withValid([&p, &skaufruf] {
        skaufruf = true;
        skonto("Ausdruck Sofortrechnung", p.terms, p.datumdf, p.ffz, p.skzeige);
        return true;
    });
    letters(17.5, 5, 30, "mit Langtext", p.mitlang, "mitlang", "JN");
    gl.text(17.5, 40, "mit Kopfbild J/N/P");
    gl.get(17.5 + hz, 63, ui::anchor(o.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    gl.text(17.5, 80, "Sonderformular");
    gl.get(17.5 + hz, 96, ui::anchor(p.formular, "formular"));
    printerFields(gl, 19, {5, 80, 120}, 12, false);
    letters(20.5, 5, 30, "zusätzlich in PDF J/N", o.pdfdrucken, "pdfdrucken", "JN");
    // Proposed as the job's earlier invoice stated it, else by the customer's switch.
    letters(20.5, 80, 120, "Reverse Charge (§ 13b) J/N", p.revchargedf, "revchargedf", "JN")
        .withValid(reverseChargeRule(p.revchargedf, p.mitust, p.mitustBefore));
    gl.text(22.5, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (mit Z1 beginnen!)");
    // The rows are 24, 25.5, 27 and 28.5, each plus hz, with the field names ntdf1 to ntdf4.
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(24 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(p.ntdf[n], "ntdf" + std::to_string(n + 1)));
    frameButtons(gl);
    return ReadGuiPGDNunfit(gl, ds.titelzeile);
}

}  // namespace

bool islsdruck(SofortParameter& p) {
    if (p.lsdruck != "J") {
        p.lsnummer = std::string(18, ' ');
        return true;
    }
    DialogState& ds = g<DialogState>();
    // This window can open from a field check of the running main dialog, which shares the title
    // and help id; they are put back below so that the main dialog keeps its own.
    const std::string titel = ds.titelzeile, wnr = ds.wnr;
    ds.titelzeile = xb::padr("Ausdruck Sofortrechnung / TZ-Rechnung", 50);
    ds.wnr = g<DocumentContext>().wnr6;
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Lieferschein Nr.");
    gl.get(3 + g<Workstation>().hz, 25, ui::anchor(p.lsnummer, "lsnummer"));
    ReadGui(gl, ds.titelzeile);
    ds.titelzeile = titel;
    ds.wnr = wnr;
    return true;
}

bool sorech1(SofortParameter& p) {
    DialogState& ds = g<DialogState>();
    PrintOptions& o = g<PrintOptions>();
    o.sformular = std::string(8, ' ');
    o.schacht = o.schachtdf;
    // Overwrites what the caller passed in mitlang and lz with the remembered print options.
    p.mitlang = o.rmitlang;
    p.lz = o.rlz;
    if (!readDefaults()) {
        ds.esca = true;
        return false;
    }
    p.rkopie = g<FirmSettings>().rrkopie == "N" ? "N" : "J";
    g<Workstation>().w_rahmtext1 =
        xb::padr(p.teilrechnung ? "Ausdruck einer Teilrechnung" : "Ausdruck einer Sofortrechnung", 35);
    g<Workstation>().w_rahmtext2 = "";
    p.lsdruck = "N";
    // Declared outside the loop: the terms are asked for once, even if a blank number brings the
    // dialog up again.
    bool skaufruf = false;
    do {
        if (!propose(p)) {
            ds.esca = true;
            return false;
        }
        ds.wnr = p.teilrechnung ? "H1710" : "H1505";
        ds.esca = false;
        // Reset in each round, because the delivery-note number is blanked in each round too.
        bool islsdrck = false;
        p.lsnummer = std::string(20, ' ');
        g<FirmSettings>().valutadf = "EUR";
        ds.titelzeile = g<Workstation>().w_rahmtext1;
        const bool confirmed = runDialog(p, skaufruf, islsdrck);
        o.sformular = p.formular;
        if (!confirmed || ds.esca) {
            ds.esca = true;
            return false;
        }
        // Reached with the flag unset only if the discount field's check did not run; here, unlike
        // in that check, a false from skonto cancels the whole dialog.
        if (!skaufruf && !skonto("", p.terms, p.datumdf, p.ffz, p.skzeige)) {
            ds.esca = true;
            return false;
        }
        skaufruf = true;
        // In a repeated round lsdruck may still be "J" from before; if its field is then passed
        // over, the number is asked for here.
        if (p.lsdruck == "J" && !islsdrck) islsdruck(p);
        // A wanted copy with a count of 0 becomes 1, but with schacht "N" the count stays 0.
        if (p.rkopie == "J" && o.kopiezahl < 1 && o.schacht != "N") o.kopiezahl = 1;
    } while (xb::blank(p.annummer));
    return true;
}

}  // namespace veq
