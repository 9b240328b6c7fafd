#pragma once
// An article's dimension text as lines: its free-text lines, the long texts its lines
// refer to, and long texts filled with the insertion values of its lines.
#include <string>
#include <vector>

namespace veq {

// Gathers, from DIMTEXT's current line on while the lines belong to `artschdf`, the
// dimension text of the article on ARTIKEL's current record: "F" lines as they stand,
// "T" lines as the lines of the long text they name, a group of "E" lines as the lines
// of their long text with each run of "$" replaced by the group's next value; other
// codes give nothing. At most 99 lines. The selected work area is put back; DIMTEXT and
// LANGTEXT stay where the reading ended.
std::vector<std::string> dimeinf(const std::string& artschdf);

// A long-text line with its runs of "$" replaced by `values` (value n for the n-th run,
// counted on from `placeholder`, 20 blanks where a value is missing).
std::string fillInsertions(const std::string& line, const std::vector<std::string>& values, int& placeholder);
// The values of one insertion line: the texts between "$", at most up to value 19.
void splitInsertions(const std::string& text, std::vector<std::string>& values);

}  // namespace veq
