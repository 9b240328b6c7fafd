#pragma once
// One element of an entry list: what it is, where it stands, what it edits and how
// it looks. The caller fills it through GetList's append functions and the setters
// below; the dialog keeps the editing state of entry fields in it while it runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/anchor.h"

namespace ui {

class Dialog;
class BrowseSource;
struct CalendarLook;

enum class ItemKind {
    Text,       // static text
    Frame,      // static frame (box)
    Get,        // entry field
    Button,     // push button
    CheckBox,
    Radio,      // radio group: one item with its options
    ListBox,
    ComboBox,
    Browse,
    Memo,       // multi-line edit
    TabPage,
    Tree,
    Picture,
    Progress,
    Hidden,     // a control that edits its own value takes part in the list through it
    Calendar,   // a month grid over a date
};

const char* kindName(ItemKind k);

// The file or font picker that a popup button beside an entry field opens.
enum class Popup { None, File, Font };

// Where an item stands. Cells: rows and columns of the dialog grid (fractional rows
// allowed), row 0 at the top. Pixels: x and y from the lower left corner of the
// window, for the controls that place themselves (memo editor, calendar, progress).
enum class Placement { Cells, Pixels };

struct TreeNode {
    std::string caption;
    std::string id;
    std::vector<TreeNode> children;
};

// Action of a button, or popup of an entry field: runs inside the dialog.
using Action = std::function<void(Dialog&)>;
// A valid or when rule; reads the bound variables (or record fields) itself.
using Rule = std::function<bool()>;

struct Item {
    ItemKind kind = ItemKind::Text;
    std::string id;
    std::string caption;           // text, button caption, check box or frame label
    Placement placement = Placement::Cells;
    double row = 0, col = 0;       // cells, or pixels from the lower left
    double width = 0, height = 0;  // cells (or pixels); 0: from the content
    std::string font;              // "10.Arial"; empty: the dialog's font
    std::optional<int> fg, bg;     // numbered colours; none: the dialog's colours
    std::string tooltip;
    std::string helpId;
    std::string message;           // shown in the message area while the item has the focus
    std::string parent;            // id of the tab page the item lies on

    // Entry fields, check boxes, radio groups, lists, memos, hidden items.
    AnchorPtr anchor;
    std::string picture;
    Rule valid;
    Rule when;
    bool masked = false;           // input shown as "*" (passwords)
    bool readOnly = false;
    bool editCells = false;        // browses: a double click edits the cell through its column
    Popup popup = Popup::None;
    // File popup: start folder, patterns ("*.dbf"), title. Font popup: nothing.
    std::string popupFolder, popupPattern, popupTitle;

    // Buttons: the action; a button without one does nothing.
    Action action;
    // Replaces the built-in file or font picker of a popup button.
    Action popupAction;
    // The item's own key handler (a browse's): asked after the dialog's handler, with
    // the same answers (1: the dialog goes on with its ordinary handling).
    std::function<int(int key, Dialog&)> keys;

    // Radio groups, list and combo boxes: the options; the anchor holds the chosen
    // position (a number, 1-based) or the chosen text (a text anchor).
    std::vector<std::string> options;

    // Browses.
    std::shared_ptr<BrowseSource> source;

    // Calendars: the look; the anchor holds the date.
    std::shared_ptr<const CalendarLook> calendar;

    // Trees and pictures, progress bars.
    std::vector<TreeNode> nodes;
    std::string file;              // picture file
    double progressMax = 100, progressPos = 0;
    std::string progressCaption;

    // --- state while the dialog runs -------------------------------------------------
    std::string buffer;            // the entry text as edited
    int cursor = 0;                // 0-based character position in the buffer
    int selectionAnchor = -1;      // memos: where the selection began (0-based); -1: none
    bool changed = false;          // typed into since the buffer was filled
    bool typedWhenLeft = false;    // typed into when the focus last left it (for its rule)
    bool fresh = true;             // no key yet since the field got the focus ("@K")

    // Setters for chained building: gl.get(...).id("X").valid(rule).
    Item& withId(std::string v) { id = std::move(v); return *this; }
    Item& withCaption(std::string v) { caption = std::move(v); return *this; }
    Item& withSize(double w, double h) { width = w; height = h; return *this; }
    Item& withFont(std::string v) { font = std::move(v); return *this; }
    Item& withColours(std::optional<int> f, std::optional<int> b) { fg = f; bg = b; return *this; }
    Item& withTooltip(std::string v) { tooltip = std::move(v); return *this; }
    Item& withHelpId(std::string v) { helpId = std::move(v); return *this; }
    Item& withMessage(std::string v) { message = std::move(v); return *this; }
    Item& withPicture(std::string v) { picture = std::move(v); return *this; }
    Item& withValid(Rule r) { valid = std::move(r); return *this; }
    Item& withWhen(Rule r) { when = std::move(r); return *this; }
    Item& withAction(Action a) { action = std::move(a); return *this; }
    Item& withParent(std::string v) { parent = std::move(v); return *this; }
    Item& withMasked(bool on = true) { masked = on; return *this; }
    Item& withReadOnly(bool on = true) { readOnly = on; return *this; }
    Item& withCellEdit(bool on = true) { editCells = on; return *this; }
    Item& withFilePopup(std::string folder, std::string pattern, std::string title) {
        popup = Popup::File;
        popupFolder = std::move(folder);
        popupPattern = std::move(pattern);
        popupTitle = std::move(title);
        return *this;
    }
    Item& withFontPopup() { popup = Popup::Font; return *this; }
    Item& withPopupAction(Action a) { popupAction = std::move(a); if (popup == Popup::None) popup = Popup::File; return *this; }
    Item& withKeys(std::function<int(int, Dialog&)> k) { keys = std::move(k); return *this; }
    Item& inPixels() { placement = Placement::Pixels; return *this; }

    bool focusable() const;
    bool editsText() const { return kind == ItemKind::Get || kind == ItemKind::Memo || kind == ItemKind::ComboBox; }
};

}  // namespace ui
