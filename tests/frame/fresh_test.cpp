// A new installation made by the installation tool, started to the menu: the firm
// constants confirmed on both pages and found again by the next start.
#include <gtest/gtest.h>

#include "frame/menuframe.h"
#include "frame/veqmenu.h"
#include "frame_support.h"
#include "registration.h"
#include "script_shell.h"
#include "state/actions.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace veq {
namespace {

using test::ScriptShell;

const std::vector<std::string> kFirmConstants = {"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"};
const std::vector<std::string> kEnd = {"~Ende", "~Beenden"};

class NewInstallationStart : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ActionTable saved = actionTable();

    void SetUp() override {
        actionTable() = programActions();
        resetMainWindow();
    }
    void TearDown() override {
        actionTable() = saved;
        resetMainWindow();
    }
    // A run of the program whose start page is confirmed.
    static void startPage(ui::headless::Script& s) {
        s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    }
    // The run: the firm constants chosen, the program ended through its menu; no
    // message on the way.
    void run(ui::headless::Script& s) {
        ScriptShell shell;
        shell.choose = {kFirmConstants, kEnd};
        EXPECT_EQ(MAIN("", shell), 0);
        EXPECT_TRUE(shell.ended);
        EXPECT_EQ(endPath(), EndPath::Menu);
        s.verify();
        for (const auto& seen : s.record())
            EXPECT_NE(seen.kind, ui::headless::SeenKind::Message) << s.transcript();
    }
};

TEST_F(NewInstallationStart, FirmConstantsConfirmedOnBothPagesAreThereAfterARestart) {
    {
        ui::headless::Script s;
        startPage(s);
        s.dialog("H0400").type("pmin", "0.85").type("rnummer", "R-2027").press("OK");
        s.dialog("H0401").type("fikopf1", "Elektro Muster GmbH").type("fikopf2", "Hauptstraße 1").press("OK");
        run(s);
    }
    inst.startHere();
    resetMainWindow();
    {
        ui::headless::Script s;
        startPage(s);
        std::string pmin, rnummer, kopf1, kopf2;
        s.dialog("H0400")
            .check([&](ui::Dialog& d) {
                pmin = d.valueText(*ui::headless::findItem(d, "pmin"));
                rnummer = d.valueText(*ui::headless::findItem(d, "rnummer"));
            })
            .press("OK");
        s.dialog("H0401")
            .check([&](ui::Dialog& d) {
                kopf1 = d.valueText(*ui::headless::findItem(d, "fikopf1"));
                kopf2 = d.valueText(*ui::headless::findItem(d, "fikopf2"));
            })
            .press("Abbruch");
        run(s);
        EXPECT_EQ(xb::alltrim(pmin), "0,8500");
        EXPECT_EQ(xb::alltrim(rnummer), "R-2027");
        EXPECT_EQ(xb::rtrim(kopf1), "Elektro Muster GmbH");
        EXPECT_EQ(xb::rtrim(kopf2), "Hauptstraße 1");
    }
}

}  // namespace
}  // namespace veq
