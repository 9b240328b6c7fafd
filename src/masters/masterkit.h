#pragma once
// What the master-data functions share in small: the blank test of an entry, the
// non-breaking blank that stands for CHR(255) of code page 850, and how one pass of an
// entry or deletion loop, or a list's walk over its table, ends.
#include <string>

#include "xb/text.h"

namespace veq {

// The text holds nothing but blanks.
inline bool blank(const std::string& s) { return xb::alltrim(s).empty(); }

inline const std::string kNbsp = "\u00A0";

// One pass of an entry or deletion loop: on to the next, or the loop ends.
enum class Step { Next, End };

// A list's walk over its table: done, or cancelled by the user.
enum class Walk { Done, Cancelled };

}  // namespace veq
