#pragma once
// The one writer of an article's stock (ARTIKEL's BESTAND). Every change of a stock, a
// document's booking and a correction in the article's master data alike, is booked here
// as a change of the stock as it stands in the table under the article's lock: a stock
// read before the lock may be another workstation's old one, and a value computed from
// it and written whole would undo what that workstation booked meanwhile.
namespace dbf {
class WorkArea;
}

namespace veq {

// Books `change` (negative: what leaves) onto the stock of the article `art` stands on,
// as the area holds it under the lock (taking the lock reads the record afresh). The caller
// holds the article's lock (its record lock, one taken beside others, the table lock, a
// record just appended or the table opened exclusively) and commits; the table refuses
// the write of a shared article without it (dbf::Error), and nothing is written.
void bookStockChange(dbf::WorkArea& art, double change);

}  // namespace veq
