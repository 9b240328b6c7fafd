#include "data/numberrange.h"

#include <cmath>
#include <utility>

#include "dbf/workspace.h"
#include "xb/number.h"

// This gate's pass of a number order (its key: dbf/numberseek.h), made here alone.
auto dbf::seekgate::RangeWalk::pass() { return NumberSeekPass(); }

namespace veq {

NumberRange::NumberRange(dbf::WorkArea& a, std::string field, double from, double to)
    : area_(a), field_(std::move(field)), sought_(from), to_(to) {}

bool NumberRange::next() {
    if (sought_ > to_) return false;
    // In the number's order at every step: what the caller did with the record may have
    // moved the area to another.
    if (area_.order() != 1) area_.setOrder(1);
    area_.seekLanding(dbf::seekgate::RangeWalk::pass(), xb::Value(sought_, 0));
    if (area_.eof()) return false;
    const xb::Value v = area_.fieldGet(field_);
    const double n = v.isText() ? xb::val(v.text()).value : v.number();
    if (n < sought_ || n > to_) return false;
    number_ = n;
    sought_ = std::floor(n) + 1;
    return true;
}

}  // namespace veq
