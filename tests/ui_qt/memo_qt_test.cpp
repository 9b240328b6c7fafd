// The memo editor on the screen: keys typed into the edit widget reach its text model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "data/dcmemoe.h"
#include "qt_fixture.h"
#include "state/g.h"
#include "ui/qt/style.h"

namespace {

// Drives the memo editor through real key events and checks both the widget and the text handed
// back. DC_GuiMemoEdit() blocks until its dialog closes, so each test that opens it first queues
// its steps with qttest::whenRunning(); they run inside the dialog's event loop, and the checks on
// the result follow once the call returns. Queued after the call, the steps would come too late.
class QtMemo : public testing::Test {
protected:
    void SetUp() override { veq::resetGlobals(); }
    static veq::MemoEdit notes(std::string text) {
        veq::MemoEdit a;
        a.cMemo = std::move(text);
        a.cHeading = "Notiz";
        return a;
    }
    // Built before SetUp() runs and destroyed after the test body. The queued steps hold it by
    // reference, so it must outlive the dialog's event loop.
    uiqt::QtBackend be;
};

TEST_F(QtMemo, TypingAndControlKeysShowInTheWidget) {
    const veq::MemoEdit a = notes("abc def");
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        auto* edit = qobject_cast<QPlainTextEdit*>(v.widgetOf("MLE"));
        // A failed ASSERT leaves only this lambda. whenRunning() then closes the dialog, so the
        // call below still returns and its checks still run.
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
    // Starts as true so that the check below proves the editor cleared it.
    bool memoabbruch = true;
    // The widget separates lines with "\n", the returned text with "\r\n".
    EXPECT_EQ(veq::DC_GuiMemoEdit(a, memoabbruch), "abc neu \r\n");
    EXPECT_FALSE(memoabbruch);
}

// Shift selects in the widget too; copy, cut and paste go through the system clipboard.
TEST_F(QtMemo, SelectionAndTheSystemClipboard) {
    // Known text from elsewhere, so that finding "abc " later proves the copy reached the
    // clipboard.
    QGuiApplication::clipboard()->setText("von außen\nzwei");
    const veq::MemoEdit a = notes("abc def");
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        auto* edit = qobject_cast<QPlainTextEdit*>(v.widgetOf("MLE"));
        ASSERT_TRUE(edit);
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(edit->textCursor().selectedText(), "abc ");
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);  // copies, no page down
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc ");
        EXPECT_EQ(edit->textCursor().selectedText(), "abc ");
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), "abc defabc ");
        // Selects the blank at the end; cutting it leaves "abc defabc" for the next paste.
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);  // cut
        EXPECT_EQ(QGuiApplication::clipboard()->text(), " ");
        // Copy and cut have replaced the first text, so it is set again; its line break must
        // arrive as a new line in the memo.
        QGuiApplication::clipboard()->setText("von außen\nzwei");
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(edit->toPlainText(), "abc defabcvon außen\nzwei");
        QTest::keyClick(edit, Qt::Key_W, Qt::ControlModifier);
    });
    bool memoabbruch = false;
    EXPECT_EQ(veq::DC_GuiMemoEdit(a, memoabbruch), "abc defabcvon außen\r\nzwei");
}

// The editor lays itself out in the widths the screen's fonts really have.
TEST_F(QtMemo, TextsMeasuredInTheFontsMetrics) {
    for (const char* font : {"10.Arial", "8.Helv", "12.Arial Bold"}) {
        const QFontMetricsF fm(uiqt::fontOf(font));
        // The fractional advance is rounded up to a whole number, and the "&" is measured like any
        // other character.
        EXPECT_EQ(veq::memoTextWidth("&Speichern", font), std::ceil(fm.horizontalAdvance("&Speichern"))) << font;
    }
}

TEST_F(QtMemo, EscHandsBackTheTextAsPassed) {
    const veq::MemoEdit a = notes("alt");
    qttest::whenRunning(be, [](uiqt::DialogView& v) {
        // The widget's text has changed by the time Esc is pressed, so getting "alt" back shows
        // that the typing was dropped.
        QTest::keyClicks(v.widgetOf("MLE"), "neu");
        QTest::keyClick(v.widgetOf("MLE"), Qt::Key_Escape);
    });
    bool memoabbruch = false;
    EXPECT_EQ(veq::DC_GuiMemoEdit(a, memoabbruch), "alt");
    EXPECT_TRUE(memoabbruch);
}

}  // namespace
