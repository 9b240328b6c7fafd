#pragma once
// What the document printouts keep beside the program state: the printer choices
// saved before a printout dialog (printer 1 is the state's `drucker1r`), the hint
// beside the header-picture field, and the town whose district line is written with
// the town's plate prefix (a firm setting, empty unless the firm sets it).
#include <string>

namespace veq {

struct PrintoutState {
    std::string drucker2r, drucker3r;
    std::string kopfbildmeldung = std::string(25, ' ');
    std::string ganzortStadt, ganzortKfz;  // town name, and its plate prefix ending in "-"
    std::string summtext1;                 // caption of the totals window for the current run
};
PrintoutState& printoutState();

// The valid rules of the printout dialogs' header-picture and switching-mode fields:
// false for a value outside "JNP" / "1JDKNP" (with a message when `mitbildex`); a
// "P" sends printer 1 (and for the picture printer 2) to the PDF printer, any other
// valid value puts back the printers saved before the dialog.
bool mitbildwahl(bool mitbildex);
bool schachtwahl(bool mitbildex);

// Header fields of the current header record (area 112): the header picture; the
// country code and the further address lines; the full place line with district.
bool istkopfbild();
bool adrextend();
bool ganzortpaste();

}  // namespace veq
