#pragma once
// The event loop of a test in place of the Qt front end's: chooses menu items of the
// program's main window by their captions, one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/menuframe.h"
#include "ui/mainwindow.h"

namespace veq::test {

// The event loop of a test: chooses menu items by their captions, one after the other,
// until the program ends or the steps run out (then the window is closed).
class ScriptShell : public Shell {
public:
    std::vector<std::vector<std::string>> choose;  // caption paths: {"~Ende", "~Beenden"}
    bool opened = false, looped = false, ended = false;
    std::string title;

    void openMainWindow(ui::MainWindow& w, int, int) override {
        opened = true;
        title = w.title();
    }
    void loop() override {
        looped = true;
        for (const auto& path : choose) {
            if (ended) break;
            const std::string id = find(mainWindow(), path);
            ASSERT_FALSE(id.empty()) << path.back();
            mainWindow().invoke(id);
        }
    }
    void end() override { ended = true; }

    static std::string find(ui::MainWindow& w, const std::vector<std::string>& path) {
        for (const auto& m : w.menus()) {
            if (m.caption != path[0]) continue;
            const std::vector<ui::MenuItem>* items = &m.items;
            for (std::size_t i = 1; i < path.size(); ++i) {
                const ui::MenuItem* next = nullptr;
                for (const auto& it : *items)
                    if (it.caption == path[i]) next = &it;
                if (!next) return {};
                if (i + 1 == path.size()) return next->id;
                items = &next->items;
            }
        }
        return {};
    }
};

}  // namespace veq::test
