#pragma once
// The discount-group records (kind "R", `dat4rab`, `datarab`): the group with its factor
// in RG, new or written over, and its calculation group in KG by the run's calculation
// factor (9.999: the factor that turns the net price back into the list price).
#include <string>

namespace veq {

void registerDiscountRecords();

// The discount factor of a record's value: kind "1" a percentage in hundredths of a
// percent, any other kind a multiplier in thousandths.
double discountFactor(const std::string& kind, double value);

}  // namespace veq
