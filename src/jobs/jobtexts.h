#pragma once
// Pieces of the job windows' texts: runs of blanks and of no-break spaces, which some of
// their texts end with.
#include <string>

#include "common/format.h"

namespace veq {

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

inline std::string nbsps(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "\u00A0";
    return s;
}

}  // namespace veq
