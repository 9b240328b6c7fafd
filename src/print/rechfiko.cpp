// The constants of the invoice-type forms ("Firmenkonstanten Rechnung"): the print-form
// and short-output letters, the e-invoice, letterhead and cash-discount switches and the
// four proposed closing lines of FIKONST5, and the cash-discount marker and the partial
// payment's proposed text of FIKONST7.
#include <array>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "print/invoiceprint.h"
#include "print/offerprint.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

// The values edited, as copies: every printout reads FIKONST5 at its start, so it stays
// shared, and a cancelled dialog leaves both tables as they were.
struct FormConstants {
    std::array<std::string, 9> rfiko;  // RFIKO1 .. RFIKO9
    std::string rfikox = "N";          // the e-invoice inside the invoice PDF
    std::array<std::string, 4> nt;
    std::string skmerkkenn = "   ", tztext;
    bool haveRfikox = false;  // tables of older versions lack the field
    std::string& r(int n) { return rfiko[static_cast<std::size_t>(n - 1)]; }
};

bool readConstants(FormConstants& c) {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    const dbf::WorkArea& k7 = dbf::workspace().area(area::FIKONST7);
    c.tztext = fieldText(k7, "V723");
    c.skmerkkenn = xb::padr(fieldText(k7, "V844"), 3);
    zuneu(area::FIKONST7);
    if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
    const dbf::WorkArea& k5 = dbf::workspace().area(area::FIKONST5);
    c.r(3) = "J";
    c.r(4) = "E";
    for (int n = 1; n <= 9; ++n) {
        const std::string field = "RFIKO" + std::to_string(n);
        if (k5.hasField(field)) c.r(n) = fieldText(k5, field);
    }
    if (k5.hasField("RFIKOX")) c.rfikox = fieldText(k5, "RFIKOX") == "J" ? "J" : "N";
    c.haveRfikox = k5.hasField("RFIKOX");
    for (std::size_t n = 0; n < 4; ++n) c.nt[n] = fieldText(k5, "NT" + std::to_string(n + 1));
    zuneu(area::FIKONST5);
    return true;
}

void buildDialog(ui::GetList& gl, FormConstants& c) {
    frameTop(gl);
    const double hz = g<Workstation>().hz;
    gl.text(6, 5, "Eingabe der Parameter für Rechnung und Gutschrift");
    auto letter = [&](double row, double lcol, double ecol, const char* caption, int n, const char* allowed) {
        gl.text(row, lcol, caption);
        std::string& var = c.r(n);
        gl.get(row + hz, ecol, ui::anchor(var, "rfiko" + std::to_string(n)), "!").withValid(oneOf(var, allowed));
    };
    gl.text(8, 5, "Druckform J/E/N für:");
    letter(9.5, 5, 30, "Rechnung/Gutschrift", 3, "JNE");
    letter(9.5, 40, 60, "Sofortrechnung", 4, "JNE");
    letter(9.5, 70, 85, "XRechnung", 9, "JN");
    if (c.haveRfikox) {
        // Only an invoice that writes its e-invoice can carry it.
        gl.text(9.5, 95, "E-Rechnung im PDF J/N");
        gl.get(9.5 + hz, 120, ui::anchor(c.rfikox, "rfikox"), "!")
            .withValid(oneOf(c.rfikox, "JN"))
            .withWhen([&c] { return c.r(9) == "J"; });
    }
    gl.text(11, 5, "Kurzausgabe:");
    letter(12.5, 5, 30, "Rechnung/Gutschrift", 5, "EJN");
    letter(12.5, 40, 60, "Sofortrechnung", 6, "EJN");
    letter(12.5, 70, 85, "Lieferschein", 8, "EJN");
    letter(12.5, 95, 120, "Auftragsbestätigung", 7, "EJN");
    letter(14, 5, 45, "Druck Firma in Kopftext A/J/N", 1, "JNA");
    letter(15.5, 5, 45, "Skonto vom Gesamtbetrag J/N", 2, "JN");
    gl.text(17, 5, "Anmerkungskennung");
    gl.get(17 + hz, 45, ui::anchor(c.skmerkkenn, "skmerkkenn"));
    gl.text(19, 5, "Eingabe von 4 Textzeilen als vorgeschlagener Nachtext");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(20.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(c.nt[n], "nt" + std::to_string(n + 1)));
    gl.text(27, 5, "Vorgabetext für Teilrechnung");
    gl.get(27 + hz, 45, ui::anchor(c.tztext, "tztext"));
    frameButtons(gl);
}

}  // namespace

void rechfiko() {
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    g<Workstation>().w_rahmtext1 = "Eingabe der Parameter für die Kopfseite von";
    g<Workstation>().w_rahmtext2 = "Rechnung und Gutschrift";
    FormConstants c;
    if (!readConstants(c)) return;
    ds.wnr = "H0430";
    ds.titelzeile = "Firmenkonstanten Rechnung";
    ui::GetList gl;
    buildDialog(gl, c);
    if (!ReadGuiPGDNunfit(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return;
    }
    const bool written = writeSettingsLocked(area::FIKONST5, "FIKONST5", [&](dbf::WorkArea& k5) {
        for (int n = 1; n <= 9; ++n) {
            const std::string field = "RFIKO" + std::to_string(n);
            if (k5.hasField(field)) k5.fieldPut(field, xb::Value(c.r(n)));
        }
        if (k5.hasField("RFIKOX")) k5.fieldPut("RFIKOX", xb::Value(c.r(9) == "J" ? c.rfikox : std::string("N")));
        for (std::size_t n = 0; n < 4; ++n) k5.fieldPut("NT" + std::to_string(n + 1), xb::Value(c.nt[n]));
    });
    if (written) {
        g<FirmSettings>().isxrechnung = c.r(9) == "J";
        g<FirmSettings>().isfacturx = c.haveRfikox && c.r(9) == "J" && c.rfikox == "J";
    }
    if (writeSettingsLocked(area::FIKONST7, "FIKONST7", [&](dbf::WorkArea& k7) {
            k7.fieldPut("V723", xb::Value(c.tztext));
            k7.fieldPut("V844", xb::Value(c.skmerkkenn));
        })) {
        g<DocumentContext>().skmerkkenn = c.skmerkkenn;
        g<DocumentContext>().lskexist = c.skmerkkenn != "   ";
    }
}

}  // namespace veq
