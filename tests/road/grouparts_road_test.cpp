// The group articles' road from a new installation: two articles entered, a group
// article made of both, taken into an offer through the editor's article search (the
// group expands into its two components), the group list printed and read back, and the
// group deleted at last.
#include <filesystem>
#include <fstream>

#include "frame/script_shell.h"
#include "road/group_masters.h"
#include "state/folders.h"

namespace veq {
namespace {

using road::GroupMastersRoad;

class GroupArticlesRoad : public GroupMastersRoad {
protected:
    const std::vector<std::string> groups = {"~Stammdaten", "~Gruppenartikel"};
    std::vector<std::string> in(std::vector<std::string> path, const char* item) const {
        path.push_back(item);
        return path;
    }

    // Job 10000 with the group typed into its first line, read in as a group.
    void offer() {
        jobOpened();
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        user.dialog("").type("einles", "J").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        jobClosed();
    }
};

TEST_F(GroupArticlesRoad, AGroupMadeTakenIntoAnOfferListedAndDeleted) {
    drive([&] {
        articles();
        group("mit Leitung und Dose", "kabel1");
        customerMeier();
        offer();
        user.message("H9001");
        user.preview("Gruppenartikel").close();
        choose(in(groups, "~Ausdruck Gruppenartikel"));
        user.dialog("H0120").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        user.dialog("H0121").type("antwort2", "J").press("OK");
        user.dialog("H0123").type("antwort", "N").key(ui::key::Enter);
        choose(in(groups, "~Löschungen Gruppenartikel"));
    });
    // The offer's lines: the group's head, then its components with their quantities.
    std::vector<std::string> lines;
    for (const auto& r : rows(g<Folders>().angpfad + "A10000"))
        lines.push_back(r.at("GA") + " " + r.at("ARTSCH") + " " + r.at("LIEFERER") + " " + r.at("MENGE"));
    EXPECT_EQ(lines, (std::vector<std::string>{"G GRUPPENARTIKEL  2.00", "J KABEL1 EI 5.00", "J DOSE1 EI 1.00"}));
    expectIn(pdf("Gruppenartikel"), {"STECKDOSE", "Steckdose komplett", "mit Leitung und Dose", "KABEL1", "EI", "5,00",
                                     "DOSE1", "1,00", "Seite 1 von 1"});
    // Deleted: the group's two records; its components stay.
    EXPECT_TRUE(rows("GRUPPART").empty());
    std::vector<std::string> articles;
    for (const auto& r : rows("ARTIKEL")) articles.push_back(r.at("ARTSCH") + " " + r.at("LIEFERER"));
    EXPECT_EQ(articles, (std::vector<std::string>{"KABEL1 EI", "DOSE1 EI"}));
}

// The group sold over the counter, twice: the receipt bills its members as the article
// master prices them (10 cables at 12,50 and 2 boxes at 0,80: 126,60 net, 150,65 with the
// VAT), and the turnover books that; never a receipt of 0,00 for the goods handed over.
TEST_F(GroupArticlesRoad, AGroupSoldOverTheCounterBillsItsMembers) {
    drive([&] {
        articles();
        group();
        customerMeier();
        user.dialog("H1600").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').press("OK");
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1601").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
    });
    expectIn(pdf("BV1"), {"Barverkauf Nr. 1", "Mantelleitung NYM 3x1,5", "10,00", "12,50", "125,00",
                          "Unterputzdose 60 mm", "2,00", "0,80", "1,60", "126,60", "24,05", "150,65 EUR"});
    const auto turnover = rows("BVUMSATZ");
    ASSERT_EQ(turnover.size(), 1u);
    EXPECT_EQ(turnover[0].at("UMSATZ"), "150.65");
}

// A damaged group article table: the start's opening of the master set meets it, says
// which file it is and goes on to the menu with the table closed; the action that
// needs it fails with a message naming it, and nothing is written. The action fails on
// purpose and writes the error log, which a journey's drive() takes for a fault, so
// this runs the menu by itself.
TEST(GroupArticlesRoadDamaged, ADamagedGroupTableEndsTheActionWithAMessage) {
    test::FrameInstallation inst;
    const ActionTable saved = actionTable();
    actionTable() = programActions();
    resetMainWindow();
    const std::string file = os::native("C:\\VEQ\\VEQ\\GRUPPART.DBF");
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open()) << file;
        f.seekp(8);
        const char bad[4] = {'\x01', '\0', '\x01', '\0'};  // header and record length that don't fit the fields
        f.write(bad, 4);
    }
    const auto size = std::filesystem::file_size(file);
    ui::headless::Script s;
    auto& atStart = s.message("H9999");
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    auto& told = s.message("H9999");
    test::ScriptShell shell;
    shell.choose = {{"~Stammdaten", "~Gruppenartikel", "~Korrektur/Erfassung Gruppenartikel"}, {"~Ende", "~Beenden"}};
    MAIN("", shell);
    s.verify();
    EXPECT_TRUE(shell.looped) << "the menu was reached";
    std::string all, named;
    for (const auto& l : atStart.lines()) named += l + "\n";
    EXPECT_NE(named.find("GRUPPART.DBF ist beschädigt"), std::string::npos) << named;
    for (const auto& l : told.lines()) all += l + "\n";
    EXPECT_NE(all.find("GRUPPART.DBF"), std::string::npos) << all;
    EXPECT_EQ(std::filesystem::file_size(file), size) << "nothing written";
    actionTable() = saved;
    resetMainWindow();
}

}  // namespace
}  // namespace veq
