#include "report/fontmetrics.h"

#include <QPaintDevice>

namespace report {

namespace {
std::int64_t inFixed(double dots) { return qRound64(dots * 64); }
}  // namespace

FontMetrics::FontMetrics(const QFont& font, const QPaintDevice* device)
    : fm_(font, device), lineSpacing_(fm_.lineSpacing()), ascent_(fm_.ascent()) {}

bool FontMetrics::plain(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0x17F && c != 0xAD) || (c >= 0x2010 && c <= 0x2027) ||
           c == 0x20AC;
}

bool FontMetrics::plain(const QString& text) {
    for (const QChar c : text)
        if (!plain(c.unicode())) return false;
    return true;
}

const FontMetrics::Char& FontMetrics::of(QChar c) {
    auto it = chars_.find(c.unicode());
    if (it == chars_.end()) {
        const double a = fm_.horizontalAdvance(c);
        const bool summable = plain(c.unicode()) && inFixed(fm_.horizontalAdvance(QString(c))) == inFixed(a);
        it = chars_.emplace(c.unicode(), Char{a, inFixed(a), summable}).first;
    }
    return it->second;
}

bool FontMetrics::additive(char16_t a, char16_t b, std::int64_t sum) {
    const std::uint32_t key = static_cast<std::uint32_t>(a) << 16 | b;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) {
        const QChar both[2] = {QChar(a), QChar(b)};
        it = pairs_.emplace(key, inFixed(fm_.horizontalAdvance(QString(both, 2))) == sum).first;
    }
    return it->second;
}

std::optional<std::int64_t> FontMetrics::summed(const QString& text) {
    std::int64_t sum = 0, previousFixed = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const Char& m = of(c);
        if (!m.summable) return std::nullopt;
        if (i > 0 && !additive(previous, c.unicode(), previousFixed + m.fixed)) return std::nullopt;
        sum += m.fixed;
        previous = c.unicode();
        previousFixed = m.fixed;
    }
    return sum;
}

double FontMetrics::width(const QString& text) {
    if (const std::optional<std::int64_t> sum = summed(text)) return static_cast<double>(*sum) / 64;
    return fm_.horizontalAdvance(text);
}

}  // namespace report
