// The smoke run: a new installation made by the installation tool, the program started
// to its menu, and every enabled item of the menu opened and left as a user would leave
// it (Esc, else "Abbruch", else "N"). None may end the program or show an error. The
// items are those of the menu the program builds from its one registration list, so
// every function a later subsystem registers is walked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/veqmenu.h"
#include "frame_support.h"
#include "os/launcher.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/framestate.h"
#include "ui/backend.h"
#include "ui/dialog.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// A user who confirms the start page and leaves whatever comes then: a dialog with Esc,
// then with its "Abbruch" button, then by answering "N"; a question with no; a file
// dialog or font picker cancelled. It records what it saw, per menu item.
class LeavingUser : public ui::Backend {
public:
    struct Seen {
        std::string what;  // "dialog", "message", ...
        std::string text;  // the title and help id, or the message's lines
    };
    std::vector<Seen> seen;
    std::vector<std::string> stuck;  // dialogs none of the ways could leave

    LeavingUser() : previous_(ui::setBackend(this)) {}
    ~LeavingUser() override { ui::setBackend(previous_); }
    LeavingUser(const LeavingUser&) = delete;
    LeavingUser& operator=(const LeavingUser&) = delete;

    void run(ui::Dialog& d) override {
        // The start page is left with Enter, not with Esc: the program would end there.
        if (xb::alltrim(d.title()) == "VEQ Auftragsbearbeitung - Startseite") {
            d.key(ui::key::Enter);
            return;
        }
        seen.push_back({"dialog", xb::alltrim(d.title()) + " (" + xb::alltrim(d.helpId()) + ")"});
        // An item that keeps opening dialogs would never return to the menu.
        if (++dialogs_ > kMaxDialogs) throw std::runtime_error("mehr als 40 Dialoge: " + d.title());
        d.key(ui::key::Esc);
        if (!d.ended())
            if (ui::Item* cancel = button(d, "Abbruch")) d.press(*cancel);
        if (!d.ended()) {
            d.key('N');
            d.key(ui::key::Enter);
        }
        if (!d.ended()) stuck.push_back(d.dump());
    }
    void show(ui::Dialog& d) override { seen.push_back({"window", xb::alltrim(d.title())}); }
    void close(ui::Dialog&) override {}
    bool messageBox(const ui::MessageBox& box) override {
        std::string text;
        for (const auto& l : box.lines) text += xb::alltrim(l) + " / ";
        seen.push_back({"message", text});
        return !box.yesNo;
    }
    std::vector<std::string> fileDialog(const ui::FileDialog&) override { return {}; }
    std::optional<std::string> fontPicker(const std::string&) override { return std::nullopt; }

    // Starts the record of the next menu item.
    void nextItem() {
        seen.clear();
        stuck.clear();
        dialogs_ = 0;
    }
    std::string transcript() const {
        std::ostringstream out;
        for (const auto& s : seen) out << "  " << s.what << ": " << s.text << "\n";
        return out.str();
    }

private:
    static constexpr int kMaxDialogs = 40;
    static ui::Item* button(ui::Dialog& d, const std::string& caption) {
        for (auto& it : d.items())
            if (it.kind == ui::ItemKind::Button && xb::alltrim(xb::strtran(it.caption, "~", "")) == caption) return &it;
        return nullptr;
    }
    ui::Backend* previous_;
    int dialogs_ = 0;
};

// A message that reports a failure: the action frame's error window, a missing or
// unreadable file, an end of the program.
bool reportsAnError(const std::string& message) {
    for (const char* sign : {"Fehler", "existiert nicht", "beendet", "abgebrochen", "nicht geöffnet", "nicht vorhanden"})
        if (message.find(sign) != std::string::npos) return true;
    return false;
}

// A menu item, by the captions that lead to it.
struct Leaf {
    std::string id;
    std::string path;
};

