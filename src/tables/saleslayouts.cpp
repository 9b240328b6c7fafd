#include "tables/saleslayouts.h"

namespace veq {

// UMSATZ holds a sale's gross total; ten places, so that a sale of 100,000 or more is
// kept as it was sold.
dbf::Structure bvumsatzstruct() {
    return {{"BVNR", 'N', 7, 0}, {"PERSNR", 'C', 5, 0}, {"UMSATZ", 'N', 10, 2}, {"ART", 'C', 2, 0},
            {"DATUM", 'D', 8, 0}};
}

// DATUM carries the four-digit year of the printout; UMSATZ the period's total.
dbf::Structure pbvumsstruct() {
    return {{"GRUPPE", 'C', 2, 0}, {"BVNR", 'N', 7, 0}, {"KUNDE", 'C', 60, 0}, {"DATUM", 'C', 10, 0},
            {"UMSATZ", 'N', 14, 2}};
}

dbf::Structure psbvumsstruct() { return {{"KOPF", 'C', 150, 0}, {"BEREICH", 'C', 60, 0}}; }

}  // namespace veq
