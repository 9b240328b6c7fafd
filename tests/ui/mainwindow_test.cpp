// The main window's menus: enabled only with a registered action, and not while
// the menus are disabled.
#include <gtest/gtest.h>

#include "ui/mainwindow.h"

namespace {

TEST(MainWindow, ItemsNeedARegisteredActionToBeEnabled) {
    ui::MainWindow w;
    w.addMenu("DIENST", "~Dienstprogramme");
    w.addItem("DIENST", "DATEINEU", "~Dateistruktur ändern");
    w.addSeparator("DIENST");
    w.addItem("DIENST", "SICHER", "~Datensicherung");
    // The parent id may be an item's instead of a menu's, so SICHER becomes a submenu without
    // having an action itself.
    w.addItem("SICHER", "SICHER1", "Stammdaten");  // a submenu under an item
    int runs = 0;
    w.registerAction("DATEINEU", [&] { ++runs; });

    struct Case {
        const char* id;
        bool enabled;
    };
    // An id that was never added, NIX, answers false like an item without an action.
    for (const auto& c : {Case{"DATEINEU", true}, Case{"SICHER", false}, Case{"SICHER1", false}, Case{"NIX", false}})
        EXPECT_EQ(w.enabled(c.id), c.enabled) << c.id;
    EXPECT_FALSE(w.invoke("SICHER1"));
    EXPECT_TRUE(w.invoke("DATEINEU"));
    EXPECT_EQ(runs, 1);

    // Disabling the menus blocks invoke as well as the enabled state, so the action can't be run
    // by its id meanwhile.
    w.disableMenus();
    EXPECT_FALSE(w.enabled("DATEINEU"));
    EXPECT_FALSE(w.invoke("DATEINEU"));
    w.enableMenus();
    // The menus are on again here, so the false below comes from the item's own switch alone.
    w.setEnabled("DATEINEU", false);
    EXPECT_FALSE(w.enabled("DATEINEU"));
    EXPECT_EQ(runs, 1);
    // A separator takes a place among the items: index 1, between DATEINEU and SICHER.
    EXPECT_TRUE(w.menus()[0].items[1].separator());
}

TEST(MainWindow, KeepsTitleStatusAndStartPage) {
    ui::MainWindow w;
    bool shown = false;
    w.setTitle("VEQ-Auftragsbearbeitung - ");
    w.setStatus("Bereit");
    w.setStartPage([&] { shown = true; });
    w.showStartPage();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.status(), "Bereit");
    // The blank at the end of the title is kept.
    EXPECT_EQ(w.title(), "VEQ-Auftragsbearbeitung - ");
}

}  // namespace
