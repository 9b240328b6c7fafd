// The editor window on the screen: paging, the key overview, resizing and Esc.
#include <QPushButton>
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
    for (int i = 1; i <= 120; ++i) lines.push_back(line(i * 100, "ART" + std::to_string(i), i % 7 ? " " : "*"));
    offer(lines);
    g<DocumentContext>().einkopnr = 1;
    record({"keyA"});
    uiqt::QtBackend be;
    long start = 0, paged = 0, first = 0;
    bool keysShown = false;
    std::map<std::string, bool> enabled;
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
        v.resize(v.width() / 2, v.height() / 2);
        QCoreApplication::processEvents();
        QTest::keyClick(t, Qt::Key_A);
        QTest::keyClick(t, Qt::Key_L, Qt::AltModifier);
        // The key overview is the next window; its steps wait for it.
        qttest::whenRunning(be, [&](uiqt::DialogView& keys) {
            keysShown = keys.dialog().title() == "Kürzel für die Auftragsbearbeitung";
            QTest::keyClick(keys.focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(t, Qt::Key_F10);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    vormaske(area::DOCUMENT);
    EXPECT_EQ(start, 95);
    EXPECT_LT(paged, start);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(keysShown);
    // Commands not registered yet leave their buttons disabled.
    EXPECT_FALSE(enabled.at("SH F6 Office"));
    EXPECT_TRUE(enabled.at("F10 Kürzel"));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(calls, (std::vector<std::string>{"keyA"}));
    // Alt+L put a protected empty line after the first line.
    EXPECT_EQ(lineNumbers().size(), 120u - 17u + 1u);
    EXPECT_EQ(lineNumbers()[1], 102);
}

}  // namespace
}  // namespace veq::test
