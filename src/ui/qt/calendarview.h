#pragma once
// A calendar item on the screen: the year and the month with their navigation buttons,
// the weekday headers and six weeks of day buttons, laid out from the item's look. It
// only shows; a click asks the dialog to choose the date it stands for.
#include <array>
#include <functional>

#include <QWidget>

#include "ui/calendar.h"

class QLabel;
class QToolButton;
class QPushButton;

namespace uiqt {

class CalendarView : public QWidget {
public:
    CalendarView(const ui::CalendarLook& look, QWidget* parent, std::function<void(const xb::Date&)> choose);
    // The room the look asks for.
    QSize sizeHint() const override;
    // Shows the month of `date` with that day chosen (today's month when empty).
    void showDate(const xb::Date& date);
    // The button of a day of the grid (0 .. 41), for tests and the screen check.
    QToolButton* dayButton(int index) const { return days_[static_cast<std::size_t>(index)]; }
    const xb::Date& dayOf(int index) const { return dates_[static_cast<std::size_t>(index)]; }

private:
    QToolButton* navigation(const QString& text, ui::CalendarStep step, const QString& name);
    void layOut();

    ui::CalendarLook look_;
    std::function<void(const xb::Date&)> choose_;
    xb::Date shown_;
    QToolButton *prevYear_, *nextYear_, *prevMonth_, *nextMonth_;
    QPushButton* today_;
    QLabel *year_, *month_;
    std::array<QLabel*, 7> headers_{};
    std::array<QToolButton*, 42> days_{};
    std::array<xb::Date, 42> dates_{};
};

}  // namespace uiqt
