#pragma once
// The article price list of a supplier's product group, a supplier or the whole article
// file, on list or calculated prices with a general surcharge, over PARTVKLS with the
// forms "artvkls1" (without the list-price column) and "artvkls2"; list after list.
#include <string>

#include "masters/masterlist.h"

namespace veq {

struct PriceListOptions {
    std::string mitrab = "K";    // price basis: L list price, K calculated price
    std::string artzeige = "N";  // the second text line printed
    double afaktor = 0;          // general surcharge in percent
    std::string al = "J", ar = "J", av = "J";  // list price, discount/surcharge, sales price columns
};

// The sales price of the current article of work area 1 (its discount and calculation
// groups following it in areas 5 and 4): basis L the list price, basis K the net price
// where the article has one, else the list price times the discount factor, then times
// the calculation factor; both with the surcharge. A group without a record or with
// factor 0 counts 1.
struct ListedPrice {
    double vkp = 0, rgproz = 0, kgproz = 0;
};
ListedPrice artvklstPrice(const PriceListOptions& o);

// The discount and surcharge percentages as printed: each right-aligned with two decimals
// and room for three-digit surcharges, followed by a blank.
std::string percentagesText(double rgproz, double kgproz);

void artvklst(const CancelToken& cancelled = escPressed);

}  // namespace veq
