// The seventeen runners: the handler each installs, whether it fits the window, what
// becomes of the window, whether it copies wnr to wnr9, the start blocks, and that the
// list is empty afterwards whatever the answer.
#include <gtest/gtest.h>

#include "data/myhandler.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace {

using namespace veq;
using Handler = int (*)(const ui::Event&, ui::Dialog&, ui::Item*);
using RunnerFn = bool (*)(ui::GetList&, const std::string&);

// Two facts checked after a run tell the three apart: whether the script's record says closed, and
// whether DialogState's odialog is set. Destroyed is closed without odialog, HandedBack is open
// with it, Kept is open without it.
enum class Window { Destroyed, HandedBack, Kept };

// A null handler means that no plain function of the Handler type is installed. atOnce marks a
// runner that returns without waiting for an answer, so the script presses no button and the
// result is false in both rounds.
struct RunnerCase {
    const char* name;
    RunnerFn run;
    Handler handler;
    bool fit;
    Window window;
    bool atOnce;
    bool copiesWnr;
};

const RunnerCase runners[] = {
    {"ReadGui", ReadGui, nullptr, true, Window::Destroyed, false, true},
    {"ReadGuiNoDestroy", ReadGuiNoDestroy, nullptr, true, Window::HandedBack, false, true},
    {"ReadGuiNoDestroy1", ReadGuiNoDestroy1, nullptr, true, Window::HandedBack, true, true},
    {"ReadGui0", ReadGui0, nullptr, false, Window::Destroyed, false, false},
    {"ReadGuiOK", ReadGuiOK, MyHandlerOK, true, Window::Destroyed, false, false},
    {"ReadGui1", ReadGui1, nullptr, true, Window::Destroyed, false, false},
    {"ReadGui2", ReadGui2, nullptr, true, Window::Destroyed, false, false},
    {"ReadGui3", ReadGui3, MyHandler3, true, Window::Destroyed, false, false},
    {"ReadGui4", ReadGui4, MyHandler4, true, Window::Destroyed, false, false},
    {"ReadGuiE", ReadGuiE, MyHandlerE, true, Window::Destroyed, false, false},
    {"ReadGuiTab", ReadGuiTab, MyHandlerTAB, true, Window::Destroyed, false, false},
    {"ReadGuiEpfu", ReadGuiEpfu, MyHandlerEPfu, true, Window::Destroyed, false, true},
    {"ReadGuiBrowseE", ReadGuiBrowseE, MyHandlerE, true, Window::Destroyed, false, false},
    {"ReadGuiPGDN", ReadGuiPGDN, MyHandlerPGDN, true, Window::Destroyed, false, false},
    {"ReadGuiPGDNunfit", ReadGuiPGDNunfit, MyHandlerPGDN, false, Window::Destroyed, false, false},
    {"ReadGuiRadio", ReadGuiRadio, MyHandlerRadio, false, Window::Destroyed, false, false},
    {"ReadGuiPGDNNO", ReadGuiPGDNNO, MyHandlerPGDN, true, Window::Kept, false, false},
};

class Runner : public ::testing::TestWithParam<RunnerCase> {
protected:
    // The runners work on process-wide state reached through g<>(), so it is reset on both sides
    // of a test; a leftover wnr or odialog would otherwise reach the next row.
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }

    // A dialog with a field, a browse, a radio group and the two buttons.
    ui::GetList dialog() {
        // The ids matter to the checks: BROWSE and RADIO are the names the test puts into
        // DialogState, and the first field, given no id here, is expected to answer to GET_1.
        ui::GetList gl;
        gl.get(1, 10, UI_ANCHOR(name));
        gl.browse(2, 10, 30, 5, std::make_shared<ui::ArraySource>(std::vector<xb::Array>{{xb::Value("a")}}))
            .withId("BROWSE");
        gl.radio(8, 10, {"eins", "zwei"}, UI_ANCHOR(choice)).withId("RADIO");
        gl.button(20, 0, "OK", ui::ends(ui::Confirmed));
        gl.button(20, 19, "Abbruch", ui::ends(ui::Cancelled));
        return gl;
    }
    std::string name = "    ";
    int choice = 1;
};

