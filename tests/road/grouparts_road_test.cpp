// The group articles' road from a new installation: two articles entered, a group
// article made of both, taken into an offer through the editor's article search (the
// group expands into its two components), the group list printed and read back, and the
// group deleted at last.
#include <filesystem>
#include <fstream>

#include "frame/script_shell.h"
#include "road/road.h"
#include "state/folders.h"

namespace veq {
namespace {

using road::Road;

class GroupArticlesRoad : public Road {
protected:
    const std::vector<std::string> groups = {"~Stammdaten", "~Gruppenartikel"};
    std::vector<std::string> in(std::vector<std::string> path, const char* item) const {
        path.push_back(item);
        return path;
    }

    // Own articles: supplier and groups as proposed.
    void articles() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "J").key(ui::key::Enter);
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "DOSE1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Unterputzdose 60 mm")
            .type("LPREIS", "0.80").type("npreisdf", "0.80").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
    // The group: its number, head, and both articles as components found by their keys.
    void group() {
        user.dialog("H0100").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        user.dialog("H0101").type("arttext1df", "Steckdose komplett").type("arttext2df", "mit Leitung und Dose")
            .type("GRMIN", "20").type("medf", "Stck").press("OK");
        user.dialog("H0102").type("art1df", "kabel1").type("menge1df", "5").type("art2df", "DOSE1")
            .type("menge2df", "1").press("Ende");
        user.dialog("H0105").type("antwort", "N").key(ui::key::Enter);
        choose(in(groups, "~Korrektur/Erfassung Gruppenartikel"));
    }
    void customer() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    // Job 10000 with the group typed into its first line, read in as a group.
    void offer() {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        user.dialog("").type("einles", "J").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
};

TEST_F(GroupArticlesRoad, AGroupMadeTakenIntoAnOfferListedAndDeleted) {
    drive([&] {
        articles();
        group();
        customer();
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
