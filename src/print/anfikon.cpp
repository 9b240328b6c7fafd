// The header constants of offers, bills of quantities and order confirmations
// ("Firmenkonstanten Angebot"): three print switches and the four proposed closing lines
// of FIKONST3, and the offer-binding days in FIKONST1.
#include <array>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "print/offerprint.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/workstation.h"

namespace veq {

namespace {

// The values edited, as copies: the printouts of other workstations read FIKONST3 while
// the dialog is open, and a cancelled dialog leaves both tables as they were.
struct HeaderConstants {
    // Each switch holds one letter, and the dialog limits it to a set of three; the sets are
    // listed where buildDialog calls letter.
    std::string afiko3, afiko5, afiko1;
    std::array<std::string, 4> nt;
    // Days the offer stays binding. The dialog's picture admits two digits, and the value is
    // written back without decimals.
    double sk2 = 0;
};

// Copies the values of one table before it opens the next. False means a table could not be
// opened: c may then be partly filled, so the caller must not show or write it.
bool readConstants(HeaderConstants& c) {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST1, "FIKONST1")) return false;
    c.sk2 = fieldNumber(dbf::workspace().area(area::FIKONST1), "SK2");
    zuneu(area::FIKONST1);
    if (!openSettingsShared(area::FIKONST3, "FIKONST3")) return false;
    const dbf::WorkArea& k3 = dbf::workspace().area(area::FIKONST3);
    c.afiko3 = fieldText(k3, "AFIKO3");
    c.afiko5 = fieldText(k3, "AFIKO5");
    c.afiko1 = fieldText(k3, "AFIKO1");
    for (std::size_t n = 0; n < 4; ++n) c.nt[n] = fieldText(k3, "NT" + std::to_string(n + 1));
    zuneu(area::FIKONST3);
    return true;
}

// The gets are anchored to the members of c, so c has to outlive the reading of gl; anfikon
// declares c first for that.
void buildDialog(ui::GetList& gl, HeaderConstants& c) {
    frameTop(gl);
    const double hz = g<Workstation>().hz;
    gl.text(6, 5, "Eingabe der Parameter für Angebot und Leistungsverzeichnis");
    // The picture "!" turns the input into capitals, so the allowed sets need only capital
    // letters.
    auto letter = [&](double row, const char* caption, std::string& var, const char* name, const char* allowed) {
        gl.text(row, 5, caption);
        gl.get(row + hz, 45, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    letter(8, "Druckform J/E/N", c.afiko3, "afiko3", "JNE");
    letter(9.5, "Kurzausgabe Angebot", c.afiko5, "afiko5", "EJN");
    letter(11, "Druck Firma in Kopftext A/J/N", c.afiko1, "afiko1", "JNA");
    gl.text(12.5, 5, "Angebotsbindung in Tagen");
    gl.get(12.5 + hz, 45, ui::anchor(c.sk2, "sk2df"), "@U 99");
    gl.text(15, 5, "Eingabe von 4 Textzeilen als vorgeschlagener Nachtext");
    // The four lines stand 1.5 rows apart, at 16.5, 18, 19.5 and 21, each shifted by hz.
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(16.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(c.nt[n], "nt" + std::to_string(n + 1)));
    frameButtons(gl);
}

}  // namespace

void anfikon() {
    // Cleared before the dialog, so that a value left by an earlier one does not count as a cancel
    // here.
    g<DialogState>().esca = false;
    g<Workstation>().w_rahmtext1 = "Eingabe der Parameter für die Kopfseite von ";
    g<Workstation>().w_rahmtext2 = "Angebot und Leistungsverzeichnis";
    HeaderConstants c;
    if (!readConstants(c)) return;
    g<DialogState>().wnr = "H0420";
    g<DialogState>().titelzeile = "Firmenkonstanten Angebot";
    ui::GetList gl;
    buildDialog(gl, c);
    // Either sign counts as a cancel, and esca is set in both cases, so a caller can tell from
    // esca alone.
    if (!ReadGuiPGDNunfit(gl, g<DialogState>().titelzeile) || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return;
    }
    // Reached only after the confirmation. Each table is written by its own call, so neither is
    // held while the user types.
    writeSettingsLocked(area::FIKONST3, "FIKONST3", [&](dbf::WorkArea& k3) {
        k3.fieldPut("AFIKO3", xb::Value(c.afiko3));
        k3.fieldPut("AFIKO5", xb::Value(c.afiko5));
        k3.fieldPut("AFIKO1", xb::Value(c.afiko1));
        for (std::size_t n = 0; n < 4; ++n) k3.fieldPut("NT" + std::to_string(n + 1), xb::Value(c.nt[n]));
    });
    writeSettingsLocked(area::FIKONST1, "FIKONST1",
                [&](dbf::WorkArea& k1) { k1.fieldPut("SK2", xb::Value(c.sk2, 0)); });
}

}  // namespace veq
