#include "tables/ledgerlayouts.h"

namespace veq {

dbf::Structure fordstruct() {
    return {{"RNR", 'C', 20, 0},     {"PERSNR", 'C', 5, 0},   {"FA", 'C', 15, 0},      {"SORTFELD", 'C', 15, 0},
            {"VORGANG", 'C', 5, 0},  {"WAEHRUNG", 'C', 1, 0}, {"RBETRAG", 'N', 12, 2}, {"RBABTZ", 'N', 12, 2},
            {"OPSUMME", 'N', 12, 2}, {"TRNR", 'C', 2, 0},     {"RDAT", 'D', 8, 0},     {"REINDAT", 'D', 8, 0},
            {"FALLDAT", 'D', 8, 0},  {"SKDAT1", 'D', 8, 0},   {"SKSATZ1", 'N', 5, 2},  {"SKDAT2", 'D', 8, 0},
            {"USTZ", 'N', 4, 1},     {"ERL", 'L', 1, 0}};
}

dbf::Structure debitstruct() {
    return {{"RNR", 'C', 15, 0},   {"RDAT", 'D', 8, 0},    {"PERSNR", 'C', 5, 0},   {"GEGEN", 'N', 9, 0},
            {"UMSATZ", 'N', 12, 2}, {"USTZ", 'N', 4, 1},   {"WAEHRUNG", 'C', 1, 0}, {"KURS", 'N', 9, 4},
            {"ART", 'C', 2, 0},    {"BTEXT", 'C', 40, 0},  {"ERL", 'C', 1, 0},      {"VORGANG", 'C', 5, 0}};
}

// The partial payments of the jobs: one record per partial invoice or payment.
dbf::Structure teilzahlstruct() {
    return {{"VORGANG", 'C', 5, 0}, {"DATUM", 'D', 8, 0},      {"BETRAG", 'N', 10, 2},
            {"UST", 'N', 4, 1},     {"BEMERKUNG", 'C', 50, 0}, {"RNR", 'C', 16, 0}};
}

}  // namespace veq
