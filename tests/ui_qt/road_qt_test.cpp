// A new office's first customer, entered on the screen: the program on the Qt front end
// (offscreen) over a fresh installation, the menu item chosen by its captions, the
// fields clicked into and typed, Return and the buttons as a user uses them.
#include <gtest/gtest.h>

#include <QApplication>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "frame/frame_support.h"
#include "frame/veqmenu.h"
#include "qt_user.h"
#include "registration.h"
#include "tables/catalogue.h"
#include "ui/qt/translations.h"

namespace veq {
namespace {

// The trimmed fields of the records of a table of the installation's catalogue.
std::vector<std::map<std::string, std::string>> records(const std::string& table) {
    std::vector<std::map<std::string, std::string>> out;
    const TableDef* def = findTable(table);
    if (!def) return out;
    auto t = dbf::Table::tryOpen(os::native(folderOf(def->folder) + table + ".DBF"), dbf::OpenMode::ReadOnly);
    if (!t) return out;
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
        std::map<std::string, std::string> row;
        for (int f = 0; f < t->fieldCount(); ++f)
            row[t->fields()[static_cast<std::size_t>(f)].def.name] = xb::alltrim(std::string(t->rawField(rec.data(), f)));
        out.push_back(row);
    }
    return out;
}

class QtRoad : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    uiqt::QtBackend backend;
    QtShell shell{backend};
    qttest::User user{backend, shell};

    static void SetUpTestSuite() {
        registerProgramActions(actionTable());
        uiqt::installQtGerman();
    }
    QtRoad() { resetMainWindow(); }
    ~QtRoad() override { resetMainWindow(); }

    // Runs the program with the journey, from its start page to "~Ende > ~Beenden".
    void drive() {
        user.menu({"~Ende", "~Beenden"});
        EXPECT_EQ(MAIN("", shell), 0);
        EXPECT_EQ(endPath(), EndPath::Menu);
    }
};

TEST_F(QtRoad, ACustomerTypedIntoTheScreenIsOnFile) {
    user.window("VEQ Auftragsbearbeitung - Startseite", [](qttest::Window& w) { w.key(Qt::Key_Return); })
        .menu({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"})
        // The number proposed is taken with Return, which confirms the key entry.
        .window("H0500", [](qttest::Window& w) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(w.dialog(), "persnrsuch")->buffer), "1");
            w.key(Qt::Key_Return);
        })
        // Blank fields clicked into behind their padding take what is typed.
        .window("H0501", [](qttest::Window& w) {
            w.type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5");
            w.type("plzdf", "10115").type("ortdf", "Berlin").click("OK");
        })
        .window("H0503", [](qttest::Window& w) { w.key(Qt::Key_Return); });
    drive();
    EXPECT_EQ(user.seen(), (std::vector<std::string>{"H9999", "H0500", "H0501", "H0503"}));
    const auto customers = records("PERSDAT");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("PERSNR"), "1");
    EXPECT_EQ(customers[0].at("KURZNAME"), "MEIER");
    EXPECT_EQ(customers[0].at("ADR1"), "Hans Meier");
    EXPECT_EQ(customers[0].at("ORT"), "Berlin");
}

}  // namespace
}  // namespace veq
