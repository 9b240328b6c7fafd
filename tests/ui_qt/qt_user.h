#pragma once
// A user at the screen of the running program (Qt, offscreen): menu items chosen by
// their captions, windows met by their help ids and worked with real key and mouse
// events. The journey is a list of steps, taken in order as the program comes to them:
// a menu choice when no window is open, a window's steps when that window comes up.
// Message boxes are steps too, met over the window they belong to. (The offscreen platform
// shows no print preview: a printout goes out as if its preview was closed.)
// A window that is not the one expected, or that stays open after its steps past a
// time limit, fails the test and is closed, so that a wrong turn cannot hang the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "frame/veqmenu.h"
#include "qtshell.h"
#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/mainwindow.h"
#include "ui/qt/backend.h"
#include "ui/qt/dialogview.h"
#include "ui/qt/mainwindowview.h"
#include "xb/text.h"

namespace qttest {

// What the user does in one window.
class Window {
public:
    explicit Window(uiqt::DialogView& v) : v_(v) {}
    uiqt::DialogView& view() { return v_; }
    ui::Dialog& dialog() { return v_.dialog(); }

    // The widget of the entry bound to `name`; fails the test when there is none.
    QWidget* field(const std::string& name) {
        ui::Item* it = ui::headless::findItem(dialog(), name);
        QWidget* w = it ? v_.widgetOf(*it) : nullptr;
        if (!w) {
            std::string names;
            for (const ui::Item& i : dialog().items())
                if (i.anchor) names += i.anchor->name() + " ";
            ADD_FAILURE() << "no field " << name << " in " << dialog().helpId() << " \"" << dialog().title()
                          << "\", which has: " << names;
        }
        return w;
    }
    // A click into the field behind its text (where a blank field's padding is), then
    // the text typed: what lands in the field is what was typed.
    Window& type(const std::string& name, const std::string& text) {
        QWidget* w = field(name);
        if (!w) return *this;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2));
        QTest::keyClicks(w, QString::fromStdString(text));
        return *this;
    }
    // The field's text taken back with Backspace from its end, then what is typed.
    Window& retype(const std::string& name, const std::string& text) {
        QWidget* w = field(name);
        if (!w) return *this;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 6, w->height() / 2));
        const auto* edit = qobject_cast<QLineEdit*>(w);
        for (int i = edit ? int(edit->text().size()) : 0; i > 0; --i) QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, QString::fromStdString(text));
        return *this;
    }
    // A double click on a cell of the browse `id` (row and column from 0) as the windowing
    // system brings it: press, release, press, release through the window.
    Window& doubleClick(const std::string& id, int row, int column) {
        QTableView* t = v_.tableOf(id);
        if (!t) {
            ADD_FAILURE() << "no browse " << id << " in " << dialog().helpId();
            return *this;
        }
        QWindow* window = t->window()->windowHandle();
        const QRect cell = t->visualRect(t->model()->index(row, column));
        QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(t->viewport()->mapToGlobal(cell.center())));
        QCoreApplication::processEvents();
        return *this;
    }
    Window& key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v_, k);
        return *this;
    }
    // A click on the button with this caption.
    Window& click(const std::string& caption) {
        for (ui::Item& it : dialog().items())
            if (it.kind == ui::ItemKind::Button && xb::strtran(it.caption, "&", "") == caption) {
                if (QWidget* w = v_.widgetOf(it)) QTest::mouseClick(w, Qt::LeftButton);
                return *this;
            }
        ADD_FAILURE() << "no button " << caption << " in " << dialog().helpId();
        return *this;
    }

private:
    uiqt::DialogView& v_;
};

class User {
public:
    User(uiqt::QtBackend& be, QtShell& shell) : be_(be), shell_(shell) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { tick(); });
        poll_.start(20);
    }
    ~User() {
        if (!steps_.empty()) ADD_FAILURE() << "the journey stopped before: " << steps_.front().what;
    }

    // Chooses the menu item the captions lead to, once no window is open.
    User& menu(std::vector<std::string> path) {
        Step s;
        s.what = "menu " + joined(path);
        s.menu = std::move(path);
        steps_.push_back(std::move(s));
        return *this;
    }
    // Works in the next window, which must have `id` as its help id or begin its title.
    User& window(std::string id, std::function<void(Window&)> act) {
        Step s;
        s.what = "window " + id;
        s.id = std::move(id);
        s.act = std::move(act);
        steps_.push_back(std::move(s));
        return *this;
    }
    // Confirms the next message box, which must have `id` as its help id, with its first
    // button (OK, or "Ja" of a question), clicked.
    User& message(std::string id) {
        Step s;
        s.what = "message " + id;
        s.id = std::move(id);
        s.message = true;
        steps_.push_back(std::move(s));
        return *this;
    }
    // The help ids and titles of the windows that came, in order.
    const std::vector<std::string>& seen() const { return seen_; }

