#pragma once
// The composition of a document's titles after the totals walk: one row per title with
// its total, minutes and wage, the sum of the titles and the lines outside every title.
#include <string>

#include "print/passvars.h"

namespace veq {

struct Vormaske;

// The figures of the composition.
struct TitleComposition {
    bool ldiff = false;  // some title's entered wage differs from minutes × minute price
    double gruppsummen = 0, minsummen = 0, lohnsummen = 0, gruppsummen2 = 0, lohnsummen2 = 0;
    double outside = 0;  // the lines outside every title, their wage with the wage factor
};
TitleComposition composeTitles(const PassVars& walk, double pmindf);

// Shows the composition window.
void titelsumme(Vormaske& v, const PassVars& walk, const std::string& lzantwort);

}  // namespace veq
