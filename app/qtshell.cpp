/*
 * Puts the main window model on the screen through Qt and runs Qt's event loop for it.
 * openMainWindow first hands the screen metrics and fonts of the program's state to the backend,
 * then builds the view on that backend and ties its hot keys to veq::hotKey. loop blocks until the
 * application quits; end asks for that and sets ended_.
 */
#include "qtshell.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

#include "frame/veqmenu.h"
#include "state/workstation.h"
#include "ui/keys.h"

namespace {

// The keys of the main window and the codes the hot-key table knows them by.
struct WindowKey {
    QKeySequence sequence;
    int code;
};

}  // namespace

QtShell::QtShell(uiqt::QtBackend& backend) : backend_(backend) {}

QtShell::~QtShell() = default;

void QtShell::openMainWindow(ui::MainWindow& window, int winx, int winy) {
    uiqt::Workstation ws;
    ws.wcol = static_cast<int>(veq::g<veq::Workstation>().wcol);
    ws.wrow = static_cast<int>(veq::g<veq::Workstation>().wrow);
    ws.wx = veq::g<veq::Workstation>().wx;
    ws.wy = veq::g<veq::Workstation>().wy;
    ws.wx1 = static_cast<int>(veq::g<veq::Workstation>().wx1);
    ws.wy1 = static_cast<int>(veq::g<veq::Workstation>().wy1);
    ws.textFont1 = veq::g<veq::Workstation>().textfont1;
    ws.tabFont = veq::g<veq::Workstation>().tabfont;
    ws.memoFont = veq::g<veq::Workstation>().memofont;
    backend_.setWorkstation(ws);
    view_ = std::make_unique<uiqt::MainWindowView>(window, backend_, winx, winy);
    using namespace ui::key;
    const WindowKey keys[] = {
        {QKeySequence(Qt::Key_F1), F1},
        {QKeySequence(Qt::CTRL | Qt::Key_F1), withCtrl(F1)},
        {QKeySequence(Qt::ALT | Qt::Key_F1), alt(F1)},
        {QKeySequence(Qt::ALT | Qt::Key_F9), alt(fn(9))},
        {QKeySequence(Qt::ALT | Qt::Key_F10), alt(fn(10))},
    };
    for (const auto& k : keys) {
        // The view is the parent and deletes the shortcut; the handler copies the code because
        // keys is gone once this method returns.
        auto* shortcut = new QShortcut(k.sequence, view_.get());
        const int code = k.code;
        QObject::connect(shortcut, &QShortcut::activated, view_.get(), [code] { veq::hotKey(code, false); });
    }
    view_->show();
    view_->activateWindow();
}

void QtShell::loop() {
    // quit() has no effect before exec() runs, so the flag makes an earlier end() count.
    if (!ended_) QApplication::exec();
}

void QtShell::end() {
    ended_ = true;
    QApplication::quit();
}
