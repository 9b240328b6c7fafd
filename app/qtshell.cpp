#include "qtshell.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

#include "frame/globals.h"
#include "frame/veqmenu.h"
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
    const veq::Globals& G = veq::g();
    uiqt::Workstation ws;
    ws.wcol = static_cast<int>(G.wcol);
    ws.wrow = static_cast<int>(G.wrow);
    ws.wx = G.wx;
    ws.wy = G.wy;
    ws.wx1 = static_cast<int>(G.wx1);
    ws.wy1 = static_cast<int>(G.wy1);
    ws.textFont1 = G.textfont1;
    ws.tabFont = G.tabfont;
    ws.memoFont = G.memofont;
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
        auto* shortcut = new QShortcut(k.sequence, view_.get());
        const int code = k.code;
        QObject::connect(shortcut, &QShortcut::activated, view_.get(), [code] { veq::hotKey(code, false); });
    }
    view_->show();
    view_->activateWindow();
}

void QtShell::loop() {
    if (!ended_) QApplication::exec();
}

void QtShell::end() {
    ended_ = true;
    QApplication::quit();
}
