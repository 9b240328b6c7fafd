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
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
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
    // The runs of the texts drawn last are kept: a report draws the same texts (units,
    // labels, amounts) on line after line.
    std::optional<QGlyphRun> glyphRun(const QString& text);
    // Every character of the text is plain (see above).
    static bool plain(const QString& text);

private:
    struct Char {
        double advance = 0;
        std::int64_t fixed = 0;   // the advance in the 64ths of a dot the metrics count in
        bool summable = false;    // plain, and shaped alone it advances as far
        bool measured = false;
        std::int8_t glyphs = -1;  // shaped alone it gives its mapped glyph (1) or not (0); -1: not asked yet
        quint32 glyph = 0;
    };
    // What is known of a pair of plain characters, shaped together: whether their
    // advances add up, and whether their glyphs are the mapped ones (kAsked + kHolds
    // for each).
    enum PairFact : std::uint8_t { kAdditiveAsked = 1, kAdditive = 2, kMappedAsked = 4, kMapped = 8 };
    // The plain characters are numbered 0 … kPlainCount - 1; -1 for any other.
    static constexpr int kPlainCount = 344;
    static int plainIndex(char16_t c);
    static bool plain(char16_t c) { return plainIndex(c) >= 0; }
    const Char& of(QChar c);
    Char& measured(Char& m, QChar c);
    bool additive(int a, int b, std::int64_t sum);
    std::optional<std::int64_t> summed(const QString& text);
    // Shaping `text` gives `glyphs` one after the other at the advances `fixed`.
    bool shapedAsMapped(const QString& text, const QList<quint32>& glyphs, const std::int64_t* fixed) const;
    bool mapped(Char& c, QChar ch);
    bool mappedPair(const Char& a, const Char& b, int ia, int ib);
    std::optional<QGlyphRun> madeGlyphRun(const QString& text);
    std::uint8_t& pair(int a, int b);

    QFont font_;  // resolved for the device
    QFontMetricsF fm_;
    QRawFont raw_;
    double lineSpacing_, ascent_;
    std::array<Char, kPlainCount> plainChars_;  // by plainIndex
    std::unordered_map<char16_t, Char> otherChars_;
    std::vector<std::uint8_t> pairs_;  // PairFacts by a * kPlainCount + b, made at the first pair
    QHash<QString, std::optional<QGlyphRun>> runs_;
};

}  // namespace report
