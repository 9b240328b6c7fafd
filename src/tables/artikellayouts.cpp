/*
 * Builds the field lists of the article-side tables, each entry giving name, type, length and
 * decimals. The functions share no changing state and can be called in any order; only
 * arttempstruct builds on another, taking its fields from artikelstruct. The catalogue names the
 * functions as text beside index keys such as lieferer+ltnr+znr, so renaming or resizing a field
 * here also touches those keys and the relations between tables.
 */
#include "tables/artikellayouts.h"

#include <string>

namespace veq {

// artlaenge sets the width of both article texts; the other fields are fixed.
dbf::Structure artikelstruct(int artlaenge) {
    // The length of an N field includes the decimal point and any minus sign: LPREIS with 9,2
    // holds at most 999999.99, PMIN with 6,4 at most 9.9999.
    return {{"ARTSCH", 'C', 15, 0},   {"LIEFERER", 'C', 2, 0},  {"GA", 'C', 1, 0},
            {"TKZ1", 'C', 1, 0},      {"TKZ2", 'C', 1, 0},      {"PKZ", 'C', 1, 0},
            {"ARTTEXT1", 'C', artlaenge, 0}, {"ARTTEXT2", 'C', artlaenge, 0},
            {"ME", 'C', 5, 0},        {"PE", 'N', 4, 0},        {"PE2", 'N', 7, 2},
            {"MIN", 'N', 8, 3},       {"LPREIS", 'N', 9, 2},    {"NPREIS", 'N', 9, 2},
            {"LPREIS2", 'N', 9, 2},   {"NPREIS2", 'N', 9, 2},   {"SPREIS", 'N', 9, 2},
            {"SPREISDAT", 'D', 8, 0}, {"DATUM", 'D', 8, 0},     {"RG", 'C', 6, 0},
            {"KG", 'C', 6, 0},        {"WG", 'C', 3, 0},        {"LTNR", 'C', 8, 0},
            {"USTZ", 'N', 4, 1},      {"STAFFEL", 'N', 7, 2},   {"LSATZ", 'N', 7, 2},
            {"WAEHRUNG", 'C', 3, 0},  {"PMIN", 'N', 6, 4},      {"BILD", 'C', 30, 0},
            {"BILDTEXT", 'C', 50, 0}, {"BESTAND", 'N', 7, 2}};
}

// Type and width come from artikelstruct, so a change there carries over. Left out are PE2,
// LPREIS2, NPREIS2, STAFFEL, PMIN and BESTAND.
dbf::Structure arttempstruct(int artlaenge) {
    static const char* const kept[] = {"ARTSCH", "GA",     "LIEFERER", "TKZ1", "TKZ2",  "ARTTEXT1", "ARTTEXT2",
                                       "PKZ",    "PE",     "ME",       "LPREIS", "SPREIS", "NPREIS", "SPREISDAT",
                                       "USTZ",   "RG",     "WG",       "KG",   "MIN",   "DATUM",    "LTNR",
                                       "LSATZ",  "WAEHRUNG", "BILD",   "BILDTEXT"};
    const dbf::Structure all = artikelstruct(artlaenge);
    dbf::Structure s;
    // The outer loop runs over the names, so the result has their order and not ARTIKEL's: GA
    // comes second here, LIEFERER there. Records must therefore be copied by field name. A name
    // that artikelstruct lacks is dropped without an error.
    for (const char* name : kept)
        for (const auto& f : all)
            if (f.name == name) s.push_back(f);
    return s;
}

// The supplement of an article: every field of the DATANORM supplement record.
dbf::Structure artikelbstruct() {
    // ARTSCH and LIEFERER have the widths they have in ARTIKEL, so a key joined from them is 17
    // characters in both tables.
    return {{"ARTSCH", 'C', 15, 0}, {"LIEFERER", 'C', 2, 0}, {"MATCH", 'C', 15, 0}, {"KAT", 'C', 5, 0},
            {"CUM", 'N', 4, 0},     {"CUK", 'N', 6, 2},      {"CUG", 'N', 8, 3},    {"ARTSCH2", 'C', 15, 0},
            {"DATUM", 'D', 8, 0},   {"EAN", 'C', 14, 0},     {"BILD", 'C', 60, 0},  {"WG1", 'C', 5, 0},
            {"KA", 'C', 10, 0},     {"VM", 'N', 9, 2},       {"REV1", 'C', 20, 0},  {"REV2", 'C', 20, 0}};
}

dbf::Structure wgstruct() {
    return {{"WG", 'C', 5, 0}, {"WGBEZ", 'C', 40, 0}, {"LIEFERER", 'C', 2, 0}, {"DATUM", 'D', 8, 0}};
}

dbf::Structure gisartstruct() {
    return {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 40, 0}, {"ARTTEXT2", 'C', 40, 0}, {"BPREIS", 'N', 10, 2}};
}

