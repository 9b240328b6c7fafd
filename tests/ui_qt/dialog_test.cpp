// Every item kind on the screen, typed into with synthetic key events; the key handler
// sees each key first and its answers are obeyed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "qt_fixture.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/qt/browsemodel.h"
#include "ui/qt/style.h"
#include "ui/read.h"

namespace {

using qttest::whenRunning;
namespace key = ui::key;

// The variables that the items show and write back to. The strings name and city are padded with
// blanks to ten characters, the width of their fields, so expected results must carry the trailing
// blanks too. The choice counts from 1: the value 1 is the first radio button.
struct Bound {
    std::string name = "Meier     ";
    double amount = 12.5;
    bool active = false;
    double choice = 1;
    std::string city = "Kiel      ";
    std::string notes = "erste Zeile";
    std::string combo = "Nord";
};

// A dialog with an item of every kind.
ui::GetList everyKind(Bound& b, std::shared_ptr<qttest::CountingSource> rows) {
    // The anchors refer to the members of b and do not copy them; that is how a test finds the
    // typed values in b after the read. So b has to stay alive, at the same address, until the
    // read is over.
    ui::GetList gl;
    gl.frame(0, 0, 120, 30, "Rahmen").withId("FRAME");
    gl.text(2, 5, "Name").withId("LABEL");
    gl.get(2, 20, ui::anchor(b.name, "name")).withId("NAME");
    // The picture's @E shows the decimal sign as a comma: 12.5 with two decimals appears as
    // "12,50", and a typed "7,25" comes back as 7.25.
    gl.get(3.5, 20, ui::anchor(b.amount, "amount", 2), "@E 9,999.99").withId("AMOUNT");
    gl.checkBox(5, 20, "Aktiv", ui::anchor(b.active, "active")).withId("ACTIVE");
    gl.radio(6.5, 20, {"eins", "zwei", "drei"}, ui::anchor(b.choice, "choice")).withId("RADIO");
    // The entries carry no padding while the bound city does. "Kiel" followed by six blanks must
    // still select the first entry, and a new choice is written back padded again.
    gl.listBox(6.5, 50, 20, 4, {"Kiel", "Lübeck", "Husum"}, ui::anchor(b.city, "city")).withId("CITY");
    gl.comboBox(11, 20, 20, {"Nord", "Süd"}, ui::anchor(b.combo, "combo")).withId("COMBO");
    gl.memo(13, 20, 40, 4, ui::anchor(b.notes, "notes")).withId("NOTES");
    gl.browse(18, 5, 60, 6, rows).withId("ROWS");
    gl.tabPage(2, 80, 35, 8, "Seite 1").withId("PAGE1");
    gl.text(4, 82, "Auf der Seite").withParent("PAGE1").withId("ONPAGE");
    gl.tree(11, 80, 35, 5, {{"Wurzel", "R", {{"Ast", "A", {}}}}}).withId("TREE");
    // No picture lies under this path; the item has to get its label all the same.
    gl.picture(17, 80, 10, 4, "/nonexistent/bild.png").withId("PICTURE");
    gl.progress(25, 5, 40, 1, 100).withId("PROGRESS");
    gl.button(27, 5, "OK", ui::ends(ui::Confirmed), 16).withId("OK");
    gl.button(27, 25, "Abbruch", ui::ends(ui::Cancelled), 16).withId("CANCEL");
    return gl;
}

// The backend and the bound values are members, so they outlive every dialog a test opens. The
// steps for a dialog are handed to whenRunning before ui::read is called, because a waiting read
// returns only once the dialog has ended. For the same reason the steps finish with an input that
// ends it, such as Escape, Return or a click on OK.
class QtDialog : public testing::Test {
protected:
    uiqt::QtBackend be;
    Bound b;
    std::shared_ptr<qttest::CountingSource> rows = std::make_shared<qttest::CountingSource>(1000);
    ui::ReadOptions options() {
        ui::ReadOptions o;
        o.helpId = "H0470";
        return o;
    }
};

TEST_F(QtDialog, EveryItemKindRenders) {
    // The expectations stand inside the callback, so if it never ran they would all be skipped
    // without a failure. The flag, checked after the read, turns that case into one.
    bool checked = false;
    whenRunning(be, [&](uiqt::DialogView& v) {
        checked = true;
        EXPECT_TRUE(qobject_cast<QGroupBox*>(v.widgetOf("FRAME")));
        EXPECT_EQ(qobject_cast<QLabel*>(v.widgetOf("LABEL"))->text(), "Name");
        EXPECT_EQ(qobject_cast<QLineEdit*>(v.widgetOf("NAME"))->text(), "Meier     ");
        // Trimmed, because the picture has room for 9,999.99 and a shorter number is filled up
        // with blanks.
        EXPECT_EQ(qobject_cast<QLineEdit*>(v.widgetOf("AMOUNT"))->text().trimmed(), "12,50");
        EXPECT_FALSE(qobject_cast<QCheckBox*>(v.widgetOf("ACTIVE"))->isChecked());
        const auto radios = v.widgetOf("RADIO")->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 3);
        EXPECT_TRUE(radios[0]->isChecked());
        EXPECT_EQ(qobject_cast<QListWidget*>(v.widgetOf("CITY"))->currentRow(), 0);
        EXPECT_EQ(qobject_cast<QComboBox*>(v.widgetOf("COMBO"))->currentText(), "Nord");
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(v.widgetOf("NOTES"))->toPlainText(), "erste Zeile");
        EXPECT_EQ(v.tableOf("ROWS")->model()->rowCount(), 1000);
        // For a tab page the view hands out the tab widget itself, not the page in it. The text
        // with this page as its parent must therefore be found somewhere below that widget.
        EXPECT_TRUE(qobject_cast<QTabWidget*>(v.widgetOf("PAGE1")));
        EXPECT_TRUE(v.widgetOf("PAGE1")->isAncestorOf(v.widgetOf("ONPAGE")));
        EXPECT_EQ(qobject_cast<QTreeWidget*>(v.widgetOf("TREE"))->topLevelItem(0)->text(0), "Wurzel");
        EXPECT_TRUE(qobject_cast<QLabel*>(v.widgetOf("PICTURE")));
        EXPECT_EQ(qobject_cast<QProgressBar*>(v.widgetOf("PROGRESS"))->maximum(), 100);
        EXPECT_EQ(qobject_cast<QPushButton*>(v.widgetOf("OK"))->text(), "OK");
        // The help id stands at row 1, column 60 of the cell grid (7.2 by 20 pixels).
        auto* help = v.findChild<QLabel*>("helpId");
        // The assertion guards the lines below, which use the pointer. The label exists under this
        // object name and is not an item of the list, so widgetOf is not the way to it.
        ASSERT_TRUE(help);
        EXPECT_EQ(help->text(), "H0470");
        EXPECT_EQ(help->pos(), QPoint(432, 20));
        // Items stand in the cells: row 2, column 20.
        EXPECT_EQ(v.widgetOf("NAME")->pos(), QPoint(144, 40));
        EXPECT_EQ(v.windowTitle(), "Alles");
        QTest::keyClick(v.widgetOf("NAME"), Qt::Key_Escape);
    });
    ui::GetList gl = everyKind(b, rows);
    EXPECT_FALSE(ui::read(gl, "Alles", options()));
    EXPECT_TRUE(checked);
}

