#pragma once
// Drives and folders, the first step of the cancel and OK buttons, and the helpers
// that earlier versions needed and callers still call: they take their arguments and
// do nothing.
#include <string_view>

namespace veq {

// Makes the folder current; false when it cannot be entered.
bool chdir(std::string_view changepfad);
// True for a drive of kind 1 to 3 (floppy, removable, fixed); otherwise the message
// "Kein gültiges Laufwerk" (help id "H9201") and false.
bool isdrive(std::string_view islw);
bool isfloppy(std::string_view islw);
bool isfixed(std::string_view islw);

// Cancel button: the global `abbruch` becomes the opposite of `lStatus`, the answer of the last dialog.
bool abbruch();
// OK button: clears `esca`.
bool eingabe();
bool weiter();

// True when the folder exists.
bool isdir(std::string_view name);

// Inert.
bool fhelp(std::string_view fnr = {});
bool aus(std::string_view vart = {}, double zeile = 0, double spalte = 0, std::string_view textzeile = {});
bool box(double wartezeit = 0, std::string_view hilfe = {}, int zeilen = 0, std::string_view zeile1 = {});
bool flen(int handle = 0);
bool flocate(int handle = 0, std::string_view suchtext = {}, bool gross = false);
bool bliovlclr();
bool cur();  // sounds the placeholder signal
bool vorsch(double vrow = 0, double vcol = 0);
bool rahmen();
bool prozab();
bool farbmenu();
bool umsatz();
bool blerrprg();
bool freadline();
void funkt2();

}  // namespace veq
