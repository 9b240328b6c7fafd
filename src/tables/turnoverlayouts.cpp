#include "tables/turnoverlayouts.h"

namespace veq {

// The amounts have the places of the receivables' and bookings' own amounts; the header
// also says whom the list covers, since its totals cover the listed lines only.
dbf::Structure psumsatzstruct() {
    return {{"LINK", 'C', 1, 0},        {"DFELD1", 'D', 8, 0},      {"DFELD2", 'D', 8, 0},
            {"SORTIERUNG", 'C', 15, 0}, {"OSUMME", 'N', 14, 2},     {"RSUMME", 'N', 14, 2},
            {"KUNDE", 'C', 60, 0}};
}

dbf::Structure pumsatzstruct() {
    return {{"LINK", 'C', 1, 0},      {"TZ", 'C', 1, 0},        {"FA", 'C', 20, 0},       {"RNR", 'C', 20, 0},
            {"RBETRAG", 'N', 12, 2},  {"OPSUMME", 'N', 12, 2},  {"NBETRAG", 'N', 12, 2},  {"UST", 'N', 12, 2},
            {"USTZ", 'N', 4, 1},      {"OBETRAG", 'N', 12, 2},  {"NOBETRAG", 'N', 12, 2}, {"OUST", 'N', 12, 2},
            {"RDAT", 'D', 8, 0},      {"VORGANG", 'C', 5, 0},   {"PERSNR", 'C', 5, 0},    {"GEGEN", 'C', 9, 0}};
}

// KUNDE names whom the list covers, for its heading.
dbf::Structure pdebitstruct() {
    return {{"RNR", 'C', 15, 0},     {"GEGEN", 'N', 9, 0},     {"GEGEN1", 'N', 9, 0},   {"RDAT", 'D', 8, 0},
            {"ERL", 'C', 1, 0},      {"USTZ", 'N', 4, 1},      {"UMSATZ", 'N', 12, 2},  {"KURZNAME", 'C', 15, 0},
            {"ADATUM", 'D', 8, 0},   {"EDATUM", 'D', 8, 0},    {"FELD1", 'C', 50, 0},   {"FELD2", 'C', 20, 0},
            {"ART", 'C', 2, 0},      {"BRUTTO", 'N', 12, 2},   {"BRUTTO1", 'N', 12, 2}, {"UMSATZ1", 'N', 12, 2},
            {"VORGANG", 'C', 5, 0},  {"KUNDE", 'C', 60, 0}};
}

}  // namespace veq
