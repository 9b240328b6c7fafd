#pragma once
// Numbers as the old runtime renders and reads them.
#include <string>
#include <string_view>

#include "xb/value.h"

namespace xb {

// Rounds half away from zero, robust against binary error: round(2.675, 2) == 2.68,
// round(-1.005, 2) == -1.01. Negative `dec` rounds to tens, hundreds …
double round(double x, int dec);
// A rounded value carries the places it was rounded to.
Number roundNumber(double x, int dec);
// Toward zero.
double intPart(double x);

// str(n [, len [, dec]]): rounded to `dec` decimals (0 when not given) and
// right-aligned in `len` characters (10 when not given, or 0 or less); a number that
// doesn't fit fills every position with "*". A value that rounds to zero has no minus.
std::string str(double x, int len = 10, int dec = 0);
// Without a length: the number's own scale, in the field's width when it has one,
// else in ten integer places (plus the point and the decimals when the scale is above 0).
std::string str(const Number& n);
// With a length but no decimals the old runtime shows no decimals: str(n.value, len, 0).
std::string str(const Number& n, int len);
// Leading blanks (and minus sign) replaced by zeros: strzero(-5, 4) == "-005".
std::string strzero(double x, int len, int dec = 0);
// Reads a number from the start of the text (leading blanks skipped); stops at the
// first character that can't belong to a number. The scale is the count of decimals read.
Number val(std::string_view s);
// Plain rendering: "-", the integer digits (at least one), then "." and exactly
// `scale` decimals when the scale is above 0. No blanks.
std::string plain(const Number& n);

// Scale of computed values: sum and difference take the larger scale, a product the
// sum of scales, a quotient the runtime's decimals setting. A computed value has no
// field width. A division by zero gives 0, as the old runtime's error handler answered.
Number add(const Number& a, const Number& b);
Number sub(const Number& a, const Number& b);
Number mul(const Number& a, const Number& b);
Number div(const Number& a, const Number& b);
int decimalsSetting();        // 4 after the start
void setDecimalsSetting(int dec);

}  // namespace xb