// Walks through the entry items in the order they were added, with Tab between them, and then
// compares the bound values. Each key goes to the item's own widget, so the test also depends on
// Tab having moved the focus there.
TEST_F(QtDialog, KeysTypeIntoEveryEntryItem) {
    whenRunning(be, [&](uiqt::DialogView& v) {
        QWidget* name = v.widgetOf("NAME");
        // Typing into a field overwrites from its first character: six letters cover the five old
        // ones and one blank, and four blanks of the ten characters remain.
        QTest::keyClicks(name, "Schulz");
        EXPECT_EQ(qobject_cast<QLineEdit*>(name)->text(), "Schulz    ");
        QTest::keyClick(name, Qt::Key_Tab);
        QTest::keyClicks(v.widgetOf("AMOUNT"), "7,25");
        QTest::keyClick(v.widgetOf("AMOUNT"), Qt::Key_Tab);
        QTest::keyClick(v.widgetOf("ACTIVE"), Qt::Key_Space);
        EXPECT_TRUE(qobject_cast<QCheckBox*>(v.widgetOf("ACTIVE"))->isChecked());
        QTest::keyClick(v.widgetOf("ACTIVE"), Qt::Key_Tab);
        // The arrow key is sent to the group as a whole, not to one button. It moves the choice
        // from the first button to the second, which is written back as 2.
        QTest::keyClick(v.widgetOf("RADIO"), Qt::Key_Down);
        EXPECT_TRUE(v.widgetOf("RADIO")->findChildren<QRadioButton*>()[1]->isChecked());
        QTest::keyClick(v.widgetOf("RADIO"), Qt::Key_Tab);
        QTest::keyClick(v.widgetOf("CITY"), Qt::Key_Down);
        EXPECT_EQ(qobject_cast<QListWidget*>(v.widgetOf("CITY"))->currentRow(), 1);
        QTest::keyClick(v.widgetOf("CITY"), Qt::Key_Tab);
        QTest::keyClick(v.widgetOf("COMBO"), Qt::Key_Tab);
        // A memo inserts where a field overwrites, and its cursor starts at the front. Return
        // breaks the line here and does not move on, so "!", Return and "zwei" all end up before
        // the old text.
        QTest::keyClicks(v.widgetOf("NOTES"), "!");
        QTest::keyClick(v.widgetOf("NOTES"), Qt::Key_Return);
        QTest::keyClicks(v.widgetOf("NOTES"), "zwei");
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(v.widgetOf("NOTES"))->toPlainText(), "!\nzweierste Zeile");
        QTest::mouseClick(v.widgetOf("OK"), Qt::LeftButton);
    });
    ui::GetList gl = everyKind(b, rows);
    // An assertion, since the values below mean something only if the click on OK confirmed the
    // dialog.
    ASSERT_TRUE(ui::read(gl, "Alles", options()));
    EXPECT_EQ(b.name, "Schulz    ");
    EXPECT_DOUBLE_EQ(b.amount, 7.25);
    EXPECT_TRUE(b.active);
    EXPECT_EQ(b.choice, 2);
    // The padding counts characters, not bytes: six letters and four blanks make ten, although the
    // ü takes two bytes in UTF-8.
    EXPECT_EQ(b.city, "Lübeck    ");
    // The widget separates lines with a single line feed, the bound string with carriage return
    // and line feed. The text is converted on its way back.
    EXPECT_EQ(b.notes, "!\r\nzweierste Zeile");
}

