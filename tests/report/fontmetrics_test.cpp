// The remembered font metrics against Qt's own shaping of the same text: the width to
// the 64th of a dot, and a glyph run only where the shaped text has the same glyphs at
// the same places; ligatures and marks go to the shaping.
#include <gtest/gtest.h>

#include <QImage>
#include <QRawFont>
#include <QTextLayout>

#include "report/fontmetrics.h"
#include "report/fonts.h"
#include "report/measure.h"

namespace report {
namespace {

struct Case {
    const char* text;
    bool glyphRun;  // its characters' own glyphs are what shaping it gives
};

const Case kCases[] = {
    {"Installationsmaterial 123", true},
    {"1.234,56 €", true},
    {"Fläche Größe Maß – „Zusatz“", true},
    {"  vorn und hinten  ", true},
    {"Stoff", false},    // "ff": a ligature narrower than the two letters
    {"Auflage", false},  // "fl": a ligature as wide as the two, but another glyph
    {"Cafe\u0301", false},  // a combining accent: not plain
    {"Tab\tStopp", false},
    {"Spalte eins und zwei\tdrei", false},  // a tab advances to a tab stop: where it stands
    {"", false},
};

class FontMetricsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ensureGuiApplication();
        device_.setDotsPerMeterX(static_cast<int>(1200 / 0.0254 + 0.5));
        device_.setDotsPerMeterY(static_cast<int>(1200 / 0.0254 + 0.5));
        Font f;
        f.size = 9;
        f.bold = GetParam();
        font_ = QFont(qtFont(f), &device_);
    }
    QImage device_{1, 1, QImage::Format_ARGB32};
    QFont font_;
};

TEST_P(FontMetricsTest, WidthsAndGlyphRunsAreTheShapedOnes) {
    FontMetrics metrics(font_, &device_);
    const QFontMetricsF qt(font_, &device_);
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // Twice: measured, then from what was remembered.
        EXPECT_EQ(metrics.width(text), qt.horizontalAdvance(text));
        EXPECT_EQ(metrics.width(text), qt.horizontalAdvance(text));
        const std::optional<QGlyphRun> run = metrics.glyphRun(text);
        ASSERT_EQ(run.has_value(), c.glyphRun);
        // Once more, from what was kept.
        const std::optional<QGlyphRun> again = metrics.glyphRun(text);
        ASSERT_EQ(again.has_value(), c.glyphRun);
        if (!run) continue;
        EXPECT_EQ(again->glyphIndexes(), run->glyphIndexes());
        EXPECT_EQ(again->positions(), run->positions());
        QTextLayout layout(text, font_);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> shaped = layout.glyphRuns();
        ASSERT_EQ(shaped.size(), 1);
        EXPECT_EQ(run->glyphIndexes(), shaped[0].glyphIndexes());
        const QList<QPointF> at = shaped[0].positions();
        ASSERT_EQ(run->positions().size(), at.size());
        for (qsizetype i = 0; i < at.size(); ++i)
            EXPECT_EQ(run->positions()[i], QPointF(at[i].x() - at[0].x(), 0)) << "glyph " << i;
    }
}

// Every plain character keeps what was measured of it and of it beside another: each
// is measured and drawn in a text of its own after all the others were.
TEST_P(FontMetricsTest, EachPlainCharacterKeepsItsOwnMetrics) {
    FontMetrics metrics(font_, &device_);
    const QFontMetricsF qt(font_, &device_);
    std::vector<QString> texts;
    auto add = [&](char16_t first, char16_t last) {
        for (char16_t c = first; c <= last; ++c) texts.push_back(QString(QChar(c)) + QChar(c) + QChar('x') + QChar(c));
    };
    add(0x20, 0x7E);
    add(0xA0, 0x17F);
    add(0x2010, 0x2027);
    add(0x20AC, 0x20AC);
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + " pass " + std::to_string(pass));
            ASSERT_EQ(metrics.width(text), qt.horizontalAdvance(text));
            const std::optional<QGlyphRun> run = metrics.glyphRun(text);
            if (!run) continue;
            EXPECT_EQ(run->glyphIndexes(), QRawFont::fromFont(font_).glyphIndexesForString(text));
        }
    // The soft hyphen and DEL are not plain: they go to the shaping.
    EXPECT_FALSE(FontMetrics::plain(QString(QChar(0xAD))));
    EXPECT_FALSE(FontMetrics::plain(QString(QChar(0x7F))));
    EXPECT_TRUE(FontMetrics::plain(QString(QChar(0x17F)) + QChar(0x20AC)));
}

// The glyph runs kept for a text are the font's own: another font or size asked for
// the same texts gives its own glyphs and places.
TEST_P(FontMetricsTest, KeptGlyphRunsBelongToTheirFont) {
    Font f;
    f.size = 12;
    f.bold = !GetParam();
    const QFont other(qtFont(f), &device_);
    FontMetrics mine(font_, &device_), theirs(other, &device_);
    const QRawFont raw = QRawFont::fromFont(other);
    for (const char* text : {"Installationsmaterial 123", "1.234,56 €", "Stk"}) {
        const QString t = QString::fromUtf8(text);
        ASSERT_TRUE(mine.glyphRun(t));
        const std::optional<QGlyphRun> run = theirs.glyphRun(t);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->glyphIndexes(), raw.glyphIndexesForString(t)) << text;
        EXPECT_EQ(run->positions().last().x(), theirs.width(t) - theirs.advance(t.back())) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(RegularAndBold, FontMetricsTest, ::testing::Bool());

}  // namespace
}  // namespace report
