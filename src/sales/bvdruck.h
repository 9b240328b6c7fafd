#pragma once
// The cash-sale receipt: its print tables PSBV (the header) and PBV (the lines) in the
// program's own list folder, filled from the sale and printed with the form "BV".
#include <array>
#include <string>

#include "sales/bvbeleg.h"
#include "xb/date.h"

namespace veq {

// The header values of one receipt.
struct BvKopf {
    std::string bvnr;     // the sale's number
    std::string kdnr;     // the customer number as stored
    xb::Date bvdatum;
    std::string bvfiko1;  // "J": the firm's text line FIKOPF1 is printed
    std::array<std::string, 4> ntdf, bl;  // closing lines; footer lines of sheet 1
    std::string nachtex;                  // the closing lines joined
};

// Copies the letterhead into the list folder, empties PBV and PSBV and writes the
// header record from `k` and the customer (area 9). False, after the opener's message,
// when a table can't be taken.
bool bvVorbereiten(const BvKopf& k);

// The receipt's name as its printout and its PDF carry it: "BV" and the sale's number.
std::string bvBelegname(const std::string& nummer);

// Whether the receipt of sale `nummer` was written as PDF (in the mail or the PDF folder).
bool bvBelegAlsPdf(const std::string& nummer);

// Appends one printed line to PBV (area 111); the selected area is kept.
void pbvaus(const BvZeile& z);

// Writes the lines and totals of `b` and prints the receipt. Answers whether the
// output was made (printed or written as PDF): a missing form, no copies, a preview
// only or a cancelled printer answer false.
bool bv1(const BvBeleg& b);

}  // namespace veq
