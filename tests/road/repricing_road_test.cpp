// The road of a repricing: an article with its list price and groups, a job list with
// it, the article's price changed in the master, "~Preis- und Lohnaktualisierung aus
// Artikelstammdaten" run and the job list printed with the new price; a second run over
// a job whose article has no price data prints the list of its keys.
#include "road/road.h"
#include "support/files.h"

namespace veq {
namespace {

using road::Road;

const std::vector<std::string> kRepricing = {"~Bearbeitung", "~Vorgangsbearbeitung",
                                             "~Preis- und Lohnaktualisierung aus Artikelstammdaten"};

class RepricingRoad : public Road {
protected:
    void job(const std::string& quantity, const std::string& key) {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", quantity).type("artschdf", key).key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    void printJobList(const std::string& number) {
        user.dialog("H2500").type("nummerdf", number).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2501").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Vorgang"});
    }
};

TEST_F(RepricingRoad, AJobListTakesTheArticlesNewPriceAndAnArticleWithoutPriceIsListed) {
    drive([&] {
        customerMeier(false);
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "4.50");
        job("4", "DOSE1");
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "5.25");
        user.dialog("H1050").type("nummerdf", "10000").press("OK");
        user.message("H1051");
        user.window();
        user.message("H1051");
        choose(kRepricing);
        printJobList("10000");

        ownArticle("FREI1", "Abzweigdose ohne Preis", "0");
        job("2", "FREI1");
        user.dialog("H1050").type("nummerdf", "10001").press("OK");
        user.message("H1051");
        user.window();
        user.dialog("Ausdruck Artikelschlüssel").type("antwort", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message("H1051");
        choose(kRepricing);
    });
    const std::string jobList = pdf("V10000");
    // The job list prints the sales and the net price of the line, both from the master now.
    expectIn(jobList, {"Schuko-Steckdose weiß", "4,00 St", "5,25 5,25"});
    EXPECT_EQ(jobList.find("4,50"), std::string::npos) << jobList;
    const std::string list = pdf("Artikelschlüssel");
    expectIn(list, {firm.name, "Artikelschlüssel ohne Stammdaten", "Dokument V10001", "FREI1", "Seite 1 von 1"});
}

// The factor of all calculation groups and the labour-time catalogue, each from its
// menu item on the fresh installation.
TEST_F(RepricingRoad, TheGroupsFactorAndTheLabourTimeCatalogueRunFromTheirMenuItems) {
    drive([&] {
        ownArticle("DOSE1", "Schuko-Steckdose weiß", "4.50");
        user.dialog("H0330").type("antwort", "J").press("OK");
        user.dialog("H0331").type("faktor", "1.35").press("OK");
        user.message("H0331");
        choose({"~Stammdaten", "~Rabatt/ Kalkulationsgruppen", "~Änderung Kalkulationsfaktor"});
        testsupport::writeFile(os::native("C:\\MINUTEN"),
                               xb::padr("dose1", 15) + "00125" + std::string(100, ' ') + std::string(10, 'X'));
        user.dialog("H4800").type("dlwdf", "C").press("OK");
        user.window();
        auto& said = user.message("H4801");
        choose({"~Übernahme", "~Zeitkatalog - Arbeitszeiten"});
        EXPECT_EQ(xb::alltrim(said.lines().at(1)), "1 Minuten eingelesen");
    });
    EXPECT_EQ(rows("KG").at(0).at("KGSATZ"), "1.3500");
    EXPECT_EQ(rows("ARTIKEL").at(0).at("MIN"), "12.500");
}

}  // namespace
}  // namespace veq
