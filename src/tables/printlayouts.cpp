/*
 * Builds in memory the field lists for printing documents: one wide header record, the printed
 * lines and the instalment list. The functions are reached by name through the registry in
 * stamsatz.cpp, and neudat writes the table from the returned list. Fields are stored in the order
 * of the calls, and the lists are the same on each call. Names keep within the ten characters of a
 * dBASE header; T_KUNDENNR and USTHINWEIS use all ten.
 */
#include "tables/printlayouts.h"

#include <string>

#include "tables/fieldlist.h"

namespace veq {

dbf::Structure psdruckstruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "FIKOPF1", 'C', 150);
    add(s, "KOPFBILD", 'L', 1);
    add(s, "PDF", 'L', 1);
    add(s, "ANREDE", 'C', 25);
    add(s, "NAME", 'C', 56);
    add(s, "NAME2", 'C', 56);
    add(s, "NAME4", 'C', 50);
    add(s, "NAME5", 'C', 50);
    add(s, "STR", 'C', 35);
    add(s, "IKZ", 'C', 3);
    add(s, "LAND", 'C', 30);  // the address window's last line abroad: the country's name
    add(s, "PLZ", 'C', 8);
    add(s, "ORT", 'C', 35);
    add(s, "TEILORT", 'C', 35);
    add(s, "GANZORT", 'C', 80);
    add(s, "TELEFON", 'C', 16);
    add(s, "FUNKTEL", 'C', 35);
    numbered(s, "TEXT", 1, 5, 'C', 150);
    add(s, "ABSKLEIN", 'C', 150);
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
    // The number stands inside the name here, giving NT1VAR to NT4VAR, so these four are put
    // together by hand instead of through numbered.
    for (int n = 1; n <= 4; ++n) add(s, "NT" + std::to_string(n) + "VAR", 'L', 1);
    numbered(s, "RTVAR", 1, 4, 'L', 1);
    numbered(s, "RTEXT", 1, 4, 'C', 60);
    add(s, "LVTEXT", 'C', 60);
    add(s, "WAEHRUNG", 'C', 4);
    add(s, "EURO", 'L', 1);
    // Thirteen places with two decimals hold up to 9999999999.99, as the point takes one place; a
    // minus sign costs a further digit.
    add(s, "SNETTO", 'N', 13, 2);
    add(s, "SUST", 'N', 12, 2);
    add(s, "MWST", 'N', 5, 2);
    add(s, "SBRUTTO", 'N', 13, 2);
    add(s, "SK1", 'N', 5, 2);
    numbered(s, "SKDAT", 1, 3, 'D', 8);
    add(s, "XSKSUMME", 'N', 13, 2);
    add(s, "SKMERKER", 'C', 3);
    add(s, "SNETTO19", 'N', 13, 2);
    add(s, "SNETTO16", 'N', 13, 2);
    add(s, "SUSTZ", 'N', 5, 2);
    for (const char* sum : {"SKSUMME", "SKEURO", "VSUMME", "VNSUMME", "VUST"}) add(s, sum, 'N', 13, 2);
    add(s, "LEISTUNG", 'C', 80);  // an invoice's service date line
    add(s, "BEZUG", 'C', 80);     // the invoice a credit note corrects
    add(s, "USTHINWEIS", 'C', 80);  // why an invoice without VAT charges none
    add(s, "USTIDS", 'C', 100);     // an intra-community supply: the customer's and the firm's VAT id
    return s;
}

dbf::Structure pdruckstruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    add(s, "POS", 'C', 15);
    add(s, "MENGE", 'N', 11, 2);
    add(s, "ME", 'C', 5);
    add(s, "ARTSCH", 'C', 15);
    add(s, "ARTTEXT", 'C', 120);
    add(s, "TITEL", 'C', 120);
    add(s, "TTITEL", 'C', 30);
    // Four decimals, unlike the two of GPREIS: with PE as the number of units, a unit price can be
    // a fraction of a cent. 2.50 for 100 units is 0.0250 for one, which two decimals would turn
    // into 0.03 or 0.02.
    add(s, "ZWPREIS", 'N', 15, 4);
    add(s, "EPREIS", 'N', 15, 4);
    add(s, "LPREIS", 'N', 13, 2);
    add(s, "GPREIS", 'N', 14, 2);
    add(s, "AGPREIS", 'C', 18);
    add(s, "UEBPREIS", 'N', 14, 2);  // what the line carries to the next page (carriedAmount)
    add(s, "LOHN", 'N', 13, 2);
    add(s, "LOHN0", 'N', 13, 2);
    add(s, "ISTLOHN", 'C', 1);
    add(s, "UMBRUCH", 'L', 1);
    add(s, "VALUTA", 'C', 4);
    add(s, "ALT", 'C', 2);
    add(s, "ALTWERT", 'C', 12);
    add(s, "PH", 'L', 1);
    add(s, "GF", 'L', 1);
    add(s, "LVTEXT", 'C', 13);
    add(s, "SKMERKER", 'C', 3);
    add(s, "BILD", 'C', 120);
    add(s, "BILDTEXT", 'C', 50);
    add(s, "BILDEX", 'L', 1);
    add(s, "PE", 'N', 7, 2);  // the number of units ZWPREIS and EPREIS are the prices of
    return s;
}

dbf::Structure psmemostruct() {
    dbf::Structure s;
    add(s, "LINK", 'C', 1);
    // The list is one record, not one record per instalment: instalment n is spread over RDATUMn,
    // RBETRAGn, RUSTn and the other groups. Seven groups of twenty and LINK make 141 fields. The
    // fields of a group lie together, so RDATUM2 follows RDATUM1, and more than twenty instalments
    // find no place. To raise the limit, change the last number in all seven calls alike.
    numbered(s, "RDATUM", 1, 20, 'C', 10);
    numbered(s, "RBETRAG", 1, 20, 'N', 12, 2);
    numbered(s, "RUST", 1, 20, 'N', 5, 2);
    numbered(s, "RTEXTE", 1, 20, 'C', 50);
    numbered(s, "RUSTB", 1, 20, 'N', 12, 2);
    numbered(s, "RBRUTTO", 1, 20, 'N', 12, 2);
    numbered(s, "RVAR", 1, 20, 'L', 1);
    return s;
}

}  // namespace veq
