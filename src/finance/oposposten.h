#pragma once
// The items the open-items hand-over ("Übergabe an ~OPOS") hands over: each document as
// its paper states it, not as the books carry it. The books carry a final invoice with
// the job's whole gross and take its partial invoices back beside it (a partial invoice
// no batch carried yet is settled with its taking back, and neither goes); the papers ask
// the partial invoice's amount under its number and of the final invoice its gross less
// the payments on account it deducts. So a partial invoice is an item of its amount until
// the customer pays it, a final invoice one of what it asks (a covered one none: 0,00 is
// no open item), and a taking back is no item of its own. Over a run the items come to
// what the run's bookings come to, per customer and job.
#include <cstdint>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// One item: the DEBIT row that names it (number, date, customer, accounts) and its amount.
struct OposPosten {
    std::uint32_t satz = 0;
    double betrag = 0;
};

// The items of the DEBIT rows `zeilen` (record numbers in `debit`) a run hands over, in
// the order of `zeilen`, a settled partial invoice before the final invoice that settled
// it; those of amount 0 left out. A final invoice among them takes the takings back of
// its job among them into its item, and, where no batch carried a final invoice of its
// job yet, hands over the partial invoices settled with it (booked off with their taking
// back at its print) as items of their own, their takings back into its item. A taking
// back without its job's final invoice in `zeilen` stays an item of its own. The area's
// order and record are left at the last row read.
std::vector<OposPosten> oposPosten(dbf::WorkArea& debit, const std::vector<std::uint32_t>& zeilen);

}  // namespace veq