TEST_F(QtDialog, TheHandlerSeesKeysFirstAndIsObeyed) {
    std::vector<int> seen;
    auto o = options();
    o.handler = [&](const ui::Event& ev, ui::Dialog&, ui::Item*) {
        // The handler is also called for events that are not keys. They get the default treatment
        // and stay out of the list, which is to hold keys only.
        if (ev.kind != ui::KeyboardEvent) return ui::Default;
        // Recorded before the answer is chosen, so that a swallowed key shows in the list as well.
        seen.push_back(ev.mp1);
        switch (ev.mp1) {
            case 'x': return ui::Swallow;
            case key::fn(2): return ui::Next;
            case key::fn(3): return ui::Previous;
            case key::PgDn: return ui::Confirmed;
            default: return ui::Default;
        }
    };
    std::string first = "    ", second = "    ";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(first, "first")).withId("A");
    gl.get(2, 1, ui::anchor(second, "second")).withId("B");
    whenRunning(be, [&](uiqt::DialogView& v) {
        // The handler swallows the x, so "axb" leaves "ab" in the field, while all three letters
        // are in the list of seen keys.
        QTest::keyClicks(v.widgetOf("A"), "axb");
        QTest::keyClick(v.widgetOf("A"), Qt::Key_F2);
        EXPECT_EQ(v.dialog().focus()->id, "B");
        // The dialog keeps its own idea of the focused item beside the keyboard focus of Qt. The
        // answer Next has to move both, or later keys would go to the wrong field.
        EXPECT_EQ(v.focusWidget(), v.widgetOf("B"));
        QTest::keyClicks(v.widgetOf("B"), "c");
        QTest::keyClick(v.widgetOf("B"), Qt::Key_F3);
        EXPECT_EQ(v.dialog().focus()->id, "A");
        // Alt+A and Ctrl+F6 get the default answer and yet must not type anything: the field still
        // holds "ab" and two blanks at the end.
        QTest::keyClick(v.widgetOf("A"), Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(v.widgetOf("A"), Qt::Key_F6, Qt::ControlModifier);
        QTest::keyClick(v.widgetOf("A"), Qt::Key_PageDown);
    });
    EXPECT_TRUE(ui::read(gl, "Tasten", o));
    EXPECT_EQ(first, "ab  ");
    EXPECT_EQ(second, "c   ");
    // The codes stand in the order of typing: after the letters, 65649 is F2 and 65650 is F3, then
    // 327745 is Alt+A, 589941 is Ctrl+F6 and 65570 is PageDown. A modifier is part of the code, so
    // a handler can tell Alt+A from a plain a.
    EXPECT_EQ(seen, (std::vector<int>{'a', 'x', 'b', 65649, 'c', 65650, 327745, 589941, 65570}));
}

TEST_F(QtDialog, HandlerCancelEndsTheRead) {
    auto o = options();
    o.handler = [](const ui::Event& ev, ui::Dialog&, ui::Item*) {
        return ev.kind == ui::KeyboardEvent && ev.mp1 == key::fn(4) ? ui::Cancelled : ui::Default;
    };
    std::string f = "abc";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(f, "f")).withId("F");
    // No Escape follows: the handler's answer to F4 alone has to end the dialog, or the read would
    // go on waiting.
    whenRunning(be, [](uiqt::DialogView& v) { QTest::keyClick(v.widgetOf("F"), Qt::Key_F4); });
    EXPECT_FALSE(ui::read(gl, "Abbruch", o));
}

