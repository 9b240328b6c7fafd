// The road of the copy from another job: job 10000's job list with two lines, job 10001
// created with an empty one, job 10000's lines copied into it through "~Übernahme aus
// anderen Aufträgen", and job 10001's job list printed and read back.
#include "road/road.h"
#include "support/damagedindex.h"
#include "ui/dialog.h"
#include "xb/text.h"

namespace veq {
namespace {

using road::Road;

class CopyRoad : public Road {
protected:
    // A job of customer 1; its job list gets one line of each article (quantity, key).
    void job(const std::vector<std::pair<std::string, std::string>>& lines) {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        auto& editor = user.dialog(kEditor);
        if (!lines.empty()) editor.key('n');  // the new-line loop, whose dialogs follow
        editor.key(ui::key::Esc);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            user.dialog("H1005").type("menge1df", lines[n].first).type("artschdf", lines[n].second).key(ui::key::Enter);
            user.dialog("H0706").press("OK");
            user.dialog("H1008").type("antwort", n + 1 < lines.size() ? "J" : "N").key(ui::key::Enter);
        }
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
};

TEST_F(CopyRoad, AJobsLinesAreCopiedIntoAnotherJobsJobListAndPrinted) {
    drive([&] {
        customerMeier(false);
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "4.50");
        ownArticle("KABEL1", "Mantelleitung NYM 3x1,5", "1.20");
        job({{"4", "DOSE1"}, {"50", "KABEL1"}});
        job({});
        user.dialog("H1080").type("nummerdf", "10001").press("OK");
        user.dialog("H1081").press("OK");
        user.dialog("H1090").type("art", "V").type("nummer2df", "10000").press("OK");
        user.dialog("H1090").type("antwort2", "A").press("OK");
        user.dialog("H1085").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Vorgangsbearbeitung", "~Übernahme aus anderen Aufträgen"});
        user.dialog("H2500").type("nummerdf", "10001").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2501").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Vorgang"});
    });
    const std::string text = pdf("V10001");
    expectIn(text, {"Vorgangsliste - Auftrag V10001", "Schuko-Steckdose weiß", "Mantelleitung NYM 3x1,5", "4,00",
                    "50,00", "4,50", "1,20"});
}

// The copy from another job as the first editor after a start: the editor's windows
// have their own help ids, so the title block (B) shows "H10-07", not a placeholder.
TEST_F(CopyRoad, TheEditorOfTheCopyAsFirstAfterAStartHasItsHelpIds) {
    drive([&] {
        customerMeier(false);
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "4.50");
        job({{"4", "DOSE1"}});
        job({});
    });
    drive([&] {
        user.dialog("H1080").type("nummerdf", "10001").press("OK");
        user.dialog("H1081").press("OK");
        user.dialog("H1090").type("art", "V").type("nummer2df", "10000").press("OK");
        user.dialog("H1090").type("antwort2", "A").press("OK");
        user.dialog("H1085").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key('b').key(ui::key::Esc);
        user.dialog("Titel einfügen").check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(d.helpId()), "H10-07"); })
            .key(ui::key::Esc);
        choose({"~Bearbeitung", "~Vorgangsbearbeitung", "~Übernahme aus anderen Aufträgen"});
    });
}

// The offer's copy from a job, its copy from another job and the bill of quantities'
// copy from the offer, each as the first editor after a start: the title block (B)
// shows the editor's own help id.
TEST_F(CopyRoad, TheCopyItemsAsFirstEditorAfterAStartHaveTheirHelpIds) {
    const auto titleBlock = [&] {
        user.dialog(kEditor).key('b').key(ui::key::Esc);
        user.dialog("Titel einfügen").check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(d.helpId()), "H10-07"); })
            .key(ui::key::Esc);
    };
    drive([&] {
        customerMeier(false);
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "4.50");
        job({{"4", "DOSE1"}});
    });
    drive([&] {
        user.dialog("H1110").type("nummerdf", "10000").press("OK");
        titleBlock();
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Kopieren aus Vorgangsdatei"});
    });
    drive([&] {
        user.dialog("H1080").type("nummerdf", "10000").press("OK");
        user.dialog("H1081").press("OK");
        user.dialog("H1090").type("art", "V").type("nummer2df", "10000").press("OK");
        user.dialog("H1090").type("antwort2", "A").press("OK");
        user.dialog("H1085").type("antwort", "N").key(ui::key::Enter);
        titleBlock();
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Übernahme aus anderen Aufträgen"});
    });
    drive([&] {
        user.dialog("H1110").type("vor", "A").type("nummerdf", "10000").press("OK");
        titleBlock();
        choose({"~Bearbeitung", "~Leistungsverzeichnis", "~Kopieren aus Auftragsdatei"});
    });
}

// Job 10000's job list of twelve lines; then its index holds line 6 under line 5's key
// (as many entries as lines, each line once: only the keys are wrong). Opening the job
// again, which holds its list alone, walks the index, finds the key and builds the index
// anew, saying so; the lines stay as they were.
TEST_F(CopyRoad, AJobListsIndexHoldingALineUnderAnotherKeyIsRebuiltWhenTheJobIsOpened) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (int n = 1; n <= 12; ++n) lines.emplace_back(std::to_string(n), "DOSE1");
    drive([&] {
        customerMeier(false);
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "4.50");
        job(lines);
    });
    const auto before = rows("C:\\VEQ\\VOR\\V10000");
    ASSERT_EQ(before.size(), 12u);
    testsupport::fileEntryUnder(os::native("C:\\VEQ\\VOR\\V10000.NTX"), 6, 5);
    user.tolerateMessages("H9999");
    drive([&] {
        user.dialog("H1000").type("cnummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Vorgangsbearbeitung", "~Bearbeitung bestehender Vorgänge"});
    });
    std::vector<std::string> told;
    for (const auto& seen : user.record())
        if (seen.helpId == "H9999" && seen.lines.size() > 1) told.push_back(seen.lines[1]);
    EXPECT_EQ(told, std::vector<std::string>{"Indexdatei V10000.NTX neu aufgebaut"});
    EXPECT_EQ(rows("C:\\VEQ\\VOR\\V10000"), before);
}

}  // namespace
}  // namespace veq
