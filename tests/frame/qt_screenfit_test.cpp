// The program's own windows fit the screen the test runs on (VEQ_TEST_SCREEN): the
// start page, the main window, and the firm settings pages whose columns ran off it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "frame/menubar.h"
#include "frame/veqmenu.h"
#include "frame_support.h"
#include "qtshell.h"
#include "registration.h"
#include "state/actions.h"
#include "ui/keys.h"
#include "ui/qt/dialogview.h"
#include "ui_qt/qt_fixture.h"

namespace veq {
namespace {

// Searches the submenus too and returns the first action whose text matches exactly, the "&" of
// the shortcut included, or null if there is none.
QAction* actionCalled(QMenuBar& bar, const QString& text) {
    for (QAction* a : bar.findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

TEST(QtScreenFit, StartPageMainWindowAndSettingsPages) {
    test::FrameInstallation inst;
    // The action table is global, so a copy is kept and put back at the end for the tests that
    // follow.
    const ActionTable kept = actionTable();
    registerProgramActions(actionTable());
    resetMainWindow();
    uiqt::QtBackend backend;
    QtShell shell(backend);
    const std::vector<QString> pages = {"&Laufende Nummern und Faktoren", "&Schalterstellungen",
                                        "&Fenster Bildschirm", "&Texte für Ausdrucke"};
    std::vector<std::string> seen;
    // Each page in turn: looked at once it is up, then left with Esc.
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        // Past the last page the program is ended through its own menu, which lets MAIN return.
        if (i == pages.size()) {
            actionCalled(*shell.view()->menuBar(), "&Beenden")->trigger();
            return;
        }
        QAction* a = actionCalled(*shell.view()->menuBar(), pages[i]);
        ASSERT_TRUE(a) << pages[i].toStdString();
        // Set before the action is triggered, so that it can fire while the page is up. The index
        // is captured by value because the timer runs after this call has returned.
        QTimer::singleShot(100, [&, i] {
            if (uiqt::DialogView* v = backend.running()) {
                seen.push_back(pages[i].toStdString());
                qttest::expectInside(*v, qttest::screenArea(), pages[i].toStdString());
                v->key(ui::key::Esc);
            }
            QTimer::singleShot(100, [&, i] { visit(i + 1); });
        });
        a->trigger();
    };
    // Queued before MAIN starts and run once its event loop turns.
    QTimer::singleShot(0, [&] {
        if (uiqt::DialogView* v = backend.running()) {
            qttest::expectInside(*v, qttest::screenArea(), "start page");
            v->key(ui::key::Enter);
        }
        QTimer::singleShot(50, [&] {
            ASSERT_NE(shell.view(), nullptr);
            qttest::expectInside(*shell.view(), qttest::screenArea(), "main window");
            visit(0);
        });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Ends the event loop with code 3 after 30 seconds, so a window that never closes does not
    // hold up the run.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(3); });
    watchdog.start(30000);
    EXPECT_EQ(MAIN("", shell), 0);
    // A page that did not come up is passed over by visit() and shows only here, as a missing
    // entry.
    EXPECT_EQ(seen.size(), pages.size());
    resetMainWindow();
    actionTable() = kept;
}

}  // namespace
}  // namespace veq
