#include "xb/number.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace xb {
namespace {

std::atomic<int> decimalsOn{4};

// Places beyond which a double carries no decimal information worth rounding.
constexpr int kMaxDecimals = 15;

double pow10(int n) {
    static constexpr double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n <= 22 ? table[n] : std::pow(10.0, n);
}

// Rounds on the first 15 significant decimal digits of x, the digits a double holds
// reliably, so that 2.675 (stored as 2.67499999…) rounds as the 2.675 it stands for.
double roundDecimal(double x, int dec) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));  // d.dddddddddddddde±XX
    int digits[15];
    digits[0] = buf[0] - '0';
    for (int i = 1; i < 15; ++i) digits[i] = buf[i + 1] - '0';
    const int exponent = std::atoi(buf + 17);
    const int keep = exponent + dec + 1;  // significant digits left of the rounding place
    if (keep < 0) return 0.0;
    if (keep >= 15) return x;
    std::int64_t m = 0;
    for (int i = 0; i < keep; ++i) m = m * 10 + digits[i];
    if (digits[keep] >= 5) ++m;
    const double r = dec >= 0 ? static_cast<double>(m) / pow10(dec) : static_cast<double>(m) * pow10(-dec);
    return x < 0 ? -r : r;
}

// The digits of ax (>= 0, already rounded to dec places) with a point before the
// last dec of them and at least one digit before the point.
void appendFixed(std::string& out, double ax, int dec) {
    if (ax < 1e15 / pow10(dec)) {
        std::uint64_t m = static_cast<std::uint64_t>(std::llround(ax * pow10(dec)));
        char buf[24];
        int n = 0;
        do {
            buf[n++] = static_cast<char>('0' + m % 10);
            m /= 10;
        } while (m > 0 || n <= dec);
        while (n > dec) out.push_back(buf[--n]);
        if (dec > 0) {
            out.push_back('.');
            while (n > 0) out.push_back(buf[--n]);
        }
        return;
    }
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", dec, ax);
    out.append(buf, n > 0 && n < static_cast<int>(sizeof buf) ? static_cast<std::size_t>(n) : 0);
}

// "-" and the digits of x rounded to dec places; no minus for a value that rounds to 0.
std::string render(double x, int dec) {
    const double r = round(x, dec);
    std::string out;
    if (r < 0) out.push_back('-');
    appendFixed(out, std::fabs(r), dec);
    return out;
}

int clampDecimals(int dec) { return dec < 0 ? 0 : dec > kMaxDecimals ? kMaxDecimals : dec; }

}  // namespace

double round(double x, int dec) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    if (dec > kMaxDecimals) return x;
    if (dec < -22) dec = -22;
    const double p = pow10(dec >= 0 ? dec : -dec);
    const double y = dec >= 0 ? x * p : x / p;
    const double ay = std::fabs(y);
    if (dec >= 0 && ay >= 4503599627370496.0) return x;  // 2^52: no fraction left at this scale
    const double t = std::trunc(ay);
    const double f = ay - t;
    // Far from a half, the binary error cannot change the result.
    if (std::fabs(f - 0.5) > 1e-6 + ay * 1e-13) {
        const double r = std::copysign(f > 0.5 ? t + 1 : t, x);
        return dec >= 0 ? r / p : r * p;
    }
    return roundDecimal(x, dec);
}

Number roundNumber(double x, int dec) { return Number{round(x, dec), dec > 0 ? dec : 0}; }

double intPart(double x) { return std::trunc(x); }

std::string str(double x, int len, int dec) {
    if (len <= 0) len = 10;
    dec = clampDecimals(dec);
    if (!std::isfinite(x)) return std::string(static_cast<std::size_t>(len), '*');
    std::string body = render(x, dec);
    const std::size_t width = static_cast<std::size_t>(len);
    if (body.size() > width) return std::string(width, '*');
    body.insert(0, width - body.size(), ' ');
    return body;
}

std::string str(const Number& n) {
    const int len = n.width > 0 ? n.width : n.scale > 0 ? 10 + 1 + n.scale : 10;
    return str(n.value, len, n.scale);
}

std::string str(const Number& n, int len) { return str(n.value, len, 0); }

std::string strzero(double x, int len, int dec) {
    std::string s = str(x, len, dec);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') s[i++] = '0';
    if (i < s.size() && s[i] == '-') {
        s[i] = '0';
        s[0] = '-';
    }
    return s;
}

Number val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    int scale = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++scale, ++digits;
    }
    if (digits == 0) return Number{0.0, scale};
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, value);
    if (ec != std::errc() || end != s.data() + i) value = std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
    return Number{negative ? -value : value, scale};
}

std::string plain(const Number& n) { return render(n.value, clampDecimals(n.scale)); }

Number add(const Number& a, const Number& b) { return Number{a.value + b.value, a.scale > b.scale ? a.scale : b.scale}; }
Number sub(const Number& a, const Number& b) { return Number{a.value - b.value, a.scale > b.scale ? a.scale : b.scale}; }
Number mul(const Number& a, const Number& b) { return Number{a.value * b.value, a.scale + b.scale}; }

Number div(const Number& a, const Number& b) {
    // The old runtime's error handler answered a division by zero with 0.
    const double q = b.value == 0.0 ? 0.0 : a.value / b.value;
    return Number{q, decimalsSetting()};
}

int decimalsSetting() { return decimalsOn.load(std::memory_order_relaxed); }
void setDecimalsSetting(int dec) { decimalsOn.store(dec < 0 ? 0 : dec, std::memory_order_relaxed); }

}  // namespace xb
