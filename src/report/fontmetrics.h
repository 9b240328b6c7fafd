#pragma once
// A font's metrics on a device with the advances of its characters remembered, for the
// many texts a report measures and draws. The width of a text is the sum of its
// characters' advances wherever shaping adds nothing: each character is plain (Latin,
// digits, punctuation: no shaping of its own) and shaped alone advances as far as
// measured alone, and each pair of neighbours, shaped together, as far as the two apart.
// A pair that does not (a ligature such as "ff" that changes the width) sends its texts
// to the font's shaping, as every other text goes. Either way the width is the one
// QFontMetricsF::horizontalAdvance gives, to its last 64th of a dot.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPaintDevice;

namespace report {

class FontMetrics {
public:
    FontMetrics(const QFont& font, const QPaintDevice* device);

    double lineSpacing() const { return lineSpacing_; }
    double ascent() const { return ascent_; }
    // The advance of a character measured alone.
    double advance(QChar c) { return of(c).advance; }
    double width(const QString& text);
    // Every character of the text is plain (see above).
    static bool plain(const QString& text);

private:
    struct Char {
        double advance;
        std::int64_t fixed;  // the advance in the 64ths of a dot the metrics count in
        bool summable;       // plain, and shaped alone it advances as far
    };
    static bool plain(char16_t c);
    const Char& of(QChar c);
    bool additive(char16_t a, char16_t b, std::int64_t sum);
    std::optional<std::int64_t> summed(const QString& text);

    QFontMetricsF fm_;
    double lineSpacing_, ascent_;
    std::unordered_map<char16_t, Char> chars_;
    std::unordered_map<std::uint32_t, bool> pairs_;
};

}  // namespace report
