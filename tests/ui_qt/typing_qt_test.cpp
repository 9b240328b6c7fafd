// Numbers and dates typed on the screen with real key events: the decimal comma and the
// thousands points are read as a German office types them, a date with its points and its
// four-digit year, each typed over what the field shows from the first key, from Home or
// after a click at the start; a letter in a number, a minus where the sign means nothing
// and a date that is no day bring a message box, and the field keeps the focus and its
// value.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "qt_fixture.h"
#include "support/officetypings.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"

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

// The widget of the entry `index` of the running dialog.
QLineEdit* entryWidget(uiqt::DialogView& v, std::size_t index) {
    return qobject_cast<QLineEdit*>(v.widgetOf(v.dialog().items()[index]));
}

// The hand of `h` enters the field with a click behind its text and starts typing: there,
// from Home after the cursor was moved into the value, or after a click at its start.
void startTyping(QLineEdit* w, testsupport::Hand h) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2));
    if (h == testsupport::Hand::Over) return;
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClick(w, Qt::Key_Right);
    if (h == testsupport::Hand::FromHome) QTest::keyClick(w, Qt::Key_Home);
    else QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, w->height() / 2));
}

// Leaves the field with Tab: answers whether it let go; a message box that comes is read
// into `refused` and confirmed (where none comes, nothing waits for one).
bool leave(uiqt::DialogView& v, QLineEdit* w, std::size_t index, std::string& refused) {
    QTimer::singleShot(0, [&refused] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refused = box->text().toStdString();
            box->buttons().front()->click();
        }
    });
    QTest::keyClick(w, Qt::Key_Tab);
    QApplication::processEvents();
    return v.dialog().focus() != &v.dialog().items()[index];
}

// What typing `typed` into the field `index` as the hand starts and leaving it with Tab
// came to: whether the field let go, and the message it brought. A refused typing is
// replaced by `taken`; `stuck` where the field takes that neither.
struct Left {
    bool left = false;
    bool stuck = false;
    std::string refused;
};
Left typeAndLeave(uiqt::DialogView& v, std::size_t index, testsupport::Hand h, const std::string& typed,
                  const char* taken) {
    Left out;
    QLineEdit* w = entryWidget(v, index);
    startTyping(w, h);
    QTest::keyClicks(w, QString::fromStdString(typed));
    out.left = leave(v, w, index, out.refused);
    if (!out.left) {
        QTest::keyClicks(w, taken);
        std::string again;
        out.stuck = !leave(v, w, index, again);
    }
    return out;
}

// A text field showing a proposal ("@K", as the customer entry proposes the next number)
// takes the key typed in its place, entered by Tab or a click, or from Home: "1" over
// "16" is "1".
TEST(QtTyping, AProposalIsReplacedByTheFirstKey) {
    uiqt::QtBackend be;
    std::string number = "16   ";
    double other = 0;
    ui::GetList gl;
    gl.get(1, 20, ui::anchor(number, "number"), "@K !!!!!");
    gl.get(2.5, 20, ui::anchor(other, "other"));
    std::vector<std::string> taken;
    whenRunning(be, [&](uiqt::DialogView& v) {
        for (const testsupport::Hand hand : testsupport::kHands) {
            number = "16   ";
            v.dialog().refresh();
            std::string refused;
            QLineEdit* w = entryWidget(v, 0);
            startTyping(w, hand);
            QTest::keyClicks(w, "1");
            EXPECT_TRUE(leave(v, w, 0, refused)) << refused;
            taken.push_back(number);
        }
        v.close();
    });
    ui::read(gl, "Nummer", ui::ReadOptions{});
    EXPECT_EQ(taken, (std::vector<std::string>{"1    ", "1    ", "1    "}));
}

