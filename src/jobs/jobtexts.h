#pragma once
// Pieces of the job windows' texts: runs of blanks and of hard blanks, which some of
// their texts end with, and (common/format.h) the job number as text.
#include <string>

#include "common/format.h"
#include "xb/text.h"

namespace veq {

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

inline std::string nbsps(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += xb::kHardBlank;
    return s;
}

}  // namespace veq
