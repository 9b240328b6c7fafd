#pragma once
// A number as a carrier of the catalogue (common/numbercarriers.h) holds it, and back:
// where the carrier's field keys an object of the numbered record, the number with the
// object's places after it ("124001": customer 124, his object 001).
#include <cmath>
#include <string>

#include "common/numbercarriers.h"

namespace veq::test {

// `digits` as the carrier's field holds them: of the record's first object where the
// field keys objects.
inline std::string carriedForm(const NumberCarrier& c, const std::string& digits) {
    const std::string object = c.objectPlaces > 0 ? "1" : "";
    return digits + std::string(static_cast<std::size_t>(c.objectPlaces) - object.size(), '0') + object;
}

// The number a value `held` of the carrier's field names.
inline double carriedNumber(const NumberCarrier& c, double held) {
    return std::floor(held / std::pow(10.0, c.objectPlaces));
}

}  // namespace veq::test