TEST_F(QtDialog, FocusedFieldTakesTheFocusColours) {
    auto o = options();
    // In the order given: 1 is the text of a field and 0 the window's background, 3 and 7 are text
    // and background of the focused field, and 15 is the background of the other fields.
    o.colours = ui::Colours{1, 0, 3, 7, 15};
    std::string a = "aa", c = "cc";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    gl.get(2, 1, ui::anchor(c, "c")).withId("C");
    whenRunning(be, [&](uiqt::DialogView& v) {
        // Both helpers fetch the palette anew at each call, so the same expression gives the
        // colours before and after the Tab.
        auto base = [&](const char* id) { return v.widgetOf(id)->palette().color(QPalette::Base); };
        auto text = [&](const char* id) { return v.widgetOf(id)->palette().color(QPalette::Text); };
        EXPECT_EQ(base("A"), uiqt::colourOf(7));
        EXPECT_EQ(text("A"), uiqt::colourOf(3));
        EXPECT_EQ(base("C"), uiqt::colourOf(15));
        EXPECT_EQ(text("C"), uiqt::colourOf(1));
        QTest::keyClick(v.widgetOf("A"), Qt::Key_Tab);
        EXPECT_EQ(base("A"), uiqt::colourOf(15));
        EXPECT_EQ(base("C"), uiqt::colourOf(7));
        EXPECT_EQ(v.palette().color(QPalette::Window), uiqt::colourOf(0));
        QTest::keyClick(v.widgetOf("C"), Qt::Key_Escape);
    });
    ui::read(gl, "Farben", o);
}

TEST_F(QtDialog, FontsOfTextsAndFields) {
    auto o = options();
    o.textFont = "12.Arial";
    // A font is written as size, face and an optional style, separated by points. The style may be
    // a part of its own, as here, or follow the face after a blank, as in "14.Arial fett" below;
    // both give bold.
    o.fieldFont = "9.Courier.Bold";
    std::string a = "aa";
    ui::GetList gl;
    gl.text(1, 1, "Etikett").withId("L");
    gl.get(1, 10, ui::anchor(a, "a")).withId("A");
    // The item's own font goes before the dialog's text font: 14 points here, not 12.
    gl.text(2, 1, "Eigen").withFont("14.Arial fett").withId("OWN");
    whenRunning(be, [&](uiqt::DialogView& v) {
        EXPECT_EQ(v.widgetOf("L")->font().pointSize(), 12);
        EXPECT_EQ(v.widgetOf("A")->font().pointSize(), 9);
        EXPECT_TRUE(v.widgetOf("A")->font().bold());
        EXPECT_TRUE(v.widgetOf("OWN")->font().bold());
        EXPECT_EQ(v.widgetOf("OWN")->font().pointSize(), 14);
        QTest::keyClick(v.widgetOf("A"), Qt::Key_Escape);
    });
    ui::read(gl, "Schrift", o);
}

TEST_F(QtDialog, FocusedItemShowsItsMessage) {
    std::string a = "aa", c = "cc";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A").withMessage("Kundennummer eingeben");
    gl.get(2, 1, ui::anchor(c, "c")).withId("C");
    whenRunning(be, [&](uiqt::DialogView& v) {
        auto* line = v.findChild<QLabel*>("message");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text(), "Kundennummer eingeben");
        EXPECT_GT(line->y(), v.widgetOf("C")->y());
        QTest::keyClick(v.widgetOf("A"), Qt::Key_Tab);
        // The second field has no message, so the line must be emptied when the focus arrives.
        // Otherwise it would go on showing the message of the field just left.
        EXPECT_EQ(line->text(), "");
        QTest::keyClick(v.widgetOf("C"), Qt::Key_Escape);
    });
    ui::read(gl, "Meldung", options());
}

