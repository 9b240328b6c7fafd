#pragma once
// Pieces of the job windows' texts: runs of blanks and of no-break spaces, which some of
// their texts end with.
#include <string>

#include "xb/number.h"
#include "xb/text.h"

namespace veq {

inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

inline std::string nbsps(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "\u00A0";
    return s;
}

// A job number without blanks around it.
inline std::string jobText(double job) { return xb::alltrim(xb::str(job, 10, 0)); }

}  // namespace veq
