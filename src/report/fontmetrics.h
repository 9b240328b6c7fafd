#pragma once
// A font's metrics at a resolution with what its characters do remembered, for the many
// texts a report measures and draws. Made once per font, resolution and thread (of()),
// so that every pass of the layout and every page drawn reuses it.
//
// The width of a text is the sum of its characters' advances wherever shaping adds
// nothing: each character is plain (Latin, digits, punctuation: no shaping of its own)
// and shaped alone advances as far as measured alone, and each pair of neighbours,
// shaped together, as far as the two apart. A pair that does not (a ligature such as
// "ff" that changes the width) sends its texts to the font's shaping, as every other
// text goes. Either way the width is the one QFontMetricsF::horizontalAdvance gives, to
// its last 64th of a dot.
//
// The same holds for the glyphs: where each character and each pair, shaped, gives the
// glyphs the font maps the characters to, one after the other at their advances, a
// text's glyph run is put together from them; the painter then draws exactly what
// shaping the text would have drawn.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

class QPaintDevice;

namespace report {

class FontMetrics {
public:
    // The metrics of `font` on `device`, kept for the thread.
    static FontMetrics& of(const QFont& font, const QPaintDevice* device);

    FontMetrics(const QFont& font, const QPaintDevice* device);
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    double lineSpacing() const { return lineSpacing_; }
    double ascent() const { return ascent_; }
    // The advance of a character measured alone.
    double advance(QChar c) { return of(c).advance; }
    double width(const QString& text);
    // The glyphs of a text as shaping it gives them, each placed from the run's start;
    // none when the text is not plain or shaping it may do more than map and advance.
    std::optional<QGlyphRun> glyphRun(const QString& text);
    // Every character of the text is plain (see above).
    static bool plain(const QString& text);

private:
    struct Char {
        double advance;
        std::int64_t fixed;     // the advance in the 64ths of a dot the metrics count in
        bool summable;          // plain, and shaped alone it advances as far
        std::int8_t glyphs = -1;  // shaped alone it gives its mapped glyph (1) or not (0); -1: not asked yet
        quint32 glyph = 0;
    };
    static bool plain(char16_t c);
    const Char& of(QChar c);
    bool additive(char16_t a, char16_t b, std::int64_t sum);
    std::optional<std::int64_t> summed(const QString& text);
    // Shaping `text` gives `glyphs` one after the other at the advances `fixed`.
    bool shapedAsMapped(const QString& text, const QList<quint32>& glyphs, const std::int64_t* fixed) const;
    bool mapped(Char& c, QChar ch);
    bool mappedPair(const Char& a, const Char& b, char16_t ca, char16_t cb);

    QFont font_;  // resolved for the device
    QFontMetricsF fm_;
    QRawFont raw_;
    double lineSpacing_, ascent_;
    std::unordered_map<char16_t, Char> chars_;
    std::unordered_map<std::uint32_t, bool> pairs_;       // their advances add up
    std::unordered_map<std::uint32_t, bool> glyphPairs_;  // their glyphs are the mapped ones
};

}  // namespace report
