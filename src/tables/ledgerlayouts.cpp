/*
 * Describes the tables that carry receivables and bookings towards the accounting export, and
 * fills the first record of the two settings tables. The same field name recurs in several tables
 * with a different type or width, so a value copied from one to another may need converting or may
 * not fit. The two start functions write by field name into the area's current record and append
 * none. Fields they don't mention keep what the record already holds.
 */
#include "tables/ledgerlayouts.h"

#include "dbf/workspace.h"

namespace veq {

dbf::Structure fordstruct() {
    return {{"RNR", 'C', 20, 0},     {"PERSNR", 'C', 5, 0},   {"FA", 'C', 15, 0},      {"SORTFELD", 'C', 15, 0},
            {"VORGANG", 'C', 5, 0},  {"WAEHRUNG", 'C', 1, 0}, {"RBETRAG", 'N', 12, 2}, {"RBABTZ", 'N', 12, 2},
            {"OPSUMME", 'N', 12, 2}, {"TRNR", 'C', 2, 0},     {"RDAT", 'D', 8, 0},     {"REINDAT", 'D', 8, 0},
            {"FALLDAT", 'D', 8, 0},  {"SKDAT1", 'D', 8, 0},   {"SKSATZ1", 'N', 5, 2},  {"SKDAT2", 'D', 8, 0},
            {"USTZ", 'N', 4, 1},     {"ERL", 'L', 1, 0}};
}

dbf::Structure debitstruct() {
    // GEGEN is a number here but text of 8 in datevstruct, so it has to be converted on the way.
    // RNR holds 15 characters against 20 in fordstruct, and ERL is a character here but a logical
    // there.
    return {{"RNR", 'C', 15, 0},   {"RDAT", 'D', 8, 0},    {"PERSNR", 'C', 5, 0},   {"GEGEN", 'N', 9, 0},
            {"UMSATZ", 'N', 12, 2}, {"USTZ", 'N', 4, 1},   {"WAEHRUNG", 'C', 1, 0}, {"KURS", 'N', 9, 4},
            {"ART", 'C', 2, 0},    {"BTEXT", 'C', 40, 0},  {"ERL", 'C', 1, 0},      {"VORGANG", 'C', 5, 0}};
}

// The partial payments of the jobs: one record per partial invoice or payment.
dbf::Structure teilzahlstruct() {
    return {{"VORGANG", 'C', 5, 0}, {"DATUM", 'D', 8, 0},      {"BETRAG", 'N', 10, 2},
            {"UST", 'N', 4, 1},     {"BEMERKUNG", 'C', 50, 0}, {"RNR", 'C', 16, 0}};
}

dbf::Structure faktfik3struct() {
    // The revenue accounts as wide as the longest account length DATEV admits (8).
    return {{"TRENNER", 'C', 1, 0}, {"UTRENNER", 'C', 1, 0}, {"OPOS1", 'C', 8, 0},
            {"OPOS2", 'C', 8, 0},   {"OPOS3", 'C', 8, 0},    {"LDATUM", 'N', 1, 0}};
}

dbf::Structure datevfikstruct() {
    return {{"BERATER", 'N', 7, 0}, {"MANDANT", 'N', 5, 0},   {"WJTAG", 'N', 2, 0}, {"WJMONAT", 'N', 2, 0},
            {"KTOLAENGE", 'N', 1, 0}, {"KONTO7", 'C', 8, 0}, {"KONTO5", 'C', 8, 0}, {"DEBAB", 'N', 9, 0},
            {"KASSE", 'C', 8, 0}};
}

dbf::Structure datevstruct() {
    // KURS has two more decimals than in debitstruct but the same four digits before the point: 11
    // - 1 - 6 = 4 here, 9 - 1 - 4 = 4 there.
    return {{"UMSATZ", 'N', 12, 2}, {"SHKZ", 'C', 1, 0},   {"WKZ", 'C', 3, 0},     {"KURS", 'N', 11, 6},
            {"USTZ", 'N', 4, 1},    {"GEGEN", 'C', 8, 0},  {"KONTO", 'C', 9, 0},   {"PERSNR", 'C', 5, 0},
            {"BELEG1", 'C', 15, 0}, {"BELEG2", 'C', 12, 0}, {"SKONTO", 'N', 12, 2}, {"BTEXT", 'C', 40, 0},
            {"BDATUM", 'D', 8, 0},  {"BU", 'C', 2, 0}};
}

dbf::Structure oposstruct() { return {{"FELD", 'C', 254, 0}}; }

// UMSATZ and DATUM are character fields, so amount and date must be formatted as text before they
// are stored.
dbf::Structure opos1struct() {
    return {{"UMSATZ", 'C', 13, 0}, {"GEGENKTO", 'C', 8, 0}, {"KONTO", 'C', 9, 0},
            {"PERSNR", 'C', 5, 0},  {"BELEG1", 'C', 15, 0},  {"DATUM", 'C', 8, 0}};
}

dbf::Structure opos2struct() {
    // SKSATZ1 with width 3 and one decimal ends at 9.9, while the field of that name in fordstruct
    // reaches 99.99.
    return {{"PERSNR", 'C', 5, 0},   {"KONTONR", 'C', 5, 0},  {"KONTO", 'C', 9, 0},    {"ANREDE", 'C', 25, 0},
            {"KURZNAME", 'C', 15, 0}, {"NAME", 'C', 45, 0},    {"VORNAME", 'C', 20, 0}, {"TITEL", 'C', 10, 0},
            {"IKZ", 'C', 3, 0},       {"ADR1", 'C', 56, 0},    {"ADR2", 'C', 56, 0},    {"ADR3", 'C', 35, 0},
            {"ADR4", 'C', 50, 0},     {"ADR5", 'C', 50, 0},    {"PLZ", 'C', 8, 0},      {"ORT", 'C', 35, 0},
            {"TELEFON", 'C', 16, 0},  {"FAX", 'C', 16, 0},     {"BANKNAME", 'C', 40, 0}, {"IBAN", 'C', 22, 0},
            {"BIC", 'C', 11, 0},      {"FALLZEIT", 'N', 2, 0}, {"SKZEIT1", 'N', 2, 0},  {"SKSATZ1", 'N', 3, 1}};
}

// A DBF field descriptor has one byte for the length, at most 255. Clipper's convention for longer
// text puts the high part into the decimals byte: 274 = 1 * 256 + 18. A reader that ignores it
// sees a width of 18.
dbf::Structure oposstamstruct() { return {{"FELD", 'C', 274, 0}}; }

// OPOS3 is not set here.
void faktfik3Start(dbf::WorkArea& a) {
    a.fieldPut("TRENNER", xb::Value(std::string(";")));
    a.fieldPut("UTRENNER", xb::Value(std::string(",")));
    a.fieldPut("OPOS1", xb::Value(std::string("4401")));
    a.fieldPut("OPOS2", xb::Value(std::string("4337")));
    a.fieldPut("LDATUM", xb::Value(6.0, 0));
}

// BERATER, MANDANT and KONTO5 get no value here.
void datevfikStart(dbf::WorkArea& a) {
    a.fieldPut("WJTAG", xb::Value(1.0, 0));
    a.fieldPut("WJMONAT", xb::Value(1.0, 0));
    a.fieldPut("KTOLAENGE", xb::Value(4.0, 0));
    a.fieldPut("KONTO7", xb::Value(std::string("4300    ")));
    // The customer numbers a new installation proposes (from 1) become the debtors
    // 10001 and up: person accounts of five digits, as account length 4 asks.
    a.fieldPut("DEBAB", xb::Value(10000.0, 0));
    // The cash account of the chart the revenue accounts proposed belong to.
    a.fieldPut("KASSE", xb::Value(std::string("1600    ")));
}

}  // namespace veq
