// The main window model as a Qt main window, and the platform's own windows: message
// window, file dialog, font picker, calendar.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include "qt_fixture.h"
#include "ui/getlist.h"
#include "ui/mainwindow.h"
#include "ui/qt/calendarview.h"
#include "ui/qt/mainwindowview.h"
#include "ui/qt/style.h"
#include "ui/qt/translations.h"
#include "ui/read.h"

namespace {

using qttest::whenModal;
using qttest::whenRunning;

// Every test gets its own backend from this fixture. It is built before the test body runs and
// destroyed after it, so the views a body creates with a reference to `be` are gone before the
// backend is.
class QtWindows : public testing::Test {
protected:
    uiqt::QtBackend be;
};

// One menu holds an item with an action and, after a separator, an item without one, so a test can
// compare an enabled entry with a disabled one. The action captures `runs` by reference, so the
// caller's counter has to outlive the returned model.
ui::MainWindow menus(int& runs) {
    ui::MainWindow m;
    m.addMenu("DIENST", "~Dienstprogramme");
    m.addItem("DIENST", "DATEINEU", "~Dateistruktur ändern");
    m.addSeparator("DIENST");
    m.addItem("DIENST", "FREI", "~Frei & belegt");
    m.registerAction("DATEINEU", [&runs] { ++runs; });
    return m;
}

TEST_F(QtWindows, MainWindowShowsTheMenuModel) {
    int runs = 0;
    ui::MainWindow m = menus(runs);
    m.setTitle("VEQ Auftragsbearbeitung");
    m.setStatus("Bereit");
    uiqt::MainWindowView w(m, be);
    // The model marks the access key with "~" and Qt with "&". A literal "&" in a model text
    // therefore has to be doubled, or Qt would take it for a marker: "~Frei & belegt" becomes
    // "&Frei && belegt".
    EXPECT_EQ(w.menuBar()->actions().front()->text(), "&Dienstprogramme");
    QAction* change = w.action("DATEINEU");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->text(), "&Dateistruktur ändern");
    EXPECT_EQ(w.action("FREI")->text(), "&Frei && belegt");
    EXPECT_TRUE(change->isEnabled());
    EXPECT_FALSE(w.action("FREI")->isEnabled());  // no action registered
    EXPECT_EQ(w.windowTitle(), "VEQ Auftragsbearbeitung");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Bereit");

    // A menu action runs from the event loop; while it runs the menus are disabled.
    m.registerAction("DATEINEU", [&] {
        ++runs;
        m.disableMenus();
        // Checked from inside the action, because the disabled state lasts only until
        // enableMenus() two lines on; after the loop has come round, the entry is enabled again.
        EXPECT_FALSE(w.action("DATEINEU")->isEnabled());
        m.enableMenus();
    });
    change->trigger();
    QCoreApplication::processEvents();
    // One run, not two, although the action from menus() counts in the same variable: registering
    // the name again replaced the first action.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(change->isEnabled());
    // Switching an item and changing the status reach the existing widgets at once, so these
    // checks need no processEvents(), unlike the new menu below.
    m.setEnabled("DATEINEU", false);
    EXPECT_FALSE(change->isEnabled());
    m.setStatus("Läuft");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Läuft");

    // New menus appear once the event loop comes round.
    m.addMenu("ENDE", "~Beenden");
    QCoreApplication::processEvents();
    EXPECT_EQ(w.menuBar()->actions().size(), 2);
}

TEST_F(QtWindows, DialogsAreParentedToTheMainWindow) {
    int runs = 0;
    ui::MainWindow m = menus(runs);
    // The view is never passed to ui::read(); the parent check below shows that the backend given
    // here finds it by itself.
    uiqt::MainWindowView w(m, be);
    std::string a = "aa";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    // The callback has to be set up before ui::read(), which does not return until the dialog
    // ends. The Escape key at its end is what lets the test go on.
    whenRunning(be, [&](uiqt::DialogView& v) {
        EXPECT_EQ(v.parentWidget(), &w);
        EXPECT_TRUE(v.isModal());
        QTest::keyClick(v.widgetOf("A"), Qt::Key_Escape);
    });
    ui::read(gl, "Kind", {});
}

TEST_F(QtWindows, StartPageShowsTextsAndPicture) {
    const auto png = std::filesystem::temp_directory_path() / "veq_start_page_test.png";
    QPixmap pic(40, 20);
    pic.fill(Qt::blue);
    ASSERT_TRUE(pic.save(QString::fromStdString(png.string())));
    int runs = 0;
    ui::MainWindow m = menus(runs);
    uiqt::MainWindowView w(m, be);
    ui::GetList page;
    // The font is a compound name of size, family and style; "fett" is the part that the bold()
    // check below depends on.
    page.text(3, 10, "VEQ Auftragsbearbeitung").withId("CAPTION").withFont("20.Arial fett");
    page.text(5, 10, "Bearbeitungsdatum 18.12.2026").withId("DATE");
    page.picture(8, 10, 20, 5, png.string()).withId("LOGO");
    // The page is moved into the view, so from here on its widgets are reached through
    // w.startPage() and the ids given above.
    w.setStartPage(std::move(page));
    ASSERT_TRUE(w.startPage());
    auto* caption = qobject_cast<QLabel*>(w.startPage()->widgetOf("CAPTION"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "VEQ Auftragsbearbeitung");
    EXPECT_TRUE(caption->font().bold());
    auto* logo = qobject_cast<QLabel*>(w.startPage()->widgetOf("LOGO"));
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->pixmap().isNull());
    std::filesystem::remove(png);
}

