// The widths of browse columns in the browse's font: numbers and dates show whole under
// their picture or in their own format, texts take their given width, headers show
// whole, and the room the columns leave goes to the texts.
#include <gtest/gtest.h>

#include <numeric>

#include <QApplication>
#include <QFontMetrics>

#include "ui/qt/columnwidths.h"
#include "ui/qt/style.h"
#include "xb/date.h"

namespace {

struct WidthCase {
    const char* name;
    const char* header;
    int width;             // characters the column is given
    const char* picture;
    xb::Value value;
    const char* shown;     // what the cell shows, which must fit (nullptr: a text cut)
};

ui::Column columnOf(const WidthCase& c) {
    ui::Column col;
    col.header = c.header;
    col.width = c.width;
    col.picture = c.picture;
    const xb::Value v = c.value;
    col.value = [v] { return v; };
    return col;
}

xb::Value field(double value, int width, int scale) { return xb::Value(xb::Number{value, scale, width}); }

class ColumnWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidth, ShowsWhatItsPictureShows) {
    const WidthCase& c = GetParam();
    const QFontMetrics fm(uiqt::fontOf("9.DejaVu Sans", QApplication::font()));
    const ui::Column col = columnOf(c);
    const int w = uiqt::columnWidths({col}, {c.value}, fm, 0).front();
    if (c.shown) {
        EXPECT_EQ(QString::fromStdString(col.whole()).trimmed(), QString::fromUtf8(c.shown));
        EXPECT_GE(w, fm.horizontalAdvance(QString::fromUtf8(c.shown)) + 6) << "\"" << c.shown << "\" is cut";
    } else {
        // A long text keeps the given width and is elided beyond it.
        EXPECT_LT(w, fm.horizontalAdvance(QString::fromStdString(col.whole())));
        EXPECT_GE(w, c.width * fm.averageCharWidth());
    }
    EXPECT_GE(w, fm.horizontalAdvance(QString::fromUtf8(c.header)) + 6) << "header cut";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnWidth,
    ::testing::Values(
        WidthCase{"price_of_a_line", "Preis", 7, "", field(12.5, 12, 2), "12.50"},
        WidthCase{"wage_of_a_line", "Lohn", 5, "", field(15, 10, 2), "15.00"},
        WidthCase{"minutes", "Min", 5, "", field(15, 8, 1), "15.0"},
        WidthCase{"quantity_in_four_characters", "Menge", 4, "", field(1250.5, 10, 3), "1250.500"},
        WidthCase{"european_picture", "Betrag", 4, "@E 999,999.99", field(1234.5, 10, 2), "1.234,50"},
        WidthCase{"computed_number", "Summe", 3, "", xb::Value(275.0, 2), "275.00"},
        WidthCase{"date", "Datum", 4, "", xb::Value(xb::Date::fromYmd(2024, 2, 1)), "01.02.2024"},
        WidthCase{"long_header", "Rechnungsbetrag", 3, "", field(1, 3, 0), "1"},
        WidthCase{"long_text_is_elided", "Artikeltext 1", 10, "",
                  xb::Value("Installationsmaterial Sorte 1 für den Keller"), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The room a browse has beyond its columns widens its texts; numbers keep their width.
TEST(ColumnWidths, RoomLeftGoesToTheTexts) {
    const QFontMetrics fm(uiqt::fontOf("9.DejaVu Sans", QApplication::font()));
    const WidthCase price{"", "Preis", 7, "", field(12.5, 12, 2), ""};
    const WidthCase text1{"", "Artikeltext 1", 20, "", xb::Value("Kabel"), ""};
    const WidthCase text2{"", "Artikeltext 2", 10, "", xb::Value("NYM"), ""};
    const std::vector<ui::Column> cols{columnOf(price), columnOf(text1), columnOf(text2)};
    const std::vector<xb::Value> samples{price.value, text1.value, text2.value};
    const std::vector<int> narrow = uiqt::columnWidths(cols, samples, fm, 0);
    const std::vector<int> wide = uiqt::columnWidths(cols, samples, fm, 1000);
    EXPECT_EQ(std::accumulate(wide.begin(), wide.end(), 0), 1000);
    EXPECT_EQ(wide[0], narrow[0]);
    EXPECT_GT(wide[1] - narrow[1], wide[2] - narrow[2]);  // in the measure of their widths
    EXPECT_GT(wide[2], narrow[2]);
    // An empty browse has no values to measure: the given widths and the headers hold.
    const std::vector<int> empty = uiqt::columnWidths(cols, {}, fm, 0);
    EXPECT_GE(empty[0], fm.horizontalAdvance("Preis"));
}

}  // namespace
