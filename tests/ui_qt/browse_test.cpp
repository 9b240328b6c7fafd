// Browses as lazy item views: a million rows open without reading them, the current
// row follows the source, rows alternate in the numbered colours.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "qt_fixture.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/qt/browsemodel.h"
#include "ui/qt/style.h"
#include "ui/read.h"

namespace {

using qttest::whenRunning;

class QtBrowse : public testing::Test {
protected:
    uiqt::QtBackend be;

    static std::shared_ptr<ui::ArraySource> orte() {
        auto rows = std::make_shared<ui::ArraySource>(std::vector<xb::Array>{
            {xb::Value(std::string("1")), xb::Value(std::string("Bonn"))},
            {xb::Value(std::string("2")), xb::Value(std::string("Ulm"))},
            {xb::Value(std::string("3")), xb::Value(std::string("Kiel"))}});
        rows->addColumn("Nr", 1, 4);
        rows->addColumn("Ort", 2, 20);
        return rows;
    }
};

// A double click as the windowing system brings it, through the window: press, release,
// press, release, which the application makes a double click of.
void doubleClick(QTableView* t, const QModelIndex& cell) {
    QWindow* window = t->window()->windowHandle();
    const QPoint at = window->mapFromGlobal(t->viewport()->mapToGlobal(t->visualRect(cell).center()));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

TEST_F(QtBrowse, MillionRowsOpenAndScrollReadingOnlyWhatIsShown) {
    auto rows = std::make_shared<qttest::CountingSource>(1000000);
    ui::GetList gl;
    gl.browse(1, 1, 80, 15, rows).withId("ROWS");
    whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("ROWS");
        QCoreApplication::processEvents();
        EXPECT_EQ(t->model()->rowCount(), 1000000);
        EXPECT_LT(rows->reads, 200);
        EXPECT_EQ(t->model()->index(0, 0).data().toString().trimmed(), "Zeile 1");
        // Scrolling to the end reads the last rows, not the ones between.
        t->scrollToBottom();
        QCoreApplication::processEvents();
        EXPECT_EQ(t->model()->index(999999, 0).data().toString().trimmed(), "Zeile 1000000");
        EXPECT_LT(rows->reads, 600);
        EXPECT_LT(rows->steps, 2000);
        // The source's current row is put back after every read.
        EXPECT_EQ(rows->pos(), 1);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    ui::read(gl, "Viele", {});
}

TEST_F(QtBrowse, CurrentRowFollowsTheSource) {
    auto rows = std::make_shared<qttest::CountingSource>(100);
    ui::GetList gl;
    gl.browse(1, 1, 60, 10, rows).withId("ROWS");
    whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("ROWS");
        EXPECT_EQ(t->currentIndex().row(), 0);
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Down);
        EXPECT_EQ(rows->pos(), 3);
        EXPECT_EQ(t->currentIndex().row(), 2);
        QTest::keyClick(t, Qt::Key_End);
        EXPECT_EQ(t->currentIndex().row(), 99);
        // Moved by the program (a search seeking a record): shown after the refresh.
        rows->goTop();
        rows->skip(41);
        v.dialog().refresh();
        EXPECT_EQ(t->currentIndex().row(), 41);
        // A click makes the row current in the source.
        const QRect r = t->visualRect(t->model()->index(t->rowAt(0) + 1, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(rows->pos() - 1, t->rowAt(0) + 1);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    ui::read(gl, "Zeilen", {});
}

TEST_F(QtBrowse, RowColoursAndColumnWidths) {
    auto rows = std::make_shared<qttest::CountingSource>(10);
    rows->setRowColours(12, 15);
    ui::GetList gl;
    gl.browse(1, 1, 60, 10, rows).withId("ROWS");
    whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("ROWS");
        auto* m = t->model();
        EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), uiqt::colourOf(12));
        EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), uiqt::colourOf(15));
        EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), uiqt::colourOf(3));
        EXPECT_FALSE(m->index(1, 1).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nummer");
        EXPECT_GT(t->columnWidth(1), t->columnWidth(0));  // 30 characters against 14
        EXPECT_TRUE(t->alternatingRowColors());
        QTest::keyClick(t, Qt::Key_Escape);
    });
    ui::read(gl, "Farben", {});
}

