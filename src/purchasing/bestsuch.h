#pragma once
// The registers of the orders: the order-number register BESTELLS, where a capture
// records the number it starts, and the order register BESTELL of the settings folder,
// from which the order-number fields of the order lists pick a number.
#include <string>

namespace veq {

// Records order `bestnr` with supplier `lkz`, commission `komm` and the working date:
// one entry per number, an existing one updated under its lock. Nothing when the
// register is missing or held. True.
bool bestell2n(const std::string& bestnr, const std::string& lkz, const std::string& komm);

// The check of an order-number field: a blank `bestnrdf` opens "Anzeige der Bestellungen"
// over the order register (S searches, F5 prints the material order list), and the
// number of the entry confirmed goes into the field; a cancel leaves it blank. A number
// typed passes without a window. The register stays open in its area. True.
bool bestsuch(std::string& bestnrdf);

}  // namespace veq
