#pragma once
// The balancing-line check before a printout with a target sum, and the cash-discount
// dialog of the invoice-type printouts.
#include <string>
#include <string_view>

#include "print/passvars.h"

namespace veq {

// What the balancing check leaves for the printout.
struct Balancing {
    bool vzielsumme = true;  // false: more than one balancing line, nothing computed
    double sumsatz = 0;      // the target sum, then the total of the last run
    double umsatz = 0, numsatz = 0;  // the total without the balancing amount
    double m_diff = 0;       // the balancing amount the print pass hands to the "R" line
    double sdopp = 1;        // 2 once the totals were computed
    std::string summtext1;   // caption of the last run in the totals window
};

// Counts the balancing lines (kind "R") of the document in area 8 (a credit note's count
// as normal lines); more than one stops with a message. Otherwise the
// totals are computed without and, with a balancing line, with the balancing amount
// by analysis passes with the printout's options `options`; each run is shown in the
// editor's totals window when that is there.
Balancing anmaske30(std::string_view f8ex, const PassVars& options);

// The cash-discount terms of an invoice-type printout.
struct CashDiscount {
    double sk1 = 0, sk2 = 0;
    xb::Date skdat1, skdat2, fdat;
    bool skaufruf = false;  // the dialog has been shown
};

// Proposes the terms from the document date `datumdf` and the customer (area 9),
// falling back to the firm's payment period `ffz`; with `skzeige` "J" the rate and date
// of step 1, else only the due date are asked. Answers whether it was confirmed; a
// cancelled dialog sets `esca` and keeps the proposal.
bool skonto(const std::string& titelzeile, CashDiscount& terms, xb::Date datumdf, double ffz,
            const std::string& skzeige);

}  // namespace veq