TEST_F(QtDialog, AClickPlacesTheCursor) {
    std::string a = "abcdef", notes = "eins\r\nzwei";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    gl.memo(3, 1, 40, 4, ui::anchor(notes, "notes")).withId("NOTES");
    whenRunning(be, [&](uiqt::DialogView& v) {
        auto* memo = qobject_cast<QPlainTextEdit*>(v.widgetOf("NOTES"));
        // The rectangle of the cursor at the start of the second line, in the coordinates of the
        // viewport. The click below is therefore sent to the viewport and not to the memo.
        const QRect r = memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(1)));
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, r.center() + QPoint(1, 0));
        EXPECT_EQ(v.dialog().focus()->id, "NOTES");
        // The dialog counts in the bound string, where the line end takes two characters: 4 for
        // "eins" and 2 for the line end give 6. The widget itself would say 5, as it counts a line
        // end as one.
        EXPECT_EQ(v.dialog().focus()->cursor, 6);  // before "zwei", after the line end
        QTest::keyClicks(memo, "X");
        EXPECT_EQ(memo->toPlainText(), "eins\nXzwei");
        QTest::keyClick(memo, Qt::Key_Escape);
    });
    ui::read(gl, "Klick", options());
}

// A click behind the text of a padded field, as into a blank field, lets typing go on
// right there: the cursor stands at the end of the text, not of the padding.
TEST_F(QtDialog, AClickBehindTheTextTypesAtItsEnd) {
    std::string city = "Kiel      ", blank = "          ";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(city, "city")).withId("CITY");
    gl.get(3, 1, ui::anchor(blank, "blank")).withId("BLANK");
    whenRunning(be, [&](uiqt::DialogView& v) {
        for (const char* id : {"CITY", "BLANK"}) {
            QWidget* field = v.widgetOf(id);
            // Four pixels inside the right edge, which is well behind "Kiel" and, in the blank
            // field, behind everything. The typed "er" must land at position 4 in the one and at
            // position 0 in the other.
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
            ASSERT_EQ(v.dialog().focus()->id, id);
            QTest::keyClicks(field, "er");
        }
        // Brings the focus back to the first field, so that the two Returns take the usual way:
        // the first moves on to the blank field, the second confirms from the last one.
        QTest::mouseClick(v.widgetOf("CITY"), Qt::LeftButton, {}, QPoint(v.widgetOf("CITY")->width() - 4, 5));
        QTest::keyClick(v.widgetOf("CITY"), Qt::Key_Return);
        QTest::keyClick(v.widgetOf("BLANK"), Qt::Key_Return);
    });
    EXPECT_TRUE(ui::read(gl, "Klick", options()));
    EXPECT_EQ(city, "Kieler    ");
    EXPECT_EQ(blank, "er        ");
}

// Return in every dialog: it moves from field to field and, in the last field before
// the buttons, confirms the dialog through its OK button, as a click on OK would; on
// a button it presses that button.
struct ReturnCase {
    const char* name;
    int fields;          // entry fields before the buttons
    int returns;         // Return keys typed, from the first field on
    bool confirmed;      // the read's answer
    bool okAction;       // OK's own action ran
};

class QtReturn : public testing::TestWithParam<ReturnCase> {
protected:
    uiqt::QtBackend be;
};

