#pragma once
// The supplier turnover of a job (Alt+U): the supplier invoices booked to the job, from
// the invoicing folder's tables vbl.dbf and every vblYY.dbf, with their sum.
#include <string>
#include <vector>

#include "xb/date.h"

namespace veq {

struct SupplierInvoice {
    std::string rnr, fa;
    xb::Date rdat;
    double rbetrag = 0;
};

// Rebuilds the work table vtemp in the local folder from vbl.dbf and the yearly tables
// present (in year order); false (after a message) when vbl.dbf is missing.
bool rereadSupplierInvoices();

// The invoices of job `knummerdf` (five characters) in vtemp, by invoice date; none
// when vtemp is missing (after a message).
std::vector<SupplierInvoice> supplierInvoices(const std::string& knummerdf);

bool actaltU();

}  // namespace veq
