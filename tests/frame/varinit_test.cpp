// The globals after the start-up state was set up on a new installation.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/varinit.h"
#include "frame/vorgaben.h"
#include "frame_support.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {
namespace {

using test::FrameInstallation;

TEST(Varinit, GoldenGlobalsOnNewInstallation) {
    FrameInstallation inst;
    ui::headless::Script s;  // the start of a new installation shows nothing
    xb::setCenturySetting(true);
    varinit();
    s.verify();
    EXPECT_TRUE(s.record().empty()) << s.transcript();

    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(g<Session>().version, "8.0.720");
    EXPECT_EQ(g<Session>().stand, "08.05.24");
    // Dates show two-digit years from now on.
    EXPECT_FALSE(xb::centurySetting());
    EXPECT_EQ(xb::len(xb::dtoc(g<Session>().arbdatum)), 8u);
    // Folders of the path table.
    EXPECT_EQ(g<Folders>().stpfad, "\\VEQ\\STAMM\\");
    EXPECT_EQ(g<Folders>().veqpfad, "\\VEQ\\VEQ\\");
    EXPECT_EQ(g<Folders>().pfad, g<Folders>().veqpfad);
    EXPECT_EQ(g<Folders>().flpfad, "\\VEQ\\VEQ\\");
    // The list folder is shared; this program's work tables lie in a folder of its own.
    EXPECT_EQ(g<Folders>().korvalpfad, "\\VEQ\\KORVAL\\");
    EXPECT_EQ(g<Folders>().alpfad, "\\VEQ\\KORVAL\\AP01\\");
    EXPECT_EQ(g<PrintOptions>().datapfad, g<Folders>().alpfad);
    EXPECT_EQ(g<PrintOptions>().rrwpfad, "\\VEQ\\KORVAL\\");
    EXPECT_EQ(g<Folders>().localpfad, "C:\\VEQ\\");
    EXPECT_EQ(g<Folders>().upzielpfad, "C:\\VEQ\\KORVAL\\");
    EXPECT_EQ(g<Session>().officepfad, "\\VEQ\\OFFICE\\");
    EXPECT_EQ(g<Folders>().vorlagenpfad, "\\VEQ\\VORLAGEN\\");
    EXPECT_EQ(g<Folders>().kdpfad, "\\VEQ\\KD\\");
    EXPECT_EQ(g<Session>().exepfad, "\\VEQ\\");
    EXPECT_EQ(g<Folders>().digispfad, "\\VEQ\\UGS\\");
    EXPECT_EQ(g<Folders>().bildpfad2, g<Folders>().bildpfad);
    EXPECT_EQ(g<Folders>().sichpfad, "\\VEQ\\SICH\\");
    // The table lies in c:\veq\: a key without a row answers the start folder, here the root.
    EXPECT_EQ(g<Session>().uverz, "\\");
    EXPECT_EQ(g<Folders>().adresspfad, "\\");
    EXPECT_EQ(g<Folders>().impfad, "\\VEQ\\IMPORT\\");
    EXPECT_TRUE(std::filesystem::is_directory(inst.root() / "VEQ" / "SICH"));

    // Firm constants (FIKONST1).
    EXPECT_EQ(g<Network>().plwdf, "C");
    EXPECT_EQ(g<DocumentContext>().lwdf, "C");
    EXPECT_EQ(g<FirmSettings>().xlwdf, "C");
    EXPECT_DOUBLE_EQ(g<FirmSettings>().pmin, 1.0);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pminfiko, 1.0);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().minfaktor, 1.0);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().ustzdf, 19.0);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().mustz, 19.0);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().kgfiko, 1.0);
    EXPECT_DOUBLE_EQ(g<Session>().cupreis, 0.0);
    EXPECT_EQ(g<Network>().artlaenge, 40);
    EXPECT_EQ(xb::rtrim(g<FirmSettings>().lpzdf), "1");
    EXPECT_EQ(g<FirmSettings>().schnitt, "N");
    EXPECT_EQ(g<PrintOptions>().ausgabe, "PRN     ");
    EXPECT_EQ(g<FirmSettings>().var_03, "N ");
    // Firm switches (FIKONST2).
    EXPECT_EQ(g<Network>().match, "J");
    EXPECT_EQ(g<Session>().vorart, "A");
    EXPECT_EQ(g<DocumentContext>().vor, "N");
    EXPECT_EQ(g<FirmSettings>().minschalter, "J");
    EXPECT_EQ(g<Session>().firma, "J");
    EXPECT_EQ(g<Session>().firma1, "J");
    EXPECT_EQ(g<FirmSettings>().minart, "N");
    EXPECT_EQ(g<FirmSettings>().rrkopie, "N");
    EXPECT_EQ(g<FirmSettings>().adrfont, "1N");
    EXPECT_FALSE(g<FrameState>().istest || g<FrameState>().istest1 || g<FrameState>().istest4);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().prozfarbe, 7);
    // Option flags (FIKONST7) and printers (FIKONST8).
    EXPECT_FALSE(g<FirmSettings>().bs1280);
    EXPECT_EQ(g<FrameState>().v802, "X");
    EXPECT_EQ(g<Messages>().v803, "N");
    EXPECT_EQ(g<DocumentContext>().leistdat, "N");
    EXPECT_EQ(g<FirmSettings>().markzeichen, "\x11");
    EXPECT_FALSE(g<DocumentContext>().lskexist);
    EXPECT_EQ(g<FirmSettings>().bildart, "N");
    EXPECT_FALSE(g<Network>().massneu);
    EXPECT_EQ(g<FirmSettings>().debkrex, "N");
    EXPECT_DOUBLE_EQ(g<PrintOptions>().kopiezahl, 1);
    EXPECT_EQ(g<PrintOptions>().vorschau1, "J");
    EXPECT_EQ(g<PrintOptions>().testf, "N");
    // The workstation's window settings record.
    EXPECT_EQ(g<StartUp>().w_titel, "VEQ-Service");
    EXPECT_EQ(g<Workstation>().textfont, "9.Arial");
    EXPECT_EQ(g<Workstation>().textfont1, "9.Arial fett");
    EXPECT_EQ(g<Workstation>().feldfont, "10.Tahoma");
    EXPECT_EQ(g<Workstation>().memofont, "10.Tahoma");
    // A new installation's frame is as wide as its columns: the scale factors are 1.
    EXPECT_DOUBLE_EQ(g<Workstation>().wx, 1);
    EXPECT_DOUBLE_EQ(g<Workstation>().wy, 1);
    EXPECT_DOUBLE_EQ(g<Workstation>().wcol, 200);
    EXPECT_DOUBLE_EQ(g<Messages>().wz, 1);
    EXPECT_DOUBLE_EQ(g<Messages>().wz1, 4);
    EXPECT_DOUBLE_EQ(g<StartUp>().sh1, 20);
    EXPECT_EQ(g<Workstation>().w_rahmtext3, std::string(198, '_') + " ");
    EXPECT_EQ(g<StartUp>().meldezeile, std::string(197, ' '));
    // Lists and label texts.
    EXPECT_EQ(xb::len(g<DocumentContext>().m_ausschluss), 255u);
    EXPECT_EQ(xb::substr(g<DocumentContext>().m_ausschluss, 15 * 16 + 1, 15), xb::padr("LEERZEILE", 15));
    EXPECT_EQ(xb::len(g<DocumentContext>().ausschluss), 270u);
    EXPECT_NE(g<DocumentContext>().ausschluss.find(xb::padr("LOHN", 15)), std::string::npos);
    EXPECT_EQ(g<DocumentContext>().ausschluss.find(xb::padr("LOHNX", 15)), std::string::npos);
    EXPECT_EQ(xb::substr(g<DocumentContext>().ausschluss, 256, 15), xb::padr("E", 15));
    EXPECT_EQ(g<LabelTexts>().masktex33a, "Rechnung");
    EXPECT_EQ(g<LabelTexts>().masktex40, "Zahlung bis: ");
    EXPECT_EQ(g<LabelTexts>().sliste, " -,.$%&()#");
    // The hints are padded to the dialog width less the room of the key hint.
    EXPECT_EQ(g<StartUp>().mtext[2], xb::padr("Suche mit 0", 180) + "Abbruch = ESC ");
    EXPECT_EQ(g<StartUp>().mtext[1], std::string(180, ' ') + "Abbruch = ESC ");
    EXPECT_EQ(g<StartUp>().mtext[0], std::string(200, ' '));
    // Help ids, the rest of the start state.
    EXPECT_EQ(g<DocumentContext>().wnr1, "H9999  ");
    EXPECT_EQ(g<DocumentContext>().vwnr[36], "VWNR");
    EXPECT_EQ(g<DialogState>().wnr9, "WNR");
    EXPECT_EQ(g<DialogState>().persnrsuch.text(), "     ");
    EXPECT_EQ(g<PrintOptions>().ctargetfile, "xx");
    EXPECT_TRUE(g<RunState>().pass);
    EXPECT_TRUE(g<DocumentContext>().f8ok);
    EXPECT_EQ(g<DocumentContext>().usteuer, "J");
    EXPECT_EQ(g<FirmSettings>().valutadf, "EUR");
    EXPECT_EQ(g<Folders>().druckpfad, g<Folders>().stpfad);
    EXPECT_TRUE(xb::exactSetting());
    // Work areas the start leaves open.
    EXPECT_TRUE(dbf::workspace().area(area::DEBIT).used());
    EXPECT_TRUE(dbf::workspace().area(area::ARTIKEL).used());
}

