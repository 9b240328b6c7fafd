#pragma once
// The application frame under test: a fresh installation with its master set, the
// scripted front end, an empty main window and the action registry as the test sets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/frontend.h"
#include "data/masterset.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/startcount.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"

namespace veq::test {

namespace fs = std::filesystem;

class FrameTest : public ::testing::Test {
protected:
    Installation inst;
    Frontend front;
    dbf::Workspace& ws = dbf::workspace();
    fs::path driveF = inst.root() / "f";
    ActionTable savedActions = programActions();

    void SetUp() override {
        actionTable() = savedActions;
        resetMainWindow();
        menuBar() = MenuBar{};
        clearProgramEnd();
        g<Session>().exepfad = inst.driveFolder("VEQ");
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        g<Folders>().archpfad = inst.driveFolder("ARCHIV");
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
    }
    void TearDown() override {
        releaseStartSlot();
        actionTable() = savedActions;
        resetMainWindow();
        menuBar() = MenuBar{};
    }

    // The registry holds only what the test names (each recording its calls).
    void onlyActions(const std::vector<std::string>& names) {
        actionTable().clear();
        for (const auto& n : names) registerAction(n, [this, n] { calls.push_back(n); });
    }
    void keepActions(const std::vector<std::string>& names) {
        ActionTable kept;
        for (const auto& n : names) {
            auto it = savedActions.find(n);
            if (it != savedActions.end()) kept[n] = it->second;
        }
        actionTable() = kept;
    }
    std::vector<std::string> calls;

    // A table of the catalogue in a folder of drive F: ("LOCAL").
    void table(const std::string& folder, const std::string& name) { makeCatalogueTable(inst.folder(folder), name); }
};

// The entries of a menu or submenu, as captions.
inline std::vector<std::string> captions(const std::vector<ui::MenuItem>& items) {
    std::vector<std::string> out;
    for (const auto& it : items) out.push_back(it.caption);
    return out;
}

inline const ui::Menu* topMenu(ui::MainWindow& w, const std::string& caption) {
    for (const auto& m : w.menus())
        if (m.caption == caption) return &m;
    return nullptr;
}

inline const ui::MenuItem* entry(const std::vector<ui::MenuItem>& items, const std::string& caption) {
    for (const auto& it : items)
        if (it.caption == caption) return &it;
    return nullptr;
}

}  // namespace veq::test
