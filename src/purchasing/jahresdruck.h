#pragma once
// The order list of one order kept in a year file, reached by name ("bdruckd"): no menu
// item holds an order of a year file open, so this entry holds it itself, as the
// year-file capture would have: the year (this year proposed), the order number (or one
// picked from the order register), the supplier, the article filter and the commission
// asked; that year's file opened exclusive and narrowed to the order's lines; then the
// print dialog of the year file's orders, and the file closed again on every way out.
#include <functional>

#include "xb/date.h"

namespace veq {

void jahresbestellungDrucken(const std::function<xb::Date()>& heute = xb::Date::today);

}  // namespace veq
