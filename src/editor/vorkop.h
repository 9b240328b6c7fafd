#pragma once
// Copying a range of lines of the open document to new line numbers (key K).
#include <string>

#include "editor/zeilenbereich.h"

namespace veq {

// Copies the range's lines under the title `teil`; `gruppe` "J" makes the copy a group
// article. Lines marked for deletion are left out. Answers the number of lines copied;
// nothing is copied when the new numbers would not fit.
std::size_t copyLines(const LineRange& r, const std::string& teil, const std::string& gruppe);

void vorkop();

}  // namespace veq
