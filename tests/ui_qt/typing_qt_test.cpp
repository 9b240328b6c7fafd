// Numbers and dates typed on the screen with real key events: the decimal comma and the
// thousands points are read as a German office types them; a letter in a number and a
// date that is no day bring a message box, and the field keeps the focus and its value.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "qt_fixture.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/date.h"

namespace {

using qttest::whenModal;
using qttest::whenRunning;

struct Typed {
    double price = 0.25;
    xb::Date day = xb::Date::fromYmd(2026, 5, 4);
    double quantity = 1;
};

ui::GetList priceDayQuantity(Typed& t) {
    ui::GetList gl;
    gl.get(2, 20, ui::anchor(t.price, "price", 2), "999999.99").withId("PRICE");
    gl.get(3.5, 20, ui::anchor(t.day, "day")).withId("DAY");
    gl.get(5, 20, ui::anchor(t.quantity, "quantity", 2), "99999.99").withId("QUANTITY");
    gl.button(7, 5, "OK", ui::ends(ui::Confirmed), 16).withId("OK");
    return gl;
}

// The bound name of the entry that has the focus.
std::string focused(uiqt::DialogView& v) {
    const ui::Item* it = v.dialog().focus();
    return it && it->anchor ? it->anchor->name() : std::string();
}

// The text of the message box that comes next, which is then confirmed.
void answerMessage(std::string& text) {
    whenModal([&text](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        ASSERT_TRUE(box);
        text = box->text().toStdString();
        box->buttons().front()->click();
    });
}

TEST(QtTyping, TheDecimalCommaIsReadAndWhatCantBeMeantIsRefusedWithAMessage) {
    uiqt::QtBackend be;
    xb::setCenturySetting(false);
    Typed t;
    std::string refusedNumber, refusedDay;
    whenRunning(be, [&](uiqt::DialogView& v) {
        QWidget* price = v.widgetOf("PRICE");
        QTest::keyClicks(price, "12a5");
        answerMessage(refusedNumber);
        QTest::keyClick(price, Qt::Key_Tab);
        EXPECT_EQ(focused(v), "price") << "the field waits for a new typing";
        EXPECT_EQ(qobject_cast<QLineEdit*>(price)->text().trimmed(), "12a5") << "it shows what was typed";
        QTest::keyClicks(price, "1.234,56");
        QTest::keyClick(price, Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QLineEdit*>(price)->text().trimmed(), "1234,56") << "the number typed, as the picture shows it";

        QWidget* day = v.widgetOf("DAY");
        EXPECT_EQ(focused(v), "day");
        QTest::keyClicks(day, "310227");
        answerMessage(refusedDay);
        QTest::keyClick(day, Qt::Key_Tab);
        EXPECT_EQ(focused(v), "day") << "a date that is no day is not taken";
        QTest::keyClicks(day, "280227");
        QTest::keyClick(day, Qt::Key_Tab);

        QWidget* quantity = v.widgetOf("QUANTITY");
        QTest::keyClicks(quantity, "2,5");
        QTest::mouseClick(v.widgetOf("OK"), Qt::LeftButton);
    });
    ui::GetList gl = priceDayQuantity(t);
    ASSERT_TRUE(ui::read(gl, "Zahlen und Daten", ui::ReadOptions{}));
    EXPECT_DOUBLE_EQ(t.price, 1234.56);
    EXPECT_EQ(t.day, xb::Date::fromYmd(2027, 2, 28));
    EXPECT_DOUBLE_EQ(t.quantity, 2.5) << "typed 2,5";
    EXPECT_NE(refusedNumber.find("In \"12a5\" steht \"a\", das in keine Zahl gehört"), std::string::npos) << refusedNumber;
    EXPECT_NE(refusedDay.find("Das Datum \"31.02.27\" gibt es nicht"), std::string::npos) << refusedDay;
    xb::setCenturySetting(true);
}

}  // namespace
