#pragma once
// The e-invoice of the invoice or credit note printed last: its XML file beside the PDFs.
#include <string>

#include "finance/ciiinvoice.h"
#include "print/printedinvoice.h"

namespace veq {

// The firm and the customer as the e-invoice names them.
struct EinvoiceParties {
    CiiParty seller, buyer;
    std::string iban, bic;
};

// The firm's record (EFIRMA) and the invoice's customer (PERSDAT), read where they stand.
EinvoiceParties partiesOf(const PrintedInvoice& printed);

// The e-invoice's content from the printed invoice (its kind, lines and totals) and
// the parties.
CiiInvoice einvoiceOf(const PrintedInvoice& printed, const EinvoiceParties& parties);

// The name of the e-invoice's file in the folder `folder` (as the system writes folders).
std::string einvoiceFile(const std::string& folder, const std::string& number);

// After each printed invoice, partial invoice or credit note with the firm's "XRechnung"
// switch on: the file
// "<number>.xml" in the folder of the path key "ERECHNUN" (the key column holds eight characters), written whole or not at all.
// Whatever is missing for a valid e-invoice is named, and nothing is written. With the
// firm's "E-Rechnung im PDF" on, the invoice's PDF then carries it too (Factur-X); a PDF
// that cannot take it stays as it was, and the message says so.
void xrechnung();

}  // namespace veq
