#pragma once
// The invoice printed last, as the e-invoice takes it over: the header the dialog
// confirmed, the walk's totals and the print lines of its print pass. Set by the
// printouts of invoices and credit notes (`einvoiceAfterPrinting`) before they call the
// e-invoice; the e-invoice's writer adds what it wrote.
#include <filesystem>
#include <string>
#include <vector>

#include "print/passvars.h"
#include "print/pkorval.h"
#include "xb/date.h"

namespace veq {

struct PrintedInvoice {
    enum class Kind { Invoice, PartialInvoice, CreditNote };
    std::string number;        // the number drawn
    Kind kind = Kind::Invoice;
    std::string corrected;     // a credit note: the invoice it corrects, as the job keeps it
    xb::Date correctedDate;
    std::string bezug;         // and the line the credit note printed about it
    xb::Date date;
    std::string service;       // the service date or period as typed; blank: the invoice date
    std::string kdnr;          // the customer
    std::string reverseCharge; // "J"/"N": whether he owes its VAT, as the document chose it
    bool work = false;         // it bills work, not goods alone (documentBillsWork of print/vatchoice.h)
    PassVars walk;             // the print pass's totals and the terms it printed
    std::vector<PrintLine> lines;
    std::string pdf;           // the invoice's PDF as written (system form); blank when printed on paper only
    // Set by the e-invoice's writer: its file as written (blank when none was), and
    // whether the PDF carries it.
    std::string einvoice;
    bool einvoiceInPdf = false;
};

PrintedInvoice& printedInvoice();

// After an invoice, partial invoice or credit note was printed (or its PDF written)
// since `printStart`, with the firm's "XRechnung" switch on: the invoice handed over
// and its e-invoice written (the action "xrechnung"). The PDF of the name the printout
// gave (`ctarget` in `zielpfad`) is handed over only when this printout wrote it.
// Then the mail offers `mail` held are made: an e-invoice the PDF does not carry goes
// beside it.
void einvoiceAfterPrinting(PrintedInvoice invoice, std::filesystem::file_time_type printStart,
                           MailAfterEInvoice& mail);

// An invoice that is to carry its e-invoice is written as an archive PDF, the form the
// e-invoice's writer turns into Factur-X: set while it lives, put back after.
class ArchivalForEInvoice {
public:
    ArchivalForEInvoice();
    ~ArchivalForEInvoice();
    ArchivalForEInvoice(const ArchivalForEInvoice&) = delete;
    ArchivalForEInvoice& operator=(const ArchivalForEInvoice&) = delete;

private:
    bool before_;
};

// The print lines of the last print pass, in order (the deleted spacers left out).
std::vector<PrintLine>& lastPrintLines();

}  // namespace veq
