#pragma once
// Fonts and colours as the workstation settings name them: compound font names of a
// point size, a full stop and a face ("10.Arial", "9.Arial fett"), and the numbered
// colours of the colour list.
#include <string>
#include <string_view>

#include "ui/item.h"

namespace ui {

struct Font {
    double points = 10;
    std::string face = "Arial";
    bool bold = false;    // "fett", "Bold"
    bool italic = false;  // "kursiv", "Italic"
};

// A name without a size ("Arial") keeps 10 points; an empty name gives the default.
Font parseFont(std::string_view name);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// 0 white, 1 black, 2 blue, 3 red, 4 pink, 5 green, 6 cyan, 7 yellow, 8 grey, 9 pale
// blue, 10 pale red, 11 pale pink, 12 pale green, 13 pale cyan, 14 brown, 15 pale grey;
// other numbers (-5 to -1 are accepted by the settings) show black.
Rgb colourOf(int number);

// The cell size a front end lays the grid out in, and its window's height.
struct Grid {
    double cellWidth = 8;
    double cellHeight = 20;
    double windowHeight = 800;
};

// An item's place in pixels from the top left corner. Cells: row and column times the
// cell size, fractional rows included; a width of 0 is the item's content (caption,
// entry width). Pixels: measured from the lower left corner, turned over.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};
Rect placeOf(const Item& it, const Grid& grid);

}  // namespace ui
