#pragma once
// Fields of the lines the editor works on that older tables may lack, and that have no
// value when the table stands on no record.
#include <string>
#include <string_view>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "xb/text.h"

namespace veq {

// Blank when the area holds no table or no current record, or the table lacks the field.
inline std::string lineText(const dbf::WorkArea& a, std::string_view field) {
    return a.used() && !a.eof() && a.hasField(field) ? fieldText(a, field) : std::string();
}
// 0 in the same cases.
inline double lineNumber(const dbf::WorkArea& a, std::string_view field) {
    return a.used() && !a.eof() && a.hasField(field) ? fieldNumber(a, field) : 0;
}
// The line's article key is the marker `word` ("TITEL", "SUMME" …), trailing blanks ignored.
inline bool keyWord(const dbf::WorkArea& a, std::string_view word) {
    return xb::eq(xb::rtrim(lineText(a, "ARTSCH")), word);
}

// Puts the lines in line-number order (the document's first index); a work table of
// the cash sale or the partial invoice without an index keeps its natural order.
inline void byLineNumber(dbf::WorkArea& a) {
    if (a.used() && a.orderCount() > 0) a.setOrder(1);
}

}  // namespace veq
