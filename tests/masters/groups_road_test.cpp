// The groups' road from a new installation, through the menus only: a product, discount
// and calculation group made with "~Neu" from the pickers of the article entry, an article
// saved with them, the net prices recalculated from the menu, and both group lists
// printed and read back from their PDFs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/frame_support.h"
#include "frame/menuframe.h"
#include "frame/script_shell.h"
#include "frame/veqmenu.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/folders.h"
#include "registration.h"
#include "state/actions.h"
#include "state/printoptions.h"
#include "support/pdftext.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::ScriptShell;

class GroupsRoad : public ::testing::Test {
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
    // Whether the installation brought the own-article supplier "EI"; without it the
    // article entry's supplier field opens the supplier picker.
    static bool ownSupplierInstalled() {
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        const std::string file = os::native("C:\\VEQ\\STAMM\\LIEFDAT.DBF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        if (!a.open(file, "LIEFDAT", dbf::OpenMode::ReadOnly)) return false;
        for (a.goTop(); !a.eof(); a.skip(1))
            if (a.fieldGet("LI").text() == "EI") return true;
        return false;
    }
    static std::string pdf(const char* name) {
        const fs::path file = fs::path(os::native(g<PrintOptions>().pdfpfad)) / (std::string(name) + ".PDF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        return fs::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string();
    }
};

TEST_F(GroupsRoad, GroupsMadeFromTheArticleEntryPricedAndListed) {
    ui::headless::Script s;
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    // The article entry: each group typed is new, its picker's "~Neu" makes it.
    s.dialog("Artikelschlüssel eingeben").type("artschdf", "NEU1").press("OK");
    s.dialog("H0005")
        .type("wgdf", "100")
        .type("rgdf", "EI0100")
        .type("kgdf", "EI0100")
        .type("LPREIS", "12.50")
        .type("ARTTEXT1", "Schalter weiß")
        .press("OK");
    if (!ownSupplierInstalled()) s.dialog("H0602").press("Abbruch");  // the supplier picker over no supplier
    s.dialog("H0011").press("~Neu");
    s.dialog("H0201").type("wgbezdf", "Schalter und Dosen").press("OK");
    s.dialog("H0307").press("~Neu");
    s.dialog("H0301").type("RGBEZ", "Schalterprogramm").type("RGSATZ", "0.8").press("OK");
    s.dialog("H0303").press("~Neu");
    s.dialog("H0302").type("kgbezdf", "Schalter Aufschlag").type("kgsatzdf", "1.25").press("OK");
    s.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
    // The discount factor changed, the recalculation declined there ...
    s.dialog("H0300").type("rgdf", "EI0100").press("OK");
    s.dialog("H0301").type("RGSATZ", "0.6").press("OK");
    s.dialog("H0302").press("OK");
    s.dialog("H0304").type("antwort", "N").key(ui::key::Enter);
    s.dialog("H0304").type("npantwort", "N").key(ui::key::Enter);
    // ... and done for the whole article file from its menu item.
    s.dialog("H0340").type("antwort", "J").press("OK");
    auto& counted = s.message("H0341");
    // Both lists over every group.
    s.dialog("H0310").press("OK");
    s.message("H9001");
    s.preview("Rabattgruppen").close();
    s.dialog("H9111").key(ui::key::Esc);  // no mail
    s.dialog("H0210").press("OK");
    s.message("H9001");
    s.preview("Warengruppen").close();
    ScriptShell shell;
    const std::vector<std::string> groups = {"~Stammdaten", "~Rabatt/ Kalkulationsgruppen"};
    auto in = [](std::vector<std::string> path, const char* item) {
        path.push_back(item);
        return path;
    };
    shell.choose = {{"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"},
                    in(groups, "~Korrektur/ Erfassung von Rabatt-/ Kalk.-Gruppen"),
                    in(groups, "~Neuberechnung Nettopreise"),
                    in(groups, "~Ausdruck von Rabatt-/ Kalk.-Gruppen"),
                    {"~Stammdaten", "~Warengruppen", "~Ausdruck Warengruppen"},
                    {"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    s.verify();
    EXPECT_EQ(counted.lines().at(1), "Es wurden      1 Neuberechnungen durchgeführt");
    const std::string rg = pdf("Rabattgruppen");
    for (const char* t : {"Rabatt- und Kalkulationsgruppen", "alle Rabattgruppen", "EI0100", "Schalterprogramm",
                          "0,6000", "1,2500", "Seite 1 von 1"})
        EXPECT_NE(rg.find(t), std::string::npos) << t << "\n" << rg;
    const std::string wg = pdf("Warengruppen");
    for (const char* t : {"Warengruppen", "alle Warengruppen", "EI100", "Schalter und Dosen", "Seite 1 von 1"})
        EXPECT_NE(wg.find(t), std::string::npos) << t << "\n" << wg;
    // The article saved with its groups, its net price from the new factor.
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    ASSERT_TRUE(a.open(os::native(netpath("ARTIKEL", g<Folders>().pfad) + ".DBF"), "ARTIKEL", dbf::OpenMode::ReadOnly));
    a.goTop();
    ASSERT_FALSE(a.eof());
    EXPECT_EQ(a.fieldGet("WG").text(), "100");
    EXPECT_EQ(a.fieldGet("RG").text(), "EI0100");
    EXPECT_EQ(a.fieldGet("KG").text(), "EI0100");
    EXPECT_DOUBLE_EQ(a.fieldGet("NPREIS").number(), 7.50);
}

// A damaged discount-group table: the start's opening of the master set meets it and says
// which file it is; nothing is written.
TEST_F(GroupsRoad, ADamagedGroupTableEndsTheActionWithAMessage) {
    {
        const std::string file = os::native("C:\\VEQ\\VEQ\\RG.DBF");
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open()) << file;
        f.seekp(8);
        const char bad[4] = {'\x01', '\0', '\x01', '\0'};  // header and record length that don't fit the fields
        f.write(bad, 4);
    }
    ui::headless::Script s;
    auto& told = s.message("H9999");
    ScriptShell shell;
    shell.choose = {{"~Stammdaten", "~Rabatt/ Kalkulationsgruppen", "~Korrektur/ Erfassung von Rabatt-/ Kalk.-Gruppen"},
                    {"~Ende", "~Beenden"}};
    MAIN("", shell);
    s.verify();
    std::string all;
    for (const auto& l : told.lines()) all += l + "\n";
    EXPECT_NE(all.find("RG.DBF"), std::string::npos) << all;
    EXPECT_NE(all.find("Fehlerprotokoll"), std::string::npos) << all;
}

}  // namespace
}  // namespace veq
