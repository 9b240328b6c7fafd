// The workstation settings dialog, run through the scripted front end.
#include <gtest/gtest.h>

#include "dbf/workspace.h"
#include "frame/hfarbsele.h"
#include "frame/varinit.h"
#include "frame_support.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

using test::FrameInstallation;

// Reads the stored switch from the table itself, through work area 250, so a test can tell what
// reached the file from what the dialog loaded into the globals. The area is closed again before
// the value is returned.
std::string v801() {
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native("C:\\VEQ\\STAMM\\FIKONST7.DBF"), "F7", dbf::OpenMode::Shared);
    std::string v = a.fieldGet("V801").text();
    a.close();
    return v;
}

// The member `inst` is built before the constructor's body runs, so varinit() finds the
// installation in place. Closing all areas afterwards makes hfarbsele() start without tables left
// open by the start-up.
struct Started {
    FrameInstallation inst;
    Started() {
        ui::headless::Script s;
        varinit();
        dbf::workspace().closeAll();
    }
};

TEST(Hfarbsele, StoresAndLoadsTheSettings) {
    Started st;
    ui::headless::Script s;
    s.dialog("H0470")
        .type("WCOL", "99")
        .key(ui::key::Tab)
        .expectFocus("WCOL")  // 99 columns are refused
        .type("WCOL", "150")
        .type("MWARTEZEIT", "3")
        .type("COLOR2", "16")
        .key(ui::key::Tab)
        .expectFocus("COLOR2")
        .type("COLOR2", "-5")
        .type("geringbs", "x")
        .press("OK");
    hfarbsele();
    s.verify();
    EXPECT_DOUBLE_EQ(g<Workstation>().wcol, 150);
    EXPECT_DOUBLE_EQ(g<Messages>().wz, 3);
    EXPECT_DOUBLE_EQ(g<StartUp>().wlang, 7);
    EXPECT_EQ(g<Workstation>().color2, -5);
    EXPECT_TRUE(g<FirmSettings>().bs1280);
    EXPECT_EQ(v801(), "X");
    // The line follows the accepted width: 150 columns give 148 underscores and a closing blank,
    // 149 characters.
    EXPECT_EQ(g<Workstation>().w_rahmtext3, std::string(148, '_') + " ");
}

TEST(Hfarbsele, EscWritesNoSwitchAndLoadsNothing) {
    Started st;
    ui::headless::Script s;
    s.dialog("H0470").type("MWARTEZEIT", "5").type("geringbs", "J").key(ui::key::Esc);
    hfarbsele();
    s.verify();
    // The typed 5 and "J" are both dropped: the globals keep their values from the start, and the
    // table still holds "N".
    EXPECT_DOUBLE_EQ(g<Messages>().wz, 1);
    EXPECT_FALSE(g<FirmSettings>().bs1280);
    EXPECT_EQ(v801(), "N");
}

TEST(Hfarbsele, ColourListSetsItsHelpId) {
    Started st;
    ui::headless::Script s;
    // The Esc is meant for H0470 once the colour list S0231, opened by the button, has closed.
    s.dialog("H0470").press("Farben").key(ui::key::Esc);
    s.dialog("S0231").press("OK");
    hfarbsele();
    s.verify();
    EXPECT_EQ(g<DialogState>().wnr, "S0231");
}

TEST(Hfarbsele, AppendsTheRecordOfAMissingApplication) {
    Started st;
    // Set after Started, whose constructor resets the globals and would lose the 2.
    g<Network>().mapp = 2;
    ui::headless::Script s;
    // Neither -1 is an expected value, so a check that never ran fails the test.
    double wx = -1, wrow = -1;
    s.dialog("H0470")
        .check([&](ui::Dialog&) {
            dbf::WorkArea& a = dbf::workspace().area(area::WFENSTER);
            wx = a.fieldGet("WX").number();
            wrow = a.fieldGet("WROW").number();
        })
        .press("OK");
    hfarbsele();
    s.verify();
    EXPECT_DOUBLE_EQ(wx, 0);
    EXPECT_DOUBLE_EQ(wrow, 40);
    EXPECT_EQ(g<Workstation>().textfont, "9.Arial");
}

}  // namespace
}  // namespace veq