TEST_F(QtWindows, MessageWindowShowsLinesAndAnswersYesNo) {
    ui::MessageBox box;
    box.lines = {"Datei fehlt", "Bitte prüfen"};
    box.helpId = "H9022";
    box.title = "Nachrichtenfenster";
    std::string text;
    // Armed before messageBox(), which blocks until a button is pressed. The text is copied out
    // while the box is open and compared once the call has returned.
    whenModal([&](QWidget& w) {
        auto* m = qobject_cast<QMessageBox*>(&w);
        ASSERT_TRUE(m);
        text = m->text().toStdString();
        EXPECT_EQ(m->objectName(), "H9022");
        m->buttons().front()->click();
    });
    // Without `yesNo`, confirming the box answers true. The lines arrive as one text joined by
    // line breaks, and the help id as the object name.
    EXPECT_TRUE(be.messageBox(box));
    EXPECT_EQ(text, "Datei fehlt\nBitte prüfen");

    box.yesNo = true;
    whenModal([](QWidget& w) {
        // The button is picked by its label, with "&" for the access key, so the test does not
        // depend on the order in which the buttons are listed.
        for (auto* b : qobject_cast<QMessageBox*>(&w)->buttons())
            if (b->text() == "&Nein") b->click();
    });
    EXPECT_FALSE(be.messageBox(box));
    whenModal([](QWidget& w) {
        for (auto* b : qobject_cast<QMessageBox*>(&w)->buttons())
            if (b->text() == "&Ja") b->click();
    });
    EXPECT_TRUE(be.messageBox(box));
}

TEST_F(QtWindows, FileDialogAnswersTheChosenPathOrNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "veq_qt_filedialog";
    std::filesystem::create_directories(dir);
    const auto file = dir / "ARTIKEL.DBF";
    { std::FILE* f = std::fopen(file.string().c_str(), "w"); std::fclose(f); }
    ui::FileDialog req;
    // The start path carries a file mask after a backslash. The dialog has to split it off, as the
    // directory check below expects the bare folder.
    req.startPath = dir.string() + "\\*.DBF";
    req.title = "Datei wählen";
    whenModal([&](QWidget& w) {
        auto* d = qobject_cast<QFileDialog*>(&w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Datei wählen");
        EXPECT_EQ(d->directory().absolutePath().toStdString(), dir.string());
        d->selectFile(QString::fromStdString(file.string()));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own handling still runs.
        static_cast<QDialog*>(d)->accept();
    });
    const auto chosen = be.fileDialog(req);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), file.string());
    whenModal([](QWidget& w) { qobject_cast<QDialog*>(&w)->reject(); });
    EXPECT_TRUE(be.fileDialog(req).empty());
    std::filesystem::remove_all(dir);
}

// Qt's own file dialog speaks German once the program has loaded Qt's catalogue.
TEST_F(QtWindows, QtsOwnDialogsSpeakGerman) {
    QTranslator* german = uiqt::installQtGerman();
    ASSERT_TRUE(german) << "the German catalogue of Qt (qtbase_de.qm) is not installed";
    ui::FileDialog req;
    req.startPath = std::filesystem::temp_directory_path().string();
    req.title = "PDF speichern";
    req.save = true;
    QStringList texts;
    // The labels and buttons exist only while the dialog is open, so their texts are collected
    // here and judged after it has been rejected.
    whenModal([&](QWidget& w) {
        for (const QLabel* l : w.findChildren<QLabel*>()) texts << l->text();
        for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) texts << b->text();
        qobject_cast<QDialog*>(&w)->reject();
    });
    be.fileDialog(req);
    // The translator is installed for the whole application, so it is taken out again, or later
    // tests would see German texts in Qt's own dialogs. The test also deletes it.
    QCoreApplication::removeTranslator(german);
    delete german;
    EXPECT_TRUE(texts.contains("Suchen in:")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Abbrechen")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Cancel"));
}

