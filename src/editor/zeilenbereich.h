#pragma once
// The line range of the copy and move commands: which lines, their new numbers, and the
// surcharge lines' references that follow the lines they name.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ui {
class GetList;
}

namespace dbf {
class WorkArea;
}

namespace veq {

// What the dialog asked.
struct LineRange {
    double first = 0, last = 0;  // old numbers, both taken
    double aposneu = 0;          // first new number
    double step = 10;
};

// The records of the range in line-number order, lines marked for deletion left out when
// `skipDeleted`.
std::vector<std::uint32_t> rangeRecords(dbf::WorkArea& doc, const LineRange& r, bool skipDeleted);

// The new number of the k-th line; false (after the limit message) when the last does
// not fit six digits.
bool numbersFit(const LineRange& r, std::size_t count);

// A surcharge line ("ZULAGE") names its first and last line in BPREIS and LOHN: those
// that name a line of `renumbered` are set to its new number.
void followSurcharge(dbf::WorkArea& doc, std::uint32_t record, const std::map<double, double>& renumbered);
bool isSurcharge(dbf::WorkArea& doc);

// The prompts of the range dialog's four fields.
struct RangePrompts {
    const char *first, *last, *neu, *step;
};
// The first line, last line, first new number and step fields from row 10 at column
// `col`; `firstCheck` checks the first line. Answers the row after the step field.
double rangeFields(ui::GetList& gl, const RangePrompts& p, double col, double& neupos2,
                   std::function<void()> firstCheck);
// The proposals the range dialog starts from: the first line is the current one.
void startRange(dbf::WorkArea& doc);

}  // namespace veq
