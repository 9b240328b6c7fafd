#pragma once
// The document line that the value mask prices. The mask writes the line while it sets
// itself up and builds its fields, but the line takes those values only when the mask
// is confirmed or runs without its dialog: until then they wait here, and every reading
// of the line (by the mask and by the price routines) sees them.
#include <map>
#include <string>
#include <string_view>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

class MaskLine {
public:
    // The line is the current record of `area`.
    explicit MaskLine(dbf::WorkArea& area);

    dbf::WorkArea& area() const { return area_; }
    // The table has the field (an older document lacks some).
    bool has(std::string_view field) const;
    // The field as the mask left it: a value waiting for the line, or the record's.
    xb::Value get(std::string_view field) const;
    double number(std::string_view field) const;
    std::string text(std::string_view field) const;  // blank-padded as stored
    // A value for the line; a field the table lacks is left out.
    void put(std::string_view field, const xb::Value& v);
    // The line takes the waiting values (the document is held exclusively by the editor).
    void flush();
    // The waiting values are given up.
    void discard() { pending_.clear(); }
    bool pending() const { return !pending_.empty(); }

private:
    dbf::WorkArea& area_;
    std::map<std::string, xb::Value, std::less<>> pending_;
};

// Makes `line` the line of the running mask while it lives.
class MaskLineScope {
public:
    explicit MaskLineScope(MaskLine& line);
    ~MaskLineScope();
    MaskLineScope(const MaskLineScope&) = delete;
    MaskLineScope& operator=(const MaskLineScope&) = delete;

private:
    MaskLine* previous_;
};

// A field of the line being priced: of the running mask's line, or, outside a mask,
// of the current record of the selected work area. Empty or 0 where the table lacks it.
xb::Value lineField(std::string_view field);
double lineNumber(std::string_view field);
std::string lineText(std::string_view field);
bool lineHas(std::string_view field);

}  // namespace veq
