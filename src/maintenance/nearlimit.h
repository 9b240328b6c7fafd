#pragma once
// The files an installation should hear of before they fill: a table, memo file or index
// that has used 90 % or more of what its format (or the other dBASE readers) can hold.
// The reorganisation and the backups name them in their summaries.
#include <string>
#include <vector>

namespace veq {

// One line for each file among `paths` (native paths) that has come within 10 % of its
// limit, naming the file and the limit; none for the others.
std::vector<std::string> nearLimitLines(const std::vector<std::string>& paths);

}  // namespace veq
