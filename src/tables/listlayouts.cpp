/*
 * Builds in memory the field lists of the print work tables for delivery notes, measurement and
 * parts lists, text blocks, repricing reports and job file lists. Nothing here touches the disk:
 * the registry in stamsatz.cpp calls these functions by name, and neudat creates a table from the
 * list it gets back. Fields are stored in the order they are appended. Only pfloskelstruct depends
 * on an argument; the others give the same list on each call.
 */
#include "tables/listlayouts.h"

#include <string>

#include "tables/fieldlist.h"

namespace veq {

namespace {

// The letterhead, address and document labels every list header carries.
void letterHead(dbf::Structure& s) {
    add(s, "LINK", 'C', 1);
    add(s, "KOPFBILD", 'L', 1);
    add(s, "FIKOPF1", 'C', 150);
    add(s, "ANREDE", 'C', 25);
    add(s, "NAME", 'C', 56);
    add(s, "NAME2", 'C', 56);
    add(s, "STR", 'C', 35);
    add(s, "PLZ", 'C', 8);
    add(s, "ORT", 'C', 35);
    add(s, "TELEFON", 'C', 16);
    add(s, "FAX", 'C', 16);
    add(s, "FUNKTEL", 'C', 35);
    numbered(s, "TEXT", 1, 5, 'C', 150);
    add(s, "ABSKLEIN", 'C', 150);
}

}  // namespace

dbf::Structure psliefdrstruct() {
    dbf::Structure s;
    // Called first because call order is stored order: its 18 fields, LINK to ABSKLEIN, open the
    // record. psaufmlistruct repeats the few it shares instead of calling it, so a width changed
    // in one place has to be changed in the other.
    letterHead(s);
    for (const char* label : {"T_VORGANG", "T_AUFTRAG", "T_KUNDENNR", "T_DATUM", "T_PROJEKT"}) add(s, label, 'C', 30);
    add(s, "XNR", 'C', 20);
    add(s, "AUFTRAG", 'C', 10);
    add(s, "KDNR", 'C', 10);
    add(s, "DATUM", 'C', 10);
    add(s, "PROJEKT", 'C', 60);
    add(s, "PROJEKT2", 'C', 60);
    add(s, "PFORM", 'C', 40);
    add(s, "NACHTEXT", 'C', 254);
    numbered(s, "NT", 1, 4, 'C', 130);
    return s;
}

dbf::Structure pliefdrustruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "LFD", 'N', 5);
    // The width counts the decimal point and a minus sign: 11 with 2 decimals holds up to
    // 99999999.99.
    add(s, "MENGE", 'N', 11, 2);
    add(s, "ME", 'C', 5);
    add(s, "ARTSCH", 'C', 15);
    add(s, "ARTTEXT", 'C', 120);
    add(s, "GA", 'C', 1);
    add(s, "ALTART", 'L', 1);
    add(s, "FREITEXT", 'C', 18);
    return s;
}

dbf::Structure psaufmlistruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "FIKOPF1", 'C', 150);
    numbered(s, "TEXT", 1, 5, 'C', 150);
    add(s, "ABSKLEIN", 'C', 150);
    // Half as wide as KDNR in the delivery note's header, which takes ten characters.
    add(s, "KDNR", 'C', 5);
    add(s, "KDNAME", 'C', 35);
    add(s, "VORGANG", 'C', 5);
    add(s, "DATUM", 'C', 10);
    add(s, "PROJEKT", 'C', 60);
    add(s, "PROJEKT2", 'C', 60);
    numbered(s, "NT", 1, 4, 'C', 100);
    add(s, "T_AUFTRAG", 'C', 2);
    return s;
}

dbf::Structure paufmlisstruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "EPOS", 'C', 15);
    add(s, "LFD", 'C', 2);
    // Two characters wider than ARTSCH in the delivery-note, parts-list and text-block tables,
    // which is 15.
    add(s, "ARTSCH", 'C', 17);
    add(s, "MTEXT1", 'C', 120);
    add(s, "ASUMME", 'N', 12, 2);
    add(s, "MENGE", 'N', 12, 2);
    add(s, "ME", 'C', 5);
    add(s, "VORGANG", 'C', 5);
    add(s, "QUERTEXT", 'C', 80);
    add(s, "LDATUM", 'D', 8);
    return s;
}

dbf::Structure pstcklisstruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "EPOS", 'C', 15);
    add(s, "ARTSCH", 'C', 15);
    add(s, "ARTTEXT1", 'C', 120);
    add(s, "ARTTEXT2", 'C', 120);
    add(s, "MENGE", 'N', 11, 2);
    add(s, "ME", 'C', 5);
    add(s, "VORGANG", 'C', 5);
    add(s, "PROJEKT", 'C', 120);
    add(s, "ALTART", 'L', 1);
    return s;
}

// artlaenge becomes the width of ZEILE unchecked, so it has to be a width a dBASE character field
// allows, 1 to 254.
dbf::Structure pfloskelstruct(int artlaenge) {
    dbf::Structure s;
    add(s, "ARTSCH", 'C', 15);
    add(s, "ARTTEXT1", 'C', 40);
    add(s, "ZEILE", 'C', artlaenge);
    add(s, "MERKER", 'C', 1);
    add(s, "KOPF", 'C', 150);  // the letterhead's first line, for the page heading
    return s;
}

dbf::Structure pneupreistruct() {
    return {{"SP1", 'C', 23, 0},     {"SP2", 'C', 23, 0},     {"SP3", 'C', 23, 0},   {"SP4", 'C', 23, 0},
            {"VORGANG", 'C', 10, 0}, {"ARBDATUM", 'D', 8, 0}, {"KOPF", 'C', 150, 0}, {"BEREICH", 'C', 60, 0}};
}

dbf::Structure pdirliststruct() {
    return {{"DIR1N", 'C', 10, 0}, {"DIR1G", 'C', 12, 0}, {"DIR1D", 'C', 10, 0}, {"DIR2N", 'C', 10, 0},
            {"DIR2G", 'C', 12, 0}, {"DIR2D", 'C', 10, 0}, {"DIR3N", 'C', 10, 0}, {"DIR3G", 'C', 12, 0},
            {"DIR3D", 'C', 10, 0}, {"ART", 'C', 10, 0},   {"LW", 'C', 1, 0},     {"VERZ", 'C', 80, 0},
            {"KOPF", 'C', 150, 0}};
}

}  // namespace veq
