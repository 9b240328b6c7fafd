/*
 * Splits a gross payment into its net amounts and rebuilds that gross: at 19 %, 100.00 gives 84.03
 * and 84.0336, and 84.0336 gives 100.00 again.
 */
#include "print/restzahlung.h"

#include "xb/number.h"

namespace veq {

Restzahlungsnetto restzahlungsnetto(double brutto, double satz) {
    const double netto = brutto / (1 + satz / 100);
    return {xb::round(netto, 2), xb::round(netto, 4)};
}

double restzahlungsbrutto(double bpreis, double pe2, double bpreis2, double satz) {
    if (pe2 == 1) return xb::round(bpreis2 * (1 + satz / 100), 2);
    const double netto = xb::round(bpreis, 2);
    return xb::round(netto + xb::round(netto * satz / 100, 2), 2);
}

}  // namespace veq
