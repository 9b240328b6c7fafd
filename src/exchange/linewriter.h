#pragma once
// The document lines a GAEB import makes, numbered behind the document's last line: +50
// before and +60 after a title head, +20 before every other line; a number past 999999
// refuses the file at the record that needs it.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xb/value.h"

namespace veq::gaeb {

// One document line: field name and value, APOS among them.
using Line = std::vector<std::pair<std::string, xb::Value>>;

// A file refused, with the reason naming its line.
struct Refused {
    std::string why;
};

// "Zeile 12: " for the record or XML line `n` (1-based).
std::string lineOf(std::size_t n);
// The refusal of a GAEB 90 file whose `records` end without the end record "99": the
// file was cut, and its last position may be cut with it.
Refused withoutEndRecord(std::size_t records);

// A GAEB 90 record is 80 characters, its running number in the last six: one longer
// would be cut, one shorter would bring that number into its text.
inline constexpr std::size_t kRecordLength = 80;
// The refusal of record `n` of `length` characters.
Refused wrongLength(std::size_t n, std::size_t length);

// A value for a document field `width` characters wide, `what` naming it ("die Einheit
// \"m\" der Position 01.0010"): longer, the field would keep only its beginning, so the
// file is refused at record `where` with the value's length and the field's.
void checkWidth(std::string_view value, long width, const std::string& what, std::size_t where);

// The field's value put into the line, replacing one it had.
void set(Line& line, const std::string& field, xb::Value value);

class LineWriter {
public:
    explicit LineWriter(double lastLine) : counter_(lastLine + 100) {}

    // A new line of `artsch` after `step`; `where` names the record (1-based) for a refusal.
    Line& append(double step, const std::string& artsch, std::size_t where);
    // The counter raised by `step` without a line (a line renumbered, the gap behind a head).
    void advance(double step, std::size_t where);
    void gapBehindTitle() { counter_ += 60; }
    double counter() const { return counter_; }
    std::vector<Line>& lines() { return lines_; }

private:
    double counter_;
    std::vector<Line> lines_;
};

}  // namespace veq::gaeb
