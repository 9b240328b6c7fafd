#pragma once
// A small UGL file of fixed sample values, to try a wholesaler's reading side: one
// enquiry head and three identical article positions, written as the order files are.
#include <string>

#include "xb/date.h"

namespace veq {

// The name of the sample file of day `tag`: "A", the year less 2000 in three digits,
// month and day ("A0240508" for 8 May 2024).
std::string uglMusterName(xb::Date tag);

// Writes the sample of today into the UGL folder, replacing one of the same day; a
// failed write is told in the message window. Answers the file written, empty when none.
std::string uglausgh();

}  // namespace veq
