#pragma once
// The DEBIT rows of one hand-over, held under their record locks from the moment they
// are marked "X" until they are booked off. What goes into the file is read under the
// lock, and no other workstation changes or books off a row between the file and the
// answer to "ausbuchen": the booking-off settles every row of the file, and a booking
// reaches one file only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// Locks each row of `recnos` in DEBIT (`debit`, the selected area) beside the others (a
// row another workstation holds is put to the user; refused, it is left out), reads it
// again under its lock and keeps those that `take` accepts as they stand then; marks them
// "X" as one change of the table. The locks stay until `buchungenAusbuchen` or the end
// of the run (BuchungenFreigeben). Answers the rows marked.
std::vector<std::uint32_t> buchungenHalten(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                           const std::function<bool(const dbf::WorkArea&)>& take);

// The held rows `recnos` set to `mark` ("J" booked off, "N" released) as one change of
// DEBIT, then every lock of the area released.
void buchungenAusbuchen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos, const std::string& mark);

// At the end of a run, on every way out of it: the rows still held are let go and keep
// their "X", so that the next run takes them again.
class BuchungenFreigeben {
public:
    BuchungenFreigeben() = default;
    ~BuchungenFreigeben();
    BuchungenFreigeben(const BuchungenFreigeben&) = delete;
    BuchungenFreigeben& operator=(const BuchungenFreigeben&) = delete;
};

}  // namespace veq
