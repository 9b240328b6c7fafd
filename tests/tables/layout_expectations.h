/*
 * Lists the expected shape of each named layout as constants, so that a test can build a layout
 * and compare it with its row. A row pins the two ends, the count and the total, not the fields
 * between: two middle fields changing places, or one growing by what another loses, would leave it
 * matching. Types and decimals are not covered either.
 */
#pragma once
// What each layout must create: field count, first and last field, and the record
// width at an article text width of 40 (the sum of the field widths).
#include <string_view>

namespace veq::test {

// The rows fill these members by position. first and last have the same type, so swapping them in
// a row still compiles.
struct LayoutExpectation {
    std::string_view name;
    // An added field raises this by one and width40 by its length: a field of 5 inside fordstruct
    // turns 18 and 149 into 19 and 154. Placed at either end, it changes first or last as well.
    int fields;
    std::string_view first;
    std::string_view last;
    // Holds only at width 40, since article text lines grow with the installation's setting. The
    // deletion mark that a DBF record carries in front of its fields is not counted: st37 has 5
    // here and 6 bytes in the file.
    int width40;
};

// Near twins need care when editing. st8 and st10 differ only in their last field, as do st9 and
// st11; st20 and st30 differ only in width, 129 against 109; st22 and st32 agree in every figure,
// as do st26 and st34. Where a layout has a single field, as in datwahlstruct, first and last
// repeat its name and the width is that field's own.
inline constexpr LayoutExpectation kLayoutExpectations[] = {
    {"SATZAUF", 26, "APOS", "SKMERKER", 330},
    {"MSATZAUF", 8, "APOS", "DATUM", 145},
    {"veq28", 14, "M", "NPREIS", 169},
    {"datwahlstruct", 1, "DATNAMEN", "DATNAMEN", 20},
    {"pvordatstruct", 19, "VORGANG", "SORTIERT", 348},
    {"pvorgangstruct", 18, "APOS", "PMIN", 316},
    {"idsdatastruct", 1, "TEXT", "TEXT", 254},
    {"artikelstruct", 31, "ARTSCH", "BESTAND", 323},
    {"artikelbstruct", 8, "ARTSCH", "ARTSCH2", 70},
    {"arttempstruct", 25, "ARTSCH", "BILDTEXT", 278},
    {"wgstruct", 4, "WG", "DATUM", 55},
    {"gisartstruct", 4, "ARTSCH", "BPREIS", 105},
    {"rgstruct", 4, "RG", "DATUM", 60},
    {"kgstruct", 4, "KG", "DATUM", 61},
    {"prgstruct", 8, "RG", "BEREICH", 298},
    {"pwgstruct", 6, "WG", "BEREICH", 285},
    {"partvklsstruct", 11, "ARTTEXT1", "BEREICH", 360},
    {"plagerlststruct", 10, "LIEFERER", "BEREICH", 443},
    {"sartliststruct", 4, "LINK", "NAME", 46},
    {"partliststruct", 14, "LINK", "BEREICH", 414},
    {"paliliststruct", 5, "LIEFERER", "BEREICH", 262},
    {"gruppartstruct", 56, "ARTSCH", "GRMIN", 491},
    {"pgrupparstruct", 58, "ARTSCH", "MENGE18", 571},
    {"langtextstruct", 5, "LIEFERER", "DATUM", 60},
    {"dimtextstruct", 7, "LIEFERER", "DATUM", 76},
    {"floskelstruct", 3, "ARTSCH", "BAUSTEIN", 65},
    {"pfloskelstruct", 5, "ARTSCH", "KOPF", 246},
    {"fordstruct", 18, "RNR", "ERL", 149},
    {"debitstruct", 12, "RNR", "VORGANG", 111},
    {"teilzahlstruct", 6, "VORGANG", "RNR", 93},
    {"st1", 40, "PERSNR", "DEBKTO", 648},
    {"st2", 34, "PERSNR", "SERIEN", 580},
    {"st3", 65, "VORGANG", "MITBILD", 787},
    {"st4", 5, "DRUCKNAME", "PDFMAIL", 98},
    {"st5", 12, "FIRMA1", "FAX", 600},
    {"st6", 40, "PMIN", "VAR05", 324},
    {"st7", 34, "DT", "FIKO19", 129},
    {"st8", 19, "PRSP", "AFIKO9", 1012},
    {"st9", 17, "NT1", "BVFIKO9", 1009},
    {"st10", 19, "PRSP", "RFIKO9", 1012},
    {"st11", 17, "NT1", "BFIKO9", 1009},
    {"st12", 111, "V700", "SYNCAUS", 538},
    {"st13", 13, "DRUCKER1", "V710", 35},
    {"st14", 12, "BESTNR", "NT4", 454},
    {"st20", 7, "LFD", "PROGANSI", 129},
    {"st21", 4, "PLZ", "KFZ", 73},
    {"st22", 5, "VALUTA", "RUST", 25},
    {"st23", 2, "FARBWERT", "TEXT", 44},
    {"st24", 6, "USER", "XFACH", 89},
    {"st25", 55, "APP", "BSHINTEN", 364},
    {"st26", 3, "VORLAGE", "ENDUNG", 70},
    {"st27", 11, "FENSTER", "NEU", 574},
    {"st28", 21, "LINK", "FIKOPF20", 3001},
    {"st29", 6, "BESTNR", "AUFTRAG", 68},
    {"st30", 7, "LFD", "PROGANSI", 109},
    {"st31", 2, "PERSNR", "PAPER", 15},
    {"st32", 5, "VALUTA", "RUST", 25},
    {"st33", 8, "FENSTER", "NEU", 555},
    {"st34", 3, "VORLAGE", "ENDUNG", 70},
    {"st35", 9, "FORMULAR", "DATEIEX", 133},
    {"st36", 25, "LINK", "REGISTER", 641},
    {"st37", 1, "VORGANG", "VORGANG", 5},
    {"st38", 49, "PERSNR", "A30", 222},
    {"st39", 7, "PERSNR", "DATJAHR2", 96},
    {"st40", 3, "AUFNR", "PAPER", 20},
    {"psdruckstruct", 75, "LINK", "BEZUG", 3328},
    {"pdruckstruct", 27, "LINK", "BILDEX", 623},
    {"psmemostruct", 141, "LINK", "RVAR20", 2041},
    {"psliefdrstruct", 35, "LINK", "NT4", 2468},
    {"pliefdrustruct", 9, "LINK", "FREITEXT", 177},
    {"psaufmlistruct", 19, "LINK", "T_AUFTRAG", 1628},
    {"paufmlisstruct", 11, "LINK", "LDATUM", 277},
    {"pstcklisstruct", 9, "LINK", "PROJEKT", 412},
    {"obmemostruct", 2, "OBNR", "PAPER", 18},
    {"pkdmemostruct", 6, "PAPER", "TITEL", 95},
    {"pobmemostruct", 5, "PAPER", "KURZNAME", 73},
    {"kanfragestruct", 16, "LINK", "FAX", 421},
    {"bvumsatzstruct", 5, "BVNR", "DATUM", 32},
    {"pbvumsstruct", 5, "GRUPPE", "UMSATZ", 93},
    {"psbvumsstruct", 2, "KOPF", "BEREICH", 210},
};

}  // namespace veq::test
