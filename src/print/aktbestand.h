#pragma once
// The stock of the article master after a printed invoice, immediate invoice or credit
// note: per article line the quantity that leaves or returns, asked and booked.

namespace veq {

// Walks the document in work area `vorselect` when the firm keeps stock (`xbestand`
// "J"): "R" takes the confirmed quantity of each article with a stock out of stock
// (asking first when that would leave a negative stock), any other letter books it back,
// whatever the stock. The quantities confirmed are booked as one change onto the stock
// each article holds under its lock (taken with the lock functions' question; an article
// another workstation holds is named, its stock unbooked). Closes the document
// afterwards; always true.
bool aktbestand(const char* rechart);

}  // namespace veq
