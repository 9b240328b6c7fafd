#pragma once
// The article of an order line: the number typed in the order-line dialogs looked up in
// the article master (the supplier asked where several carry it), or found in the
// article search; and the search's read-in key F7, which writes the article under its
// cursor into the current order line.
#include <string>

namespace veq {

// The check of the "Artikelnummer" fields of the order-line entry and mask. Leaves the
// article in `artschdf`, the session's `lkz` and `artikeltext`, and the article master
// on it; "E" alone (a free line) leaves them as they are. A search left without a
// choice changes nothing, unless F7 wrote into the line meanwhile: then the line's
// article is taken. The caller's work area is selected again. Always true.
bool artsuchm(const std::string& sartsuch);

// F7 of the article search while an order is captured, on the order line current in the
// selected area: the article current in the master with quantity 1 at line `aposdf` +
// 100; the same article (number and supplier) again in the same search raises the
// quantity by 1. True.
bool matbestlese();

}  // namespace veq
