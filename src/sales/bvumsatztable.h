#pragma once
// The turnover of the cash sales, BVUMSATZ in the main data folder: one row per sale
// number, shared by every workstation.
//
// A sale's row is written before its receipt is printed, whole and marked pending (the
// record's deleted mark), in the same hold of the counter's lock that draws its number;
// the workstation keeps the row locked while it prints. Put out, the row is booked (the
// mark cleared); not put out, it is voided (number 0, no date, no amount), a row the next
// reservation takes again. A pending row nobody holds locked is one whose workstation
// ended before its booking: the next opener books it when the receipt's PDF exists (the
// customer may hold it), and otherwise cancels it: the number stays issued, without a
// sale (booked with no amount and "STORN" for the customer, listed as cancelled).
// Readers count only booked rows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xb/date.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// BVUMSATZ open shared in area 30 with its orders by number, by group and date, and by
// date; made with its index files when the installation lacks it. A table already open
// there is taken as it is. Settles the rows of sales another workstation left pending,
// booked when the receipt's PDF exists and cancelled otherwise, and says which. False after the opener's message when it is held elsewhere.
bool openBvumsatz();

struct BvUmsatz {
    std::string bvnr, persnr, art;
    double umsatz = 0;
    xb::Date datum;
};

// Reserves the row of a sale as one change and keeps it locked; its record number. Throws
// what the write throws (the change rolled back); 0 when the append lock is refused.
std::uint32_t umsatzVormerken(const BvUmsatz& u);
// Books the reserved row (its receipt was put out) and releases it. Throws what the write
// throws; the row then stays pending, and the next opener books it.
void umsatzBuchen(std::uint32_t recno);
// Voids the reserved row (its receipt was not put out) and releases it.
void umsatzVerwerfen(std::uint32_t recno);

// Whether the current row of BVUMSATZ is booked (a sale, or a number cancelled).
bool gebucht(const dbf::WorkArea& bvu);
// Whether the current row is a number issued without a sale.
bool storniert(const dbf::WorkArea& bvu);

// The numbers of the pending rows nobody held, settled by `verwaisteUmsaetzeKlaeren`.
struct Geklaert {
    std::vector<std::string> gebucht, storniert;
};
// The pending rows of BVUMSATZ nobody holds, settled as one change: booked when
// `ausgegeben` says the receipt of the number was put out, cancelled otherwise.
Geklaert verwaisteUmsaetzeKlaeren(const std::function<bool(const std::string&)>& ausgegeben);

}  // namespace veq
