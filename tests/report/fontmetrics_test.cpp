// The remembered font metrics against Qt's own shaping of the same text: the width to
// the 64th of a dot, and a glyph run only where the shaped text has the same glyphs at
// the same places; ligatures and marks go to the shaping.
#include <gtest/gtest.h>

#include <QImage>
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
        if (!run) continue;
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

INSTANTIATE_TEST_SUITE_P(RegularAndBold, FontMetricsTest, ::testing::Bool());

}  // namespace
}  // namespace report
