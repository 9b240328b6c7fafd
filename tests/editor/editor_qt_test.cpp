// The editor window on the screen: paging, the key overview, resizing and Esc.
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <map>
#include <string>

#include "editor/vormaske.h"
#include "editor_fixture.h"
#include "qt_fixture.h"

namespace veq::test {
namespace {

TEST_F(EditorTest, OnTheScreenItPagesShowsTheKeysAndEndsWithEsc) {
    std::vector<Line> lines;
    // Every seventh line is marked with "*", which makes 17 of the 120.
    for (int i = 1; i <= 120; ++i) lines.push_back(line(i * 100, "ART" + std::to_string(i), i % 7 ? " " : "*"));
    offer(lines);
    g<DocumentContext>().einkopnr = 1;
    // Registered before the editor opens, so that the key A has a command to reach and its call is
    // recorded.
    record({"keyA"});
    uiqt::QtBackend be;
    long start = 0, paged = 0, first = 0;
    bool keysShown = false;
    std::map<std::string, bool> enabled;
    // vormaske does not return until the window closes, so the steps are handed over first and run
    // while it is open. They copy what they see into the locals above, which are checked
    // afterwards.
    qttest::whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("obrowse");
        ASSERT_TRUE(t);
        ui::BrowseSource& rows = *v.dialog().item("obrowse")->source;
        start = rows.phyPos();
        for (QPushButton* b : v.findChildren<QPushButton*>()) enabled[b->text().toStdString()] = b->isEnabled();
        QTest::keyClick(t, Qt::Key_PageUp);
        paged = rows.phyPos();
        QTest::keyClick(t, Qt::Key_PageUp, Qt::ControlModifier);
        first = rows.phyPos();
        // The keys that follow are sent after the window has shrunk, so they also show that the
        // browse still takes input at half its size.
        v.resize(v.width() / 2, v.height() / 2);
        QCoreApplication::processEvents();
        QTest::keyClick(t, Qt::Key_A);
        QTest::keyClick(t, Qt::Key_L, Qt::AltModifier);
        // The key overview is the next window; its steps wait for it.
        qttest::whenRunning(be, [&](uiqt::DialogView& keys) {
            keysShown = keys.dialog().title() == "Kürzel für die Auftragsbearbeitung";
            QTest::keyClick(keys.focusWidget(), Qt::Key_Escape);
        });
        // The overview opens and closes within this key press, so the Esc after it reaches the
        // editor window and ends it.
        QTest::keyClick(t, Qt::Key_F10);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    vormaske(area::DOCUMENT);
    EXPECT_EQ(start, 95);
    // How far one page goes depends on the rows that fit on the screen, so only the direction is
    // checked.
    EXPECT_LT(paged, start);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(keysShown);
    // Commands not registered yet leave their buttons disabled.
    EXPECT_FALSE(enabled.at("SH F6 Office"));
    EXPECT_TRUE(enabled.at("F10 Kürzel"));
    EXPECT_TRUE(g<DialogState>().esca);
    // The 17 marked lines are no longer among the document's lines once the editor has ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"keyA"}));
    // Alt+L put a protected empty line after the first line.
    EXPECT_EQ(lineNumbers().size(), 120u - 17u + 1u);
    EXPECT_EQ(lineNumbers()[1], 102);
}

// The line browse shows a line's amounts whole, as their fields hold them (10 of 12.50
// material and 15.00 wage, 15 minutes), and its columns take the browse's width.
TEST_F(EditorTest, OnTheScreenTheLineBrowseShowsItsAmountsWhole) {
    Line l = line(10, "KABEL", " ", "N", 10);
    l["BPREIS"] = xb::Value(12.5, 2);
    l["LOHN"] = xb::Value(15.0, 2);
    l["MIN"] = xb::Value(15.0, 1);
    l["ARTTEXT1"] = xb::Value("Mantelleitung NYM-J 3x1,5 mm² im Ring zu 100 m");
    offer({l});
    g<DocumentContext>().einkopnr = 1;
    uiqt::QtBackend be;
    std::map<std::string, QString> shown;
    std::map<std::string, bool> whole;
    int columns = 0, room = 0;
    qttest::whenRunning(be, [&](uiqt::DialogView& v) {
        QTableView* t = v.tableOf("obrowse");
        ASSERT_TRUE(t);
        // Lets pending layout work finish, so the column widths measured below are the final ones.
        QCoreApplication::processEvents();
        const QFontMetrics fm(t->font());
        auto* m = t->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const std::string header = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
            const QString text = m->index(0, c).data(Qt::DisplayRole).toString();
            shown[header] = text;
            // A cell counts as whole when its text without padding, measured in the table's own
            // font, is no wider than its column.
            whole[header] = fm.horizontalAdvance(text.trimmed()) <= t->columnWidth(c);
            columns += t->columnWidth(c);
        }
        // The width of a scroll bar is taken off, so the columns need not reach under the place
        // kept for it.
        room = t->viewport()->width() - t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
        // A picture is saved only when the environment variable names a folder for it.
        if (!qEnvironmentVariableIsEmpty("VEQ_SCREENSHOTS"))
            v.grab().save(qEnvironmentVariable("VEQ_SCREENSHOTS") + "/editor_zeilen.png");
        QTest::keyClick(t, Qt::Key_Escape);
    });
    vormaske(area::DOCUMENT);
    EXPECT_EQ(shown["Menge"], "10.00");
    EXPECT_EQ(shown["Preis"], "12.50");
    EXPECT_EQ(shown["Lohn"], "15.00");
    EXPECT_EQ(shown["Min"], "15.000");
    // A header that is not in the browse reads as false from the map, so a missing column fails
    // here as well.
    for (const char* amount : {"Menge", "Preis", "Lohn", "Min", "Zeile"}) EXPECT_TRUE(whole[amount]) << amount << " is cut";
    // Allows two pixels of difference between the columns and the room.
    EXPECT_GE(columns, room - 2) << "the columns leave room in the browse";
}

}  // namespace
}  // namespace veq::test
