#pragma once
// The invoice being handed over: the named variables a printout of an invoice or credit
// note sets before it hands the document over to the receivables, the bookings and the
// accounting import, and what the hand-over leaves behind.
#include <string>

#include "state/g.h"
#include "xb/date.h"

namespace veq {

struct InvoiceHandOver {
    std::string annummer;          // document number
    std::string trnrdf;            // "AR" invoice, "GR" credit note, "SR" immediate, "TR" partial invoice
    double msumme = 0;             // gross total, rounded (negative for a credit note)
    double al_sbrutto = 0;         // gross total, unrounded
    double al_vsumme = 0;          // gross of the payments on account the document deducts
    double vorgangdf = 0;          // job number
    xb::Date fdat;                 // due date
    xb::Date skdat1, skdat2;       // cash-discount dates
    double sk1 = 0;                // first cash-discount rate in %
    std::string al_adr1;           // the customer's first address line (booking text)
    double betrag = 0;             // the gross total as handed over
    std::string faktant = "J";     // the answer to the hand-over question
    // A refused hand-over leaves the number with the document's job: printed again
    // under that number, the document is handed over then.
    bool nummerBleibt = false;
};

}  // namespace veq
