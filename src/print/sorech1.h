#pragma once
// The print parameters that the immediate and the partial invoice share: number, date,
// layout, delivery note, copy, VAT, cash discount, printers and closing lines in one
// dialog, the delivery-note number in a small window of its own, and the cash-discount
// terms.
#include <array>
#include <string>

#include "print/anmaske30.h"
#include "xb/date.h"

namespace veq {

struct SofortParameter {
    bool teilrechnung = false;     // the partial invoice's texts and help id
    int rkreis = 1;                // invoice circle
    std::string annummer;          // the number, at the width the job keeps it
    std::string vorschlag;         // the counter's value proposed, empty when none
    std::string eigeneNummer;      // the document's own number, drawn and not handed over: proposed instead
    xb::Date datumdf;
    std::string xpform, kurz = "N", lz = "N", oart = "N", rkopie = "N", mitust = "J", skzeige = "N",
                mitlang = "N", formular = std::string(8, ' ');
    double ustzdf = 0;
    std::array<std::string, 4> ntdf;
    std::string lsdruck = "N", lsnummer;  // a delivery note with the invoice, and its number
    CashDiscount terms;
    double ffz = 0;                // the firm's payment period, when the customer has none
    std::string kunde;             // the customer as shown: number and short name
    std::string revchargedf = "N"; // the customer owes the VAT of this invoice without it (J/N)
    std::string mitustBefore;      // "mit USt" as it was before § 13b set it to N; empty while it has not
};

// The delivery-note number window when `lsdruck` is "J"; otherwise the number is blank.
// Always true.
bool islsdruck(SofortParameter& p);

// The dialog, again while the number is blank; the number proposed is the document's own
// where it has one, else the counter's. False when it was cancelled or a
// settings table could not be opened (the printout prints nothing then).
bool sorech1(SofortParameter& p);

}  // namespace veq
