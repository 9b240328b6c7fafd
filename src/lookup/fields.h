#pragma once
// Fields as the lookup reads them from the customer, supplier and job tables, whose
// older forms lack some fields: a field the table has not, or the end of the table,
// reads as an empty text or 0. And the numeric value of a number text (VAL).
#include <string>
#include <string_view>

#include "dbf/workspace.h"
#include "xb/number.h"

namespace veq {

inline bool readable(const dbf::WorkArea& a, std::string_view field) {
    return a.used() && !a.eof() && a.hasField(field);
}

inline std::string textOf(const dbf::WorkArea& a, std::string_view field) {
    if (!readable(a, field)) return {};
    const xb::Value v = a.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

inline double numberOf(const dbf::WorkArea& a, std::string_view field) {
    if (!readable(a, field)) return 0;
    const xb::Value v = a.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

inline double valOf(std::string_view s) { return xb::val(s).value; }
inline xb::Value numberValue(double n) { return xb::Value(n, 0); }

}  // namespace veq
