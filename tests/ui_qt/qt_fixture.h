#pragma once
// What the Qt tests share: a front end, a way to act inside a modal dialog while it
// runs, and a browse source that counts what is read from it.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "ui/browse.h"
#include "ui/qt/backend.h"
#include "ui/qt/dialogview.h"

namespace qttest {

// Runs `steps` on the innermost modal dialog once it is up; a dialog the steps left
// open is closed (cancelled) so that a failing test cannot hang.
inline void whenRunning(uiqt::QtBackend& be, std::function<void(uiqt::DialogView&)> steps) {
    QTimer::singleShot(0, [&be, steps] {
        uiqt::DialogView* v = be.running();
        if (!v) return;
        steps(*v);
        if (be.running() == v && !v->frozen()) v->close();
    });
}

// Acts on the active modal window that is not a dialog of the dialog layer (message
// box, file dialog, font picker, calendar) once it is up.
inline void whenModal(std::function<void(QWidget&)> steps) {
    QTimer::singleShot(0, [steps] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            steps(*w);
            if (QApplication::activeModalWidget() == w) w->close();
        }
    });
}

inline QRect screenArea() { return QApplication::primaryScreen()->availableGeometry(); }

// The window, and every widget it shows, lies inside `area`; its texts show whole.
inline void expectInside(const QWidget& window, const QRect& area, const std::string& what) {
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << what << ": window at " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->isWindow()) continue;
        const QRect box(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(box)) << what << ": " << w->metaObject()->className() << " \""
                                        << w->objectName().toStdString() << "\" at " << box.x() << "," << box.y()
                                        << " " << box.width() << "x" << box.height();
    }
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&window) || l->text().isEmpty()) continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width() + 1)
            << what << ": \"" << l->text().toStdString() << "\" is cut off";
    }
}

// Rows 1 .. n with one text column; counts the rows read and the steps made.
class CountingSource : public ui::BrowseSource {
public:
    explicit CountingSource(long n) : n_(n) {
        ui::Column c;
        c.header = "Nummer";
        c.width = 14;
        c.value = [this] {
            ++reads;
            return xb::Value(std::string("Zeile ") + std::to_string(cur_ + 1));
        };
        columns.push_back(c);
        ui::Column d;
        d.header = "Text";
        d.width = 30;
        d.value = [this] { return xb::Value(std::string(cur_ % 2 ? "ungerade" : "gerade")); };
        d.colour = [this]() -> std::optional<int> { return cur_ == 0 ? std::optional<int>(3) : std::nullopt; };
        columns.push_back(d);
    }
    long skip(long n) override {
        const long target = std::clamp(cur_ + n, 0L, n_ - 1);
        const long moved = target - cur_;
        steps += moved < 0 ? -moved : moved;
        cur_ = target;
        return moved;
    }
    void goTop() override { cur_ = 0; }
    void goBottom() override { cur_ = n_ - 1; }
    long phyPos() const override { return cur_ + 1; }
    long pos() override { return cur_ + 1; }
    long lastPos() override { return n_; }
    bool atEnd() const override { return n_ == 0; }

    long reads = 0, steps = 0;

private:
    long n_;
    long cur_ = 0;
};

}  // namespace qttest
