#pragma once
// The memo editor: the one window in which a free text of any length is edited (notes,
// document text lines, the free texts of the service forms), with its control-key
// commands, key help, line and column status and the ways out that tell the caller
// whether the user saved or abandoned. Also the system's own multi-line edit control
// and the base font names of the dialog kit.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/item.h"
#include "ui/memoedit.h"
#include "xb/value.h"

namespace veq {

// The control-key commands (Ctrl+E, X, S, D, R, C, A, F move; Ctrl+G, T, N, Y delete or
// insert) on the edit control, called for every key before the control handles it.
// `nRows` is the number of lines a page holds. In view-only mode (`editable` false)
// the commands that change the text do nothing. Answers 0.
int DC_GuiMemoNav(int mp1, int mp2, ui::Item& oMLE, long nRows, bool editable = true);

// The key help window "Memo Editiertasten"; returns when it is closed.
void DC_GuiMemoHelp();
// Its lines, as shown.
const std::vector<std::string>& memoHelpLines();

// The arguments of the memo editor, with the values that stand in for missing ones.
// The positions are the caller's rough text area in rows and columns.
struct MemoEdit {
    std::string cMemo;
    double nTop = 0, nLeft = 0, nBottom = 24, nRight = 80;
    bool lEditMode = true;                                // false: view only
    std::function<void(int key, ui::Item& mle)> bcUserFunc;  // function keys and Alt letters
    std::string cHeading;                                 // window title
    std::shared_ptr<ui::Dialog>* oDlg = nullptr;          // receives the window when kept
    bool lDestroy = true;                                 // take the window off at the end
    bool lWordWrap = true;
    bool lModal = true;
    // Fonts of texts, entry fields and memos; empty: the workstation's (textfont,
    // feldfont, memofont of the globals).
    std::string textfont, feldfont, memofont;
};

// Runs the editor and answers the text: the edit control's text when the user saved,
// left by the close box or by Ctrl+W; the text as passed in when the user cancelled
// with "&Abbrechen" or Esc. `memoabbruch` becomes true on cancel and Esc, false on
// Ctrl+W, and keeps the caller's value otherwise.
std::string DC_GuiMemoEdit(const MemoEdit& args, bool& memoabbruch);
// The entry with the parameter list of a character-mode memo editor: the window
// editor, with word wrap.
std::string dc_memoedit(MemoEdit args, bool& memoabbruch);

// Window sizes of the editor in pixels for its arguments (inner width and height, and
// the dialog's size), as the editor lays itself out.
struct MemoGeometry {
    double innerWidth = 0, innerHeight = 0;
    double dialogWidth = 0, dialogHeight = 0;
};
MemoGeometry memoGeometry(const MemoEdit& args);
// The width in pixels of a text in a compound font, as the editor measures it.
double memoTextWidth(std::string_view text, std::string_view font);

// The base font of the dialog kit: a compound name of the point size (its integer
// part), a full stop, the base face name and " Bold" when `lBold` is true. A text
// `cFontName` becomes the new base face; a missing point size is the base size.
std::string DC_BaseFont(const xb::Value& nPointSize = {}, const xb::Value& cFontName = {},
                        const xb::Value& lBold = {});
// Stores a numeric point size as the new base size and answers the base size.
double DC_BaseFontSize(const xb::Value& nPointSize = {});

// The system's own multi-line edit control: an edit item bound over its data link to a
// hidden entry item, so that the dialog's entry machinery sees the value edited.
class DC_QmpMLEC {
public:
    static constexpr int FontParam = 15;  // presentation parameter: compound font name
    using PresParam = std::pair<int, std::string>;

    // The presentation parameters with the dialog font (15, `textfont`) appended; the
    // control starts in the last font named.
    DC_QmpMLEC& Init(std::vector<PresParam> aPP, const std::string& textfont);
    // Makes the hidden entry item over `datalink` (may be empty), shows its value and
    // notes the cursor position and the text right after creation.
    DC_QmpMLEC& Create(ui::AnchorPtr datalink = nullptr);
    // Writes the value through the data link, marks the edit as changed and shows it.
    xb::Value _Assign(const xb::Value& xValue);

    ui::Item control;                 // the edit item (a memo) of the entry list
    ui::Item Get;                     // the hidden entry item
    int GetPos = 0;                   // cursor position right after creation
    std::string buffer;               // text right after creation
    std::string original;             // kept for the kit; not used
    ui::AnchorPtr Datalink;
    std::vector<PresParam> presParams;  // as the base class receives them
    bool editUpdated = false;         // the kit was told that an edit changed
};

}  // namespace veq
