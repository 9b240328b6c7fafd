#pragma once
// Moving a range of lines of the open document to new line numbers (key V); the
// measurement lines of a moved position follow it.
#include <map>

#include "editor/zeilenbereich.h"

namespace veq {

// Renumbers the range's lines; their measurement lines and the surcharge lines that
// name them follow. Answers the number of lines moved; none when the numbers would not fit.
std::size_t moveLines(const LineRange& r);

// The measurement lines of the positions in `renumbered` (old number → new), every one
// found before any is changed; false when the measurement table could not be opened.
bool aufmasspruef(const std::map<double, double>& renumbered);

void vorver();

}  // namespace veq
