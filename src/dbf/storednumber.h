#pragma once
// A number as a table stores it: blanks, sign, digits, a point, digits. Anything else
// (stars of an overflow, garbage) ends it. Digits gather as an integer, so that 0.1 reads
// exactly as the text says (to the nearest double). Inline: a scan reads one per record.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dbf {

inline double storedNumber(std::string_view s) {
    static constexpr double tens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                      1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    const char* p = s.data();
    const char* const end = p + s.size();
    // Numbers stand right-aligned: the blanks before them are passed a word at a time.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t blanks = 0x2020202020202020ULL;
        for (; end - p >= 8; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w != blanks) {
                p += std::countr_zero(w ^ blanks) / 8;
                break;
            }
        }
    }
    while (p != end && (*p == ' ' || *p == '\0')) ++p;
    bool neg = false;
    if (p != end && (*p == '-' || *p == '+')) neg = *p++ == '-';
    auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
    std::uint64_t digits = 0;
    for (unsigned d; p != end && (d = digit(*p)) < 10; ++p) digits = digits * 10 + d;
    double v;
    if (p != end && (*p == '.' || *p == ',')) {
        const char* const frac = ++p;
        const char* const stop = end - frac > 19 ? frac + 19 : end;
        for (unsigned d; p != stop && (d = digit(*p)) < 10; ++p) digits = digits * 10 + d;
        v = static_cast<double>(digits) / tens[p - frac];
    } else {
        v = static_cast<double>(digits);
    }
    return neg ? -v : v;
}

}  // namespace dbf
