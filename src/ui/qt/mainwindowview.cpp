/*
 * Shows a ui::MainWindow model as a Qt window: a menu bar, a title, a status line and a dialog as
 * start page. A menu click carries its item's id through the event loop to the model's invoke. In
 * the other direction changed() refreshes states at once, and puts off a rebuild of the bar until
 * control is back in the event loop. The backend knows the window from constructor to destructor.
 */
#include "ui/qt/mainwindowview.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>

#include "ui/qt/backend.h"
#include "ui/qt/dialogview.h"

namespace uiqt {

namespace {
// Ties a QAction to its model item; separators carry no id.
const char* IdProperty = "veqMenuId";
}

// Turns the model's '~' shortcut marker into Qt's '&' and doubles a literal '&' so that it stays
// visible: "~Save & Exit" becomes "&Save && Exit".
QString MainWindowView::menuText(const std::string& caption) {
    QString out;
    const QString in = QString::fromStdString(caption);
    for (QChar c : in) {
        if (c == '&') out += "&&";
        else if (c == '~') out += '&';
        else out += c;
    }
    return out;
}

MainWindowView::MainWindowView(ui::MainWindow& model, QtBackend& backend, int winx, int winy)
    : model_(model), backend_(backend) {
    setObjectName("mainWindow");
    resize(winx, winy);
    fitToScreen();
    statusBar()->setObjectName("statusLine");
    backend_.setMainWindow(this);
    // The actions must exist before updateStates() can walk them.
    rebuildMenus();
    updateStates();
}

void MainWindowView::fitToScreen() {
    const QScreen* s = screen() ? screen() : QApplication::primaryScreen();
    if (!s) return;
    // Settings larger than the screen give the screen's whole room; the window, with
    // its frame once it has one, is centred and never starts off the screen.
    const QRect area = s->availableGeometry();
    // The frame is unknown until the window is shown, hence the second fit in showEvent(). With an
    // area of 1280x1024 and a frame of 16x40, the client area is held to 1264x984.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    resize(size().boundedTo(area.size() - frame));
    QRect r(QPoint(0, 0), size() + frame);
    r.moveCenter(area.center());
    r.moveTopLeft(QPoint(std::max(r.left(), area.left()), std::max(r.top(), area.top())));
    move(r.topLeft());
}

// Fits on the first show only, so hiding and showing again keeps the place and size the user
// chose.
void MainWindowView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!fitted_) {
        fitted_ = true;
        fitToScreen();
    }
}

MainWindowView::~MainWindowView() {
    backend_.setMainWindow(nullptr);
    // The base class deletes the view only after the member startDialog_ is gone, and the view
    // holds a reference to that dialog.
    if (startView_) startView_->freeze();
}

// A signature of ids, captions and nesting. Enabled flags are left out, so a mere state change
// causes no rebuild. The control characters keep id "ab" with caption "c" apart from id "a" with
// caption "bc".
std::string MainWindowView::structure() const {
    std::string s;
    std::function<void(const std::vector<ui::MenuItem>&)> walk = [&](const std::vector<ui::MenuItem>& items) {
        for (const auto& it : items) {
            s += it.id + "\x1f" + it.caption + "\x1e";
            if (!it.items.empty()) {
                s += "[";
                walk(it.items);
                s += "]";
            }
        }
    };
    for (const auto& m : model_.menus()) {
        s += m.id + "\x1f" + m.caption + "{";
        walk(m.items);
        s += "}";
    }
    return s;
}

