#pragma once
// The option checks of the printout dialogs and the header fields filled from the
// customer.

namespace veq {

// The valid rules of the printout dialogs' header-picture and switching-mode fields:
// false for a value outside "JNP" / "1JDKNP" (with a message when `mitbildex`); a
// "P" sends printer 1 (and for the picture printer 2) to the PDF printer, any other
// valid value puts back the printers saved before the dialog.
bool mitbildwahl(bool mitbildex);
bool schachtwahl(bool mitbildex);
// The rule of the copies field ("Druckanzahl"): at least one copy, since a printout of
// none would be booked without any output.
bool kopiezahlwahl(bool mitbildex);

// Header fields of the current header record (area 112): the header picture; the
// country code and the further address lines; the full place line with district.
bool istkopfbild();
bool adrextend();
bool ganzortpaste();

}  // namespace veq
