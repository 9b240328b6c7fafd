// The globals after the start-up state was set up on a new installation.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/areas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/varinit.h"
#include "frame/vorgaben.h"
#include "frame_support.h"
#include "os/filetools.h"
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
    const Globals& G = g();

    EXPECT_FALSE(G.esca);
    EXPECT_EQ(G.version, "8.0.720");
    EXPECT_EQ(G.stand, "08.05.24");
    // Dates show two-digit years from now on.
    EXPECT_FALSE(xb::centurySetting());
    EXPECT_EQ(xb::len(xb::dtoc(G.arbdatum)), 8u);
    // Folders of the path table.
    EXPECT_EQ(G.stpfad, "\\VEQ\\STAMM\\");
    EXPECT_EQ(G.veqpfad, "\\VEQ\\VEQ\\");
    EXPECT_EQ(G.pfad, G.veqpfad);
    EXPECT_EQ(G.flpfad, "\\VEQ\\VEQ\\");
    EXPECT_EQ(G.alpfad, "\\VEQ\\KORVAL\\");
    EXPECT_EQ(G.datapfad, G.alpfad);
    EXPECT_EQ(G.rrwpfad, "\\VEQ\\KORVAL\\");
    EXPECT_EQ(G.localpfad, "C:\\VEQ\\");
    EXPECT_EQ(G.upzielpfad, "C:\\VEQ\\KORVAL\\");
    EXPECT_EQ(G.officepfad, "\\VEQ\\OFFICE\\");
    EXPECT_EQ(G.vorlagenpfad, "\\VEQ\\VORLAGEN\\");
    EXPECT_EQ(G.kdpfad, "\\VEQ\\KD\\");
    EXPECT_EQ(G.exepfad, "\\VEQ\\");
    EXPECT_EQ(G.digispfad, "\\VEQ\\UGS\\");
    EXPECT_EQ(G.bildpfad2, G.bildpfad);
    EXPECT_EQ(G.sichpfad, "\\VEQ\\SICH\\");
    // The table lies in c:\veq\: a key without a row answers the start folder, here the root.
    EXPECT_EQ(G.uverz, "\\");
    EXPECT_EQ(G.adresspfad, "\\");
    EXPECT_EQ(G.impfad, "\\VEQ\\IMPORT\\");
    EXPECT_TRUE(std::filesystem::is_directory(inst.root() / "VEQ" / "SICH"));

    // Firm constants (FIKONST1).
    EXPECT_EQ(G.plwdf, "C");
    EXPECT_EQ(G.lwdf, "C");
    EXPECT_EQ(G.xlwdf, "C");
    EXPECT_DOUBLE_EQ(G.pmin, 1.0);
    EXPECT_DOUBLE_EQ(G.pminfiko, 1.0);
    EXPECT_DOUBLE_EQ(G.minfaktor, 1.0);
    EXPECT_DOUBLE_EQ(G.ustzdf, 19.0);
    EXPECT_DOUBLE_EQ(G.mustz, 19.0);
    EXPECT_DOUBLE_EQ(G.kgfiko, 1.0);
    EXPECT_DOUBLE_EQ(G.cupreis, 0.0);
    EXPECT_EQ(G.artlaenge, 40);
    EXPECT_EQ(xb::rtrim(G.lpzdf), "1");
    EXPECT_EQ(G.schnitt, "N");
    EXPECT_EQ(G.ausgabe, "PRN     ");
    EXPECT_EQ(G.var_03, "N ");
    // Firm switches (FIKONST2).
    EXPECT_EQ(G.match, "J");
    EXPECT_EQ(G.vorart, "A");
    EXPECT_EQ(G.vor, "N");
    EXPECT_EQ(G.minschalter, "J");
    EXPECT_EQ(G.firma, "J");
    EXPECT_EQ(G.firma1, "J");
    EXPECT_EQ(G.minart, "N");
    EXPECT_EQ(G.rrkopie, "N");
    EXPECT_EQ(G.adrfont, "1N");
    EXPECT_FALSE(G.istest || G.istest1 || G.istest4);
    EXPECT_DOUBLE_EQ(G.prozfarbe, 7);
    // Option flags (FIKONST7) and printers (FIKONST8).
    EXPECT_FALSE(G.bs1280);
    EXPECT_EQ(G.v802, "X");
    EXPECT_EQ(G.v803, "N");
    EXPECT_EQ(G.leistdat, "N");
    EXPECT_EQ(G.markzeichen, "\x11");
    EXPECT_FALSE(G.lskexist);
    EXPECT_EQ(G.bildart, "N");
    EXPECT_FALSE(G.massneu);
    EXPECT_EQ(G.debkrex, "N");
    EXPECT_DOUBLE_EQ(G.kopiezahl, 1);
    EXPECT_EQ(G.vorschau1, "J");
    EXPECT_EQ(G.testf, "N");
    // The workstation's window settings record.
    EXPECT_EQ(G.w_titel, "VEQ-Service");
    EXPECT_EQ(G.textfont, "9.Arial");
    EXPECT_EQ(G.textfont1, "9.Arial fett");
    EXPECT_EQ(G.feldfont, "10.Tahoma");
    EXPECT_EQ(G.memofont, "10.Tahoma");
    EXPECT_DOUBLE_EQ(G.wx, 0);
    EXPECT_DOUBLE_EQ(G.wcol, 200);
    EXPECT_DOUBLE_EQ(G.wz, 1);
    EXPECT_DOUBLE_EQ(G.wz1, 4);
    EXPECT_DOUBLE_EQ(G.sh1, 20);
    EXPECT_EQ(G.w_rahmtext3, std::string(198, '_') + " ");
    EXPECT_EQ(G.meldezeile, std::string(197, ' '));
    // Lists and label texts.
    EXPECT_EQ(xb::len(G.m_ausschluss), 255u);
    EXPECT_EQ(xb::substr(G.m_ausschluss, 15 * 16 + 1, 15), xb::padr("LEERZEILE", 15));
    EXPECT_EQ(xb::len(G.ausschluss), 270u);
    EXPECT_NE(G.ausschluss.find(xb::padr("LOHN", 15)), std::string::npos);
    EXPECT_EQ(G.ausschluss.find(xb::padr("LOHNX", 15)), std::string::npos);
    EXPECT_EQ(xb::substr(G.ausschluss, 256, 15), xb::padr("E", 15));
    EXPECT_EQ(G.masktex33a, "Rechnung");
    EXPECT_EQ(G.masktex40, "Zahlung bis: ");
    EXPECT_EQ(G.sliste, " -,.$%&()#");
    // The hints are padded to the dialog width less the room of the key hint.
    EXPECT_EQ(G.mtext[2], xb::padr("Suche mit 0", 180) + "Abbruch = ESC ");
    EXPECT_EQ(G.mtext[1], std::string(180, ' ') + "Abbruch = ESC ");
    EXPECT_EQ(G.mtext[0], std::string(200, ' '));
    // Help ids, the rest of the start state.
    EXPECT_EQ(G.wnr1, "H9999  ");
    EXPECT_EQ(G.vwnr[36], "VWNR");
    EXPECT_TRUE(G.pass);
    EXPECT_TRUE(G.f8ok);
    EXPECT_EQ(G.usteuer, "J");
    EXPECT_EQ(G.valutadf, "EUR");
    EXPECT_EQ(G.druckpfad, G.stpfad);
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
            EXPECT_EQ(a.fieldGet("DATUM").date(), g().arbdatum);
        }
        a.close();
    }
}

}  // namespace
}  // namespace veq
