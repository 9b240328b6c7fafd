#include "report/fontmetrics.h"

#include <map>
#include <memory>
#include <utility>

#include <QPaintDevice>
#include <QTextLayout>

namespace report {

namespace {
std::int64_t inFixed(double dots) { return qRound64(dots * 64); }
}  // namespace

FontMetrics& FontMetrics::of(const QFont& font, const QPaintDevice* device) {
    // Qt's fonts belong to the thread that uses them: each thread keeps its own.
    thread_local std::map<std::pair<QString, int>, std::unique_ptr<FontMetrics>> kept;
    const QFont resolved(font, device);
    // The font's key leaves out what shaping also depends on.
    const QString name = resolved.key() + QChar(resolved.kerning() ? 'K' : 'k') +
                         QString::number(static_cast<int>(resolved.hintingPreference()));
    const std::pair<QString, int> key{name, device->logicalDpiY()};
    auto it = kept.find(key);
    if (it == kept.end()) it = kept.emplace(key, std::make_unique<FontMetrics>(font, device)).first;
    return *it->second;
}

FontMetrics::FontMetrics(const QFont& font, const QPaintDevice* device)
    : font_(font, device),
      fm_(font, device),
      raw_(QRawFont::fromFont(font_)),
      lineSpacing_(fm_.lineSpacing()),
      ascent_(fm_.ascent()) {}

int FontMetrics::plainIndex(char16_t c) {
    if (c >= 0x20 && c < 0x7F) return c - 0x20;                            // 0 … 94
    if (c >= 0xA0 && c <= 0x17F) return c == 0xAD ? -1 : 95 + (c - 0xA0);  // 95 … 318
    if (c >= 0x2010 && c <= 0x2027) return 319 + (c - 0x2010);             // 319 … 342
    if (c == 0x20AC) return 343;
    return -1;
}

namespace {
// The plain character numbered `i` (FontMetrics::plainIndex backwards).
QChar plainChar(int i) {
    return QChar(static_cast<char16_t>(i < 95 ? 0x20 + i : i < 319 ? 0xA0 + (i - 95) : i < 343 ? 0x2010 + (i - 319) : 0x20AC));
}
}  // namespace

bool FontMetrics::plain(const QString& text) {
    for (const QChar c : text)
        if (!plain(c.unicode())) return false;
    return true;
}

FontMetrics::Char& FontMetrics::measured(Char& m, QChar c) {
    if (!m.measured) {
        m.advance = fm_.horizontalAdvance(c);
        m.fixed = inFixed(m.advance);
        m.summable = plain(c.unicode()) && inFixed(fm_.horizontalAdvance(QString(c))) == m.fixed;
        m.measured = true;
    }
    return m;
}

const FontMetrics::Char& FontMetrics::of(QChar c) {
    const int i = plainIndex(c.unicode());
    return measured(i >= 0 ? plainChars_[static_cast<std::size_t>(i)] : otherChars_[c.unicode()], c);
}

std::uint8_t& FontMetrics::pair(int a, int b) {
    if (pairs_.empty()) pairs_.assign(static_cast<std::size_t>(kPlainCount) * kPlainCount, 0);
    return pairs_[static_cast<std::size_t>(a) * kPlainCount + static_cast<std::size_t>(b)];
}

bool FontMetrics::additive(int a, int b, std::int64_t sum) {
    std::uint8_t& facts = pair(a, b);
    if (!(facts & kAdditiveAsked)) {
        const QChar both[2] = {plainChar(a), plainChar(b)};
        const bool adds = inFixed(fm_.horizontalAdvance(QString(both, 2))) == sum;
        facts |= kAdditiveAsked | (adds ? kAdditive : 0);
    }
    return facts & kAdditive;
}

std::optional<std::int64_t> FontMetrics::summed(const QString& text) {
    std::int64_t sum = 0, previousFixed = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int i = plainIndex(c.unicode());
        if (i < 0) return std::nullopt;
        const Char& m = measured(plainChars_[static_cast<std::size_t>(i)], c);
        if (!m.summable) return std::nullopt;
        if (previous >= 0 && !additive(previous, i, previousFixed + m.fixed)) return std::nullopt;
        sum += m.fixed;
        previous = i;
        previousFixed = m.fixed;
    }
    return sum;
}

double FontMetrics::width(const QString& text) {
    if (const std::optional<std::int64_t> sum = summed(text)) return static_cast<double>(*sum) / 64;
    return fm_.horizontalAdvance(text);
}

bool FontMetrics::shapedAsMapped(const QString& text, const QList<quint32>& glyphs, const std::int64_t* fixed) const {
    QTextLayout layout(text, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes() != glyphs) return false;
    const QList<QPointF> at = runs[0].positions();
    for (qsizetype i = 1; i < at.size(); ++i)
        if (at[i].y() != at[0].y() || inFixed(at[i].x() - at[i - 1].x()) != fixed[i - 1]) return false;
    return true;
}

bool FontMetrics::mapped(Char& c, QChar ch) {
    if (c.glyphs < 0) {
        const QList<quint32> glyph = raw_.glyphIndexesForString(QString(ch));
        c.glyph = glyph.size() == 1 ? glyph[0] : 0;
        c.glyphs = c.glyph != 0 && shapedAsMapped(QString(ch), glyph, &c.fixed) ? 1 : 0;
    }
    return c.glyphs == 1;
}

bool FontMetrics::mappedPair(const Char& a, const Char& b, int ia, int ib) {
    std::uint8_t& facts = pair(ia, ib);
    if (!(facts & kMappedAsked)) {
        const QChar both[2] = {plainChar(ia), plainChar(ib)};
        const bool mapped = shapedAsMapped(QString(both, 2), {a.glyph, b.glyph}, &a.fixed);
        facts |= kMappedAsked | (mapped ? kMapped : 0);
    }
    return facts & kMapped;
}

std::optional<QGlyphRun> FontMetrics::glyphRun(const QString& text) {
    // Kept up to a bound, so that a long report's unique texts don't pile up.
    constexpr qsizetype kKeptRuns = 4096;
    auto it = runs_.constFind(text);
    if (it != runs_.constEnd()) return *it;
    if (runs_.size() >= kKeptRuns) runs_.clear();
    return *runs_.insert(text, madeGlyphRun(text));
}

std::optional<QGlyphRun> FontMetrics::madeGlyphRun(const QString& text) {
    if (text.isEmpty() || !summed(text)) return std::nullopt;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    std::int64_t x = 0;
    const Char* previous = nullptr;
    int previousIndex = -1;
    for (const QChar ch : text) {
        // Every character is plain and measured: summed() said so.
        const int i = plainIndex(ch.unicode());
        Char& c = plainChars_[static_cast<std::size_t>(i)];
        if (!mapped(c, ch)) return std::nullopt;
        if (previous && !mappedPair(*previous, c, previousIndex, i)) return std::nullopt;
        glyphs.push_back(c.glyph);
        positions.push_back(QPointF(static_cast<double>(x) / 64, 0));
        x += c.fixed;
        previous = &c;
        previousIndex = i;
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

}  // namespace report
