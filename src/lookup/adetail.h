#pragma once
// The article detail window: the prices of the article that the current record of the
// current work area names by its supplier code and article key.
#include <string>

namespace veq {

// Derived prices of the window, unrounded, each of the article's price unit as its list
// and net price are stored (common/priceunit.h): the group net price is the list price
// times the discount factor.
struct ArticlePrices {
    double gruppennetto = 0;
    double netto = 0;
    double endpreis = 0;
};
ArticlePrices articlePrices(double lpreis, double rgsatz, double npreis, double kgsatz);

// Shows the window "Detailanzeige" read-only, prints the article sheet on F5 (while the
// article sheet is registered) and puts the caller's work area, order and record back.
// A cancelled window sets `esca`. Always true.
bool adetail();

}  // namespace veq
