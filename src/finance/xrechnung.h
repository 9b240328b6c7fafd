#pragma once
// The e-invoice of the invoice printed last: its XML file beside the PDFs.
#include <string>

#include "finance/ciiinvoice.h"
#include "print/printedinvoice.h"

namespace veq {

// The e-invoice's content from the printed invoice (its lines and totals), the firm's
// record and the customer's; the tables are read where they stand.
CiiInvoice einvoiceOf(const PrintedInvoice& printed);

// The name of the e-invoice's file in the folder `folder` (as the system writes folders).
std::string einvoiceFile(const std::string& folder, const std::string& number);

// After each printed invoice with the firm's "XRechnung" switch on: the file
// "<number>.xml" in the folder of the path key "ERECHNUN" (the key column holds eight characters), written whole or not at all.
// Whatever is missing for a valid e-invoice is named, and nothing is written. With the
// firm's "E-Rechnung im PDF" on, the invoice's PDF then carries it too (Factur-X); a PDF
// that cannot take it stays as it was, and the message says so.
void xrechnung();

}  // namespace veq
