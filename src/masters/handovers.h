#pragma once
// The current customer or supplier handed to the programs outside: its web page to the
// browser, its address to the office program, a new mail to its address. The party is
// the current record of the customers (work area 9) while `faktart` is "K", else of the
// suppliers (work area 10). Each answers true; failures are told in the message window.
#include <string>
#include <string_view>

namespace veq {

// The web address as the browser gets it: trimmed, and "http://" in front of one that
// names no web scheme, so that it is never taken for an option or a file.
std::string webAddress(std::string_view address);

// Starts the browser of the PROGRAMM row "I1" with the address as its one argument (none
// for an empty address); "Internet-Browser mit der Kennung I1 nicht vorhanden" without
// such a row. The selected work area stays.
bool urluebergabe(std::string_view dokuname);
// The web page ADR5 of the party.
bool purl();
// A given web address.
bool npurl(std::string_view urlseite);
// The party as the single address of the office hand-over "adresse"; a supplier's portal
// access is never part of it. Leaves the party's area selected.
bool poffice();
// A new mail to the party's address ADR4 (its fill characters dropped): subject
// "KD-Nummer: " with the customer number, or "Ihre Kundennummer: " with the firm's number
// at the supplier. Leaves the party's area selected, in the order it had.
bool pmail();

}  // namespace veq
