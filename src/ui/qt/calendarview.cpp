/*
 * Builds the year, month, weekday and day widgets once in the constructor, places them by the
 * sizes in the look, and later changes just their text, font and colours in showDate. A click
 * changes nothing here: it works out a date from shown_ or dates_ and passes it to choose_, and a
 * new month appears when showDate is called again. Those two members hold default dates until the
 * first showDate, so that call belongs before the first click.
 */
#include "ui/qt/calendarview.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "ui/qt/style.h"

namespace uiqt {

namespace {
constexpr int Margin = 4;
// Day numbers of the columns, Monday first (1 Sunday .. 7 Saturday).
constexpr int ColumnDay[7] = {2, 3, 4, 5, 6, 7, 1};
const char* const ColumnName[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

int px(double v) { return static_cast<int>(std::lround(v)); }
}  // namespace

CalendarView::CalendarView(const ui::CalendarLook& look, QWidget* parent, std::function<void(const xb::Date&)> choose)
    : QWidget(parent), look_(look), choose_(std::move(choose)) {
    const QFont button = fontOf(look_.buttonFont, font());
    prevYear_ = navigation("«", ui::CalendarStep::PreviousYear, "previousYear");
    nextYear_ = navigation("»", ui::CalendarStep::NextYear, "nextYear");
    prevMonth_ = navigation("‹", ui::CalendarStep::PreviousMonth, "previousMonth");
    nextMonth_ = navigation("›", ui::CalendarStep::NextMonth, "nextMonth");
    today_ = new QPushButton("Heute", this);
    today_->setObjectName("today");
    today_->setFont(button);
    // Without a focus policy a click leaves the keyboard focus where it was.
    today_->setFocusPolicy(Qt::NoFocus);
    today_->setAutoDefault(false);
    connect(today_, &QPushButton::clicked, this, [this] { choose_(ui::calendarStep(shown_, ui::CalendarStep::Today)); });
    year_ = new QLabel(this);
    year_->setObjectName("year");
    year_->setFont(fontOf(look_.yearFont, font()));
    year_->setAlignment(Qt::AlignCenter);
    month_ = new QLabel(this);
    month_->setObjectName("month");
    month_->setFont(fontOf(look_.monthFont, font()));
    month_->setAlignment(Qt::AlignCenter);
    for (int c = 0; c < 7; ++c) {
        auto* h = new QLabel(ColumnName[c], this);
        // The name carries the day number, not the column: column 0 is "weekday2" and column 6 is
        // "weekday1".
        h->setObjectName(QString("weekday%1").arg(ColumnDay[c]));
        h->setFont(fontOf(look_.headerFont, font()));
        h->setAlignment(Qt::AlignCenter);
        if (look_.headerToolTip) h->setToolTip(QString::fromStdString(look_.headerToolTip(ColumnDay[c])));
        headers_[static_cast<std::size_t>(c)] = h;
    }
    for (int i = 0; i < 42; ++i) {
        auto* d = new QToolButton(this);
        d->setObjectName(QString("day%1").arg(i));
        d->setFocusPolicy(Qt::NoFocus);
        d->setAutoRaise(true);
        // The button keeps its grid index and looks the date up at the click, so one connection
        // serves whatever month is shown.
        connect(d, &QToolButton::clicked, this, [this, i] { choose_(dates_[static_cast<std::size_t>(i)]); });
        days_[static_cast<std::size_t>(i)] = d;
    }
    // Needs the widgets made above; showDate later fits its fonts to the button widths set here.
    layOut();
}

QToolButton* CalendarView::navigation(const QString& text, ui::CalendarStep step, const QString& name) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setObjectName(name);
    b->setFont(fontOf(look_.buttonFont, font()));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, step] { choose_(ui::calendarStep(shown_, step)); });
    return b;
}

QSize CalendarView::sizeHint() const {
    // Seven steps hold one gap too many, which is taken off again. With buttons of 20 and gaps of
    // 2 the width is 7 * 22 - 2 = 152, plus a margin of 4 on both sides: 160. The last buttonSize
    // of the height is the row of the today button.
    const double step = look_.buttonSize + look_.buttonSpace;
    const int w = px(7 * step - look_.buttonSpace) + 2 * Margin;
    const int h = px(look_.yearHeight + look_.monthHeight + look_.headerSpace + 6 * step + look_.buttonSize) + 2 * Margin;
    return {w, h};
}

void CalendarView::layOut() {
    const int size = px(look_.buttonSize);
    const double step = look_.buttonSize + look_.buttonSpace;
    const int width = sizeHint().width() - 2 * Margin;
    int y = Margin;
    // Lays one navigation row at y and moves y below it. The buttons are centred in the row's
    // height: 30 high with buttons of 20 puts them 5 down.
    auto headerRow = [&](QToolButton* back, QLabel* label, QToolButton* on, double height) {
        const int h = px(height);
        const int top = y + (h - size) / 2;
        back->setGeometry(Margin, top, size, size);
        on->setGeometry(Margin + width - size, top, size, size);
        label->setGeometry(Margin + size, y, width - 2 * size, h);
        y += h;
    };
    headerRow(prevYear_, year_, nextYear_, look_.yearHeight);
    headerRow(prevMonth_, month_, nextMonth_, look_.monthHeight);
    for (int c = 0; c < 7; ++c)
        headers_[static_cast<std::size_t>(c)]->setGeometry(Margin + px(c * step), y, size, px(look_.headerSpace));
    y += px(look_.headerSpace);
    // The offset is rounded from the whole product, so errors don't add up: with a step of 20.4
    // column 6 stands at 122, not at 6 * 20 = 120. Button 16 falls in row 2, column 2.
    for (int i = 0; i < 42; ++i)
        days_[static_cast<std::size_t>(i)]->setGeometry(Margin + px((i % 7) * step), y + px((i / 7) * step), size, size);
    y += px(6 * step);
    today_->setGeometry(Margin + (width - 3 * size) / 2, y, 3 * size, size);
}

void CalendarView::showDate(const xb::Date& date) {
    shown_ = ui::shownDate(date);
    dates_ = ui::monthGrid(shown_);
    year_->setText(QString::number(shown_.year()));
    month_->setText(QString::fromStdString(xb::cmonth(shown_)));
    if (look_.monthToolTip) month_->setToolTip(QString::fromStdString(look_.monthToolTip(shown_)));
    const QFont normal = fontOf(look_.dateFont, font());
    const QFont selected = fontOf(look_.selectedDateFont, normal);
    const xb::Date today = xb::Date::today();
    for (int i = 0; i < 42; ++i) {
        QToolButton* b = days_[static_cast<std::size_t>(i)];
        const xb::Date& d = dates_[static_cast<std::size_t>(i)];
        b->setText(QString::number(d.day()));
        const bool chosen = d == shown_;
        QFont f = chosen ? selected : normal;
        f.setUnderline(d == today);
        // A large chosen day still shows whole in its button.
        b->setFont(fitted(f, b->text(), b->width() - 2));
        // Draws the chosen day pressed; setDown sends no clicked signal, so choose_ is not called
        // from here.
        b->setDown(chosen);
        // Days of the months around are shown paler.
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, d.month() == shown_.month() ? palette().color(QPalette::WindowText)
                                                                        : palette().color(QPalette::Mid));
        b->setPalette(pal);
    }
}

}  // namespace uiqt
