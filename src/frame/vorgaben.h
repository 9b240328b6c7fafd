#pragma once
// The defaults step of the start: the second layer of program-wide values, the path
// table, the server drive and UNC prefix, the master tables, the workstation's window
// settings, and the firm's switches, constants, label texts and base tables.
#include <string>

namespace veq {

// Runs once at start. Answers true when every settings table was read; false when one
// could not be opened (a lock conflict the user gave up): its values keep their
// defaults, every later default is still set, and `esca` is true.
bool vorgaben();

// With the WFENSTER record current in the selected work area: copies its fields into
// the display globals. Answers true.
bool wfensterlese();

// The colour strings of the text-mode layouts, from FARBEN at its current record on.
bool farbausles();

// Parts of the defaults step, in the order vorgaben runs them.
namespace start {
void uncSettings();            // unc.xbm and its dialog
bool serverDrive(const std::string& plwdf1);  // FIKONST1 stays open in area 6
void siblingProgram();         // faktexe
void windowSettings();         // WFENSTER of the application number
bool customerAndEinvoice();    // PERSDAT order 1, isxrechnung
bool optionFlags();            // FIKONST7
void debtorAccounts();         // DEBIT
bool printerSettings();        // FIKONST8
bool testSwitches();           // FIKONST2 opened (stays open in area 32)
void layoutConstants();        // sp, meldezeile
void labelTexts();             // MASKTEXT.XBM, LISTE.XBM, ausschluss
bool firmConstants();          // FIKONST1
bool firmSwitches();           // FIKONST2 read (common/firmsettings.h), match index, currency ...
}  // namespace start

// The key-help texts of `mtext`.
void keyHelpTexts();

// The special-line list: 18 key words of 15 characters.
std::string ausschlussListe();

}  // namespace veq
