#pragma once
// The value mask of a document line: its working values, and the sums it shows per
// unit.

#include <string>

namespace veq {

// The values the value mask works on while it runs, read and set by the routines
// that its entry fields call.
struct Wertmaske {
    double mindf = 0;      // minutes per unit as entered
    double pmindf = 0;     // minute price
    double bpreisdf = 0;   // sales price per unit as entered
    double menge = 0;      // quantity of the line
    double min = 0;        // the article's own minutes
    double bpnormal = 0;   // the article's normal sales price
    bool vorg = false;     // the article's norm values are known
    bool normwert = false; // a value of the line differs from the article's norm values
    double gesmenge = 0;   // value of the line: quantity x (sales price + wage)
    std::string minneudf;  // display text of the wage of the minutes
    int rund = 1;          // sign of the cent rounding, left by the last price rounding
    double rundzahl2 = 0;  // wage per unit
    double rundzahl3 = 0;  // total per unit
    double rundzahl4 = 0;  // normal total per unit
};

// Recomputes the sums per unit in whole cents: the wage (for a wage line the list
// price of the article in work area 1), the total and the normal total. The line is
// the current record of the selected work area.
bool rundeneu(Wertmaske& m);

}  // namespace veq
