#pragma once
// The long-text keys of DATANORM 5 against the text numbers of the tables: LTNR of the
// articles, long texts and dimension texts holds 8 characters (so that the tables keep
// their layout for other dBASE programs), a DATANORM 5 key up to 40. A key that fits is
// its own number; a longer one gets a number of its own, "#" and seven digits, which
// LTSCHL keeps by supplier, so that the article, its text and the next file's records
// of the same key meet on it.
#include <cstddef>
#include <string>
#include <string_view>

namespace veq {

struct DatanormRun;

inline constexpr std::size_t kLongestTextKey = 40;

// The text number of `key` for the run's supplier: `key` itself when it fits 8
// characters (blanks aside), else the number LTSCHL keeps for it, given when new. The
// run's area LTSCHL is written inside the file's change.
std::string textNumber(DatanormRun& run, std::string_view key);

}  // namespace veq
