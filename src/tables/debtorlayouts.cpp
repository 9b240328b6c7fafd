/*
 * Builds the field lists of five receivables tables and fills the start record of one of them.
 * Each entry gives field name, type letter, width and decimals, and every call returns a fresh
 * structure, so the functions share no state. faktfik1Start reaches its fields by name, so
 * renaming one in faktfik1struct means renaming it there too.
 */
#include "tables/debtorlayouts.h"

#include "dbf/workspace.h"

namespace veq {

dbf::Structure debkrstruct() { return {{"KONTO", 'C', 5, 0}, {"KTOBEZ", 'C', 40, 0}}; }

dbf::Structure pdebstruct() {
    return {{"KONTO", 'C', 5, 0}, {"KTOBEZ", 'C', 40, 0}, {"KOPF", 'C', 150, 0}, {"BEREICH", 'C', 80, 0}};
}

dbf::Structure faktfik1struct() {
    return {{"VZINS", 'N', 4, 1}, {"MAHNTIME4", 'N', 3, 0}, {"MAHNMIN", 'N', 8, 2}, {"MAHNGEB", 'N', 8, 2}};
}

// Writes into the record the area stands on and appends none, so the caller has to provide it. The
// second argument of each value matches the decimals of its field.
void faktfik1Start(dbf::WorkArea& a) {
    a.fieldPut("VZINS", xb::Value(9.0, 1));
    a.fieldPut("MAHNTIME4", xb::Value(14.0, 0));
    a.fieldPut("MAHNMIN", xb::Value(0.0, 2));
    a.fieldPut("MAHNGEB", xb::Value(5.0, 2));
}

// The receivable fields as the receivables table has them; ZAHLUNG to VERMERK, which
// it doesn't keep, stay empty.
dbf::Structure pfordstruct() {
    return {{"LINK", 'C', 1, 0},       {"PERSNR", 'C', 5, 0},     {"VORGANG", 'C', 5, 0},   {"RNR", 'C', 20, 0},
            {"FA", 'C', 15, 0},        {"TRNR", 'C', 2, 0},       {"RBETRAG", 'N', 12, 2},  {"RDAT", 'D', 8, 0},
            {"REINDAT", 'D', 8, 0},    {"OPSUMME", 'N', 12, 2},   {"ZAHLUNG", 'N', 12, 2},  {"GUTSCHRIFT", 'N', 12, 2},
            {"SKONTO", 'N', 12, 2},    {"FALLDAT", 'D', 8, 0},    {"VERMERK", 'C', 40, 0},  {"TAGE", 'N', 5, 0},
            {"ZINSEN", 'N', 12, 2},    {"FAELLIG", 'L', 1, 0}};
}

dbf::Structure psmahnstruct() {
    // The two sums are 14 wide against 12 for OFFEN, ZINSEN and GESAMT: less the point and two
    // decimals, that is 11 digits instead of 9.
    return {{"LINK", 'C', 1, 0},      {"PERSNR", 'C', 5, 0},     {"KURZNAME", 'C', 15, 0}, {"ANREDE", 'C', 25, 0},
            {"ADR1", 'C', 56, 0},     {"ADR2", 'C', 56, 0},      {"ADR3", 'C', 35, 0},     {"PLZ", 'C', 8, 0},
            {"ORT", 'C', 35, 0},      {"FALLZEIT", 'N', 2, 0},   {"SKZEIT1", 'N', 2, 0},   {"SKSATZ1", 'N', 3, 1},
            {"SKZEIT2", 'N', 2, 0},   {"MAHNDAT", 'D', 8, 0},    {"ZAHLBIS", 'D', 8, 0},   {"BUCHBIS", 'D', 8, 0},
            {"VZINS", 'N', 4, 1},     {"MAHNGEB", 'N', 10, 2},   {"UST", 'N', 4, 1},       {"RNR", 'C', 20, 0},
            {"RDAT", 'D', 8, 0},      {"FALLDAT", 'D', 8, 0},    {"OFFEN", 'N', 12, 2},    {"TAGE", 'N', 5, 0},
            {"ZINSEN", 'N', 12, 2},   {"GESAMT", 'N', 12, 2},    {"DATUM", 'D', 8, 0},     {"SUMOFFEN", 'N', 14, 2},
            {"SUMFAELL", 'N', 14, 2}};
}

}  // namespace veq
