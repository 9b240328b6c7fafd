#include "report/fontmetrics.h"

#include <map>
#include <memory>
#include <utility>

#include <QPaintDevice>
#include <QTextLayout>

namespace report {

namespace {
std::int64_t inFixed(double dots) { return qRound64(dots * 64); }
std::uint32_t pairKey(char16_t a, char16_t b) { return static_cast<std::uint32_t>(a) << 16 | b; }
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
    auto it = pairs_.find(pairKey(a, b));
    if (it == pairs_.end()) {
        const QChar both[2] = {QChar(a), QChar(b)};
        it = pairs_.emplace(pairKey(a, b), inFixed(fm_.horizontalAdvance(QString(both, 2))) == sum).first;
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

bool FontMetrics::mappedPair(const Char& a, const Char& b, char16_t ca, char16_t cb) {
    auto it = glyphPairs_.find(pairKey(ca, cb));
    if (it == glyphPairs_.end()) {
        const QChar both[2] = {QChar(ca), QChar(cb)};
        it = glyphPairs_.emplace(pairKey(ca, cb), shapedAsMapped(QString(both, 2), {a.glyph, b.glyph}, &a.fixed)).first;
    }
    return it->second;
}

std::optional<QGlyphRun> FontMetrics::glyphRun(const QString& text) {
    if (text.isEmpty() || !summed(text)) return std::nullopt;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    std::int64_t x = 0;
    const Char* previous = nullptr;
    char16_t previousChar = 0;
    for (const QChar ch : text) {
        Char& c = chars_.find(ch.unicode())->second;
        if (!mapped(c, ch)) return std::nullopt;
        if (previous && !mappedPair(*previous, c, previousChar, ch.unicode())) return std::nullopt;
        glyphs.push_back(c.glyph);
        positions.push_back(QPointF(static_cast<double>(x) / 64, 0));
        x += c.fixed;
        previous = &c;
        previousChar = ch.unicode();
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

}  // namespace report
