#pragma once
// A dialog while it runs: the items of its entry list, the focus, the editing of
// entry fields under their pictures, the rules, the key handler and the end code.
// Every front end drives a dialog only through these operations, so that a key does
// the same in the headless front end as on the screen.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/getlist.h"

namespace ui {

// End codes of a dialog, also answered by key handlers.
constexpr int Confirmed = 6;
constexpr int Cancelled = 5;
// Further key handler answers.
constexpr int Default = 1;    // the dialog handles the event as usual
constexpr int Previous = 7;   // focus to the previous entry item
constexpr int Next = 8;       // focus to the next entry item
constexpr int Swallow = 12;   // the event ends here: no move, no end, nothing typed

// The help id of the message that refuses an entry: a number or date the field can't
// take as typed.
inline constexpr const char* kRefusedEntry = "H9030";

// Kinds of events a key handler is told about.
constexpr int KeyboardEvent = 1;
constexpr int ActivateEvent = 2;  // a button pressed, a choice or row picked by the mouse
constexpr int FocusEvent = 3;     // the focus moved to `origin`

struct Event {
    int kind = KeyboardEvent;
    int mp1 = 0;  // keyboard: the key code
    int mp2 = 0;
    Item* origin = nullptr;
};

// The numbered colours of a dialog.
struct Colours {
    int text = 1;             // labels and fields without the focus
    int background = 0;       // texts' background
    int focusText = 2;
    int focusBackground = 7;
    int fieldBackground = 0;
};

// A key handler: the event, the dialog (with its entry list) and the reference object
// the runner handed over (nullptr: none). Answers one of the codes above.
using KeyHandler = std::function<int(const Event&, Dialog&, Item* reference)>;

class Dialog;

struct ReadOptions {
    int winx = 1440, winy = 800;       // window size in pixels
    std::string textFont = "10.Arial";
    std::string fieldFont = "10.Arial";
    Colours colours;
    bool fit = true;                   // fit the window to its items
    KeyHandler handler;
    std::string reference;             // id of the item handed to the handler
    enum class After { Destroy, HandBack, Keep };
    After after = After::Destroy;      // the window after the read
    std::shared_ptr<Dialog>* handBack = nullptr;  // receives the window for HandBack
    bool returnAtOnce = false;         // show the window and return without waiting
    Action start;                      // run once the window is up
    std::string helpId;                // the dialog's help id
};

class Dialog {
public:
    Dialog(GetList items, std::string title, ReadOptions options);
    // A window still shown is taken off the screen.
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const std::string& title() const { return title_; }
    const std::string& helpId() const { return options_.helpId; }
    const ReadOptions& options() const { return options_; }
    GetList& items() { return items_; }
    const GetList& items() const { return items_; }
    Item* item(std::string_view id) { return items_.find(id); }
    Item* reference() { return options_.reference.empty() ? nullptr : items_.find(options_.reference); }

    // Reads the bound values into the fields, remembers the record fields, gives the
    // first item the focus and runs the start block.
    void open();
    bool ended() const { return ended_; }
    int endCode() const { return endCode_; }
    bool confirmed() const { return ended_ && endCode_ == Confirmed; }
    // Ends the dialog (a button's end event). Confirming takes the focused field's
    // entry and checks its rule first: a refused value keeps the dialog open. A
    // cancelled dialog puts back the record fields its entry fields had written.
    void end(int code);
    // Ends a dialog that could not run to its end (the front end failed): as cancelled.
    void abandon();
    // Destroys the window of a dialog kept open after its read.
    void destroy();
    bool shown() const { return shown_; }
    void setShown(bool on) { shown_ = on; }

    // --- focus ---------------------------------------------------------------------
    Item* focus() { return focus_ < 0 ? nullptr : &items_[static_cast<std::size_t>(focus_)]; }
    // Leaves the focused field (its rule may refuse) and enters `target`; false when
    // refused or when `target` cannot take the focus.
    bool setFocus(Item& target);
    bool setFocus(std::string_view id);
    bool next();
    bool previous();

    // --- events --------------------------------------------------------------------
    // A key from the keyboard: first to the key handler, then to the item's own key
    // handler, then the dialog's ordinary handling.
    void key(int code);
    // Any other event: to the key handler only; its end codes are followed.
    void event(int kind, Item* origin = nullptr, int mp1 = 0, int mp2 = 0);
    // Mouse-like operations on an item; each moves the focus there first.
    bool press(Item& button);
    bool tick(Item& box, bool on);
    bool choose(Item& item, int position);            // radio, list, combo: 1-based
    bool chooseRow(Item& browse, long row);           // 1-based from the first row
    bool editCell(Item& browse, int column, const xb::Value& v);  // 1-based column
    bool popup(Item& field);                          // the field's file or font picker
    bool chooseDate(Item& calendar, const xb::Date& d);  // a day of the grid, or where a button led
    // Replaces the focused field's entry by nothing, as selecting it all and deleting.
    void clearEntry();

    // Reads every field again from what it is bound to (after a rule changed values).
    void refresh();
    void refresh(Item& it);
    void setProgress(std::string_view id, double pos, double max, std::string caption = {});
    // Has the front end show the items again (a browse re-reads its visible rows).
    void redraw();

    // What an item shows, and the whole dialog as text (for failures and logs).
    std::string valueText(const Item& it) const;
    std::string dump() const;

private:
    int indexOf(const Item& it) const;
    bool leaveFocus();
    void enter(int index);
    bool moveFocus(int dir);
    // No item but buttons follows the focused one.
    bool lastEntry() const;
    Item* okButton();  // the enabled button captioned "OK", when the dialog has one
    int handle(int result);  // follows a handler answer; answers whether to go on (1)
    void defaultKey(int code);
    void commit(Item& it);
    // The message that a typing was not taken, and why.
    void tellRefused(const std::vector<std::string>& why);
    bool enterable(const Item& it) const;

    GetList items_;
    std::string title_;
    ReadOptions options_;
    int focus_ = -1;
    bool ended_ = false;
    bool shown_ = false;
    int endCode_ = 0;
};

}  // namespace ui
