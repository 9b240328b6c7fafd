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

// The receipt's header: the letterhead and the customer's address, the sale's number,
// date and customer, the closing lines NT1 to NT4, the firm's footer lines BL1 to BL4 of
// sheet 1 and the totals.
dbf::Structure psbvstruct() {
    dbf::Structure s = {{"LINK", 'C', 1, 0},     {"FIKOPF1", 'C', 150, 0}, {"KOPFBILD", 'L', 1, 0},
                        {"ANREDE", 'C', 25, 0},  {"NAME", 'C', 56, 0},     {"NAME2", 'C', 56, 0},
                        {"IKZ", 'C', 3, 0},      {"NAME4", 'C', 50, 0},    {"NAME5", 'C', 50, 0},
                        {"STR", 'C', 35, 0},     {"PLZ", 'C', 8, 0},       {"ORT", 'C', 35, 0},
                        {"TELEFON", 'C', 16, 0}, {"TEILORT", 'C', 35, 0},  {"FUNKTEL", 'C', 35, 0},
                        {"MAIL", 'C', 50, 0},    {"GANZORT", 'C', 80, 0}};
    for (int n = 1; n <= 5; ++n) s.push_back({"TEXT" + std::to_string(n), 'C', 150, 0});
    s.push_back({"ABSKLEIN", 'C', 150, 0});
    for (const char* f : {"T_VORGANG", "T_AUFTRAG", "T_KUNDENNR", "T_DATUM", "T_PROJEKT"}) s.push_back({f, 'C', 20, 0});
    s.push_back({"AUFTRAG", 'C', 10, 0});
    s.push_back({"KDNR", 'C', 5, 0});
    s.push_back({"DATUM", 'C', 10, 0});
    s.push_back({"PFORM", 'C', 30, 0});
    s.push_back({"NACHTEXT", 'C', 254, 0});
    for (int n = 1; n <= 4; ++n) s.push_back({"NT" + std::to_string(n), 'C', 130, 0});
    for (int n = 1; n <= 4; ++n) s.push_back({"BL" + std::to_string(n), 'C', 120, 0});
    s.push_back({"WAEHRUNG", 'C', 3, 0});
    s.push_back({"EURO", 'L', 1, 0});
    for (const char* f : {"SNETTO", "SUST", "SBRUTTO"}) s.push_back({f, 'N', 14, 2});
    s.push_back({"MWST", 'N', 5, 1});
    s.push_back({"SK1", 'N', 5, 2});
    s.push_back({"SK2", 'N', 5, 2});
    for (const char* f : {"SKDAT1", "SKDAT2", "SKDAT3"}) s.push_back({f, 'D', 8, 0});
    return s;
}

// One printed line: POS holds running numbers up to 9999, the prices are in cents, a
// price of a price unit (PE above 1) to four places.
dbf::Structure pbvstruct() {
    return {{"LINK", 'C', 1, 0},    {"POS", 'C', 4, 0},      {"MENGE", 'N', 10, 2},  {"ME", 'C', 5, 0},
            {"ARTSCH", 'C', 15, 0}, {"ARTTEXT", 'C', 80, 0}, {"ZWPREIS", 'N', 12, 2}, {"EPREIS", 'N', 15, 4},
            {"GPREIS", 'N', 14, 2}, {"VALUTA", 'C', 3, 0},   {"ALT", 'C', 1, 0},
            {"PE", 'N', 7, 2}};  // the number of units EPREIS is the price of
}

// The object's fields keep the widths of the service program's object table, whose
// values they receive.
dbf::Structure pskdformstruct() {
    dbf::Structure s = {{"LINK", 'C', 1, 0},      {"NUMMER", 'N', 5, 0},   {"KDAUFTRAG", 'C', 8, 0},
                        {"ANREDE", 'C', 25, 0},   {"ADR1", 'C', 56, 0},    {"ADR2", 'C', 56, 0},
                        {"PERSNR", 'C', 5, 0},    {"ADR3", 'C', 35, 0},    {"PLZ", 'C', 8, 0},
                        {"IKZ", 'C', 3, 0},       {"ORT", 'C', 35, 0},     {"GANZORT", 'C', 80, 0},
                        {"TEILORT", 'C', 35, 0},
                        {"TELEFON", 'C', 16, 0},  {"FUNKTEL", 'C', 35, 0}, {"FAX", 'C', 16, 0},
                        {"OBNR", 'C', 3, 0},      {"OBBEZ", 'C', 40, 0},   {"OBADR1", 'C', 40, 0},
                        {"OBADR2", 'C', 40, 0},   {"OBADR3", 'C', 40, 0},  {"OBPLZ", 'C', 8, 0},
                        {"OBORT", 'C', 35, 0},    {"OBTEL", 'C', 20, 0},   {"OBORT2", 'C', 35, 0},
                        {"OBFAX", 'C', 20, 0},    {"OBFUNK", 'C', 20, 0}};
    for (const char* b : {"KE", "BR", "BO", "PU"}) {
        const std::string p = b;
        const std::string block = p == "KE" ? "KESSEL" : p == "BR" ? "BRENNER" : p == "BO" ? "BOILER" : "PUMPE";
        s.push_back({block, 'C', 30, 0});
        s.push_back({p + "TYP", 'C', 20, 0});
        s.push_back({p + "FABR", 'C', 20, 0});
        s.push_back({p + "BJ", 'C', 4, 0});
        s.push_back({p + "NR", 'C', 15, 0});
        s.push_back({p + "KW", 'C', 8, 0});
    }
    s.push_back({"DATUM", 'D', 8, 0});
    s.push_back({"MONTEUR", 'C', 25, 0});
    for (int n = 1; n <= 5; ++n) s.push_back({"TEXT" + std::to_string(n), 'C', 100, 0});
    return s;
}

dbf::Structure pbriefstruct() { return {{"LINK", 'C', 1, 0}, {"LFDNR", 'N', 5, 0}, {"ZEILE", 'C', 150, 0}}; }

}  // namespace veq
