#pragma once
// A number written as a numeric field stores it: right-aligned in `width`, `dec` digits
// after the point, as printf's "%*.*f" writes it. A number that is a whole count of
// its last digit's unit (as every rounded value is) is written from that count, without
// the cost of printf; any other goes to printf. Answers the characters written (more
// than `width`: the number doesn't fit, `out` then holds nothing useful).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "xb/number.h"

namespace dbf {

inline int fixedNumber(char (&out)[64], int width, int dec, double x) {
    static constexpr double tens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (dec >= 0 && dec <= 15 && width > 0 && width < 40 && std::isfinite(x)) {
        const double scaled = x * tens[dec];
        const double count = std::nearbyint(scaled);
        // Within an eighth of the count, far below half a unit from either neighbour, and
        // exact as a double: printf rounds the same number to the same count.
        if (std::fabs(count) < 1e15 && std::fabs(scaled - count) <= 0.125 && !(count == 0 && std::signbit(x))) {
            const bool neg = count < 0;
            auto n = static_cast<std::uint64_t>(std::fabs(count));
            char digits[32];
            int len = 0;
            for (int i = 0; i < dec; ++i, n /= 10) digits[len++] = static_cast<char>('0' + n % 10);
            if (dec > 0) digits[len++] = '.';
            do {
                digits[len++] = static_cast<char>('0' + n % 10);
                n /= 10;
            } while (n);
            if (neg) digits[len++] = '-';
            if (len > width) return len;
            std::memset(out, ' ', static_cast<std::size_t>(width - len));
            for (int i = 0; i < len; ++i) out[width - 1 - i] = digits[i];
            return width;
        }
    }
    return std::snprintf(out, sizeof out, "%*.*f", width, dec, x);
}

// A value as a numeric field of `width` and `dec` places stores it: rounded to its places,
// never "-0". Answers the characters written, as fixedNumber does (more than `width`, or
// any value not finite: it doesn't fit).
inline int numberText(char (&out)[64], int width, int dec, double value) {
    double x = xb::round(value, dec);
    if (x == 0) x = 0;
    return std::isfinite(x) ? fixedNumber(out, width, dec, x) : width + 1;
}

// Whether a numeric field of `width` and `dec` places can store `value`.
inline bool numberFits(int width, int dec, double value) {
    char out[64];
    return numberText(out, width, dec, value) <= width;
}

}  // namespace dbf