TEST_P(QtReturn, MovesOnAndConfirmsFromTheLastField) {
    const ReturnCase& c = GetParam();
    // All strings are made before the first anchor refers to one. The vector must not grow
    // afterwards, as that could move its elements and leave the anchors pointing at freed memory.
    std::vector<std::string> values(static_cast<std::size_t>(c.fields), std::string(5, ' '));
    bool okRan = false;
    ui::GetList gl;
    for (int i = 0; i < c.fields; ++i)
        gl.get(1 + 2 * i, 5, ui::anchor(values[static_cast<std::size_t>(i)], "f" + std::to_string(i)))
            .withId("F" + std::to_string(i));
    // The button has an action of its own instead of ui::ends, so the test can tell a dialog
    // confirmed through OK from one that was merely ended as confirmed.
    gl.button(12, 5, "OK", [&okRan](ui::Dialog& d) {
        okRan = true;
        d.end(ui::Confirmed);
    }).withId("OK");
    gl.button(12, 25, "Abbruch", ui::ends(ui::Cancelled)).withId("CANCEL");
    bool open = true;
    whenRunning(be, [&](uiqt::DialogView& v) {
        // Every Return goes to whatever has the focus by then, since the one before may have moved
        // it. The loop stops when the dialog has ended, so that no key is sent to a finished one.
        for (int n = 0; n < c.returns && !v.dialog().ended(); ++n)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Return);
        // Noted before the Escape, which would end the dialog in any case. With three fields and
        // one Return the dialog is still open here and the read answers false; with three Returns
        // two move on and the third confirms.
        open = !v.dialog().ended();
        if (open) QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_EQ(ui::read(gl, "Return", {}), c.confirmed);
    EXPECT_EQ(okRan, c.okAction);
    EXPECT_EQ(open, !c.confirmed);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, QtReturn,
    ::testing::Values(ReturnCase{"one_field_confirms_at_once", 1, 1, true, true},
                      ReturnCase{"first_of_three_moves_on", 3, 1, false, false},
                      ReturnCase{"last_of_three_confirms", 3, 3, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtDialog, UnfittedWindowHasTheWorkstationSize) {
    auto o = options();
    o.fit = false;
    o.winx = 800;
    o.winy = 600;
    std::string a = "aa";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    // With fit switched off the window takes winx and winy as they are. The single field stands
    // far from the right edge, so nothing widens the window.
    whenRunning(be, [&](uiqt::DialogView& v) {
        EXPECT_EQ(v.size(), QSize(800, 600));
        QTest::keyClick(v.widgetOf("A"), Qt::Key_Escape);
    });
    ui::read(gl, "Groß", o);
}

// A field laid out up to the right edge of a window of the workstation's size (the
// invoice dialog's VAT rate) does not touch the edge: the window widens by the margin
// a fitted window keeps, two cells.
TEST_F(QtDialog, AFieldAtTheRightEdgeKeepsAMargin) {
    auto o = options();
    o.fit = false;
    o.winx = 800;
    o.winy = 600;
    std::string rate = "19.0";
    ui::GetList gl;
    gl.text(2, 185, "Ust-Satz").withId("LABEL");
    // With 200 columns on 800 pixels a cell is 4 pixels wide, so column 195 begins at pixel 780
    // and the field ends close to the edge.
    gl.get(2, 195, ui::anchor(rate, "rate"), "99.9").withId("RATE");
    whenRunning(be, [&](uiqt::DialogView& v) {
        const QRect field = v.widgetOf("RATE")->geometry();
        // QRect::right() is the last pixel inside the rectangle, hence the 1 taken off: in a
        // window of 800 pixels a field whose last pixel is 791 leaves 8 free. Two cells of 800 /
        // 200 pixels are those 8.
        EXPECT_GE(v.width() - 1 - field.right(), 2 * 800 / 200) << "field right edge " << field.right() << " of " << v.width();
        QTest::keyClick(v.widgetOf("RATE"), Qt::Key_Escape);
    });
    ui::read(gl, "Rand", o);
}

// A window that no scale brings onto the screen (a field wider than the smallest font
// can make it) still shows its items, at the smallest scale tried.
TEST_F(QtDialog, AWindowTooLargeForTheScreenStillShowsItsItems) {
    std::string wide(2000, 'x'), other = "y";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(wide, "wide"));
    gl.get(2, 1, ui::anchor(other, "other"));
    // Starts at 0, so the test also fails if the dialog never runs. The fields have no ids and are
    // counted by their widget type.
    int fields = 0;
    whenRunning(be, [&](uiqt::DialogView& v) {
        fields = static_cast<int>(v.findChildren<QLineEdit*>().size());
        QTest::keyClick(&v, Qt::Key_Escape);
    });
    ui::read(gl, "Breit", options());
    EXPECT_EQ(fields, 2);
}

// A page laid out as the start page is: a frame from the scale factors, a big caption.
struct FramedPage {
    const char* what;
    double wx;                     // the scale factor the frame's size was reckoned with
    bool fit;
    const char* captionFont;
};

class QtFramedPage : public testing::TestWithParam<FramedPage> {
protected:
    uiqt::QtBackend be;
};

// The frame is asked for at 200 by 40 cells times the scale factor, which is nothing at all for
// the factor 0. In either case it has to cover exactly the window.
TEST_P(QtFramedPage, FrameCoversTheWindowAndTheCaptionFits) {
    const FramedPage& c = GetParam();
    ui::ReadOptions o;
    o.fit = c.fit;
    o.winx = 1440;
    o.winy = 800;
    std::string date = "18.12.2026";
    ui::GetList gl;
    // wcol × wx + wx1 by wrow × wy + wy1: 0 × 0 where a new settings record holds wx 0.
    gl.frame(0, 0, 200 * c.wx, 40 * c.wx).withId("FRAME").withColours({}, 0);
    gl.text(14, 12, "V E Q    A U F T R A G ").withFont(c.captionFont).withColours(2, {}).withId("CAPTION");
    gl.text(34, 12, "Freier Speicher: ").withId("FREE");
    gl.get(34, 70, ui::anchor(date, "date")).withId("DATE");
    whenRunning(be, [&](uiqt::DialogView& v) {
        const QRect frame = v.widgetOf("FRAME")->geometry();
        EXPECT_EQ(frame, v.rect()) << c.what;
        for (const char* id : {"CAPTION", "FREE", "DATE"}) {
            EXPECT_TRUE(frame.contains(v.widgetOf(id)->geometry())) << c.what << " " << id;
            EXPECT_TRUE(v.widgetOf(id)->isVisible()) << id;
        }
        // the frame shows its background colour as it is, not shaded by the style
        const QImage shot = v.grab().toImage();
        // Taken from the picture of the window, six pixels in from the lower right corner, where
        // no item stands. The palette alone would not show what the style paints over it.
        EXPECT_EQ(shot.pixelColor(v.width() - 6, v.height() - 6), uiqt::colourOf(0)) << c.what;
        auto* caption = static_cast<QLabel*>(v.widgetOf("CAPTION"));
        const QFontMetrics fm(caption->font());
        // Measures the text itself in the font the label really got. The label's rectangle could
        // lie within the window while its text is cut off.
        EXPECT_LE(caption->geometry().left() + fm.horizontalAdvance(caption->text()), v.width()) << c.what;
        if (!c.fit) {
            // Only a window that is not fitted has a size known beforehand.
            EXPECT_EQ(v.size(), QSize(1440, 800)) << c.what;
            // the frame lies under the items, not over them
            EXPECT_EQ(v.childAt(v.widgetOf("DATE")->geometry().center()), v.widgetOf("DATE")) << c.what;
        }
        QTest::keyClick(v.widgetOf("DATE"), Qt::Key_Escape);
    });
    ui::read(gl, "Startseite", o);
}

// The descriptions contain blanks and commas, which a test name may not, so the tests are named by
// their index and the description goes into the failure messages. The last case asks for a face
// that is not there, where Qt substitutes another one, and the caption must fit in that too.
INSTANTIATE_TEST_SUITE_P(
    Table, QtFramedPage,
    testing::Values(FramedPage{"scale factors 0, fixed window", 0, false, "96.Arial"},
                    FramedPage{"scale factors 1, fixed window", 1, false, "96.Arial"},
                    FramedPage{"scale factors 0, fitted window", 0, true, "20.Arial"},
                    FramedPage{"caption in a face that is not installed", 1, false, "96.Gibtesnicht fett"}),
    [](const testing::TestParamInfo<FramedPage>& i) { return "Case" + std::to_string(i.index); });

TEST_F(QtDialog, CloseBoxCancels) {
    std::string a = "aa";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    whenRunning(be, [&](uiqt::DialogView& v) {
        // Something is typed first, so the window is closed with a changed field; that still
        // counts as cancelled.
        QTest::keyClicks(v.widgetOf("A"), "x");
        v.close();
    });
    EXPECT_FALSE(ui::read(gl, "Zu", options()));
}

TEST_F(QtDialog, ReturnAtOnceWindowStaysUntilDestroyed) {
    std::shared_ptr<ui::Dialog> kept;
    auto o = options();
    o.returnAtOnce = true;
    o.handBack = &kept;
    ui::GetList gl;
    gl.text(1, 1, "Der Suchindex wird neu aufgebaut").withId("T");
    gl.progress(2, 1, 40, 1, 10).withId("BAR");
    // This read shows the window and returns false without waiting for input, so no steps are
    // registered. The dialog is reached afterwards through the pointer it handed back.
    EXPECT_FALSE(ui::read(gl, "Bitte etwas Geduld", o));
    ASSERT_TRUE(kept);
    uiqt::DialogView* v = be.view(*kept);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    kept->setProgress("BAR", 4, 10, "4 von 10");
    EXPECT_EQ(qobject_cast<QProgressBar*>(v->widgetOf("BAR"))->value(), 4);
    kept->destroy();
    // The dialog object is still held by kept, so it may be asked about; only its window is gone
    // from the backend.
    EXPECT_EQ(be.view(*kept), nullptr);
}

TEST_F(QtDialog, KeptWindowStaysAfterTheRead) {
    std::shared_ptr<ui::Dialog> kept;
    auto o = options();
    // Unlike returnAtOnce, this read waits for its answer and gives it as usual. Only the window
    // outlives it, until destroy is called.
    o.after = ui::ReadOptions::After::HandBack;
    o.handBack = &kept;
    std::string a = "aa";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    whenRunning(be, [](uiqt::DialogView& v) { QTest::keyClick(v.widgetOf("A"), Qt::Key_Return); });
    EXPECT_TRUE(ui::read(gl, "Bleibt", o));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(be.view(*kept));
    EXPECT_TRUE(be.view(*kept)->isVisible());
    kept->destroy();
    EXPECT_EQ(be.view(*kept), nullptr);
}

TEST_F(QtDialog, NestedDialogIsParentedToTheOuterOne) {
    std::string a = "aa", inner = "ii";
    ui::GetList gl;
    gl.get(1, 1, ui::anchor(a, "a")).withId("A");
    gl.button(2, 1, "Suche", [&](ui::Dialog&) {
        ui::GetList in;
        in.get(1, 1, ui::anchor(inner, "inner")).withId("I");
        // Registered from within the button's action, right before the inner read, in the same
        // order as for the outer dialog.
        whenRunning(be, [](uiqt::DialogView& v) {
            EXPECT_TRUE(v.parentWidget());
            QTest::keyClicks(v.widgetOf("I"), "zz");
            QTest::keyClick(v.widgetOf("I"), Qt::Key_Return);
        });
        ui::read(in, "Innen", options());
    }).withId("SUCHE");
    whenRunning(be, [](uiqt::DialogView& v) {
        QTest::mouseClick(v.widgetOf("SUCHE"), Qt::LeftButton);
        // Counts on the click coming back only after the inner read is over, so that Escape
        // reaches the outer dialog.
        QTest::keyClick(v.widgetOf("A"), Qt::Key_Escape);
    });
    EXPECT_FALSE(ui::read(gl, "Außen", options()));
    // The inner dialog was confirmed, so its value stays although the outer one was cancelled.
    EXPECT_EQ(inner, "zz");
}

}  // namespace

namespace {

TEST(QtTabs, PagesAtOnePlaceAreTabsAndFollowTheFocus) {
    uiqt::QtBackend be;
    std::string one = "eins", two = "zwei";
    ui::GetList gl;
    gl.tabPage(1, 1, 40, 10, "Adresse").withId("P1");
    // Same place and size as the first page, which puts both into one tab widget. Asking for P1
    // below therefore gives a widget with two tabs.
    gl.tabPage(1, 1, 40, 10, "Bank").withId("P2");
    gl.get(3, 3, ui::anchor(one, "one")).withParent("P1").withId("ONE");
    gl.get(3, 3, ui::anchor(two, "two")).withParent("P2").withId("TWO");
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        auto* tabs = qobject_cast<QTabWidget*>(v.widgetOf("P1"));
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), "Bank");
        EXPECT_EQ(tabs->currentIndex(), 0);
        // The next field is on the other page. Tab must bring that page to the front, or the focus
        // would be in a field nobody sees.
        QTest::keyClick(v.widgetOf("ONE"), Qt::Key_Tab);
        EXPECT_EQ(tabs->currentIndex(), 1);
        QTest::keyClicks(v.widgetOf("TWO"), "Z");
        QTest::keyClick(v.widgetOf("TWO"), Qt::Key_Return);
    });
    EXPECT_TRUE(ui::read(gl, "Seiten", {}));
    EXPECT_EQ(two, "Zwei");
}

}  // namespace

