#pragma once
// A running dialog on the screen: one widget per item, laid out in the cell grid, in
// the dialog's fonts and numbered colours. The widgets only show: every key goes to
// the dialog (its key handler first, then its ordinary handling) and every click to
// the dialog operation it stands for, after which the widgets show the dialog again.
#include <exception>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include <QWidget>

#include "ui/dialog.h"
#include "ui/qt/style.h"

class QLabel;
class QTableView;

namespace uiqt {

class BrowseModel;

class DialogView : public QWidget {
public:
    // A window over `parent` (the main window, or nullptr), or with `embedded` a page
    // inside `parent` (the main window's start page).
    DialogView(ui::Dialog& dialog, const Workstation& ws, QWidget* parent, bool embedded = false);
    ~DialogView() override;

    ui::Dialog& dialog() { return dialog_; }
    // Shows the dialog's state: values, focus, colours; `reload` also re-reads the
    // row counts of the browses.
    void sync(bool reload = false);
    // The dialog ended or went away: the view takes no more input and reads nothing.
    void freeze();
    bool frozen() const { return frozen_; }
    // Takes a key code as if it had been typed.
    void key(int code);
    // Puts the window over the middle of the main window, inside it where it fits and
    // inside the screen always.
    void place();
    // The factor the grid is shown at: below 1 when the window at its settings would be
    // larger than the screen.
    double scale() const { return scale_; }
    // The widget that shows an item (by id, without regard to case); nullptr when none.
    QWidget* widgetOf(std::string_view id) const;
    QWidget* widgetOf(const ui::Item& item) const;
    QTableView* tableOf(std::string_view id) const;
    BrowseModel* modelOf(std::string_view id) const;
    // Told once when the dialog has ended through this view.
    std::function<void()> onEnded;
    // What an operation of the user threw (an action, a rule, a read of a browse): the
    // dialog ended cancelled, and the front end throws it again where the read began.
    std::exception_ptr failure() const { return failure_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Bound {
        std::size_t index = 0;          // position of the item in the dialog's list
        QWidget* widget = nullptr;      // what shows it
        QWidget* popup = nullptr;       // the picker button of an entry field
        BrowseModel* model = nullptr;   // browses
        QTableView* table = nullptr;
        std::vector<QWidget*> parts;    // radio buttons
    };

    void build();
    void unbuild();
    // The window this one opens over (the main window or a dialog), its screen's
    // available area, the size the window's frame adds, and the room left for the window.
    const QWidget* over() const;
    QRect screenArea() const;
    QSize frameExtra() const;
    QSize screenRoom() const;
    QFont scaledFont(std::string_view compound, const QFont& fallback) const;
    QWidget* make(ui::Item& it, Bound& b, QWidget* parent);
    QRect rectOf(const ui::Item& it, const QFont& font) const;
    void watch(QWidget* w, std::size_t index);
    void syncItem(Bound& b);
    void colour(QWidget* w, const ui::Item& it, bool focused, bool field);
    // Runs a dialog operation that came from the user, then shows the result.
    void input(const std::function<void()>& op);
    // The browse of item `index` on `row` (0-based): false when the focus may not go there
    // or the row is gone.
    bool onRow(std::size_t index, BrowseModel& model, int row);
    // A row clicked: the browse on it, and the dialog told the row was picked.
    void pickRow(std::size_t index, BrowseModel& model, int row);
    ui::Item& item(std::size_t index) { return dialog_.items()[index]; }
    const Bound* boundOf(std::string_view id) const;

    ui::Dialog& dialog_;
    Workstation ws_;
    Cell cell_;
    QFont textFont_, fieldFont_;
    double scale_ = 1;
    int winWidth_ = 0;  // of the client area at the scale
    int height_ = 0;    // of the client area, for items placed in pixels from the bottom
    bool embedded_ = false;
    bool frozen_ = false;
    bool syncing_ = false;
    bool editing_ = false;                // a browse cell's editor is open
    std::set<QObject*> cellEditing_;      // the browses whose editors are followed
    bool endTold_ = false;
    std::exception_ptr failure_;
    std::vector<Bound> bound_;
    QLabel* helpLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;  // the focused item's message, when items have one
};

}  // namespace uiqt
