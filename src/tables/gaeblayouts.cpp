#include "tables/gaeblayouts.h"

#include <algorithm>
#include <string>

#include "tables/fieldlist.h"

namespace veq {

namespace {

int textWidth(int artlaenge) { return std::clamp(artlaenge, 1, 72); }

// The values a position carries into both tables: quantity up to the document's 9999.99,
// unit price and total as wide as the file's amount columns.
void amounts(dbf::Structure& s) {
    add(s, "MENGE", 'N', 10, 2);
    add(s, "EINHEIT", 'C', 10);
    add(s, "EP", 'N', 12, 2);
    add(s, "GB", 'N', 14, 2);
}

}  // namespace

dbf::Structure gaeb9084struct(int artlaenge) {
    dbf::Structure s;
    add(s, "ID", 'C', 2);
    add(s, "OZ", 'C', 15);
    add(s, "EPOS", 'C', 15);
    add(s, "KURZTEXT", 'C', textWidth(artlaenge));
    add(s, "ART", 'C', 1);
    amounts(s);
    return s;
}

dbf::Structure gaeb84sstruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "DATUM", 'D', 8);
    add(s, "PROJEKT", 'C', 60);
    add(s, "PERSNR", 'N', 6);
    add(s, "AUFTRAG", 'C', 16);
    add(s, "KUNDE", 'C', 72);
    add(s, "PREISE", 'C', 1);  // "N": the list shows no prices
    return s;
}

dbf::Structure gaeb84struct(int artlaenge) {
    dbf::Structure s;
    add(s, "GAEB", 'C', 80);
    add(s, "P", 'L', 1);
    add(s, "LINK", 'C', 1);
    add(s, "LFD", 'N', 6);
    add(s, "OZ", 'C', 15);
    add(s, "EPOS", 'C', 15);
    add(s, "KURZTEXT", 'C', textWidth(artlaenge));
    add(s, "ART", 'C', 1);
    amounts(s);
    return s;
}

dbf::Structure gaeb84vstruct() {
    dbf::Structure s;
    add(s, "GAEB", 'C', 80);
    return s;
}

}  // namespace veq