void MainWindowView::rebuildMenus() {
    rebuildPending_ = false;
    menuBar()->clear();
    std::function<void(QMenu*, const std::vector<ui::MenuItem>&)> fill = [&](QMenu* menu,
                                                                             const std::vector<ui::MenuItem>& items) {
        for (const auto& it : items) {
            if (it.separator()) {
                menu->addSeparator();
            } else if (!it.items.empty()) {
                QMenu* sub = menu->addMenu(menuText(it.caption));
                sub->menuAction()->setProperty(IdProperty, QString::fromStdString(it.id));
                fill(sub, it.items);
            } else {
                QAction* a = menu->addAction(menuText(it.caption));
                a->setProperty(IdProperty, QString::fromStdString(it.id));
                // Copied because the lambda outlives this loop and the model's items may have
                // changed by the time of the click.
                const std::string id = it.id;
                // The action runs once the menu has closed, from the event loop.
                connect(a, &QAction::triggered, this,
                        [this, id] { QTimer::singleShot(0, this, [this, id] { invoke(id); }); });
            }
        }
    };
    for (const auto& m : model_.menus()) {
        QMenu* menu = menuBar()->addMenu(menuText(m.caption));
        menu->menuAction()->setProperty(IdProperty, QString::fromStdString(m.id));
        fill(menu, m.items);
    }
    built_ = structure();
}

void MainWindowView::invoke(const std::string& id) {
    // The action frame of the system reports its own failures; what still escapes is
    // shown here, since nothing may be thrown through Qt's event loop.
    try {
        model_.invoke(id);
    } catch (const std::exception& e) {
        ui::MessageBox box;
        box.title = "Programmfehler";
        box.lines = {e.what()};
        backend_.messageBox(box);
    }
}

QAction* MainWindowView::action(std::string_view id) const {
    const QString want = QString::fromUtf8(id.data(), static_cast<int>(id.size()));
    for (QAction* a : menuBar()->findChildren<QAction*>())
        if (a->property(IdProperty).toString() == want) return a;
    return nullptr;
}

void MainWindowView::updateStates() {
    for (QAction* a : menuBar()->findChildren<QAction*>()) {
        const QString id = a->property(IdProperty).toString();
        // Separators and actions that Qt itself added.
        if (id.isEmpty()) continue;
        const std::string sid = id.toStdString();
        const ui::MenuItem* item = model_.findItem(sid);
        if (!item) {
            a->setEnabled(model_.menusEnabled());  // a menu of the bar
            continue;
        }
        // A leaf asks the model; a submenu combines its own flag with the switch for all menus.
        a->setEnabled(item->items.empty() ? model_.enabled(sid) : item->enabled && model_.menusEnabled());
    }
    setWindowTitle(QString::fromStdString(model_.title()));
    statusBar()->showMessage(QString::fromStdString(model_.status()));
}

void MainWindowView::changed() {
    if (structure() != built_ && !rebuildPending_) {
        // Not while a menu's action may still be running from one of these actions.
        rebuildPending_ = true;
        // Several changes before the timer fires share one rebuild, which reads the model as it is
        // then. New actions start enabled, so their states are set again afterwards.
        QTimer::singleShot(0, this, [this] {
            rebuildMenus();
            updateStates();
        });
    }
    updateStates();
}

void MainWindowView::setStartPage(ui::GetList page, ui::ReadOptions options) {
    if (startView_) {
        // The old view goes before startDialog_ is replaced below, since it refers to that dialog.
        startView_->freeze();
        delete takeCentralWidget();
        startView_ = nullptr;
    }
    options.fit = false;
    options.winx = width();
    // Size hints serve before the first layout too: a height of 600 with hints of 22 and 20 leaves
    // 558.
    options.winy = height() - menuBar()->sizeHint().height() - statusBar()->sizeHint().height();
    startDialog_ = std::make_unique<ui::Dialog>(std::move(page), windowTitle().toStdString(), std::move(options));
    startDialog_->open();
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    startView_ = new DialogView(*startDialog_, backend_.workstation(), area, true);
    startView_->setObjectName("startPage");
    // The scroll area now owns the view, so deleting the central widget deletes both.
    area->setWidget(startView_);
    area->setWidgetResizable(true);
    setCentralWidget(area);
}

int exec(MainWindowView& window) {
    window.show();
    return QApplication::exec();
}

}  // namespace uiqt
