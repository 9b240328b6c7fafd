// The program on the Qt front end (offscreen): it starts to its start page and main
// menu and ends through "~Ende" / "~Beenden".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include "data/frontend.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/veqmenu.h"
#include "frame_support.h"
#include "qtshell.h"
#include "registration.h"
#include "ui/keys.h"
#include "ui/qt/dialogview.h"

namespace veq {
namespace {

// With VEQ_SCREENSHOTS naming a folder, the windows are saved there for a reviewer.
void shoot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("VEQ_SCREENSHOTS");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// The id of the first item of the menus without a registered function, empty if none.
std::string firstUnbuilt(const std::vector<ui::MenuItem>& items) {
    for (const ui::MenuItem& item : items) {
        if (item.separator()) continue;
        const std::string id = item.items.empty() ? (mainWindow().registered(item.id) ? "" : item.id)
                                                  : firstUnbuilt(item.items);
        if (!id.empty()) return id;
    }
    return {};
}

std::string firstUnbuilt() {
    for (const ui::Menu& m : mainWindow().menus())
        if (std::string id = firstUnbuilt(m.items); !id.empty()) return id;
    return {};
}

TEST(QtStart, StartsToTheMenuAndEndsThroughBeenden) {
    test::FrameInstallation inst;
    resetMainWindow();
    uiqt::QtBackend backend;
    QtShell shell(backend);
    bool startPage = false;
    int topMenus = 0;
    std::string title;
    // The start page: confirmed with Enter once it is up.
    QTimer::singleShot(0, [&] {
        if (uiqt::DialogView* v = backend.running()) {
            startPage = v->dialog().title().rfind("VEQ Auftragsbearbeitung - Startseite", 0) == 0;
            shoot(*v, "startseite.png");
            v->key(ui::key::Enter);
        }
        // Then the main menu: "~Beenden" of "~Ende" ends the program.
        QTimer::singleShot(50, [&] {
            ASSERT_NE(shell.view(), nullptr);
            topMenus = static_cast<int>(shell.view()->menuBar()->actions().size());
            title = shell.view()->windowTitle().toStdString();
            shoot(*shell.view(), "hauptfenster.png");
            // Every item of the menu bar reaches its function, and is offered.
            QAction* info = shell.view()->action(menuBar().mnDienstprog + ".7");
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->text().toStdString(), "&Programminformation");
            EXPECT_TRUE(info->isEnabled());
            EXPECT_EQ(firstUnbuilt(), "") << "an item without its function";
            const std::string ende = menuBar().mnEnde + ".1";
            QAction* beenden = shell.view()->action(ende);
            ASSERT_NE(beenden, nullptr);
            beenden->trigger();
        });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(3); });
    watchdog.start(20000);
    EXPECT_EQ(MAIN("", shell), 0);
    EXPECT_TRUE(startPage);
    EXPECT_EQ(topMenus, 7);  // with "~Programme": the new installation lists the mail program
    EXPECT_NE(title.find("VEQ Auftragsbearbeitung"), std::string::npos);
    EXPECT_EQ(endPath(), EndPath::Menu);
    resetMainWindow();
}

}  // namespace
}  // namespace veq

int main(int argc, char** argv) {
    // Offscreen unless a display (Xvfb, say) is there.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    veq::registerProgramActions(veq::actionTable());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
