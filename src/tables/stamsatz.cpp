/*
 * Holds field layouts of the program's tables as functions and finds them by name. A caller such
 * as neudat gives layoutStructure a layout name and the article text width; findLayout looks the
 * name up in kLayouts, and the entry's function builds a new list and returns it by value. Most
 * layouts here pass their rows through satz. The layouts of the sibling files are registered in
 * the same table. The order of rows is the order of fields in the stored record. No state changes
 * between calls, so they can come in any order.
 */
#include "tables/stamsatz.h"

#include <algorithm>
#include <array>

#include "tables/debtorlayouts.h"
#include "tables/artikellayouts.h"
#include "tables/ledgerlayouts.h"
#include "tables/orderlayouts.h"
#include "tables/gaeblayouts.h"
#include "tables/printlayouts.h"
#include "tables/listlayouts.h"
#include "tables/notelayouts.h"
#include "tables/saleslayouts.h"
#include "tables/turnoverlayouts.h"
#include "xb/text.h"

namespace veq {

// Appends one field to the end of rows, so the sequence of calls fixes the record's layout. The
// name is stored in upper case, which lets lookups such as the one in pvorgangstruct compare names
// directly. Length and uniqueness are left to the caller: a name needs at most ten characters and
// must not occur twice in a layout.
void satz(dbf::Structure& rows, std::string_view f_name, char f_type, int f_len, int f_dec) {
    // 99 stands for "no decimals given"; the row then keeps its blank value, read as 0.
    rows.push_back({xb::upper(f_name), f_type, f_len, f_dec == 99 ? 0 : f_dec});
}

namespace {

// A layout states its fields in stored order; each row goes through satz.
dbf::Structure rows(std::initializer_list<dbf::FieldDef> fields) {
    dbf::Structure s;
    // Reserves the whole list at once, as the number of fields is known; the loop then appends
    // without moving the rows again.
    s.reserve(fields.size());
    // Going through satz instead of copying the list gives these rows the same upper-case names
    // and the same reading of 99 decimals as fields added singly.
    for (const auto& f : fields) satz(s, f.name, f.type, f.len, f.dec);
    return s;
}

}  // namespace

// Document positions, measurements and order lines: their text fields are as wide as the
// installation's article text at the moment a table is created.

dbf::Structure SATZAUF(int artlaenge) {
    // With artlaenge 40, for example, a record takes 365 characters of data: 285 in the fixed
    // fields and 40 in each of ARTTEXT1 and ARTTEXT2. The width is fixed in a table when it is
    // created, so a later change of the setting leaves existing documents as they are.
    // pvorgangstruct picks fields from this list by name, so renaming one here makes it vanish
    // from that layout without an error.
    return rows({
        {"APOS", 'N', 6, 0},
        {"EPOS", 'C', 15, 0},
        {"TEIL", 'C', 4, 0},
        {"ARTSCH", 'C', 15, 0},
        {"LIEFERER", 'C', 2, 0},
        {"ARTTEXT1", 'C', artlaenge, 0},
        {"ARTTEXT2", 'C', artlaenge, 0},
        {"GA", 'C', 1, 0},
        {"MENGE", 'N', 7, 2},
        {"ME", 'C', 5, 0},
        {"MIN", 'N', 8, 3},
        {"MIN2", 'N', 5, 1},
        {"PMIN", 'N', 6, 4},
        {"LOHN", 'N', 9, 2},
        {"LPREIS", 'N', 10, 2},
        {"BPREIS", 'N', 10, 2},
        {"NPREIS", 'N', 10, 2},
        {"SPREIS", 'N', 10, 2},
        {"SPREISBIS", 'D', 8, 0},
        {"KF", 'N', 6, 4},
        {"M", 'C', 1, 0},
        {"BILD", 'C', 50, 0},
        {"BILDTEXT", 'C', 50, 0},
        {"WAEHRUNG", 'C', 3, 0},
        {"DATUM", 'D', 8, 0},
        {"SKMERKER", 'C', 1, 0},
        // A line priced for more than one unit: its price unit and its net and sales
        // price of that many units (common/priceunit.h); older documents lack them.
        {"PE2", 'N', 7, 2},
        {"NPREIS2", 'N', 14, 4},
        {"BPREIS2", 'N', 14, 4},
    });
}

// Here APOS is text of six characters, while SATZAUF stores it as a six-digit number; a value has
// to be converted before one can be compared with the other. Three fields follow the article text
// width, MTEXT1, MTEXT2 and ERFASS, so each further character of artlaenge adds three to the
// record.
dbf::Structure MSATZAUF(int artlaenge) {
    return rows({
        {"APOS", 'C', 6, 0},
        {"NR", 'C', 2, 0},
        {"LFDNR", 'C', 2, 0},
        {"MENGE", 'N', 7, 2},
        {"MTEXT1", 'C', artlaenge, 0},
        {"MTEXT2", 'C', artlaenge, 0},
        {"ERFASS", 'C', artlaenge, 0},
        {"DATUM", 'D', 8, 0},
    });
}

// Carries the position twice, as the number APOS and as the text APOSSTR, both six places wide. ME
// is one character narrower than in SATZAUF, four against five, so a five-character unit does not
// fit when a line is taken over from a document. BESTNR, BESTDAT, LKZ and KOMMISSION have the same
// types and widths as in st29 and should change together with them.
dbf::Structure veq28(int artlaenge) {
    return rows({
        {"M", 'C', 1, 0},
        {"LKZ", 'C', 2, 0},
        {"PERSNR", 'C', 5, 0},
        {"BESTNR", 'C', 15, 0},
        {"BESTDAT", 'D', 8, 0},
        {"APOS", 'N', 6, 0},
        {"APOSSTR", 'C', 6, 0},
        {"ARTSCH", 'C', 15, 0},
        {"ARTTEXT1", 'C', artlaenge, 0},
        {"ARTTEXT2", 'C', artlaenge, 0},
        {"MENGE", 'N', 7, 2},
        {"ME", 'C', 4, 0},
        {"BPREIS", 'N', 10, 2},
        {"NPREIS", 'N', 10, 2},
        // The commission, the record kind of a group article's lines, the list price and
        // the price unit both prices are for; older order tables lack them.
        {"KOMMISSION", 'C', 35, 0},
        {"GA", 'C', 1, 0},
        {"LPREIS", 'N', 10, 2},
        {"PE", 'N', 5, 0},
    });
}

// One text field of twenty characters per record, with nothing in the record to tell equal entries
// apart.
dbf::Structure datwahlstruct() {
    return rows({
        {"DATNAMEN", 'C', 20, 0},
    });
}

// Masters, settings and workstation tables.

dbf::Structure st1() {
    // Other layouts read this list: masterField in notelayouts.cpp copies PERSNR, KURZNAME, the
    // names and the address fields from it for the notes tables. A width changed here therefore
    // reaches them by itself, while a renamed field makes masterField fall back to ten characters
    // of text. Several print tables state the same widths by hand, for example 56 for NAME in
    // PSDRUCK as for ADR1 here, and have to be adjusted separately. The number widths include the
    // decimal point: USTZ holds up to 99.9, SKSATZ1 up to 9.9.
    return rows({
        {"PERSNR", 'C', 5, 0},
        {"KURZNAME", 'C', 15, 0},
        {"ANREDE", 'C', 25, 0},
        {"NAME", 'C', 45, 0},
        {"VORNAME", 'C', 20, 0},
        {"TITEL", 'C', 10, 0},
        {"ADR1", 'C', 56, 0},
        {"ADR2", 'C', 56, 0},
        {"ADR3", 'C', 35, 0},
        {"ADR4", 'C', 50, 0},
        {"ADR5", 'C', 50, 0},
        {"IKZ", 'C', 3, 0},
        {"PLZ", 'C', 8, 0},
        {"ORT", 'C', 35, 0},
        {"TEILORT", 'C', 35, 0},
        {"TELEFON", 'C', 16, 0},
        {"FAX", 'C', 16, 0},
        {"FUNKTEL", 'C', 35, 0},
        {"FALLZEIT", 'N', 2, 0},
        {"SKZEIT1", 'N', 2, 0},
        {"SKSATZ1", 'N', 3, 1},
        {"SKZEIT2", 'N', 2, 0},
        {"SKSATZ2", 'N', 3, 1},
        {"BANKNAME", 'C', 40, 0},
        {"KONTONR", 'C', 10, 0},
        {"BLZ", 'C', 8, 0},
        {"IBAN", 'C', 22, 0},
        {"BIC", 'C', 11, 0},
        {"MKZ", 'C', 2, 0},
        {"USTZ", 'N', 4, 1},
        {"SK", 'C', 1, 0},
        {"KFZ", 'C', 3, 0},
        {"SERIEN", 'C', 1, 0},
        {"PMIN", 'N', 6, 4},
        {"KVERZ", 'C', 1, 0},
        {"OBJEKTE", 'N', 4, 0},
        {"KD", 'C', 1, 0},
        {"LPVK", 'C', 1, 0},
        {"XRECHNUNG", 'C', 1, 0},
        {"DEBKTO", 'C', 5, 0},
        // The customer's VAT id, which an invoice free of VAT into another EU country names.
        {"USTID", 'C', 14, 0},
        // A public buyer's Leitweg-ID (at most 46 characters): his e-invoice's reference and address.
        {"LEITWEGID", 'C', 46, 0},
        // Whether the customer owes the VAT of an invoice without it (reverse charge,
        // § 13b UStG): "J", "N", or blank for what his country and VAT id propose.
        {"REVCHARGE", 'C', 1, 0},
    });
}

// Close to st1 but not interchangeable with it. NAME and ADR2 are 35 wide here against 45 and 56
// there, TEILORT is absent, and LI and LNR exist only here. Code that copies a record from one to
// the other has to go by field name and allow for the narrower fields, not by position.
dbf::Structure st2() {
    return rows({
        {"PERSNR", 'C', 5, 0},
        {"KURZNAME", 'C', 15, 0},
        {"ANREDE", 'C', 25, 0},
        {"NAME", 'C', 35, 0},
        {"VORNAME", 'C', 20, 0},
        {"TITEL", 'C', 10, 0},
        {"ADR1", 'C', 56, 0},
        {"ADR2", 'C', 35, 0},
        {"ADR3", 'C', 35, 0},
        {"ADR4", 'C', 50, 0},
        {"ADR5", 'C', 50, 0},
        {"IKZ", 'C', 3, 0},
        {"PLZ", 'C', 8, 0},
        {"ORT", 'C', 35, 0},
        {"TELEFON", 'C', 16, 0},
        {"FAX", 'C', 16, 0},
        {"FUNKTEL", 'C', 35, 0},
        {"LI", 'C', 2, 0},
        {"FALLZEIT", 'N', 2, 0},
        {"SKZEIT1", 'N', 2, 0},
        {"SKSATZ1", 'N', 3, 1},
        {"SKZEIT2", 'N', 2, 0},
        {"SKSATZ2", 'N', 3, 1},
        {"BANKNAME", 'C', 40, 0},
        {"KONTONR", 'C', 10, 0},
        {"BLZ", 'C', 8, 0},
        {"IBAN", 'C', 22, 0},
        {"BIC", 'C', 11, 0},
        {"MKZ", 'C', 2, 0},
        {"LNR", 'C', 15, 0},
        {"USTZ", 'N', 4, 1},
        {"SK", 'C', 1, 0},
        {"KFZ", 'C', 3, 0},
        {"SERIEN", 'C', 1, 0},
    });
}

// Seven documents each have a group of three fields: a one-character field, a number and a date,
// such as RNR and RDAT. The number widths differ: VNR, ANR and LNR take 8 characters, ABNR 12, and
// RNR, GNR and LSNR 16. VORGANG is numeric with five digits, so 99999 is the highest job number.
// AKUPFER is a memo field, whose text lies in a memo file beside the table, so copying or moving
// the table has to take both files. The print layout pvordatstruct repeats sixteen of these fields
// by hand; pkdmemostruct copies PROJEKT through masterField.
dbf::Structure st3() {
    return rows({
        {"VORGANG", 'N', 5, 0},
        {"PERSNR", 'C', 5, 0},
        {"KURZNAME", 'C', 15, 0},
        {"PROJEKT", 'C', 30, 0},
        {"PROJEKT2", 'C', 30, 0},
        {"DATUM", 'D', 8, 0},
        {"KG", 'N', 4, 2},
        {"V", 'C', 1, 0},
        {"VNR", 'C', 8, 0},
        {"VDAT", 'D', 8, 0},
        {"A", 'C', 1, 0},
        {"ANR", 'C', 8, 0},
        {"ADAT", 'D', 8, 0},
        {"L", 'C', 1, 0},
        {"LNR", 'C', 8, 0},
        {"LDAT", 'D', 8, 0},
        {"R", 'C', 1, 0},
        {"RNR", 'C', 16, 0},
        {"RDAT", 'D', 8, 0},
        {"G", 'C', 1, 0},
        {"GNR", 'C', 16, 0},
        {"GDAT", 'D', 8, 0},
        {"AB", 'C', 1, 0},
        {"ABNR", 'C', 12, 0},
        {"ABDAT", 'D', 8, 0},
        {"LS", 'C', 1, 0},
        {"LSNR", 'C', 16, 0},
        {"LSDAT", 'D', 8, 0},
        {"ABSCHLAG", 'N', 9, 2},
        {"ABPROZ", 'N', 5, 2},
        {"ABUST", 'N', 4, 1},
        {"FAKTOR1", 'N', 4, 2},
        {"FAKTOR2", 'N', 6, 4},
        {"UMSATZ", 'N', 10, 2},
        {"SUMSATZ", 'N', 10, 2},
        {"OUMSATZ", 'N', 10, 2},
        {"LKFIKO", 'N', 6, 2},
        {"PMIN", 'N', 6, 4},
        {"UPDATE", 'D', 8, 0},
        {"WAEHRUNG", 'C', 4, 0},
        {"PNAME", 'C', 30, 0},
        {"PPLZ", 'C', 5, 0},
        {"PORT", 'C', 30, 0},
        {"PSTRASSE", 'C', 30, 0},
        {"PTEL", 'C', 16, 0},
        {"PFAX", 'C', 16, 0},
        {"PMOBIL", 'C', 16, 0},
        {"PMAIL", 'C', 40, 0},
        {"BNAME", 'C', 30, 0},
        {"BPLZ", 'C', 5, 0},
        {"BORT", 'C', 30, 0},
        {"BSTRASSE", 'C', 30, 0},
        {"BTEL", 'C', 16, 0},
        {"BFAX", 'C', 16, 0},
        {"BMOBIL", 'C', 16, 0},
        {"BMAIL", 'C', 40, 0},
        {"BSACHBEARB", 'C', 30, 0},
        {"BSACHTEL", 'C', 16, 0},
        {"BSACHMAIL", 'C', 40, 0},
        {"USTZ", 'N', 4, 1},
        {"SK", 'C', 1, 0},
        {"LPVK", 'C', 1, 0},
        {"EF", 'C', 1, 0},
        {"AMINS", 'C', 1, 0},
        {"MITBILD", 'C', 1, 0},
        // Whether the customer owes the VAT of the job's invoice without it (reverse
        // charge), as its invoice or partial invoice stated: "J", "N", blank before one.
        {"REVCHARGE", 'C', 1, 0},
        // Whether the job's invoice charged VAT ("mit USt"), as it was printed: "J", "N",
        // blank before one.
        {"MITUST", 'C', 1, 0},
        // The layout ("verkürzte Ausgabe") and the wage answer ("Lohn") the job's offer
        // was printed with, which its bids price by; blank before one.
        {"AKURZ", 'C', 1, 0},
        {"ALOHN", 'C', 1, 0},
        // What that print read beside them, which the bids price by too: the firm's
        // rounding ("Ausdruck gerundet") and each article's copper surcharge per unit
        // (print/offerreadings.h).
        {"ARUND", 'C', 1, 0},
        {"AKUPFER", 'M', 10, 0},
    });
}

// DRUCKNAME is eight characters wide, like DRUCKER in st6 and DRUCKER1 to DRUCKER3 in st13. A
// longer name would need all of these widened together.
dbf::Structure st4() {
    return rows({
        {"DRUCKNAME", 'C', 8, 0},
        {"DRSATZ", 'C', 16, 0},
        {"EDR", 'C', 40, 0},
        {"KOMPAT", 'C', 33, 0},
        {"PDFMAIL", 'C', 1, 0},
    });
}

// The five FIRMA lines take 96 characters each, narrower than the 150 of the FIKOPF fields in st28
// and in the print headers, so a line from here fits there but not the reverse. The address fields
// are narrower too, 20 characters for ORT against 35 in st1.
dbf::Structure st5() {
    return rows({
        {"FIRMA1", 'C', 96, 0},
        {"FIRMA2", 'C', 96, 0},
        {"FIRMA3", 'C', 96, 0},
        {"FIRMA4", 'C', 96, 0},
        {"FIRMA5", 'C', 96, 0},
        {"ADR1", 'C', 20, 0},
        {"ADR2", 'C', 20, 0},
        {"STRASSE", 'C', 20, 0},
        {"PLZ", 'C', 8, 0},
        {"ORT", 'C', 20, 0},
        {"TEL", 'C', 16, 0},
        {"FAX", 'C', 16, 0},
    });
}

// Settings of many kinds in one flat record, so a new one needs a new field. The decimals bound
// the values: KG and ZU hold up to 9.99, PMIN up to 9.9999, CUPREIS up to 999.99 and SKMIND up to
// 9999.99. VNR has five digits like VORGANG in st3, and BVNR has seven like BVNR in the sales
// tables. RNUMMER1AB and RNUMMER2AB already use the ten characters a field name may have, so a
// longer suffix is not possible.
dbf::Structure st6() {
    return rows({
        {"PMIN", 'N', 6, 4},
        {"USTZ", 'N', 4, 1},
        {"VNR", 'N', 5, 0},
        {"KG", 'N', 4, 2},
        {"ZU", 'N', 4, 2},
        {"DLW", 'C', 1, 0},
        {"PLW", 'C', 1, 0},
        {"INS", 'N', 5, 2},
        {"DRUCKER", 'C', 8, 0},
        {"LRAND", 'N', 2, 0},
        {"ZPZ", 'C', 2, 0},
        {"DZAHL", 'N', 2, 0},
        {"R1", 'N', 2, 0},
        {"R2", 'N', 8, 2},
        {"R3", 'N', 2, 0},
        {"R4", 'N', 2, 0},
        {"R5", 'N', 2, 0},
        {"CUPREIS", 'N', 6, 2},
        {"DELNOTIZ", 'C', 90, 0},
        {"LI", 'C', 2, 0},
        {"BVNR", 'N', 7, 0},
        {"FZ", 'N', 2, 0},
        {"SK1", 'N', 2, 0},
        {"SK2", 'N', 2, 0},
        {"SZ1", 'N', 3, 1},
        {"SZ2", 'N', 3, 1},
        {"SKMIND", 'N', 7, 2},
        {"RNUMMER", 'C', 20, 0},
        {"RNUMMER1", 'C', 20, 0},
        {"RNUMMER2", 'C', 20, 0},
        {"BNUMMER", 'C', 20, 0},
        {"GNUMMER", 'C', 20, 0},
        {"ABNUMMER", 'C', 20, 0},
        {"SCHNITT", 'C', 8, 0},
        {"LPZ", 'C', 2, 0},
        {"VAR01", 'C', 2, 0},
        {"VAR02", 'C', 2, 0},
        {"VAR03", 'C', 2, 0},
        {"VAR04", 'C', 2, 0},
        {"VAR05", 'C', 2, 0},
        {"RNUMMERAB", 'C', 20, 0},
        {"RNUMMER1AB", 'C', 20, 0},
        {"RNUMMER2AB", 'C', 20, 0},
        {"GNUMMERAB", 'C', 20, 0},
    });
}

// Apart from FITEXT with its 96 characters, the fields hold a single character, so a setting that
// needs a longer value does not fit without a layout change. FIKO1 to FIKO19 are numbered without
// a gap. Code that builds such names from a number has to stay within 1 to 19.
dbf::Structure st7() {
    return rows({
        {"DT", 'C', 1, 0},
        {"EINGABE", 'C', 1, 0},
        {"SICHCOPY", 'C', 1, 0},
        {"HILFEN", 'C', 1, 0},
        {"FDRUCK", 'C', 1, 0},
        {"FITEXT", 'C', 96, 0},
        {"CU", 'C', 1, 0},
        {"LQ", 'C', 1, 0},
        {"MATCH", 'C', 1, 0},
        {"SK", 'C', 1, 0},
        {"RN", 'C', 1, 0},
        {"BN", 'C', 1, 0},
        {"GN", 'C', 1, 0},
        {"VOR", 'C', 1, 0},
        {"RUND", 'C', 1, 0},
        {"FIKO1", 'C', 1, 0},
        {"FIKO2", 'C', 1, 0},
        {"FIKO3", 'C', 1, 0},
        {"FIKO4", 'C', 1, 0},
        {"FIKO5", 'C', 1, 0},
        {"FIKO6", 'C', 1, 0},
        {"FIKO7", 'C', 1, 0},
        {"FIKO8", 'C', 1, 0},
        {"FIKO9", 'C', 1, 0},
        {"FIKO10", 'C', 1, 0},
        {"FIKO11", 'C', 1, 0},
        {"FIKO12", 'C', 1, 0},
        {"FIKO13", 'C', 1, 0},
        {"FIKO14", 'C', 1, 0},
        {"FIKO15", 'C', 1, 0},
        {"FIKO16", 'C', 1, 0},
        {"FIKO17", 'C', 1, 0},
        {"FIKO18", 'C', 1, 0},
        {"FIKO19", 'C', 1, 0},
    });
}

// One of four layouts, with st9, st10 and st11, that share NT1 to NT4 of 130 characters and BL1 to
// BL4 of 120. Their one-character fields carry a different prefix in each, AFIKO here, so code for
// one cannot read another by the same names. The 130 characters match NT1 to NT4 in PSDRUCK and
// PSLIEFDR; widening the text here alone would leave it too long for the printed header.
dbf::Structure st8() {
    return rows({
        {"PRSP", 'N', 2, 0},
        {"TITZEILE", 'C', 1, 0},
        {"NT1", 'C', 130, 0},
        {"NT2", 'C', 130, 0},
        {"NT3", 'C', 130, 0},
        {"NT4", 'C', 130, 0},
        {"BL1", 'C', 120, 0},
        {"BL2", 'C', 120, 0},
        {"BL3", 'C', 120, 0},
        {"BL4", 'C', 120, 0},
        {"AFIKO1", 'C', 1, 0},
        {"AFIKO2", 'C', 1, 0},
        {"AFIKO3", 'C', 1, 0},
        {"AFIKO4", 'C', 1, 0},
        {"AFIKO5", 'C', 1, 0},
        {"AFIKO6", 'C', 1, 0},
        {"AFIKO7", 'C', 1, 0},
        {"AFIKO8", 'C', 1, 0},
        {"AFIKO9", 'C', 1, 0},
    });
}

// Like st8 but without PRSP and TITZEILE, and with the prefix BVFIKO. NT1 to NT4 and BL1 to BL4
// are as wide as the fields of those names in the receipt's header, psbvstruct, so a closing or
// footer line fits there uncut.
dbf::Structure st9() {
    return rows({
        {"NT1", 'C', 130, 0},
        {"NT2", 'C', 130, 0},
        {"NT3", 'C', 130, 0},
        {"NT4", 'C', 130, 0},
        {"BL1", 'C', 120, 0},
        {"BL2", 'C', 120, 0},
        {"BL3", 'C', 120, 0},
        {"BL4", 'C', 120, 0},
        {"BVFIKO1", 'C', 1, 0},
        {"BVFIKO2", 'C', 1, 0},
        {"BVFIKO3", 'C', 1, 0},
        {"BVFIKO4", 'C', 1, 0},
        {"BVFIKO5", 'C', 1, 0},
        {"BVFIKO6", 'C', 1, 0},
        {"BVFIKO7", 'C', 1, 0},
        {"BVFIKO8", 'C', 1, 0},
        {"BVFIKO9", 'C', 1, 0},
    });
}

// Like st8 with the prefix RFIKO and one field more, RFIKOX. That one stands outside the run of
// numbers, so a loop over RFIKO1 to RFIKO9 does not reach it and it has to be read by its own
// name.
dbf::Structure st10() {
    return rows({
        {"PRSP", 'N', 2, 0},
        {"TITZEILE", 'C', 1, 0},
        {"NT1", 'C', 130, 0},
        {"NT2", 'C', 130, 0},
        {"NT3", 'C', 130, 0},
        {"NT4", 'C', 130, 0},
        {"BL1", 'C', 120, 0},
        {"BL2", 'C', 120, 0},
        {"BL3", 'C', 120, 0},
        {"BL4", 'C', 120, 0},
        {"RFIKO1", 'C', 1, 0},
        {"RFIKO2", 'C', 1, 0},
        {"RFIKO3", 'C', 1, 0},
        {"RFIKO4", 'C', 1, 0},
        {"RFIKO5", 'C', 1, 0},
        {"RFIKO6", 'C', 1, 0},
        {"RFIKO7", 'C', 1, 0},
        {"RFIKO8", 'C', 1, 0},
        {"RFIKO9", 'C', 1, 0},
        {"RFIKOX", 'C', 1, 0},  // the e-invoice inside the invoice PDF (Factur-X)
    });
}

// The same shape as st9, without PRSP and TITZEILE; just the prefix differs, BFIKO against BVFIKO.
// A change to the common text fields has to be made in st8, st9, st10 and st11 alike, as each
// states its rows in full.
dbf::Structure st11() {
    return rows({
        {"NT1", 'C', 130, 0},
        {"NT2", 'C', 130, 0},
        {"NT3", 'C', 130, 0},
        {"NT4", 'C', 130, 0},
        {"BL1", 'C', 120, 0},
        {"BL2", 'C', 120, 0},
        {"BL3", 'C', 120, 0},
        {"BL4", 'C', 120, 0},
        {"BFIKO1", 'C', 1, 0},
        {"BFIKO2", 'C', 1, 0},
        {"BFIKO3", 'C', 1, 0},
        {"BFIKO4", 'C', 1, 0},
        {"BFIKO5", 'C', 1, 0},
        {"BFIKO6", 'C', 1, 0},
        {"BFIKO7", 'C', 1, 0},
        {"BFIKO8", 'C', 1, 0},
        {"BFIKO9", 'C', 1, 0},
    });
}

// The numbers in the names have gaps: V700 to V731, V750 to V755 and V800 to V869. A loop that
// builds names from a number has to skip what lies between, and neighbours differ in type and
// width: V725 is text of 20 characters, V726 a number up to 9999999.99. V731 keeps seven decimals
// in nine places, so it holds at most 9.9999999. V710 and V725 also occur in st13 and st24 with
// other widths, so a value has to be read from the right table.
dbf::Structure st12() {
    return rows({
        {"V700", 'C', 1, 0},
        {"V701", 'C', 1, 0},
        {"V702", 'C', 1, 0},
        {"V703", 'C', 1, 0},
        {"V704", 'C', 1, 0},
        {"V705", 'C', 1, 0},
        {"V706", 'C', 1, 0},
        {"V707", 'C', 1, 0},
        {"V708", 'C', 1, 0},
        {"V709", 'C', 1, 0},
        {"V710", 'C', 10, 0},
        {"V711", 'C', 10, 0},
        {"V712", 'C', 10, 0},
        {"V713", 'C', 10, 0},
        {"V714", 'C', 10, 0},
        {"V715", 'C', 10, 0},
        {"V716", 'C', 10, 0},
        {"V717", 'C', 10, 0},
        {"V718", 'C', 10, 0},
        {"V719", 'C', 10, 0},
        {"V720", 'C', 10, 0},
        {"V721", 'C', 80, 0},
        {"V722", 'C', 1, 0},
        {"V723", 'C', 40, 0},
        {"V724", 'C', 10, 0},
        {"V725", 'C', 20, 0},
        {"V726", 'N', 10, 2},
        {"V727", 'N', 10, 2},
        {"V728", 'N', 10, 2},
        {"V729", 'N', 10, 2},
        {"V730", 'N', 10, 2},
        {"V731", 'N', 9, 7},
        {"V750", 'C', 1, 0},
        {"V751", 'C', 1, 0},
        {"V752", 'C', 1, 0},
        {"V753", 'C', 1, 0},
        {"V754", 'C', 1, 0},
        {"V755", 'C', 1, 0},
        {"V800", 'C', 1, 0},
        {"V801", 'C', 1, 0},
        {"V802", 'C', 1, 0},
        {"V803", 'C', 1, 0},
        {"V804", 'C', 1, 0},
        {"V805", 'C', 1, 0},
        {"V806", 'C', 1, 0},
        {"V807", 'C', 1, 0},
        {"V808", 'C', 1, 0},
        {"V809", 'C', 1, 0},
        {"V810", 'C', 2, 0},
        {"V811", 'C', 2, 0},
        {"V812", 'C', 2, 0},
        {"V813", 'C', 2, 0},
        {"V814", 'C', 5, 0},
        {"V815", 'C', 5, 0},
        {"V816", 'C', 10, 0},
        {"V817", 'C', 10, 0},
        {"V818", 'C', 10, 0},
        {"V819", 'C', 10, 0},
        {"V820", 'N', 1, 0},
        {"V821", 'N', 1, 0},
        {"V822", 'N', 2, 0},
        {"V823", 'N', 2, 0},
        {"V824", 'N', 3, 0},
        {"V825", 'N', 3, 0},
        {"V826", 'N', 4, 0},
        {"V827", 'N', 4, 0},
        {"V828", 'N', 5, 0},
        {"V829", 'N', 5, 0},
        {"V830", 'C', 1, 0},
        {"V831", 'C', 1, 0},
        {"V832", 'C', 1, 0},
        {"V833", 'C', 1, 0},
        {"V834", 'C', 1, 0},
        {"V835", 'C', 1, 0},
        {"V836", 'C', 1, 0},
        {"V837", 'C', 1, 0},
        {"V838", 'C', 1, 0},
        {"V839", 'C', 1, 0},
        {"V840", 'C', 2, 0},
        {"V841", 'C', 2, 0},
        {"V842", 'C', 2, 0},
        {"V843", 'C', 2, 0},
        {"V844", 'C', 3, 0},
        {"V845", 'C', 3, 0},
        {"V846", 'N', 5, 0},
        {"V847", 'N', 5, 0},
        {"V848", 'N', 5, 2},
        {"V849", 'N', 5, 2},
        {"V850", 'C', 1, 0},
        {"V851", 'C', 1, 0},
        {"V852", 'C', 1, 0},
        {"V853", 'C', 1, 0},
        {"V854", 'C', 1, 0},
        {"V855", 'C', 1, 0},
        {"V856", 'C', 1, 0},
        {"V857", 'C', 1, 0},
        {"V858", 'C', 1, 0},
        {"V859", 'C', 1, 0},
        {"V860", 'C', 1, 0},
        {"V861", 'C', 1, 0},
        {"V862", 'C', 1, 0},
        {"V863", 'C', 1, 0},
        {"V864", 'C', 1, 0},
        {"V865", 'C', 1, 0},
        {"V866", 'C', 1, 0},
        {"V867", 'C', 1, 0},
        {"V868", 'C', 1, 0},
        {"V869", 'C', 1, 0},
        // The town whose district line carries its plate prefix instead of its name.
        {"GOSTADT", 'C', 35, 0},
        {"GOKFZ", 'C', 4, 0},
        // "J": changes are not synced to the disk (faster; a power failure may lose or
        // tear the last changes).
        {"SYNCAUS", 'C', 1, 0},
        // "J": tables may grow past the 2 GB that other dBASE programs read.
        {"GROSSTAB", 'C', 1, 0},
    });
}

// V710 is one character here and ten in st12, so the two are separate settings despite the common
// name. KOPIEZAHL has a single digit and holds 0 to 9; a 10 does not fit. The settings for three
// printers are spread over numbered fields in one record, but the first DAUSWAHL carries no
// number, so its name cannot be built like DAUSWAHL2 and DAUSWAHL3.
dbf::Structure st13() {
    return rows({
        {"DRUCKER1", 'C', 8, 0},
        {"DRUCKER2", 'C', 8, 0},
        {"DRUCKER3", 'C', 8, 0},
        {"SCHACHT", 'C', 1, 0},
        {"VORSCHAU1", 'C', 1, 0},
        {"VORSCHAU2", 'C', 1, 0},
        {"VORSCHAU3", 'C', 1, 0},
        {"KOPIEZAHL", 'N', 1, 0},
        {"DAUSWAHL", 'C', 1, 0},
        {"DAUSWAHL2", 'C', 1, 0},
        {"DAUSWAHL3", 'C', 1, 0},
        {"MELDUNG", 'N', 2, 0},
        {"V710", 'C', 1, 0},
    });
}

// NT1 to NT4 take 96 characters, not the 130 of st8 to st11, which agrees with NT1 to NT4 in the
// order header psbestelstruct. BESTNR is 15 wide as in veq28 and st29, so an order number fits
// each of them.
dbf::Structure st14() {
    return rows({
        {"BESTNR", 'C', 15, 0},
        {"AFILTER", 'C', 1, 0},
        {"EKA", 'C', 1, 0},
        {"UGLTEXT", 'C', 1, 0},
        {"KNUMMER", 'C', 10, 0},
        {"UGLSACH", 'C', 40, 0},
        {"UGLABFRAGE", 'C', 1, 0},
        {"UGLADR", 'C', 1, 0},
        {"NT1", 'C', 96, 0},
        {"NT2", 'C', 96, 0},
        {"NT3", 'C', 96, 0},
        {"NT4", 'C', 96, 0},
    });
}

// The same fields in the same order as st30, but PROGPFAD is 90 characters here against 70 there.
// A path of 71 to 90 characters fits just this table and would be cut when copied over. LFD is one
// character of text, which allows ten entries numbered with digits.
dbf::Structure st20() {
    return rows({
        {"LFD", 'C', 1, 0},
        {"PROGNAME", 'C', 30, 0},
        {"PROGPFAD", 'C', 90, 0},
        {"PROGKENN", 'C', 1, 0},
        {"PROGENDUNG", 'C', 4, 0},
        {"PROGTYP", 'C', 2, 0},
        {"PROGANSI", 'C', 1, 0},
    });
}

// PLZ takes five characters, enough for a German postcode but narrower than the eight of st1 and
// st2. A lookup has to compare without the blanks that fill the longer field: "70173" here stands
// there as "70173" and three blanks.
dbf::Structure st21() {
    return rows({
        {"PLZ", 'C', 5, 0},
        {"ORT", 'C', 35, 0},
        {"BL", 'C', 30, 0},
        {"KFZ", 'C', 3, 0},
    });
}

// Field for field the same as st32, so a change to one belongs in the other as well. The two rates
// keep four decimals in six places and hold up to 9.9999; a rate of 10 or more does not fit. RUST
// is a whole number here, unlike the RUST fields of psmemostruct, which have two decimals.
dbf::Structure st22() {
    return rows({
        {"VALUTA", 'C', 4, 0},
        {"VALUTA1", 'C', 4, 0},
        {"KURS1", 'N', 6, 4},
        {"KURS2", 'N', 6, 4},
        {"RUST", 'N', 5, 0},
    });
}

// FARBWERT is text, not a number, so whoever reads it has to convert it.
dbf::Structure st23() {
    return rows({
        {"FARBWERT", 'C', 20, 0},
        {"TEXT", 'C', 24, 0},
    });
}

// V725 is 80 characters here and 20 in st12; the two are separate values under one name. The four
// counters of users have two digits, so they end at 99.
dbf::Structure st24() {
    return rows({
        {"USER", 'N', 2, 0},
        {"MONTUSER", 'N', 2, 0},
        {"FAKTUSER", 'N', 2, 0},
        {"KDUSER", 'N', 2, 0},
        {"V725", 'C', 80, 0},
        {"XFACH", 'C', 1, 0},
    });
}

// One record holds the position, fonts and colours of a window. WX and WY have two decimals in
// four places, so 0.75 fits and 10 does not, while WX1 and WY1 are whole numbers up to 99.
// Positions such as WROW and WCOL have four digits, and a minus sign uses one of them: the range
// is -999 to 9999. COLOR1 to COLOR20 are numbered without a gap and can be reached by names built
// in a loop.
dbf::Structure st25() {
    return rows({
        {"APP", 'N', 2, 0},
        {"W_TITEL", 'C', 40, 0},
        {"TITELZEILE", 'C', 40, 0},
        {"WROW", 'N', 4, 0},
        {"WCOL", 'N', 4, 0},
        {"WX", 'N', 4, 2},
        {"WY", 'N', 4, 2},
        {"WX1", 'N', 2, 0},
        {"WY1", 'N', 2, 0},
        {"WROWPOPUP", 'N', 4, 0},
        {"WCOLPOPUP", 'N', 4, 0},
        {"WROWMSG", 'N', 4, 0},
        {"WCOLMSG", 'N', 4, 0},
        {"TEXTFONT", 'C', 30, 0},
        {"TEXTFONT1", 'C', 30, 0},
        {"FELDFONT", 'C', 30, 0},
        {"MEMOFONT", 'C', 30, 0},
        {"TABFONT", 'C', 30, 0},
        {"COLOR1", 'N', 2, 0},
        {"COLOR2", 'N', 2, 0},
        {"COLOR3", 'N', 2, 0},
        {"COLOR4", 'N', 2, 0},
        {"COLOR5", 'N', 2, 0},
        {"COLOR6", 'N', 2, 0},
        {"COLOR7", 'N', 2, 0},
        {"COLOR8", 'N', 2, 0},
        {"COLOR9", 'N', 2, 0},
        {"COLOR10", 'N', 2, 0},
        {"COLOR11", 'N', 2, 0},
        {"COLOR12", 'N', 2, 0},
        {"COLOR13", 'N', 2, 0},
        {"COLOR14", 'N', 2, 0},
        {"COLOR15", 'N', 2, 0},
        {"COLOR16", 'N', 2, 0},
        {"COLOR17", 'N', 2, 0},
        {"COLOR18", 'N', 2, 0},
        {"COLOR19", 'N', 2, 0},
        {"COLOR20", 'N', 2, 0},
        {"VV", 'N', 1, 0},
        {"HV", 'N', 1, 0},
        {"I", 'N', 1, 0},
        {"DF", 'N', 1, 0},
        {"WINX", 'N', 4, 0},
        {"WINY", 'N', 4, 0},
        {"PWARTEZEIT", 'N', 4, 0},
        {"MWARTEZEIT", 'N', 4, 0},
        {"LEFT1", 'N', 2, 0},
        {"LEFT2", 'N', 2, 0},
        {"LEFT3", 'N', 2, 0},
        {"LEFT4", 'N', 2, 0},
        {"BUTTON1", 'N', 2, 0},
        {"BUTTON2", 'N', 2, 0},
        {"BSFONT", 'C', 20, 0},
        {"BSFARBE", 'C', 2, 0},
        {"BSHINTEN", 'C', 2, 0},
    });
}

// One line of the shop export file.
dbf::Structure idsdatastruct() { return {{"TEXT", 'C', 254, 0}}; }

// Identical to st34, so a width changed here has to be changed there as well. ENDUNG has five
// characters, and a dot stored with it counts as one of them.
dbf::Structure st26() {
    return rows({
        {"VORLAGE", 'C', 15, 0},
        {"BESCHREIB", 'C', 50, 0},
        {"ENDUNG", 'C', 5, 0},
    });
}

// The help table's frame texts were named W_RAHMTEXT1 and W_RAHMTEXT2, eleven characters,
// which a dBASE header cannot hold (the old runtime cut both to the same W_RAHMTEXT). No
// function reads them; they carry the digit within the ten characters instead.
dbf::Structure st27() {
    // FENSTER is six characters here and five in st33, and PDF, PDF2 and PDF3 exist just here. A
    // key of six characters taken from this table therefore does not fit that one.
    return rows({
        {"FENSTER", 'C', 6, 0},
        {"PDF", 'C', 6, 0},
        {"PDF2", 'C', 6, 0},
        {"PDF3", 'C', 6, 0},
        {"TITELZEILE", 'C', 90, 0},
        {"W_TEXT1", 'C', 90, 0},
        {"W_TEXT2", 'C', 90, 0},
        {"W_TEXT3", 'C', 90, 0},
        {"W_RAHMTEX1", 'C', 90, 0},
        {"W_RAHMTEX2", 'C', 90, 0},
        {"NEU", 'C', 10, 0},
    });
}

// LINK and twenty lines of 150 characters make 3001 characters of data per record. The print
// headers such as PSDRUCK and PSLIEFDR carry FIKOPF1 with the same width and a LINK of one
// character, so the first line fits them uncut; the other nineteen have no field there.
dbf::Structure st28() {
    return rows({
        {"LINK", 'C', 1, 0},
        {"FIKOPF1", 'C', 150, 0},
        {"FIKOPF2", 'C', 150, 0},
        {"FIKOPF3", 'C', 150, 0},
        {"FIKOPF4", 'C', 150, 0},
        {"FIKOPF5", 'C', 150, 0},
        {"FIKOPF6", 'C', 150, 0},
        {"FIKOPF7", 'C', 150, 0},
        {"FIKOPF8", 'C', 150, 0},
        {"FIKOPF9", 'C', 150, 0},
        {"FIKOPF10", 'C', 150, 0},
        {"FIKOPF11", 'C', 150, 0},
        {"FIKOPF12", 'C', 150, 0},
        {"FIKOPF13", 'C', 150, 0},
        {"FIKOPF14", 'C', 150, 0},
        {"FIKOPF15", 'C', 150, 0},
        {"FIKOPF16", 'C', 150, 0},
        {"FIKOPF17", 'C', 150, 0},
        {"FIKOPF18", 'C', 150, 0},
        {"FIKOPF19", 'C', 150, 0},
        {"FIKOPF20", 'C', 150, 0},
    });
}

// One record per order, while veq28 describes the order's lines; BESTNR, LKZ, BESTDAT and
// KOMMISSION are declared alike in both. UMSATZ has nine places and holds up to 999999.99, less
// than the 9999999.99 a single price in veq28 may reach.
dbf::Structure st29() {
    return rows({
        {"BESTNR", 'C', 15, 0},
        {"LKZ", 'C', 2, 0},
        {"BESTDAT", 'D', 8, 0},
        {"KOMMISSION", 'C', 35, 0},
        {"UMSATZ", 'N', 9, 2},
        {"AUFTRAG", 'C', 8, 0},
    });
}

// The counterpart of st20 with a shorter PROGPFAD, 70 characters. The remaining fields agree in
// name, type and width and have to be kept so if records are moved between the two.
dbf::Structure st30() {
    return rows({
        {"LFD", 'C', 1, 0},
        {"PROGNAME", 'C', 30, 0},
        {"PROGPFAD", 'C', 70, 0},
        {"PROGKENN", 'C', 1, 0},
        {"PROGENDUNG", 'C', 4, 0},
        {"PROGTYP", 'C', 2, 0},
        {"PROGANSI", 'C', 1, 0},
    });
}

// A memo field takes ten characters in the record, which refer to text kept in a separate memo
// file. Creating, copying or deleting such a table therefore concerns two files. PERSNR has the
// width it has in st1, so the keys compare directly.
dbf::Structure st31() {
    return rows({
        {"PERSNR", 'C', 5, 0},
        {"PAPER", 'M', 10, 0},
    });
}

// Repeats st22 row by row under its own layout name. Since neither calls the other, an added
// currency field or a wider rate has to be entered in both.
dbf::Structure st32() {
    return rows({
        {"VALUTA", 'C', 4, 0},
        {"VALUTA1", 'C', 4, 0},
        {"KURS1", 'N', 6, 4},
        {"KURS2", 'N', 6, 4},
        {"RUST", 'N', 5, 0},
    });
}

// st27 without the three PDF fields and with FENSTER one character shorter. W_RAHMTEX1 and
// W_RAHMTEX2 have the same shortened names as there, so their digit stays within the ten
// characters and keeps them apart.
dbf::Structure st33() {
    return rows({
        {"FENSTER", 'C', 5, 0},
        {"TITELZEILE", 'C', 90, 0},
        {"W_TEXT1", 'C', 90, 0},
        {"W_TEXT2", 'C', 90, 0},
        {"W_TEXT3", 'C', 90, 0},
        {"W_RAHMTEX1", 'C', 90, 0},
        {"W_RAHMTEX2", 'C', 90, 0},
        {"NEU", 'C', 10, 0},
    });
}

// The same three rows as st26, written out again; the two layouts are registered separately and
// nothing but equal text keeps them alike.
dbf::Structure st34() {
    return rows({
        {"VORLAGE", 'C', 15, 0},
        {"BESCHREIB", 'C', 50, 0},
        {"ENDUNG", 'C', 5, 0},
    });
}

// NUMMER has three digits, so a form can be numbered up to 999. FORMULAR, NUMMER and ART are
// separate fields, and the layout itself does not enforce that a combination occurs once; that is
// left to the code writing the table.
dbf::Structure st35() {
    return rows({
        {"FORMULAR", 'C', 20, 0},
        {"NUMMER", 'N', 3, 0},
        {"BESCHREIB", 'C', 50, 0},
        {"ART", 'C', 2, 0},
        {"MODUL", 'C', 15, 0},
        {"EXEFILE", 'C', 4, 0},
        {"DATUM", 'D', 8, 0},
        {"PFAD", 'C', 30, 0},
        {"DATEIEX", 'C', 1, 0},
    });
}

// Several widths differ from the address fields of st1: PLZ is 6 against 8, ORT 30 against 35,
// TELEFON 20 against 16 and IBAN 27 against 22. A German IBAN has 22 characters and fits both,
// while one of 27, such as a French one, fits just this table. Copying between the two therefore
// has to consider both directions.
dbf::Structure st36() {
    return rows({
        {"LINK", 'C', 1, 0},
        {"NAME", 'C', 20, 0},
        {"VORNAME", 'C', 20, 0},
        {"FIRMA", 'C', 40, 0},
        {"FIRMA2", 'C', 40, 0},
        {"PLZ", 'C', 6, 0},
        {"ORT", 'C', 30, 0},
        {"LAND", 'C', 3, 0},
        {"KFZ", 'C', 3, 0},
        {"TEILORT", 'C', 20, 0},
        {"STRASSE", 'C', 30, 0},
        {"TELEFON", 'C', 20, 0},
        {"TELEFAX", 'C', 20, 0},
        {"MOBIL", 'C', 15, 0},
        {"MAIL", 'C', 50, 0},
        {"WWW", 'C', 50, 0},
        {"GF", 'C', 30, 0},
        {"USTID", 'C', 14, 0},  // the longest VAT id of the EU: 14 characters
        {"IBAN", 'C', 27, 0},
        {"BIC", 'C', 12, 0},
        {"VDSGVO", 'C', 30, 0},
        {"ITEKZUGANG", 'C', 40, 0},
        // What an invoice names besides: the tax number, the bank, the register entry.
        {"STEUERNR", 'C', 20, 0},
        {"BANKNAME", 'C', 40, 0},
        {"REGISTER", 'C', 60, 0},
    });
}

// A single job number per record, declared like VORGANG in st3, so the two compare as numbers
// without conversion.
dbf::Structure st37() {
    return rows({
        {"VORGANG", 'N', 5, 0},
    });
}

// A row per customer with one column of three digits for each of 42 values, A0, A90 to A99 and A00
// to A30, so no value may pass 999. The stored order is not the alphabetical one: A99 is followed
// by A00. Code that walks the columns by position depends on this order, and code that builds the
// names needs two digits, A01 and not A1. Going beyond A30 takes a further row here.
dbf::Structure st38() {
    return rows({
        {"PERSNR", 'C', 5, 0},
        {"KURZNAME", 'C', 15, 0},
        {"PLZ", 'C', 8, 0},
        {"ORT", 'C', 30, 0},
        {"ADR3", 'C', 30, 0},
        {"DATJAHR1", 'N', 4, 0},
        {"DATJAHR2", 'N', 4, 0},
        {"A0", 'N', 3, 0},
        {"A90", 'N', 3, 0},
        {"A91", 'N', 3, 0},
        {"A92", 'N', 3, 0},
        {"A93", 'N', 3, 0},
        {"A94", 'N', 3, 0},
        {"A95", 'N', 3, 0},
        {"A96", 'N', 3, 0},
        {"A97", 'N', 3, 0},
        {"A98", 'N', 3, 0},
        {"A99", 'N', 3, 0},
        {"A00", 'N', 3, 0},
        {"A01", 'N', 3, 0},
        {"A02", 'N', 3, 0},
        {"A03", 'N', 3, 0},
        {"A04", 'N', 3, 0},
        {"A05", 'N', 3, 0},
        {"A06", 'N', 3, 0},
        {"A07", 'N', 3, 0},
        {"A08", 'N', 3, 0},
        {"A09", 'N', 3, 0},
        {"A10", 'N', 3, 0},
        {"A11", 'N', 3, 0},
        {"A12", 'N', 3, 0},
        {"A13", 'N', 3, 0},
        {"A14", 'N', 3, 0},
        {"A15", 'N', 3, 0},
        {"A16", 'N', 3, 0},
        {"A17", 'N', 3, 0},
        {"A18", 'N', 3, 0},
        {"A19", 'N', 3, 0},
        {"A20", 'N', 3, 0},
        {"A21", 'N', 3, 0},
        {"A22", 'N', 3, 0},
        {"A23", 'N', 3, 0},
        {"A24", 'N', 3, 0},
        {"A25", 'N', 3, 0},
        {"A26", 'N', 3, 0},
        {"A27", 'N', 3, 0},
        {"A28", 'N', 3, 0},
        {"A29", 'N', 3, 0},
        {"A30", 'N', 3, 0},
        {"SORTIERT", 'C', 30, 0},  // the order the statistics lists its customers in
    });
}

// The descriptive fields of st38 without its 42 value columns. ORT stands before PLZ here and
// after it there, so records can be copied between the two by field name but not by position.
dbf::Structure st39() {
    return rows({
        {"PERSNR", 'C', 5, 0},
        {"KURZNAME", 'C', 15, 0},
        {"ORT", 'C', 30, 0},
        {"PLZ", 'C', 8, 0},
        {"ADR3", 'C', 30, 0},
        {"DATJAHR1", 'N', 4, 0},
        {"DATJAHR2", 'N', 4, 0},
        {"SORTIERT", 'C', 30, 0},
    });
}

// AUFNR is text of five characters, while VORGANG in st3 is a number of five digits. Matching a
// note to its job therefore needs a conversion, and the text has to be padded the same way each
// time: job 123 as text with leading blanks is a different key from 123 with trailing ones.
dbf::Structure st40() {
    return rows({
        {"AUFNR", 'C', 5, 0},
        {"PERSNR", 'C', 5, 0},
        {"PAPER", 'M', 10, 0},
    });
}
// The position list's print work table: the copied document fields, as wide as the
// document's, and the two headings that travel in every record.
dbf::Structure pvorgangstruct(int artlaenge) {
    // Built anew from the document layout with the same artlaenge, so the copied fields are as
    // wide as those of a document created with that width.
    const dbf::Structure doc = SATZAUF(artlaenge);
    dbf::Structure s;
    // The outer loop runs over the names, so the printed record follows this list and not the
    // document's order: GA comes third here but eighth there. A name that SATZAUF does not have
    // adds nothing and raises no error, so the spelling has to agree exactly, in upper case.
    for (const char* name : {"APOS", "EPOS", "GA", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "LOHN", "MENGE", "MIN", "MIN2",
                             "TEIL", "ME", "BPREIS", "NPREIS", "KF"})
        for (const auto& f : doc)
            if (f.name == name) s.push_back(f);
    satz(s, "LISTE", 'C', 89, 0);
    // A field of this table's own, 40 characters wide, not the document's BILD of 50. Adding BILD
    // to the names above would put the same field name into the record twice.
    satz(s, "BILD", 'C', 40, 0);
    // PMIN comes after the two headings, so it cannot simply join the list of names above without
    // moving the fields that follow. With it the record has 18 fields: 15 copied, LISTE and BILD,
    // and this one.
    for (const auto& f : doc)
        if (f.name == "PMIN") s.push_back(f);
    return s;
}
// The job master list's print work table: the sixteen job fields it lists and the
// heading of the list (letterhead line, range, sort order).
dbf::Structure pvordatstruct() {
    // The job fields are written out, not copied from st3 as pvorgangstruct does from SATZAUF.
    // Their types and widths agree with st3 now; a field widened there has to be widened here by
    // hand, or the list prints it cut. The last three fields repeat the heading in each record.
    return rows({
        {"VORGANG", 'N', 5, 0},
        {"PERSNR", 'C', 5, 0},
        {"KURZNAME", 'C', 15, 0},
        {"DATUM", 'D', 8, 0},
        {"V", 'C', 1, 0},
        {"VNR", 'C', 8, 0},
        {"R", 'C', 1, 0},
        {"RNR", 'C', 16, 0},
        {"KG", 'N', 4, 2},
        {"L", 'C', 1, 0},
        {"LNR", 'C', 8, 0},
        {"A", 'C', 1, 0},
        {"ANR", 'C', 8, 0},
        {"G", 'C', 1, 0},
        {"GNR", 'C', 16, 0},
        {"PROJEKT", 'C', 30, 0},
        {"KOPF", 'C', 150, 0},
        {"BEREICH", 'C', 40, 0},
        {"SORTIERT", 'C', 30, 0},
    });
}

namespace {

// The entries share one form, a name and a function taking the article text width. Layouts that
// use the width are entered by address; the others are wrapped in a lambda that ignores it, as a
// function without a parameter would not match. The array takes its length from the entries, so a
// new layout needs one line here, and without it neudat cannot find it. The names must differ even
// when case is ignored, since the search stops at the first match. There is no st15 to st19.
constexpr std::array kLayouts{
    LayoutEntry{"SATZAUF", &SATZAUF},
    LayoutEntry{"MSATZAUF", &MSATZAUF},
    LayoutEntry{"veq28", &veq28},
    LayoutEntry{"st1", [](int) { return st1(); }},
    LayoutEntry{"st2", [](int) { return st2(); }},
    LayoutEntry{"st3", [](int) { return st3(); }},
    LayoutEntry{"st4", [](int) { return st4(); }},
    LayoutEntry{"st5", [](int) { return st5(); }},
    LayoutEntry{"st6", [](int) { return st6(); }},
    LayoutEntry{"st7", [](int) { return st7(); }},
    LayoutEntry{"st8", [](int) { return st8(); }},
    LayoutEntry{"st9", [](int) { return st9(); }},
    LayoutEntry{"st10", [](int) { return st10(); }},
    LayoutEntry{"st11", [](int) { return st11(); }},
    LayoutEntry{"st12", [](int) { return st12(); }},
    LayoutEntry{"st13", [](int) { return st13(); }},
    LayoutEntry{"st14", [](int) { return st14(); }},
    LayoutEntry{"st20", [](int) { return st20(); }},
    LayoutEntry{"st21", [](int) { return st21(); }},
    LayoutEntry{"st22", [](int) { return st22(); }},
    LayoutEntry{"st23", [](int) { return st23(); }},
    LayoutEntry{"st24", [](int) { return st24(); }},
    LayoutEntry{"st25", [](int) { return st25(); }},
    LayoutEntry{"st26", [](int) { return st26(); }},
    LayoutEntry{"st27", [](int) { return st27(); }},
    LayoutEntry{"st28", [](int) { return st28(); }},
    LayoutEntry{"st29", [](int) { return st29(); }},
    LayoutEntry{"st30", [](int) { return st30(); }},
    LayoutEntry{"st31", [](int) { return st31(); }},
    LayoutEntry{"st32", [](int) { return st32(); }},
    LayoutEntry{"st33", [](int) { return st33(); }},
    LayoutEntry{"st34", [](int) { return st34(); }},
    LayoutEntry{"st35", [](int) { return st35(); }},
    LayoutEntry{"st36", [](int) { return st36(); }},
    LayoutEntry{"st37", [](int) { return st37(); }},
    LayoutEntry{"st38", [](int) { return st38(); }},
    LayoutEntry{"st39", [](int) { return st39(); }},
    LayoutEntry{"st40", [](int) { return st40(); }},
    LayoutEntry{"datwahlstruct", [](int) { return datwahlstruct(); }},
    LayoutEntry{"artikelstruct", &artikelstruct},
    LayoutEntry{"artikelbstruct", [](int) { return artikelbstruct(); }},
    LayoutEntry{"arttempstruct", &arttempstruct},
    LayoutEntry{"wgstruct", [](int) { return wgstruct(); }},
    LayoutEntry{"gisartstruct", [](int) { return gisartstruct(); }},
    LayoutEntry{"rgstruct", [](int) { return rgstruct(); }},
    LayoutEntry{"kgstruct", [](int) { return kgstruct(); }},
    LayoutEntry{"prgstruct", [](int) { return prgstruct(); }},
    LayoutEntry{"pwgstruct", [](int) { return pwgstruct(); }},
    LayoutEntry{"partvklsstruct", [](int) { return partvklsstruct(); }},
    LayoutEntry{"plagerlststruct", [](int) { return plagerlststruct(); }},
    LayoutEntry{"sartliststruct", [](int) { return sartliststruct(); }},
    LayoutEntry{"partliststruct", [](int) { return partliststruct(); }},
    LayoutEntry{"paliliststruct", [](int) { return paliliststruct(); }},
    LayoutEntry{"gruppartstruct", [](int) { return gruppartstruct(); }},
    LayoutEntry{"pgrupparstruct", [](int) { return pgrupparstruct(); }},
    LayoutEntry{"pneupreistruct", [](int) { return pneupreistruct(); }},
    LayoutEntry{"langtextstruct", [](int) { return langtextstruct(); }},
    LayoutEntry{"ltschlstruct", [](int) { return ltschlstruct(); }},
    LayoutEntry{"datprotstruct", [](int) { return datprotstruct(); }},
    LayoutEntry{"pdatprotstruct", [](int) { return pdatprotstruct(); }},
    LayoutEntry{"pdirliststruct", [](int) { return pdirliststruct(); }},
    LayoutEntry{"dimtextstruct", &dimtextstruct},
    LayoutEntry{"floskelstruct", [](int) { return floskelstruct(); }},
    LayoutEntry{"fordstruct", [](int) { return fordstruct(); }},
    LayoutEntry{"psbestelstruct", [](int) { return psbestelstruct(); }},
    LayoutEntry{"pbestellstruct", [](int) { return pbestellstruct(); }},
    LayoutEntry{"uglstruct", [](int) { return uglstruct(); }},
    LayoutEntry{"gaeb9084struct", &gaeb9084struct},
    LayoutEntry{"gaeb84sstruct", [](int) { return gaeb84sstruct(); }},
    LayoutEntry{"gaeb84struct", &gaeb84struct},
    LayoutEntry{"gaeb84vstruct", [](int) { return gaeb84vstruct(); }},
    LayoutEntry{"psdruckstruct", [](int) { return psdruckstruct(); }},
    LayoutEntry{"pdruckstruct", [](int) { return pdruckstruct(); }},
    LayoutEntry{"psmemostruct", [](int) { return psmemostruct(); }},
    LayoutEntry{"psliefdrstruct", [](int) { return psliefdrstruct(); }},
    LayoutEntry{"pliefdrustruct", [](int) { return pliefdrustruct(); }},
    LayoutEntry{"psaufmlistruct", [](int) { return psaufmlistruct(); }},
    LayoutEntry{"paufmlisstruct", [](int) { return paufmlisstruct(); }},
    LayoutEntry{"pstcklisstruct", [](int) { return pstcklisstruct(); }},
    LayoutEntry{"pfloskelstruct", &pfloskelstruct},
    LayoutEntry{"debitstruct", [](int) { return debitstruct(); }},
    LayoutEntry{"teilzahlstruct", [](int) { return teilzahlstruct(); }},
    LayoutEntry{"debkrstruct", [](int) { return debkrstruct(); }},
    LayoutEntry{"psumsatzstruct", [](int) { return psumsatzstruct(); }},
    LayoutEntry{"pumsatzstruct", [](int) { return pumsatzstruct(); }},
    LayoutEntry{"pdebitstruct", [](int) { return pdebitstruct(); }},
    LayoutEntry{"faktfik1struct", [](int) { return faktfik1struct(); }},
    LayoutEntry{"faktfik3struct", [](int) { return faktfik3struct(); }},
    LayoutEntry{"datevfikstruct", [](int) { return datevfikstruct(); }},
    LayoutEntry{"datevstruct", [](int) { return datevstruct(); }},
    LayoutEntry{"oposstruct", [](int) { return oposstruct(); }},
    LayoutEntry{"opos1struct", [](int) { return opos1struct(); }},
    LayoutEntry{"opos2struct", [](int) { return opos2struct(); }},
    LayoutEntry{"oposstamstruct", [](int) { return oposstamstruct(); }},
    LayoutEntry{"pvordatstruct", [](int) { return pvordatstruct(); }},
    LayoutEntry{"pvorgangstruct", &pvorgangstruct},
    LayoutEntry{"idsdatastruct", [](int) { return idsdatastruct(); }},
    LayoutEntry{"obmemostruct", [](int) { return obmemostruct(); }},
    LayoutEntry{"pkdmemostruct", [](int) { return pkdmemostruct(); }},
    LayoutEntry{"pobmemostruct", [](int) { return pobmemostruct(); }},
    LayoutEntry{"kanfragestruct", [](int) { return kanfragestruct(); }},
    LayoutEntry{"bvumsatzstruct", [](int) { return bvumsatzstruct(); }},
    LayoutEntry{"pbvumsstruct", [](int) { return pbvumsstruct(); }},
    LayoutEntry{"psbvumsstruct", [](int) { return psbvumsstruct(); }},
    LayoutEntry{"psbvstruct", [](int) { return psbvstruct(); }},
    LayoutEntry{"pbvstruct", [](int) { return pbvstruct(); }},
};

}  // namespace

// Hands out a view of the table, not a copy. The array is constant and lives as long as the
// program, so the view stays valid and callers cannot change an entry through it.
std::span<const LayoutEntry> layouts() { return kLayouts; }

// Searches from the front and compares whole names without regard to case or surrounding blanks. "
// ST1 " becomes "ST1" and finds st1, but not st10. The answer is a pointer into the constant
// table, never to be freed, or null for a name that is not registered; an empty name also gives
// null, as no entry has one.
const LayoutEntry* findLayout(std::string_view name) {
    // Trimmed and raised once before the search; the entries' names are raised anew at each
    // comparison, so they may be written in any case in the table.
    const std::string wanted = xb::upper(xb::alltrim(name));
    auto it = std::find_if(kLayouts.begin(), kLayouts.end(),
                           [&](const LayoutEntry& e) { return xb::upper(e.name) == wanted; });
    return it == kLayouts.end() ? nullptr : &*it;
}

// Joins lookup and construction: the width is passed to whichever function the entry holds, and
// layouts of fixed width drop it. So layoutStructure("st37", 40) and layoutStructure("st37", 60)
// give the same single field, while for SATZAUF the two article texts become 40 or 60 wide.
std::optional<dbf::Structure> layoutStructure(std::string_view name, int artlaenge) {
    const LayoutEntry* e = findLayout(name);
    // The empty result means an unknown name and nothing else. neudat answers false on it before
    // it touches a file, though it has by then already closed the current work area.
    if (!e) return std::nullopt;
    return e->make(artlaenge);
}

}  // namespace veq
