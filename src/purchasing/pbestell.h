#pragma once
// The print line of every order printout: one record of PBESTELL (work area 111, the
// lines of the order print pair in this program's list folder, linked to the header
// by LINK "1"). The caller has PBESTELL open there and computes the prices itself.
#include <string>
#include <string_view>

namespace dbf {
class WorkArea;
}

namespace veq {

struct Druckzeile {
    double lfd = 0;  // running number of the article lines, 0 for none
    double menge = 0;
    std::string me, artsch;
    std::string arttext;  // both text lines as one
    std::string arttext1, arttext2;
    double epreis = 0;  // net purchase price per price unit
    double pe = 1;      // the price unit
    double gpreis = 0;  // the line's total
};

// Appends the line; an article key that is one of the program's non-article key words
// is printed blank. Its flag GF1 says whether the second text line is printed: not
// when that line is blank, nor while `ugltext` is "1" (first text lines only).
void pbestell(const Druckzeile& z, std::string_view ugltext);

// The order's print header PSBESTEL, open in work area 112.
dbf::WorkArea& bestellkopf();

// The one blank record of a work table that holds one record (the order's print header):
// the record there is emptied, or the table emptied and the record appended.
void einLeererSatz(dbf::WorkArea& a);

// Opens PBESTELL (made from its layout when missing) exclusive into work area 111,
// emptied, with its index on LINK made anew. False after the opener's message.
bool pbestellOeffnen();

}  // namespace veq
