#pragma once
// The export state ERL of DEBIT rows (a booking's mark: "J" handed over, "X" held by a
// run), which the engine lets only this writer change.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// Sets ERL of the current row of DEBIT in `debit` to `mark` (the caller holds its lock
// and its change).
void markBooking(dbf::WorkArea& debit, const std::string& mark);

// Sets ERL to `mark` on the rows `recnos` of DEBIT (`debit`, the selected area) that
// `take` accepts as they stand under their lock: each row is locked first, beside the
// others (a row another workstation holds is put to the user; refused, it keeps its
// state), read again and tested, then the rows taken are written as one change of the
// table and the locks released. Answers the rows written.
std::vector<std::uint32_t> markRows(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                    const std::string& mark, const std::function<bool(const dbf::WorkArea&)>& take);

}  // namespace veq
