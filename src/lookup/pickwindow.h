#pragma once
// The modal pick window the pickers share: texts at the top (the heading and the help
// id), the browse of a work area from row 3, one row of push buttons and an empty text
// as bottom margin, run with a key handler that gets the browse; hot keys are served
// before the handler.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog.h"
#include "ui/workarea_source.h"

namespace veq {

struct PickButton {
    std::string caption;
    ui::Action action;
    std::optional<double> col;  // none: the k-th button stands at (`button1` + 3) × k
};

struct PickText {
    double row, col;
    std::string text;
    bool bold = false;    // in `textfont1`
    bool heading = false; // in the heading colour `color1`
};

struct PickWindow {
    std::vector<PickText> texts;
    std::shared_ptr<ui::WorkAreaSource> source;
    std::optional<double> rows;             // height of the browse in rows; none: `wrow` - 6
    double extraWidth = 0;                  // columns beyond `wcol` × `wx` + `wx1`
    std::vector<PickButton> buttons;
    std::optional<double> buttonRow;        // none: `wrow` - 1 - `vv`
    std::optional<double> marginRow;        // row of the bottom margin; none: `wrow` + `fa1` - 1
    std::vector<std::pair<int, ui::Action>> hotKeys;
    ui::KeyHandler handler;                 // none: Enter confirms, Esc cancels
    bool editCells = false;                 // a double click edits a cell in place
};

struct PickColumn {
    std::string header;
    const char* field;
    int width;  // 0: the field's own width
};
// The browse source of a pick window: read-only columns over `area` in its order.
std::shared_ptr<ui::WorkAreaSource> pickSource(dbf::WorkArea& area, std::initializer_list<PickColumn> columns);

// The heading at row 1 in the heading colour and the help id `wnr` at (1, helpCol)
// followed by `tail`.
void pickHeading(PickWindow& w, const std::string& heading, double headingCol, double helpCol,
                 const std::string& tail, bool bold);

// The buttons every pick window offers.
PickButton okButton();
PickButton cancelButton();
PickButton helpButton();          // "F1 Hilfe": help of `wnr`, the browse drawn again
PickButton searchButton();        // "S Suche": the search box, the browse drawn again
// The hot key F1: help of `wnr`.
std::pair<int, ui::Action> helpKey();

// The key handler of a pick window without keys of its own: Enter confirms, Esc cancels.
int enterOrEsc(const ui::Event& e, ui::Dialog&, ui::Item*);

// The buttons of the line browses: OK, Abbruch, "S Suche", "F1 Hilfe" and "F10 Kürzel"
// (the editor's key overview), and their hot keys F1 and F10.
std::vector<PickButton> lineBrowseButtons();
std::vector<std::pair<int, ui::Action>> lineBrowseHotKeys();

// Runs the window titled `title` with the browse focused; true when it was confirmed.
// The browsed area is current afterwards, on the row last under the cursor.
bool runPickWindow(PickWindow& window, const std::string& title);

// The place of a table when a picker started: a cancelled pick puts it back there.
class TablePlace {
public:
    explicit TablePlace(dbf::WorkArea& area);
    dbf::WorkArea& area() { return area_; }
    void restore();

private:
    dbf::WorkArea& area_;
    int order_;
    std::uint32_t recno_;
};

}  // namespace veq
