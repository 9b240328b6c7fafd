#pragma once
// The material order lists ("Ausdruck Materialbestellung"): for a job's document, or
// the lines of the order capture, one list per supplier, printed as an order, a price
// enquiry or another list, optionally written as a UGL order file, numbered from the
// order counter; in the print menu list after list until no further one is wanted.
#include <string>
#include <vector>

#include "purchasing/bestellvars.h"
#include "purchasing/lkzsuchx.h"

namespace veq {

// The print menu and the editor (Ctrl+B): the job's document of kind `vor` and number
// `nummerdf`; the editor's document stays open (`vormbestell`).
void bestell();

// The order capture: its lines in work area 25, its supplier, order number,
// commission and supplier list; one list.
struct Erfassung {
    std::string alieferer, bestnrdf, komm, kurznamedf, lieferliste;
};
void bestell(const Erfassung& e);

// A table an order run needs, opened shared into `area` unless it is open there. False,
// after a message, when it is missing, damaged or held.
bool bestelltabelle(int area, const char* name, const std::string& folder, const std::vector<std::string>& indexes = {});

// Shared by the order lists over the order table. The start of a run: the office
// address, the order parameters and closing texts, the UGL buffer, the suppliers. False
// after a message.
bool bestellVorbereiten(BestellVars& v);
// The lists of one confirmed dialog: one pass per supplier of `v.lieferer` ("99": each
// code of `v.lieferliste`), each built, printed and, when asked, written as a UGL file;
// a number drawn for it only while `v.bvor` is false. False when the run ends.
bool bestellListen(BestellVars& v, const LieferKennung& k);

// The name of a list's UGL file: blank gives "temp", ".ugl" is added unless the name
// has it, a name without a folder goes into `ordner`.
std::string uglDateiname(const std::string& eingabe, const std::string& ordner);

}  // namespace veq