TEST_F(QtBrowse, EmptySourceShowsNoRows) {
    auto rows = std::make_shared<qttest::CountingSource>(0);
    ui::GetList gl;
    gl.browse(1, 1, 60, 10, rows).withId("ROWS");
    whenRunning(be, [&](uiqt::DialogView& v) {
        EXPECT_EQ(v.tableOf("ROWS")->model()->rowCount(), 0);
        QTest::keyClick(v.tableOf("ROWS"), Qt::Key_Down);
        QTest::keyClick(v.tableOf("ROWS"), Qt::Key_Escape);
    });
    ui::read(gl, "Leer", {});
}

// A pick window: a double click on a row picks it as Enter does, also where the click
// before it redrew the window, and also when the double click comes without the press
// and release before it.
TEST_F(QtBrowse, ADoubleClickOnARowPicksItAsEnterDoes) {
    struct Fall {
        bool clickRedraws, alone;
    };
    for (const Fall f : {Fall{false, false}, Fall{true, false}, Fall{false, true}}) {
        SCOPED_TRACE(testing::Message() << "redraws " << f.clickRedraws << ", alone " << f.alone);
        auto rows = orte();
        ui::GetList gl;
        gl.browse(1, 1, 60, 10, rows).withId("ORTE");
        ui::ReadOptions o;
        o.reference = "ORTE";
        int enters = 0;
        o.handler = [&enters, f](const ui::Event& e, ui::Dialog& d, ui::Item*) {
            if (e.kind == ui::ActivateEvent && f.clickRedraws) d.redraw();
            if (e.kind != ui::KeyboardEvent || e.mp1 != ui::key::Enter) return ui::Default;
            ++enters;
            return ui::Confirmed;
        };
        whenRunning(be, [f](uiqt::DialogView& v) {
            QTableView* t = v.tableOf("ORTE");
            const QModelIndex ulm = t->model()->index(1, 1);
            if (f.alone) QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(ulm).center());
            else doubleClick(t, ulm);
        });
        EXPECT_TRUE(ui::read(gl, "Orte", o));
        EXPECT_EQ(rows->pos(), 2) << "the row double-clicked";
        EXPECT_EQ(enters, 1);
    }
}

// A browse that edits its cells (the capture window): a double click opens the editor on
// the cell and picks nothing, Enter writes what was typed through the column; in one
// that does not, no editor opens.
TEST_F(QtBrowse, ADoubleClickEditsACellInPlaceWhereTheBrowseAllowsIt) {
    auto rows = orte();
    ui::GetList gl;
    gl.browse(1, 1, 60, 10, rows).withId("ORTE").withCellEdit();
    ui::ReadOptions o;
    o.reference = "ORTE";
    o.handler = [](const ui::Event& e, ui::Dialog&, ui::Item*) {
        return e.kind == ui::KeyboardEvent && e.mp1 == ui::key::Enter ? ui::Confirmed : ui::Default;
    };
    whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("ORTE");
        doubleClick(t, t->model()->index(1, 1));
        auto* editor = t->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "an editor on the cell";
        EXPECT_EQ(t->model()->index(1, 1).data(Qt::EditRole).toString(), "Ulm");
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "Kiel");
        EXPECT_EQ(editor->text().toStdString(), "Kiel");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(rows->data()[1][1].text(), "Kiel");
        EXPECT_EQ(rows->data()[0][1].text(), "Bonn");
        EXPECT_EQ(t->model()->index(1, 1).data().toString().trimmed(), "Kiel");
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_FALSE(ui::read(gl, "Orte", o)) << "the edit confirmed nothing";

    // Without the cell edit, a double click opens no editor.
    ui::GetList plain;
    plain.browse(1, 1, 60, 10, rows).withId("ORTE");
    whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("ORTE");
        doubleClick(t, t->model()->index(0, 1));
        EXPECT_EQ(t->viewport()->findChild<QLineEdit*>(), nullptr);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    ui::read(plain, "Orte", {});
}

}  // namespace