// Every numeric picture of the dialogs × the typings of an office × where the hand starts,
// with real key events and clicks: the number meant, or a message and the value kept.
TEST(QtTyping, EveryPictureTakesTheOfficesTypingsFromEveryStart) {
    uiqt::QtBackend be;
    const std::vector<testsupport::FieldPicture> pictures = [] {
        const auto all = testsupport::numberPictures();
        return std::vector<testsupport::FieldPicture>(all.begin(), all.end());
    }();
    std::deque<double> values(pictures.size(), 0.0);
    std::vector<ui::entry::NumberPlaces> places;
    double last = 0;
    ui::GetList gl;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        gl.get(1 + static_cast<double>(i), 20, ui::anchor(values[i], "v" + std::to_string(i), testsupport::decimalsOf(pictures[i])),
               pictures[i].picture);
    gl.get(2 + static_cast<double>(pictures.size()), 20, ui::anchor(last, "last"));
    for (std::size_t i = 0; i < pictures.size(); ++i) places.push_back(ui::entry::numberPlaces(gl[i]));
    whenRunning(be, [&](uiqt::DialogView& v) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const ui::entry::NumberPlaces& p = places[i];
            const double kept = xb::round(p.integers >= 2 ? 25.25 : p.integers == 1 ? 2.25 : 0.25, p.decimals);
            for (const testsupport::Hand hand : testsupport::kHands) {
                for (const testsupport::NumberTyping& t : testsupport::officeNumbers()) {
                    const std::string what = "\"" + pictures[i].picture + "\" typed \"" + t.typed + "\" " +
                                             testsupport::nameOf(hand);
                    values[i] = kept;
                    v.dialog().refresh();
                    const Left out = typeAndLeave(v, i, hand, t.typed, "0");
                    if (t.fits(p)) {
                        EXPECT_TRUE(out.left) << what << " was refused: " << out.refused;
                        EXPECT_NEAR(values[i], t.meant, 1e-9) << what;
                    } else {
                        EXPECT_FALSE(out.left) << what << " was taken as " << values[i];
                        EXPECT_FALSE(out.refused.empty()) << what << ": no message";
                    }
                    if (out.stuck) {
                        ADD_FAILURE() << what << ": the field takes no new typing";
                        return;
                    }
                }
            }
        }
        v.close();
    });
    ui::read(gl, "Zahlen", ui::ReadOptions{});
}

// Every date picture, with and without the century shown, × the dates an office types ×
// where the hand starts over the day shown, and every day of 2027 in its typed forms,
// with real key events: the day meant, or a message that names the typing.
TEST(QtTyping, EveryDatePictureTakesTheOfficesTypingsOverTheDayShown) {
    uiqt::QtBackend be;
    const xb::Date before = xb::Date::fromYmd(2026, 5, 4);
    const std::set<std::string> pictureSet = testsupport::datePictures();
    const std::vector<std::string> pictures(pictureSet.begin(), pictureSet.end());
    for (const bool centurySetting : {false, true}) {
        xb::setCenturySetting(centurySetting);
        std::deque<xb::Date> days(pictures.size(), before);
        double last = 0;
        ui::GetList gl;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            gl.get(1 + 1.5 * static_cast<double>(i), 20, ui::anchor(days[i], "d" + std::to_string(i)), pictures[i]);
        gl.get(2 + 1.5 * static_cast<double>(pictures.size()), 20, ui::anchor(last, "last"));
        const auto typeOver = [&](uiqt::DialogView& v, std::size_t i, testsupport::Hand hand,
                                  const testsupport::DateTyping& t) {
            const std::string what = "\"" + pictures[i] + "\"" + (centurySetting ? " with the century" : "") +
                                     " typed \"" + t.typed + "\" " + testsupport::nameOf(hand);
            days[i] = before;
            v.dialog().refresh();
            const Left out = typeAndLeave(v, i, hand, t.typed, "010127");
            if (t.meant) {
                EXPECT_TRUE(out.left) << what << " was refused: " << out.refused;
                EXPECT_EQ(xb::dtos(days[i]), xb::dtos(*t.meant)) << what;
            } else {
                EXPECT_FALSE(out.left) << what << " was taken as " << xb::dtos(days[i]);
                EXPECT_NE(out.refused.find("Das Datum \"" + t.typed + "\" gibt es nicht"), std::string::npos)
                    << what << ": " << out.refused;
            }
            if (out.stuck) ADD_FAILURE() << what << ": the field takes no new typing";
            return !out.stuck;
        };
        whenRunning(be, [&](uiqt::DialogView& v) {
            for (std::size_t i = 0; i < pictures.size(); ++i)
                for (const testsupport::Hand hand : testsupport::kHands)
                    for (const testsupport::DateTyping& t : testsupport::officeDates())
                        if (!typeOver(v, i, hand, t)) return;
            // Every day of a year in the field of no picture.
            const std::size_t plain = static_cast<std::size_t>(
                std::find(pictures.begin(), pictures.end(), std::string()) - pictures.begin());
            for (const testsupport::DateTyping& t : testsupport::typedFormsOfDays(2027))
                if (!typeOver(v, plain, testsupport::Hand::Over, t)) return;
            v.close();
        });
        ui::read(gl, "Daten", ui::ReadOptions{});
    }
    xb::setCenturySetting(true);
}

}  // namespace