TEST_P(Runner, SwitchesOfTheRunner) {
    const RunnerCase& c = GetParam();
    // Each runner goes through twice, ended with Abbruch and then with OK, on reset globals and
    // with a new list, since a run empties the list it gets.
    for (bool confirm : {false, true}) {
        resetGlobals();
        g<DialogState>().wnr = "H1234";
        // Differs from wnr, so a runner that leaves wnr9 alone (ALT) can be told from one that
        // copies (H1234).
        g<DialogState>().wnr9 = "ALT";
        g<Workstation>().winx = 1024;
        g<Workstation>().winy = 600;
        g<Workstation>().textfont = "9.Arial";
        g<Workstation>().feldfont = "11.Tahoma";
        // All six values differ, so a mix-up shows: the focus background must be color5 = 6, and a
        // runner that took color4 would deliver 12.
        g<Workstation>().color1 = 3, g<Workstation>().color2 = 4, g<Workstation>().color3 = 5, g<Workstation>().color4 = 12, g<Workstation>().color5 = 6, g<Workstation>().color6 = 9;
        g<DialogState>().oBrowse = "BROWSE";
        g<DialogState>().oVBrowse = "BROWSE";
        g<DialogState>().odcradio = "RADIO";

        ui::headless::Script s;
        ui::ReadOptions seen;
        std::string focusAtStart, reference;
        // Copies options and ids out while the window is up, because the dialog may be destroyed
        // by the time the runner returns.
        auto look = [&](ui::Dialog& d) {
            seen = d.options();
            focusAtStart = d.focus() ? d.focus()->id : "";
            reference = d.reference() ? d.reference()->id : "";
        };
        auto& e = c.atOnce ? s.window("H1234") : s.dialog("H1234");
        e.check(look);
        if (!c.atOnce) e.press(confirm ? "OK" : "Abbruch");

        ui::GetList list = dialog();
        const bool answer = c.run(list, "Titel");
        EXPECT_EQ(answer, confirm && !c.atOnce);
        EXPECT_EQ(g<DialogState>().lStatus, answer);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(g<DialogState>().wnr9, c.copiesWnr ? "H1234" : "ALT");
        EXPECT_EQ(seen.fit, c.fit);
        EXPECT_EQ(seen.winx, 1024);
        EXPECT_EQ(seen.winy, 600);
        EXPECT_EQ(seen.textFont, "9.Arial");
        EXPECT_EQ(seen.fieldFont, "11.Tahoma");
        EXPECT_EQ(seen.colours.text, 3);
        EXPECT_EQ(seen.colours.background, 4);
        EXPECT_EQ(seen.colours.focusText, 5);
        EXPECT_EQ(seen.colours.focusBackground, 6);
        EXPECT_EQ(seen.colours.fieldBackground, 9);
        // target() gives null for an empty handler and also for one that holds another type of
        // callable, so the pointer is tested before it is read.
        const Handler* h = seen.handler ? seen.handler.target<Handler>() : nullptr;
        EXPECT_EQ(h ? *h : nullptr, c.handler);
        // The browse is named in the globals in every round, yet only the rows with these two
        // handlers may have a reference item.
        const bool handsBrowse = c.handler == MyHandler3 || c.handler == MyHandler4;
        EXPECT_EQ(reference, handsBrowse ? "BROWSE" : "");
        const std::string name(c.name);
        EXPECT_EQ(focusAtStart, name == "ReadGuiBrowseE" ? "BROWSE" : name == "ReadGuiRadio" ? "RADIO" : "GET_1");

        ASSERT_EQ(s.record().size(), 1u);
        EXPECT_EQ(s.record()[0].closed, c.window == Window::Destroyed);
        EXPECT_EQ(g<DialogState>().odialog != nullptr, c.window == Window::HandedBack);
        // A handed-back window stays open until destroy() is called through odialog; the same
        // record entry must then say closed.
        if (g<DialogState>().odialog) {
            g<DialogState>().odialog->destroy();
            EXPECT_TRUE(s.record()[0].closed);
        }
        s.verify();
        g<DialogState>().odialog.reset();
        if (c.window == Window::Kept) {
            // The window nobody got back stays up until the next dialog opens.
            ui::GetList next;
            next.button(1, 1, "OK", ui::ends(ui::Confirmed));
            s.dialog("").press("OK");
            ReadGui(next, "Weiter");
            EXPECT_TRUE(s.record()[0].closed);
        }
    }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, Runner, ::testing::ValuesIn(runners),
                         [](const auto& info) { return std::string(info.param.name); });

// The list has no buttons, so the answer can come from the key alone: through ReadGuiPGDN, PgDn
// gives true and Esc gives false.
TEST(Runners, EscTakesTheDialogsOrdinaryCourseAndLeavesEscaAlone) {
    struct Case {
        const char* name;
        RunnerFn run;
        int key;
        bool answer;
    };
    const Case cases[] = {
        {"PgDn confirms ReadGuiPGDN", ReadGuiPGDN, ui::key::PgDn, true},
        {"Esc cancels ReadGuiPGDN", ReadGuiPGDN, ui::key::Esc, false},
        {"PgUp confirms ReadGuiTab", ReadGuiTab, ui::key::PgUp, true},
        {"Esc cancels ReadGuiTab", ReadGuiTab, ui::key::Esc, false},
        {"Esc cancels ReadGui", ReadGui, ui::key::Esc, false},
    };
    for (const auto& c : cases) {
        resetGlobals();
        ui::headless::Script s;
        std::string a = " ";
        ui::GetList list;
        list.get(1, 10, UI_ANCHOR(a));
        list.get(2, 10, ui::anchor(a, "b"));
        s.dialog("").key(c.key);
        EXPECT_EQ(c.run(list, "T"), c.answer) << c.name;
        EXPECT_FALSE(g<DialogState>().esca) << c.name;
    }
}

}  // namespace
