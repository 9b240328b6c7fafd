#pragma once
// The one walk over a range of numbers (jobs from 149 to 152, customers from 10 to 20):
// each step seeks the next number in the table's number order (order 1) and takes the
// record it lands on only where that record carries the key of its entry and its own
// number lies within both ends. A record another writer renumbered past the index (two
// jobs' numbers swapped, the count kept) is never taken for a number of the range: the
// index's damage is thrown (dbf::Error) and the walk ends there.
//
// The walk seeks anew at every step, so that the caller may delete or change the record
// it stands on. The gate number-lookups of scripts/gates.txt fails where a walk over a
// range of numbers goes past it.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

class NumberRange {
public:
    // The records of `a` whose field `field` (the number of order 1) lies from `from`
    // to `to`. Each step makes order 1 the area's controlling order.
    NumberRange(dbf::WorkArea& a, std::string field, double from, double to);
    // The area on the range's next record: true; false past its end (the area then on
    // the first record after it, or at eof).
    bool next();
    // The number of the record next() stands on.
    double number() const { return number_; }

private:
    dbf::WorkArea& area_;
    std::string field_;
    double sought_;  // where the next step seeks
    double to_;
    double number_ = 0;
};

}  // namespace veq