private:
    struct Step {
        std::string what;
        std::vector<std::string> menu;
        std::string id;
        std::function<void(Window&)> act;
        bool message = false;
    };

    // A message box over the running window: the step it must be, taken. Answers whether
    // one was there.
    bool messageOverWindow() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == handled_) return box != nullptr;
        handled_ = box;
        const std::string id = xb::alltrim(box->objectName().toStdString());
        seen_.push_back(id);
        if (steps_.empty() || !steps_.front().message || steps_.front().id != id) {
            ADD_FAILURE() << "came message " << id << ", expected "
                          << (steps_.empty() ? std::string("nothing") : steps_.front().what);
            box->reject();
            return true;
        }
        steps_.pop_front();
        QAbstractButton* button = box->buttons().front();
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        return true;
    }

    void tick() {
        if (messageOverWindow()) return;
        uiqt::DialogView* v = be_.running();
        if (v && v != current_) {
            current_ = v;
            ticks_ = 0;
            const std::string help = xb::alltrim(v->dialog().helpId()), title = v->dialog().title();
            seen_.push_back(help.empty() ? title : help);
            if (steps_.empty() || steps_.front().menu.size() || steps_.front().message ||
                (help != steps_.front().id && title.rfind(steps_.front().id, 0) != 0)) {
                ADD_FAILURE() << "came " << help << " \"" << title << "\", expected "
                              << (steps_.empty() ? std::string("nothing") : steps_.front().what);
                v->close();
                return;
            }
            // From a timer of its own, as the menu items: what the steps do may open the
            // next window inside them, and this poll must go on meanwhile.
            auto s = std::make_shared<Step>(std::move(steps_.front()));
            steps_.pop_front();
            QTimer::singleShot(0, v, [s, v] {
                Window w(*v);
                s->act(w);
            });
            return;
        }
        if (v) {
            // 15 seconds for a window that its steps should have ended.
            if (++ticks_ > 750) {
                ADD_FAILURE() << "window " << v->dialog().helpId() << " stayed open";
                v->close();
            }
            return;
        }
        if (steps_.empty() || steps_.front().menu.empty() || !shell_.view() || QApplication::activeModalWidget()) return;
        const std::vector<std::string> path = steps_.front().menu;
        steps_.pop_front();
        const std::string id = itemOf(path);
        QAction* action = id.empty() ? nullptr : shell_.view()->action(id);
        if (!action || !action->isEnabled()) {
            ADD_FAILURE() << "no enabled menu item " << joined(path);
            return;
        }
        // From a timer of its own: the item's windows run their own event loops.
        QTimer::singleShot(0, action, [action] { action->trigger(); });
    }

    static std::string itemOf(const std::vector<std::string>& path) {
        for (const auto& m : veq::mainWindow().menus()) {
            if (m.caption != path.at(0)) continue;
            const std::vector<ui::MenuItem>* items = &m.items;
            for (std::size_t i = 1; i < path.size(); ++i) {
                auto it = std::find_if(items->begin(), items->end(), [&](const ui::MenuItem& e) { return e.caption == path[i]; });
                if (it == items->end()) return {};
                if (i + 1 == path.size()) return it->id;
                items = &it->items;
            }
        }
        return {};
    }
    static std::string joined(const std::vector<std::string>& path) {
        std::string s;
        for (const auto& p : path) s += (s.empty() ? "" : " > ") + p;
        return s;
    }

    uiqt::QtBackend& be_;
    QtShell& shell_;
    QTimer poll_;
    std::deque<Step> steps_;
    QPointer<uiqt::DialogView> current_;
    QPointer<QMessageBox> handled_;
    int ticks_ = 0;
    std::vector<std::string> seen_;
};

}  // namespace qttest