namespace {

// A source whose rows cannot be read (a damaged table).
class BrokenSource : public qttest::CountingSource {
public:
    BrokenSource() : CountingSource(100) {
        // The source still reports its 100 rows; only reading a cell of the first column fails.
        // The return type has to be written out, since a lambda that only throws would otherwise
        // return void and not fit the column's function.
        columns[0].value = []() -> xb::Value { throw std::runtime_error("ARTIKEL.DBF: damaged record"); };
    }
};

// Qt does not support exceptions that pass through its event loop. What an action throws has to be
// kept until the loop is left and thrown again from ui::read, where the caller can catch it.
TEST(QtFailures, AnActionsFailureLeavesTheReadNotTheEventLoop) {
    uiqt::QtBackend be;
    ui::GetList gl;
    gl.button(1, 1, "Los", [](ui::Dialog&) { throw std::runtime_error("disk full"); }).withId("GO");
    qttest::whenRunning(be, [](uiqt::DialogView& v) { QTest::mouseClick(v.widgetOf("GO"), Qt::LeftButton); });
    EXPECT_THROW(
        {
            try {
                ui::read(gl, "Fehler", {});
            } catch (const std::runtime_error& e) {
                // EXPECT_THROW looks only at the type, so the message is compared here and the
                // exception thrown on for it to see.
                EXPECT_STREQ(e.what(), "disk full");
                throw;
            }
        },
        std::runtime_error);
    // The failed dialog must not stay behind as the running one.
    EXPECT_EQ(be.running(), nullptr);
}

TEST(QtFailures, AnUnreadableBrowseEndsTheDialogAtTheNextInput) {
    uiqt::QtBackend be;
    ui::GetList gl;
    gl.browse(1, 1, 60, 10, std::make_shared<BrokenSource>()).withId("ROWS");
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        QCoreApplication::processEvents();  // paints, which reads and fails
        // The failure happened while painting, where no input is being handled. This key is the
        // next input, at which the dialog ends and the read throws.
        QTest::keyClick(v.tableOf("ROWS"), Qt::Key_Down);
    });
    EXPECT_THROW(ui::read(gl, "Kaputt", {}), std::runtime_error);
}

}  // namespace