TEST_F(QtWindows, FontPickerAnswersACompoundName) {
    whenModal([](QWidget& w) {
        auto* d = qobject_cast<QFontDialog*>(&w);
        ASSERT_TRUE(d);
        // Starting from the font the dialog shows changes just the size, from 10 to 12 points.
        QFont f = d->currentFont();
        f.setPointSize(12);
        d->setCurrentFont(f);
        d->accept();
    });
    const auto font = be.fontPicker("10.Arial");
    ASSERT_TRUE(font);
    // rfind() with position 0 can match only at the start, so this tests that the name begins with
    // "12.". The next line reads the name back into a font, proving that the answer is usable as
    // input.
    EXPECT_EQ(font->rfind("12.", 0), 0u) << *font;
    EXPECT_EQ(uiqt::fontOf(*font).pointSize(), 12);
    whenModal([](QWidget& w) { qobject_cast<QDialog*>(&w)->reject(); });
    EXPECT_FALSE(be.fontPicker("10.Arial"));
}

// The calendar item on the screen: a click on a day, the navigation buttons and the
// keys reach the bound date, and the grid follows it.
TEST_F(QtWindows, CalendarGridNavigatesAndAnswersTheChosenDay) {
    // The date moves in steps: 18.12.2026, next month 18.01.2027, previous year 18.01.2026, a
    // click on 01.01.2026, Right to the 2nd, Down a week to the 9th.
    xb::Date date = xb::Date::fromYmd(2026, 12, 18);
    ui::CalendarLook look;
    // The weekday number 4 stands for Wednesday, so the count starts with Sunday as 1, although
    // the grid's first column is Monday.
    look.headerToolTip = [](int day) { return std::string(day == 4 ? "Mitttwoch" : "Tag"); };
    look.monthToolTip = [](const xb::Date& d) { return xb::cmonth(d); };
    ui::GetList gl;
    gl.calendar(1, 1, 0, 0, ui::anchor(date, "date"), look);
    gl.button(20, 1, "Ok", ui::ends(ui::Confirmed), 10, 1);
    whenRunning(be, [](uiqt::DialogView& v) {
        auto* cal = v.findChild<uiqt::CalendarView*>();
        ASSERT_TRUE(cal);
        EXPECT_EQ(cal->findChild<QLabel*>("month")->text(), "Dezember");
        EXPECT_EQ(cal->findChild<QLabel*>("month")->toolTip(), "Dezember");
        EXPECT_EQ(cal->findChild<QLabel*>("weekday4")->toolTip(), "Mitttwoch");
        // 1 December 2026 is a Tuesday: the grid starts on Monday 30 November.
        EXPECT_EQ(cal->dayOf(0), xb::Date::fromYmd(2026, 11, 30));
        // The chosen day is shown as a pressed button. Buttons are counted from 0 at the first
        // grid cell, so with 30 November at 0 the 18th of December is at 18.
        EXPECT_TRUE(cal->dayButton(18)->isDown());  // the 18th
        QTest::mouseClick(cal->findChild<QToolButton*>("nextMonth"), Qt::LeftButton);
        EXPECT_EQ(cal->findChild<QLabel*>("month")->text(), "Januar");
        EXPECT_EQ(cal->findChild<QLabel*>("year")->text(), "2027");
        QTest::mouseClick(cal->findChild<QToolButton*>("previousYear"), Qt::LeftButton);
        EXPECT_EQ(cal->findChild<QLabel*>("year")->text(), "2026");
        // The index belongs to the month now shown: January 2026 starts on Monday 29 December
        // 2025, which puts the 1st at 3.
        QTest::mouseClick(cal->dayButton(3), Qt::LeftButton);  // Thursday 1 January 2026
        QTest::keyClick(cal, Qt::Key_Right);
        QTest::keyClick(cal, Qt::Key_Down);
        // The button was given no id, so it is reached by its position as the second item. Return
        // presses it, which ends the dialog as confirmed and makes ui::read() answer true.
        QTest::keyClick(v.widgetOf("ITEM_2"), Qt::Key_Return);
    });
    EXPECT_TRUE(ui::read(gl, "Kalender", {}));
    EXPECT_EQ(date, xb::Date::fromYmd(2026, 1, 9));
}

}  // namespace

namespace {

// Qt does not support exceptions passing through its event loop, so a failure in a menu action has
// to be caught before it gets there and shown as a message.
TEST(QtMainWindowFailures, AnEscapedFailureIsShownNotThrownThroughTheLoop) {
    uiqt::QtBackend be;
    ui::MainWindow m;
    m.addMenu("M", "~Menü");
    m.addItem("M", "BOOM", "~Knall");
    m.registerAction("BOOM", [] { throw std::runtime_error("Datei gesperrt"); });
    uiqt::MainWindowView w(m, be);
    std::string shown;
    // Since trigger() only queues the action, the answer to the box can still be set up after it,
    // as long as that happens before the events are processed.
    w.action("BOOM")->trigger();  // the action runs from the event loop, the box after it
    qttest::whenModal([&](QWidget& box) {
        shown = qobject_cast<QMessageBox*>(&box)->text().toStdString();
        qobject_cast<QMessageBox*>(&box)->buttons().front()->click();
    });
    // Runs the action and the message box that follows; the box is answered within this call, so
    // `shown` is filled when it returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, "Datei gesperrt");
}

}  // namespace
