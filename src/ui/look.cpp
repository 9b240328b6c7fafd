/*
 * Turns font names, colour numbers and item positions into values a front end can draw with. The
 * three functions are independent and keep no state between calls; missing font parts and unknown
 * colours fall back to defaults instead of failing.
 */
#include "ui/look.h"

#include "xb/number.h"
#include "xb/text.h"

namespace ui {

// "12.Arial fett" gives 12 points, face "Arial" and bold; a missing part keeps its default from
// Font.
Font parseFont(std::string_view name) {
    Font f;
    std::string rest = xb::alltrim(name);
    if (rest.empty()) return f;
    const auto dot = rest.find('.');
    if (dot != std::string::npos && dot > 0 && xb::isdigit(rest)) {
        const double pts = xb::val(rest.substr(0, dot)).value;
        if (pts > 0) f.points = pts;
        rest = xb::alltrim(rest.substr(dot + 1));
    }
    // Style words follow the face: "Arial fett", "Arial Bold Italic".
    std::string face;
    std::size_t pos = 0;
    // With nothing after the full stop ("12."), the single pass sees an empty word, so the default
    // face stays.
    while (pos <= rest.size()) {
        const auto end = rest.find(' ', pos);
        const std::string word = rest.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::string w = xb::lower(word);
        if (w == "fett" || w == "bold") f.bold = true;
        else if (w == "kursiv" || w == "italic") f.italic = true;
        else if (!word.empty()) face += (face.empty() ? "" : " ") + word;
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    if (!face.empty()) f.face = face;
    return f;
}

Rgb colourOf(int number) {
    static const Rgb list[16] = {
        {255, 255, 255}, {0, 0, 0},       {0, 0, 192},     {192, 0, 0},     {192, 0, 192},   {0, 160, 0},
        {0, 160, 160},   {255, 255, 0},   {128, 128, 128}, {128, 160, 255}, {255, 128, 128}, {255, 160, 255},
        {160, 255, 160}, {160, 255, 255}, {128, 64, 0},    {212, 212, 212},
    };
    // The range check guards the index; Rgb{} is black.
    return number >= 0 && number < 16 ? list[number] : Rgb{};
}

Rect placeOf(const Item& it, const Grid& grid) {
    // The row measures up to the item's lower edge: window height 800, row 100 and height 50 give
    // y = 650.
    if (it.placement == Placement::Pixels)
        return {it.col, grid.windowHeight - it.row - it.height, it.width, it.height};
    double cols = it.width;
    if (cols <= 0) {
        switch (it.kind) {
            case ItemKind::Get:
            case ItemKind::ComboBox:
                cols = static_cast<double>(xb::len(it.buffer)) + 1;
                // The wider of text and anchor counts: 3 characters with an anchor width of 10
                // take 11 cells.
                if (it.anchor && it.anchor->width() + 1 > cols) cols = it.anchor->width() + 1;
                break;
            case ItemKind::Button:
            case ItemKind::CheckBox:
                cols = static_cast<double>(xb::len(it.caption)) + 4;
                break;
            default:
                cols = static_cast<double>(xb::len(it.caption));
        }
    }
    const double rows = it.height > 0 ? it.height : 1;
    return {it.col * grid.cellWidth, it.row * grid.cellHeight, cols * grid.cellWidth, rows * grid.cellHeight};
}

}  // namespace ui
