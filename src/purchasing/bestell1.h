#pragma once
// The order list of one supplier: the print header PSBESTEL and the print lines
// PBESTELL filled from the line source (a job's document or the order capture's lines,
// current in work area `vorselect`), the UGL positions and end record appended to the
// line buffer, and the list printed with the form of its kind and address.
#include <string>

#include "purchasing/bestellvars.h"

namespace veq {

struct Listenlauf {
    enum class Ergebnis {
        Ausgegeben,     // printed or written as PDF
        NichtAusgegeben,  // not put out: cancelled, only looked at, or no form for the kind
        OhneInhalt,     // no line with a quantity: nothing printed, told
        Fehler,         // a work table could not be opened (the opener told why)
    };
    Ergebnis ergebnis = Ergebnis::Fehler;
    std::string formular;  // the form it was printed with
};

// The report form of a list: "bestell"/"bestella" for an order without/with a delivery
// address, "anfrage"/"anfragea" for a price enquiry, the form named for another list;
// none for another kind.
std::string bestellformular(const std::string& lanfrage, const std::string& ladr, const std::string& druckformdf);

// Whether a line of the source belongs on the list of supplier `lkz` (blank: the lines
// without a supplier), by its supplier `lieferer` and record kind `ga` and the list's
// article kind `eka` ("A" all articles, "E" with the own articles "EI", "L" without)
// and all-articles switch `allart`.
bool aufListe(const std::string& lieferer, const std::string& lkz, const std::string& ga, const std::string& eka,
              const std::string& allart);

// The same for a line of an order of the order table, whose supplier is its own: the
// list of `lkz` takes its lines (blank: the lines without supplier), and with `eka` "E"
// also the own articles "EI".
bool aufBestellliste(const std::string& lieferer, const std::string& lkz, const std::string& eka);

Listenlauf bestell1(BestellVars& v);

// The letterhead and the print header of an order to supplier `v.lkz` (LIEFDAT standing
// on him) filled, and the print lines opened empty. False after the opener's message.
bool bestellkopf(const BestellVars& v);

}  // namespace veq