dbf::Structure rgstruct() {
    // RGSATZ has one digit before the point (at most 9.9999), while KGSATZ in kgstruct has two (at
    // most 99.9999).
    return {{"RG", 'C', 6, 0}, {"RGBEZ", 'C', 40, 0}, {"RGSATZ", 'N', 6, 4}, {"DATUM", 'D', 8, 0}};
}

dbf::Structure kgstruct() {
    return {{"KG", 'C', 6, 0}, {"KGBEZ", 'C', 40, 0}, {"KGSATZ", 'N', 7, 4}, {"DATUM", 'D', 8, 0}};
}

// The group lists' print tables: the fields of the groups as the forms read them, and the
// letterhead line and the range each line carries for the page heading.
dbf::Structure prgstruct() {
    // KGDF has the format of KGSATZ, 7,4, and so takes larger values than RGSATZ beside it.
    return {{"RG", 'C', 6, 0},     {"RGSATZ", 'N', 6, 4}, {"RGBEZ", 'C', 40, 0},  {"DATUM", 'D', 8, 0},
            {"KGDF", 'N', 7, 4},   {"KGDA", 'L', 1, 0},   {"KOPF", 'C', 150, 0}, {"BEREICH", 'C', 80, 0}};
}

dbf::Structure pwgstruct() {
    return {{"WG", 'C', 5, 0},      {"LIEFERER", 'C', 2, 0}, {"WGBEZ", 'C', 40, 0},
            {"DATUM", 'D', 8, 0},   {"KOPF", 'C', 150, 0},   {"BEREICH", 'C', 80, 0}};
}

dbf::Structure partvklsstruct() {
    return {{"ARTTEXT1", 'C', 60, 0}, {"ARTSCH", 'C', 15, 0},  {"LPREIS", 'N', 12, 2}, {"VKPREIS", 'N', 12, 2},
            {"RGPROZ", 'C', 16, 0},   {"WG", 'C', 3, 0},       {"LIEFERER", 'C', 2, 0}, {"PE", 'N', 5, 0},
            {"ME", 'C', 5, 0},        {"KOPF", 'C', 150, 0},   {"BEREICH", 'C', 80, 0}};
}

dbf::Structure plagerlststruct() {
    // The texts are 60 wide whatever artlaenge the article table was made with. WERT is wider than
    // the prices because it has to hold larger amounts: 11 digits before the point against 9.
    return {{"LIEFERER", 'C', 2, 0}, {"ARTSCH", 'C', 15, 0},  {"ARTTEXT1", 'C', 60, 0}, {"ARTTEXT2", 'C', 60, 0},
            {"LPREIS", 'N', 12, 2},  {"NPREIS", 'N', 12, 2},  {"BESTAND", 'N', 12, 2},  {"LIEFNAME", 'C', 40, 0},
            {"KOPF", 'C', 150, 0},   {"BEREICH", 'C', 80, 0}, {"PE", 'N', 5, 0},     {"WERT", 'N', 14, 2}};
}

dbf::Structure sartliststruct() {
    // LINK has the same type and width as in partliststruct; change both together.
    return {{"LINK", 'C', 1, 0}, {"LIEFERER", 'C', 2, 0}, {"WG", 'C', 3, 0}, {"NAME", 'C', 40, 0}};
}

dbf::Structure partliststruct() {
    return {{"LINK", 'C', 1, 0},     {"ARTSCH", 'C', 15, 0},  {"ARTTEXT1", 'C', 60, 0}, {"ARTTEXT2", 'C', 60, 0},
            {"PE", 'N', 5, 0},       {"ME", 'C', 5, 0},       {"LPREIS", 'N', 12, 2},   {"RG", 'C', 6, 0},
            {"KG", 'C', 6, 0},       {"MIN", 'N', 9, 3},      {"LIEFERER", 'C', 2, 0},  {"WG", 'C', 3, 0},
            {"KOPF", 'C', 150, 0},   {"BEREICH", 'C', 80, 0}};
}

