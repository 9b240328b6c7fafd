#pragma once
// The printer master DRUCKTAB: its entry dialog, the picker and the name lookups the
// printing side uses, and the opener they share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog.h"

namespace veq {

// Opens DRUCKTAB shared into work area 15 (selected afterwards) unless a table is open
// there; false (area closed) when it cannot be opened.
bool openDrucktab();

// The picker over work area 15: the printer under the cursor stays current; `esca`
// is false after OK or Enter, true after a cancel.
bool druckwahl();

// Finds `p_drucker` (a prefix of a name) in the master, or lets the user pick one,
// and puts the printer's name into slot `lfd` (1, 2, any other 3); the master stays on
// that printer. A no-printer name ("---", "LEER") changes nothing. Answers false when
// the picker was cancelled: the slot then keeps its value and `esca` is set.
bool drucksuch2(std::string_view p_drucker, int lfd);

// The list print's lookup; also reads DAUSWAHL and MELDUNG of FIKONST8. Answers the
// stored name of the printer found or chosen (also set into drucker1); nothing when
// the master cannot be opened or the picker was cancelled.
struct DrucksuchVars {
    std::string druckerdf, edrdf, kompatdf, dauswahldf = "N";
};
std::optional<std::string> drucksuch(std::string_view p_druckerdf, DrucksuchVars* vars = nullptr);

// A browse key handler with a search key: "S" opens the search box over the selected
// work area and redraws the dialog's browse "oFlbrowse" (F4 is no "s"); Enter
// confirms, Esc cancels without touching `esca`.
int MyHandlerdru(const ui::Event& e, ui::Dialog& dialog, ui::Item* reference);

// The first-printer lookup: an exact seek of `druckerdf` (soft), else the picker; sets
// drucker1, `druckerdf` and `druckername`.
bool drucksu1(std::string& druckerdf, std::string* druckername = nullptr);

// The printer master entry "Druckererfassung" and the rule of its key field.
struct PrinterfVars {
    std::string druckerdf = std::string(8, ' ');
    std::string edrdf = std::string(30, ' ');
    std::string kompatdf = std::string(30, ' ');
    std::string storedEdr;  // the printer as the record holds it, which another workstation may have
    bool druckerneu = false;
    std::string antwort = "J";
};
void PRINTERF();
bool drucksuch1(PrinterfVars& v);

// The printers of this machine that a printer master record may name (from CUPS); a
// test puts a list of its own in their place (nullopt: CUPS again).
std::vector<std::string> cupsPrinters();
void setCupsPrinters(std::optional<std::vector<std::string>> printers);
// The rule of the printer field: an empty name, a printer of this machine, the name the
// record holds already, or any name for the program printer "PDF" (the built-in PDF
// output); another name is refused with a message.
bool edrpruef(const PrinterfVars& v);

// Printer deletion "Druckerlöschung".
void printdel();

// The printer-control settings "Firmenkonstanten Druckersteuerung".
void fikodrck();

}  // namespace veq
