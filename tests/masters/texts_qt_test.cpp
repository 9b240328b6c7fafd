// The block editor on the Qt front end (offscreen), typed with real key events: Alt+L
// puts the hard blank into the text, and the binding is gone with the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "common/edittext.h"
#include "masters/floskerf.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "ui_qt/qt_fixture.h"

namespace veq {
namespace {

TEST(TextsQt, AltLTypesTheHardBlankIntoTheBlock) {
    test::Installation inst;
    uiqt::QtBackend backend;
    TextEdit m;
    m.weite = 40;
    m.artschdf = "GRUSS";
    qttest::whenRunning(backend, [](uiqt::DialogView& v) {
        QWidget* description = v.widgetOf(ui::headless::findItem(v.dialog(), "arttext1df")->id);
        QWidget* memo = v.widgetOf(ui::headless::findItem(v.dialog(), "cMemo1")->id);
        ASSERT_NE(memo, nullptr);
        QTest::keyClick(description, Qt::Key_Tab);
        QTest::keyClicks(memo, "Herr");
        QTest::keyClick(memo, Qt::Key_L, Qt::AltModifier);
        QTest::keyClicks(memo, "Meier");
        QTest::mouseClick(v.widgetOf(ui::headless::findItem(v.dialog(), "OK")->id), Qt::LeftButton);
    });
    {
        const AltL hardBlank;
        EditText(m, true, "F", 16);
    }
    EXPECT_TRUE(m.lOk);
    EXPECT_EQ(m.cmemo, "Herr\u00a0Meier");
    EXPECT_FALSE(ui::keyHook());
}

}  // namespace
}  // namespace veq
