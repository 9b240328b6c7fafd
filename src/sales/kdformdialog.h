#pragma once
// What the two customer-service form dialogs share, by customer and by job: the check
// of the service program's tables and their opening for the run, the settings file,
// the dialog's lines from the object number down, the object looked up after the
// dialog and the question "Noch eine Ausgabe J/N".
#include <functional>
#include <string>

#include "sales/kdformwerte.h"

namespace ui {
class GetList;
}

namespace veq {

constexpr const char* kKdformTitel = "Druck eines Kundendienstformulars";

// Which of the service program's tables this installation has.
enum class KdDaten {
    Vorhanden,  // all of them: objects, fitters and printer proposal
    Fehlen,     // none: the form is printed without object data
    Halb,       // some, or a text-module table without its memo file: not usable
};
KdDaten kddaten();

// The line of the message window under the help id `wnr`.
void kdmelde(const std::string& wnr, const std::string& zeile);

// The service program's tables for the run: the objects open in area 29, the settings
// tables opened and closed again, the text modules open in area 20. With
// `druckerVorschlag` the printer is proposed from KDFIKO2 (the workstation's printer 1
// when it has no such field). False when one can't be opened (the opener has told).
bool kdtabellenOeffnen(bool druckerVorschlag);

// The settings file `kdform.xbm` in the list folder, which the own lists share.
std::string kdformDatei();

// The settings file `kdform.xbm` in the list folder: its "formname" variables restored,
// the last form taken proposed as `kd_formular`; and saved after a confirmed dialog.
void kdformLesen();
void kdformSichern();

// The dialog's lines from row `row` on: the object number of the customer `persnrdf`
// (shown, not editable, without the service program's tables), the job date with the
// object's fitter proposed, the fitter, the printer, the form and the five text lines.
// `kundeGewaehlt` runs when an object picked without a customer brought its customer.
void kdformFelder(ui::GetList& gl, KdFormWerte& w, bool mitObjekten, double row,
                  const std::function<void()>& kundeGewaehlt);

// After the dialog: the object `obnrdf` of the customer `persnrdf` looked up ("999" is
// none); KDOBJEKT stands on it for the print step. An object not on file is told and
// the form goes without object data.
void kdobjektSuchen(KdFormWerte& w, bool mitObjekten);

// "Noch eine Ausgabe J/N" under the help id `wnr`; false when the run ends: an "N", or
// the question left (then `esca` is set).
bool nochEineAusgabe(std::string& antwort, const std::string& wnr);

}  // namespace veq