void collect(const std::vector<ui::MenuItem>& items, const std::string& path, std::vector<Leaf>& out) {
    for (const auto& it : items) {
        if (it.separator()) continue;
        const std::string here = path + " > " + it.caption;
        if (!it.items.empty()) collect(it.items, here, out);
        else out.push_back({it.id, here});
    }
}

// The event loop of the run: every enabled item once, each checked as it returns; then
// the program's own end.
class SmokeShell : public Shell {
public:
    SmokeShell(LeavingUser& user, bool testSwitches) : user_(user), testSwitches_(testSwitches) {}
    std::set<std::string> walked;  // ids of the items opened and left
    bool ended = false;

    // The window opens after the settings were read and before the menu is built: the
    // firm's test switches, when asked for, add their items to the menu here.
    void openMainWindow(ui::MainWindow&, int, int) override {
        if (!testSwitches_) return;
        auto& f = g<FrameState>();
        f.istest = f.istest1 = f.istest2 = f.istest3 = f.istest4 = true;
    }
    void end() override { ended = true; }
    void loop() override {
        std::vector<Leaf> leaves;
        for (const auto& m : mainWindow().menus()) collect(m.items, m.caption, leaves);
        for (const Leaf& leaf : leaves) {
            const auto entry = menuBar().entries.find(leaf.id);
            if (entry != menuBar().entries.end() && entry->second.kind == ItemKind::End) continue;
            if (!mainWindow().enabled(leaf.id)) continue;
            user_.nextItem();
            EXPECT_TRUE(mainWindow().invoke(leaf.id)) << leaf.path;
            walked.insert(leaf.id);
            EXPECT_FALSE(programEndRequested() || ended) << leaf.path << " ended the program\n" << user_.transcript();
            if (programEndRequested() || ended) return;
            EXPECT_TRUE(user_.stuck.empty()) << leaf.path << " could not be left:\n" << user_.stuck.front();
            for (const auto& s : user_.seen)
                EXPECT_FALSE(s.what == "message" && reportsAnError(s.text)) << leaf.path << "\n" << user_.transcript();
            EXPECT_TRUE(mainWindow().menusEnabled()) << leaf.path;
        }
        for (const Leaf& leaf : leaves) {
            const auto entry = menuBar().entries.find(leaf.id);
            if (entry != menuBar().entries.end() && entry->second.kind == ItemKind::End) mainWindow().invoke(leaf.id);
        }
    }

private:
    LeavingUser& user_;
    bool testSwitches_;
};

// The run on the menu of a new installation, and on the menu of a firm whose test
// switches add the items of functions still being tried out.
class SmokeRun : public ::testing::TestWithParam<bool> {};

TEST_P(SmokeRun, EveryEnabledMenuItemOpensAndLeavesOnANewInstallation) {
    test::FrameInstallation inst;  // made by the installation tool's function
    const ActionTable saved = actionTable();
    actionTable() = programActions();
    resetMainWindow();
    os::ScopedRecordingLauncher launcher;  // outside programs are asked for, not started
    LeavingUser user;
    SmokeShell shell(user, GetParam());
    // "T": the test item of "~Programme" is in the menu too.
    EXPECT_EQ(MAIN("T", shell), 0);
    EXPECT_EQ(endPath(), EndPath::Menu) << "the run ends through ~Beenden";

    // Every function of the registration list that an item of the menu calls was walked.
    const ActionTable program = programActions();
    for (const auto& [id, e] : menuBar().entries) {
        if (e.kind != ItemKind::Framed || !program.contains(xb::lower(e.function))) continue;
        if (mainWindow().enabled(id)) { EXPECT_TRUE(shell.walked.contains(id)) << e.caption << " " << e.function; }
    }
    EXPECT_GE(shell.walked.size(), 10u) << "the walk reached the menu";
    EXPECT_FALSE(fs::exists(os::native(errorLogName()))) << "an action failed";

    actionTable() = saved;
    resetMainWindow();
}

INSTANTIATE_TEST_SUITE_P(Menus, SmokeRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithTheTestSwitches" : "AsInstalled"; });

}  // namespace
}  // namespace veq
