// The memo editor on the screen: keys typed into the edit widget reach its text model.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "data/dcmemoe.h"
#include "qt_fixture.h"
#include "state/g.h"

namespace {

TEST(QtMemo, TypingAndControlKeysShowInTheWidget) {
    veq::resetGlobals();
    uiqt::QtBackend be;
    veq::MemoEdit a;
    a.cMemo = "abc def";
    a.cHeading = "Notiz";
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        auto* edit = qobject_cast<QPlainTextEdit*>(v.widgetOf("MLE"));
        ASSERT_TRUE(edit);
        EXPECT_EQ(v.focusWidget(), edit);
        EXPECT_EQ(v.size(), QSize(590, 494));
        QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);  // a word right
        QTest::keyClicks(edit, "neu ");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->toPlainText(), "abc neu \ndef");
        EXPECT_EQ(edit->textCursor().position(), 9);
        EXPECT_EQ(qobject_cast<QLabel*>(v.widgetOf("ZEILE"))->text(), "   2");
        EXPECT_EQ(qobject_cast<QLabel*>(v.widgetOf("SPALTE"))->text(), "   1");
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);  // the line away
        EXPECT_EQ(edit->toPlainText(), "abc neu \n");
        QTest::keyClick(edit, Qt::Key_W, Qt::ControlModifier);
    });
    bool memoabbruch = true;
    EXPECT_EQ(veq::DC_GuiMemoEdit(a, memoabbruch), "abc neu \r\n");
    EXPECT_FALSE(memoabbruch);
}

TEST(QtMemo, EscHandsBackTheTextAsPassed) {
    veq::resetGlobals();
    uiqt::QtBackend be;
    veq::MemoEdit a;
    a.cMemo = "alt";
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        QTest::keyClicks(v.widgetOf("MLE"), "neu");
        QTest::keyClick(v.widgetOf("MLE"), Qt::Key_Escape);
    });
    bool memoabbruch = false;
    EXPECT_EQ(veq::DC_GuiMemoEdit(a, memoabbruch), "alt");
    EXPECT_TRUE(memoabbruch);
}

}  // namespace
