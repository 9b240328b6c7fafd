#pragma once
// The numbers of the material orders: the counter BESTNR of the order parameters
// FIKONST9 (BNUMMER of FIKONST1 only where an installation has no FIKONST9), and the
// order register "bestell" of the settings folder, one entry per number put out.
//
// A number is drawn for one order list under the counter record's lock, with the
// counter read again under it: a kept proposal takes the counter as it stands then, so
// that two workstations printing at once get two numbers. A number at or above the
// counter (the text before the trailing digits first, then the digits by value)
// moves the counter past it (rnwandel); the register entry is written in the same step.
// A number the register holds is refused, except by a capture, which opens that order
// again. When nothing of the list was put out, the number is given back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veq {

// The number an order list proposes: the counter as it stands ("1" while it is blank),
// or the next number after it the order register does not hold.
// None, after a message, when the counter cannot be read (its table missing, damaged
// or held).
std::optional<std::string> bestellnummerVorschlag();

struct Bestellnummer {
    bool ok = false;
    std::string nummer;      // the number the list carries
    std::string vorher;      // the counter before the draw
    bool vorgerueckt = false;  // the counter moved for this number
    bool eingetragen = false;  // the register holds an entry for it
    bool vorhanden = false;    // an order the register held already, opened again: nothing drawn
    std::string kommission;    // the commission the register holds for such an order
};

// Draws the number of an order list for supplier `lkz` ("99": all, registered blank)
// and commission `komm`: the proposal kept takes the counter, a typed `vorschlag`
// itself; a kept proposal the register holds moves on to the next free number. Refused,
// with a message, when the counter or the register is not to be had, the number is
// blank, the register holds it already, or the counter would have to move past it and
// its successor does not fit the 15 places.
Bestellnummer bestellnummerZiehen(std::string_view vorschlag, bool vorschlagBehalten, std::string_view lkz,
                                  std::string_view komm);

// The number of a capture's entry dialog: a typed number the register holds whose
// lines `zeilenDa` finds in the capture's table is that order, opened again to be
// continued, corrected or printed (`vorhanden`, nothing drawn, nothing to give back),
// when it is the order of supplier `lkz`; the order of another supplier is refused,
// after a message naming its supplier. Any other number is drawn as bestellnummerZiehen
// draws it, so a registered one whose lines live elsewhere (a job's material-order
// list) is refused as spent.
Bestellnummer bestellnummerErfassen(std::string_view getippt, bool vorschlagBehalten, std::string_view lkz,
                                    std::string_view komm, const std::function<bool(const std::string&)>& zeilenDa);

// Books a number an order was put out with that was not drawn here (the capture's own
// number): the counter moved past it when it is at or above the counter, its register
// entry written unless there is one; with `umsatz` the entry, new or found, carries it
// with the supplier, commission and date; without `vorruecken` the counter stays. Not
// ok, after a message, when the counter or the register is not to be had; what it did
// can be given back.
Bestellnummer bestellnummerVerbuchen(std::string_view nummer, std::string_view lkz, std::string_view komm,
                                     std::optional<double> umsatz = std::nullopt, bool vorruecken = true);

// Gives a drawn number back: its register entry removed, and the counter put back when
// nobody drew after it. Answers whether the counter was put back.
bool bestellnummerZurueckgeben(const Bestellnummer& n);

}  // namespace veq
