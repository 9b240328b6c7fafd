#pragma once
// Fonts, colours and the cell grid of the workstation settings, turned into Qt's terms.
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>

namespace uiqt {

// A text of the system (UTF-8) in Qt's terms.
QString qs(const std::string& s);

// A compound font name: point size, a full stop, the face name and optional style
// words ("10.Arial", "9.Arial fett", "10.Courier.Bold"). A face that is not installed
// is replaced by the nearest installed one of its kind (fixed, serif or sans serif).
// An empty or unreadable name answers `fallback`.
QFont fontOf(std::string_view compound, const QFont& fallback = QFont());
// `font`, or the same face in the largest smaller size in which `text` takes at most
// `width` pixels: an installed face wider than the one a text was laid out for keeps it
// inside its window. Never below 6 points.
QFont fitted(const QFont& font, const QString& text, int width);
// The compound name of a font as the font picker answers it ("10.Arial", "9.Arial fett").
std::string compoundName(const QFont& f);

// The numbered colours 0 to 15 (0 white, 1 black, 2 blue, 3 red, 4 pink, 5 green,
// 6 cyan, 7 yellow, 8 grey, 9 pale blue, 10 pale red, 11 pale pink, 12 pale green,
// 13 pale cyan, 14 brown, 15 pale grey); any other number answers an invalid colour,
// which leaves the platform's own colour in place.
QColor colourOf(int number);

// The workstation's frame settings that the cell grid follows. A dialog window of
// winx by winy pixels holds wcol × wx + wx1 columns and wrow × wy + wy1 rows.
struct Workstation {
    int wcol = 200, wrow = 40;
    double wx = 1, wy = 1;
    int wx1 = 0, wy1 = 0;
    std::string textFont1 = "10.Arial fett";  // frame texts, buttons, messages
    std::string tabFont = "10.Tahoma";        // browses
    std::string memoFont;                     // memo fields; empty: tabFont
    int messageText = 1, messageBackground = 0;  // colours of the message window
};

struct Cell {
    double width = 7.2, height = 20;
};

// The size of one cell of a window of winx by winy pixels.
Cell cellOf(const Workstation& ws, int winx, int winy);

}  // namespace uiqt