dbf::Structure paliliststruct() {
    // LIEFERER is 20 characters here, unlike the two-character field of that name in the other
    // layouts; the two-character field is LIEFKURZ.
    return {{"LIEFERER", 'C', 20, 0}, {"ARTZAHL", 'N', 10, 0}, {"LIEFKURZ", 'C', 2, 0},
            {"KOPF", 'C', 150, 0},    {"BEREICH", 'C', 80, 0}};
}

// Component n is spread over ARTn, LIn and MENGEn, for n from 1 to 18. The fields are grouped by
// kind: counted from 0, ARTn is at n, LIn at 18+n, MENGEn at 36+n and GRMIN last at 55. For
// component 3 that is 3, 21 and 39.
dbf::Structure gruppartstruct() {
    dbf::Structure s{{"ARTSCH", 'C', 15, 0}};
    for (int n = 1; n <= 18; ++n) s.push_back({"ART" + std::to_string(n), 'C', 15, 0});
    for (int n = 1; n <= 18; ++n) s.push_back({"LI" + std::to_string(n), 'C', 2, 0});
    for (int n = 1; n <= 18; ++n) s.push_back({"MENGE" + std::to_string(n), 'N', 9, 2});
    s.push_back({"GRMIN", 'N', 8, 3});
    return s;
}

// GRMIN and the two texts come before the components here, so ARTn is at 3+n and a GRUPPART record
// cannot be copied over by position.
dbf::Structure pgrupparstruct() {
    dbf::Structure s{{"ARTSCH", 'C', 15, 0}, {"GRMIN", 'N', 8, 3}, {"GRARTTEXT1", 'C', 40, 0}, {"GRARTTEXT2", 'C', 40, 0}};
    for (int n = 1; n <= 18; ++n) s.push_back({"ART" + std::to_string(n), 'C', 15, 0});
    for (int n = 1; n <= 18; ++n) s.push_back({"LI" + std::to_string(n), 'C', 2, 0});
    for (int n = 1; n <= 18; ++n) s.push_back({"MENGE" + std::to_string(n), 'N', 9, 2});
    return s;
}

// A line of the protocol: its text as printed (a number change names two article
// numbers) and its key (kind, group code, the run's date text of up to eight characters).
dbf::Structure datprotstruct() {
    return {{"BLOCK", 'C', 60, 0}, {"VORBLOCK", 'C', 24, 0}, {"DATUM", 'D', 8, 0}, {"PROTART", 'C', 1, 0}};
}

// ZEILE is as wide as BLOCK in datprotstruct, so a protocol line fits whole.
dbf::Structure pdatprotstruct() { return {{"KOPF", 'C', 150, 0}, {"ZEILE", 'C', 60, 0}}; }

// ZNR is text, so the index on lieferer+ltnr+znr sorts it by character: "02" comes before "10",
// but "2" would come after it.
dbf::Structure langtextstruct() {
    return {{"LIEFERER", 'C', 2, 0}, {"LTNR", 'C', 8, 0}, {"ZNR", 'C', 2, 0}, {"LTEXT", 'C', 40, 0},
            {"DATUM", 'D', 8, 0}};
}

// A long-text key longer than a text number (DATANORM 5 allows up to 40 characters) and
// the number the long-text tables keep it under, by supplier.
dbf::Structure ltschlstruct() { return {{"LIEFERER", 'C', 2, 0}, {"LANGNR", 'C', 40, 0}, {"LTNR", 'C', 8, 0}}; }

dbf::Structure dimtextstruct(int artlaenge) {
    return {{"LIEFERER", 'C', 2, 0}, {"ARTSCH", 'C', 15, 0}, {"UKZ", 'C', 1, 0}, {"LTNR", 'C', 8, 0},
            {"ZNR", 'C', 2, 0},      {"ARTTEXT1", 'C', artlaenge, 0}, {"DATUM", 'D', 8, 0}};
}

// BAUSTEIN is a memo: the record holds only a 10-character reference and the text lies in the memo
// file, which must stay with the table. The catalogue uses this layout for FLOSKEL and BAUST
// alike.
dbf::Structure floskelstruct() { return {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 40, 0}, {"BAUSTEIN", 'M', 10, 0}}; }

}  // namespace veq
