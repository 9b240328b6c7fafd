#pragma once
// The main window model on the screen: a Qt main window with the menu bar ("~" marks
// the hot letter), the items enabled as the model says, the start page in the middle,
// the status line and the title. Menu items run their actions from Qt's event loop,
// which is the program's loop.
#include <memory>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "ui/dialog.h"
#include "ui/mainwindow.h"

class QAction;

namespace uiqt {

class DialogView;
class QtBackend;

class MainWindowView : public QMainWindow {
public:
    // Registers itself with `backend` as the parent of the dialogs.
    MainWindowView(ui::MainWindow& model, QtBackend& backend, int winx = 1440, int winy = 800);
    ~MainWindowView() override;

    ui::MainWindow& model() { return model_; }
    // The model changed: menus are rebuilt when their structure changed (after the
    // running action, if any), enabling, title and status line at once.
    void changed();
    // The start page: texts and pictures of an entry list, shown in the window.
    void setStartPage(ui::GetList page, ui::ReadOptions options = {});
    DialogView* startPage() const { return startView_; }
    // The menu action of an item id; nullptr when none.
    QAction* action(std::string_view id) const;

    // A menu caption with "~" before the hot letter in Qt's form ("&").
    static QString menuText(const std::string& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToScreen();
    void invoke(const std::string& id);
    void rebuildMenus();
    void updateStates();
    std::string structure() const;

    ui::MainWindow& model_;
    QtBackend& backend_;
    std::string built_;           // the menu structure the bar shows
    bool rebuildPending_ = false;
    bool fitted_ = false;  // fitted with its frame, once shown
    std::unique_ptr<ui::Dialog> startDialog_;
    DialogView* startView_ = nullptr;
};

// Shows the window and runs Qt's event loop until the main window is closed.
int exec(MainWindowView& window);

}  // namespace uiqt