TEST(Varinit, ReportVersionStampedWhenOlder) {
    struct Case {
        const char* stored;
        bool message;
        const char* after;
    };
    for (const Case c : {Case{"715", true, "720"}, Case{"   ", true, "720"}, Case{"720", false, "720"},
                         Case{"800", false, "800"}}) {
        FrameInstallation inst;
        const auto file = inst.root() / "VEQ" / "VERSNR.DBF";
        testsupport::makeTableByName(file, {{"VERSNR", 'C', 3, 0}, {"DATUM", 'D', 8, 0}}, {{{"VERSNR", c.stored}}});
        ui::headless::Script s;
        if (c.message) s.message("H9011");
        varinit();
        s.verify();
        if (c.message) {
            EXPECT_EQ(s.record().at(0).lines.at(1), "Reportdaten werden auf Version 720 aktualisiert        ");
        }
        dbf::WorkArea& a = dbf::workspace().area(250);
        a.open(file.string(), "VERSNR", dbf::OpenMode::Shared);
        EXPECT_EQ(a.fieldGet("VERSNR").text(), c.after) << c.stored;
        if (c.message) {
            EXPECT_EQ(a.fieldGet("DATUM").date(), g<Session>().arbdatum);
        }
        a.close();
    }
}

}  // namespace
}  // namespace veq
