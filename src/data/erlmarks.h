#pragma once
// The export state ERL of DEBIT rows (a booking's mark: "J" handed over, "X" held by a
// run, "N" never to be handed over), a field the engine guards: written here with the
// pass of the gate that decided the mark (its caller's).
#include <string>

namespace dbf {
class FieldWritePass;
class WorkArea;
}

namespace veq {

// Sets ERL of the current row of DEBIT in `debit` to `mark` with the caller's `pass` (the
// caller holds its lock and its change).
void markBooking(const dbf::FieldWritePass& pass, dbf::WorkArea& debit, const std::string& mark);

}  // namespace veq
