// Windows fit the screen: the main window and the dialogs of the standard frame, at the
// screen size the test runs on (VEQ_TEST_SCREEN), lie inside the screen with every
// item, and dialogs inside the main window.
#include <gtest/gtest.h>

#include <QApplication>

#include "qt_fixture.h"
#include "ui/getlist.h"
#include "ui/mainwindow.h"
#include "ui/qt/mainwindowview.h"
#include "ui/read.h"
#include "xb/date.h"

namespace {

using qttest::expectInside;
using qttest::screenArea;

ui::MainWindow menus() {
    ui::MainWindow m;
    for (const char* caption : {"~Stammdaten", "~Angebote", "~Aufträge", "~Rechnungen", "~Dienstprogramme"}) {
        const std::string id = std::string("M") + caption[1];
        m.addMenu(id, caption);
        m.addItem(id, id + "1", "~Eintrag");
    }
    m.setTitle("VEQ-Auftragsbearbeitung - 8.0.720");
    return m;
}

TEST(ScreenFit, MainWindowTakesTheScreenWhenItsSettingsAreLarger) {
    uiqt::QtBackend be;
    for (const QSize settings : {QSize(1440, 800), QSize(1920, 1200), QSize(800, 600)}) {
        ui::MainWindow m = menus();
        uiqt::MainWindowView view(m, be, settings.width(), settings.height());
        view.show();
        QApplication::processEvents();
        const std::string what = "main window " + std::to_string(settings.width()) + "x" + std::to_string(settings.height());
        expectInside(view, screenArea(), what);
        const QSize frame = view.frameGeometry().size() - view.size();
        EXPECT_EQ(view.size(), settings.boundedTo(screenArea().size() - frame)) << what;
        EXPECT_TRUE(view.action("MS")) << what;
    }
}

// A main window of the default settings on the screen, which dialogs open over.
class OverTheMainWindow : public testing::Test {
protected:
    void SetUp() override {
        main.show();
        QApplication::processEvents();
    }
    uiqt::QtBackend be;
    ui::MainWindow m = menus();
    uiqt::MainWindowView main{m, be, 1440, 800};
};

// A dialog of the standard frame: 200 columns by 40 rows at 1440 by 800 pixels, with
// items out to the last columns, as the settings pages and the firm constants have them.
ui::GetList standardFrame(std::vector<std::string>& values) {
    ui::GetList gl;
    gl.frame(0, 0, 200, 40).withId("oStatic1");
    gl.text(2, 5, "Einstellung von Farben, Auflösungen und Variablen      ").withFont("9.Arial fett");
    gl.text(2, 150, "H0470      ");
    values.assign(4 * 12, std::string(30, ' '));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 12; ++r) {
            const double row = 6 + 1.5 * r, col = 5 + 48 * c;
            gl.text(row, col, "Schalter " + std::to_string(c * 12 + r + 1));
            gl.get(row - 0.15, col + 16, ui::anchor(values[static_cast<std::size_t>(c * 12 + r)]));
        }
    gl.button(39, 0, "OK", ui::ends(ui::Confirmed), 16, 1);
    gl.button(39, 19, "Abbruch", ui::ends(ui::Cancelled), 16, 1);
    return gl;
}

TEST_F(OverTheMainWindow, DialogsLieInsideTheMainWindowAndTheScreen) {

    struct Case {
        std::string what;
        bool fit;
        int winx, winy;
    };
    const Case cases[] = {{"fitted dialog", true, 1440, 800},
                          {"dialog at the window size", false, 1440, 800},
                          {"dialog set larger than any screen", false, 2400, 1400}};
    for (const auto& c : cases) {
        std::vector<std::string> values;
        ui::GetList gl = standardFrame(values);
        bool checked = false;
        qttest::whenRunning(be, [&](uiqt::DialogView& v) {
            checked = true;
            expectInside(v, screenArea(), c.what);
            // Inside the main window where it fits there, over its middle otherwise.
            const QRect outer = main.frameGeometry(), inner = v.frameGeometry();
            if (inner.width() <= outer.width()) {
                EXPECT_TRUE(inner.left() >= outer.left() && inner.right() <= outer.right()) << c.what;
            }
            if (inner.height() <= outer.height()) {
                EXPECT_TRUE(inner.top() >= outer.top() && inner.bottom() <= outer.bottom()) << c.what;
            }
            // A grid as large as the screen or larger shows smaller, not cut off.
            if (c.winx > screenArea().width()) { EXPECT_LT(v.scale(), 1) << c.what; }
        });
        ui::ReadOptions o;
        o.fit = c.fit;
        o.winx = c.winx;
        o.winy = c.winy;
        ui::read(gl, c.what, o);
        EXPECT_TRUE(checked) << c.what;
    }
}

// The start page: a window of the workstation's size with the caption in a font of 96
// points; the caption shows whole.
TEST_F(OverTheMainWindow, StartPageCaptionFits) {
    xb::Date arbdatum = xb::Date::today();
    ui::GetList gl;
    gl.frame(0, 0, 200, 40).withId("oStatic1");
    gl.text(14, 12, "V E Q    A U F T R A G ").withFont("96.Arial").withId("CAPTION");
    gl.text(34, 12, "Freier Speicher: ");
    gl.text(34, 27, "  12345   ");
    gl.text(34, 37, "MB   ");
    gl.text(34, 48, "Bearbeitungsdatum    ");
    gl.get(33.85, 70, ui::anchor(arbdatum, "arbdatum"));
    bool checked = false;
    qttest::whenRunning(be, [&](uiqt::DialogView& v) {
        checked = true;
        expectInside(v, screenArea(), "start page");
        const QWidget* caption = v.widgetOf("CAPTION");
        ASSERT_TRUE(caption);
        EXPECT_LE(caption->geometry().right(), v.width()) << "caption";
    });
    ui::ReadOptions o;
    o.fit = false;
    ui::read(gl, "VEQ Auftragsbearbeitung - Startseite", o);
    EXPECT_TRUE(checked);
}

}  // namespace
