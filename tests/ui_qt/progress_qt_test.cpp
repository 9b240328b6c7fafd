// The progress window of a long run on the screen: a click on its "Abbruch" while the
// run works reaches the run at its next step, and nothing else takes input meanwhile.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "common/progress.h"
#include "qt_fixture.h"
#include "state/dialogstate.h"
#include "state/g.h"

namespace {

class QtProgress : public testing::Test {
protected:
    void SetUp() override { veq::resetGlobals(); }
    void TearDown() override { veq::ProgressBar(2); }
    uiqt::QtBackend be;

    // The window of the open progress bar.
    static uiqt::DialogView* progressWindow() {
        const auto& d = veq::g<veq::DialogState>().oDialog;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = dynamic_cast<uiqt::DialogView*>(w); v && d && &v->dialog() == d.get() && v->isVisible())
                return v;
        return nullptr;
    }
    // The steps of a run of `steps`, each after the bar moved; answers the step at which
    // the run saw "Abbruch" (0: never).
    static int work(int steps) {
        for (int i = 1; i <= steps; ++i) {
            veq::ProgressBar(1, i, steps, "Bitte etwas Geduld");
            if (veq::ProgressCancelled()) return i;
        }
        return 0;
    }
};

TEST_F(QtProgress, AClickOnAbbruchStopsTheRunAtItsNextStep) {
    veq::ProgressBar(0, 0, 20, "Bitte etwas Geduld", true);
    uiqt::DialogView* v = progressWindow();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isModal());
    auto* button = qobject_cast<QAbstractButton*>(v->widgetOf("ABBRUCH"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Abbruch");
    EXPECT_FALSE(veq::ProgressCancelled());
    // The click comes while the run works: the event loop runs only inside the bar's steps.
    QTimer::singleShot(0, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(work(20), 1);
    EXPECT_TRUE(veq::ProgressCancelled());
}

TEST_F(QtProgress, WithoutAClickTheRunGoesToItsEndAndABarWithoutAbbruchTakesNoInput) {
    veq::ProgressBar(0, 0, 5, "Bitte etwas Geduld", true);
    EXPECT_EQ(work(5), 0);
    veq::ProgressBar(2);
    EXPECT_FALSE(veq::ProgressCancelled());

    veq::ProgressBar(0, 0, 5, "Bitte etwas Geduld");
    uiqt::DialogView* v = progressWindow();
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->isModal());
    EXPECT_EQ(v->widgetOf("ABBRUCH"), nullptr);
    EXPECT_EQ(work(5), 0);
}

}  // namespace
