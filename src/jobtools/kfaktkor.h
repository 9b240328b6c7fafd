#pragma once
// The calculation factor of every calculation group at once: one factor for all, or the
// reciprocal of the discount factor of the discount group of the same code, so that the
// sales price is the list price.
#include <optional>

namespace dbf {
class WorkArea;
}

namespace veq {

// The factor a calculation group gets in the list-price mode from the discount factor
// of its discount group (none: no group of that code): the reciprocal to four decimals,
// 1 without a group or for a factor of 0.
double listPriceFactor(std::optional<double> rgsatz);

// The menu action "~Änderung Kalkulationsfaktor".
void kfaktkor();

}  // namespace veq
