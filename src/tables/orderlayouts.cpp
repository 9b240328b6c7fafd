/*
 * Builds in memory the field lists for printing a material order list, one header record with its
 * lines, and for buffering the lines of a UGL file. The functions take no argument and return a
 * new list on each call; stamsatz.cpp registers them, so neudat can create the tables by layout
 * name. The call order is the stored field order.
 */
#include "tables/orderlayouts.h"

#include <string>

#include "tables/fieldlist.h"

namespace veq {

dbf::Structure psbestelstruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "FIKOPF1", 'C', 150);
    // The supplier's address in the window of the letter.
    add(s, "ANREDE", 'C', 25);
    add(s, "NAME", 'C', 56);
    add(s, "NAME2", 'C', 56);
    add(s, "STR", 'C', 35);
    add(s, "PLZ", 'C', 8);
    add(s, "ORT", 'C', 35);
    add(s, "ABSKLEIN", 'C', 150);
    for (int n = 1; n <= 5; ++n) add(s, "TEXT" + std::to_string(n), 'C', 150);
    add(s, "KDNR", 'C', 5);
    add(s, "KDNAME", 'C', 56);
    add(s, "PROJEKT", 'C', 35);
    add(s, "T_VORGANG", 'C', 30);
    add(s, "T_AUFTRAG", 'C', 20);
    add(s, "T_KUNDENNR", 'C', 20);
    add(s, "T_DATUM", 'C', 20);
    add(s, "T_PROJEKT", 'C', 20);
    add(s, "T_LSACH", 'C', 20);
    add(s, "T_LTERMIN", 'C', 20);
    add(s, "T_LKDNR", 'C', 20);
    add(s, "T_LNR", 'C', 20);
    add(s, "XNR", 'C', 15);
    add(s, "AUFTRAG", 'C', 8);
    add(s, "DATUM", 'C', 10);
    add(s, "PFORM", 'C', 30);
    add(s, "NACHTEXT", 'C', 254);
    for (int n = 1; n <= 4; ++n) add(s, "NT" + std::to_string(n), 'C', 96);
    // The base name already ends in 1, so the loop yields NT11, NT12, NT13 and NT14. They are
    // separate fields from NT1 to NT4 above and wider, 130 characters against 96.
    for (int n = 1; n <= 4; ++n) add(s, "NT1" + std::to_string(n), 'C', 130);
    for (int n = 1; n <= 4; ++n) add(s, "GF" + std::to_string(n), 'L', 1);
    add(s, "LDATUM", 'D', 8);
    add(s, "LSACH", 'C', 40);
    add(s, "LNR", 'C', 10);
    add(s, "LKDNR", 'C', 15);
    add(s, "WAEHRUNG", 'C', 3);
    add(s, "EURO", 'L', 1);
    // The delivery address, written by the delivery-address dialog.
    add(s, "LNAME", 'C', 30);
    add(s, "LNAME1", 'C', 30);
    add(s, "LNAME2", 'C', 30);
    add(s, "LNAME3", 'C', 30);
    add(s, "LSTRASSE", 'C', 30);
    add(s, "LLAND", 'C', 3);
    add(s, "LPLZ", 'C', 6);
    add(s, "LORT", 'C', 30);
    return s;
}

dbf::Structure pbestellstruct() {
    dbf::Structure s;
    add(s, "LFD", 'N', 5);
    add(s, "MENGE", 'N', 11, 2);
    add(s, "ME", 'C', 5);
    add(s, "ARTSCH", 'C', 15);
    add(s, "ARTTEXT", 'C', 120);
    add(s, "ARTTEXT1", 'C', 60);
    add(s, "GF1", 'L', 1);
    add(s, "ARTTEXT2", 'C', 60);
    // The net purchase price per price unit, the unit and the line's total.
    add(s, "EPREIS", 'N', 12, 2);
    add(s, "PE", 'N', 5);
    add(s, "GPREIS", 'N', 14, 2);
    add(s, "LINK", 'C', 1);
    return s;
}

dbf::Structure uglstruct() {
    dbf::Structure s;
    // The width comes from the shared constant, 198, so the table's record and the line that is
    // filled with blanks cannot drift apart. A change there only reaches tables created
    // afterwards.
    add(s, "ZEILE", 'C', kUglZeile);
    return s;
}

}  // namespace veq
