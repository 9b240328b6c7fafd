// The groups' road from a new installation: a product, discount and calculation group
// made with "~Neu" from the pickers of the article entry, an article saved with them,
// the net prices recalculated from the menu, and both group lists printed and read back.
#include <fstream>
#include <string>

#include "frame/script_shell.h"
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

class GroupsRoad : public Road {};

TEST_F(GroupsRoad, GroupsMadeFromTheArticleEntryPricedAndListed) {
    const std::vector<std::string> groups = {"~Stammdaten", "~Rabatt/ Kalkulationsgruppen"};
    auto in = [](std::vector<std::string> path, const char* item) {
        path.push_back(item);
        return path;
    };
    const ui::headless::MessageExpectation* counted = nullptr;
    drive([&] {
        // The article entry: each group typed is new, its picker's "~Neu" makes it.
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NEU1").press("OK");
        user.dialog("H0005").type("wgdf", "100").type("rgdf", "EI0100").type("kgdf", "EI0100")
            .type("LPREIS", "12.50").type("ARTTEXT1", "Schalter weiß").press("OK");
        user.dialog("H0011").press("~Neu");
        user.dialog("H0201").type("wgbezdf", "Schalter und Dosen").press("OK");
        user.dialog("H0307").press("~Neu");
        user.dialog("H0301").type("RGBEZ", "Schalterprogramm").type("RGSATZ", "0.8").press("OK");
        user.dialog("H0303").press("~Neu");
        user.dialog("H0302").type("kgbezdf", "Schalter Aufschlag").type("kgsatzdf", "1.25").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});

        // The discount factor changed, the recalculation declined there ...
        user.dialog("H0300").type("rgdf", "EI0100").press("OK");
        user.dialog("H0301").type("RGSATZ", "0.6").press("OK");
        user.dialog("H0302").press("OK");
        user.dialog("H0304").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H0304").type("npantwort", "N").key(ui::key::Enter);
        choose(in(groups, "~Korrektur/ Erfassung von Rabatt-/ Kalk.-Gruppen"));

        // ... and done for the whole article file from its menu item.
        user.dialog("H0340").type("antwort", "J").press("OK");
        counted = &user.message("H0341");
        choose(in(groups, "~Neuberechnung Nettopreise"));

        // Both lists over every group.
        user.dialog("H0310").press("OK");
        user.message("H9001");
        user.preview("Rabattgruppen").close();
        user.dialog("H9111").key(ui::key::Esc);  // no mail
        choose(in(groups, "~Ausdruck von Rabatt-/ Kalk.-Gruppen"));
        user.dialog("H0210").press("OK");
        user.message("H9001");
        user.preview("Warengruppen").close();
        choose({"~Stammdaten", "~Warengruppen", "~Ausdruck Warengruppen"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_GT(counted->lines().size(), 1u);
    EXPECT_EQ(counted->lines().at(1), "Es wurden      1 Neuberechnungen durchgeführt");
    expectIn(pdf("Rabattgruppen"), {"Rabatt- und Kalkulationsgruppen", "alle Rabattgruppen", "EI0100",
                                    "Schalterprogramm", "0,6000", "1,2500", "Seite 1 von 1"});
    expectIn(pdf("Warengruppen"), {"Warengruppen", "alle Warengruppen", "EI100", "Schalter und Dosen", "Seite 1 von 1"});
    // The article saved with its groups, its net price from the new factor.
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    for (const auto& [field, value] :
         std::map<std::string, std::string>{{"WG", "100"}, {"RG", "EI0100"}, {"KG", "EI0100"}})
        EXPECT_EQ(articles[0].at(field), value) << field;
    EXPECT_DOUBLE_EQ(std::stod(articles[0].at("NPREIS")), 7.50);
}

// A damaged discount-group table: the start's opening of the master set meets it, says
// which file it is and goes on to the menu with the table closed; the action that
// needs it fails with a message naming it, and nothing is written. The action fails on
// purpose and writes the error log, which a journey's drive() takes for a fault, so
// this runs the menu by itself.
TEST(GroupsRoadDamaged, ADamagedGroupTableEndsTheActionWithAMessage) {
    test::FrameInstallation inst;
    const ActionTable saved = actionTable();
    actionTable() = programActions();
    resetMainWindow();
    {
        const std::string file = os::native("C:\\VEQ\\VEQ\\RG.DBF");
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open()) << file;
        f.seekp(8);
        const char bad[4] = {'\x01', '\0', '\x01', '\0'};  // header and record length that don't fit the fields
        f.write(bad, 4);
    }
    ui::headless::Script s;
    auto& atStart = s.message("H9999");
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    auto& told = s.message("H9999");
    test::ScriptShell shell;
    shell.choose = {{"~Stammdaten", "~Rabatt/ Kalkulationsgruppen", "~Korrektur/ Erfassung von Rabatt-/ Kalk.-Gruppen"},
                    {"~Ende", "~Beenden"}};
    MAIN("", shell);
    s.verify();
    EXPECT_TRUE(shell.looped) << "the menu was reached";
    std::string all, named;
    for (const auto& l : atStart.lines()) named += l + "\n";
    EXPECT_NE(named.find("RG.DBF ist beschädigt"), std::string::npos) << named;
    for (const auto& l : told.lines()) all += l + "\n";
    EXPECT_NE(all.find("RG.DBF"), std::string::npos) << all;
    EXPECT_NE(all.find("Fehlerprotokoll"), std::string::npos) << all;
    actionTable() = saved;
    resetMainWindow();
}

}  // namespace
}  // namespace veq
