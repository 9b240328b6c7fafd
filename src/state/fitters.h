#pragma once
// The fitters' wage groups: rate and cost of each of the six groups, loaded from the
// fitter settings for the functions that price fitter hours.
#include <array>

#include "state/g.h"

namespace veq {

struct Fitters {
    std::array<double, 6> dgruppe{};  // rate of wage groups 1 to 6
    std::array<double, 6> dkosten{};  // cost of wage groups 1 to 6
};

}  // namespace veq
