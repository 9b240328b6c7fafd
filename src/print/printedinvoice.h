#pragma once
// The invoice printed last, as the e-invoice takes it over: the header the dialog
// confirmed, the walk's totals and the print lines of its print pass. Set by the
// invoice printout before it calls the e-invoice; nothing else writes it.
#include <string>
#include <vector>

#include "print/passvars.h"
#include "xb/date.h"

namespace veq {

struct PrintedInvoice {
    std::string number;        // the number drawn
    bool creditNote = false;
    xb::Date date, dueDate;
    std::string service;       // the service date or period as typed; blank: the invoice date
    double job = 0;            // the job; 0 when there is none
    std::string kdnr;          // the customer
    double sk1 = 0, sk2 = 0;   // cash discount steps
    xb::Date skdat1, skdat2;
    PassVars walk;             // the print pass's totals
    std::vector<PrintLine> lines;
    std::string pdf;           // the invoice's PDF as written (system form); blank when printed on paper only
};

PrintedInvoice& printedInvoice();

// The print lines of the last print pass, in order (the deleted spacers left out).
std::vector<PrintLine>& lastPrintLines();

}  // namespace veq
