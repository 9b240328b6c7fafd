// The roads of the job analyses: a customer, an article, a job list with the article
// and its fitting minutes, "~Analyse (Deckungsbeitrag)" run on it and printed (the PDF
// carries the job, the customer, the material and wage margins and the page count); the
// offer of a job against its invoice; the position analysis of the parts list, which no
// menu item names, by its dispatcher's name; the search for an article over the jobs,
// which no menu item calls, by its name.
#include <cmath>

#include "road/road.h"
#include "ui/browse.h"

namespace veq {
namespace {

using road::Road;

class AnalysisRoad : public Road {
protected:
    // The customer MEIER (number 1) and the socket DOSE1 at 4.00, through their masters.
    void customerAndSocket() {
        customerMeier(false);
        ownArticle("DOSE1", "Schuko-Steckdose", "4.00");
    }
    // Job 10000 for MEIER with a job list of ten sockets, the minutes typed when given.
    void jobListOfTenSockets(const char* minutes) {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "DOSE1").key(ui::key::Enter);
        auto& wert = user.dialog("H0706");
        if (minutes) wert.type("mindf", minutes);
        wert.press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
};

TEST_F(AnalysisRoad, AJobListsMarginIsPrinted) {
    std::vector<road::Record> before;
    drive([&] {
        customerAndSocket();
        // 15 minutes of wage each, at the firm's minute price of 1.00.
        jobListOfTenSockets("15");
        before = rows("C:\\VEQ\\VOR\\V10000");

        user.dialog("H1030").type("nummerdf", "10000").type("mfilter", "N").press("OK");
        user.dialog("H1032").type("antwort2", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H1032").type("antwort3", "J").key(ui::key::Enter);
        user.dialog("Eingabe Veränderungsfaktor").type("matfaktor", "1.10").type("lohnfaktor", "1").key(ui::key::Enter);
        user.dialog("Auftragsanalyse Vergleich").type("antwort3", "N").key(ui::key::Enter);
        user.dialog("Änderung Preise").type("antwort4", "J").key(ui::key::Enter);
        user.window();
        user.dialog("H1036").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Vorgangsbearbeitung", "~Analyse (Deckungsbeitrag)"});
    });
    // The factor 1.10 went into the article line's sales price and its factor.
    auto articleLine = [](const std::vector<road::Record>& lines) {
        for (const auto& l : lines)
            if (l.at("ARTSCH") == "DOSE1") return l;
        ADD_FAILURE() << "no article line";
        return road::Record{};
    };
    const road::Record was = articleLine(before), now = articleLine(rows("C:\\VEQ\\VOR\\V10000"));
    ASSERT_FALSE(was.empty() || now.empty());
    EXPECT_NEAR(std::stod(now.at("BPREIS")), std::round(std::stod(was.at("BPREIS")) * 110) / 100, 1e-9);
    EXPECT_NEAR(std::stod(now.at("KF")), std::stod(was.at("KF")) * 1.1, 1e-4);
    EXPECT_EQ(now.at("LOHN"), was.at("LOHN"));
    const std::string text = pdf("Analyse_Auftrag_V10000");
    expectIn(text, {firm.name, "Analyse Vorgang V10000", "Projekt: Neubau Meier", "MEIER", "Material EK", "40,00",
                    "Deckungsbeitrag Material", "Lohnselbstkosten je Stunde", "Seite 1 von 1"});
    // The wage: 150 minutes sold for 150.00, costed at the installation's 45.00 an hour.
    expectIn(text, {"Lohn VK 150,00", "Lohnselbstkosten 112,50", "Deckungsbeitrag Lohn 37,50 33,3 %",
                    "Montagezeit insgesamt 2 h 30 min", "Lohnselbstkosten je Stunde 45,00"});
}

TEST_F(AnalysisRoad, AnOfferIsComparedWithItsInvoice) {
    drive([&] {
        customerAndSocket();
        // The job list goes on to the offer (F2), whose lines the invoice copies.
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "DOSE1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});

        user.dialog("H1300").type("nummerdf", "10000").press("OK");
        user.dialog("H1300").check([](ui::Dialog& d) {
            auto shown = [&d](const char* id) { return xb::alltrim(ui::headless::findItem(d, id)->caption); };
            EXPECT_EQ(shown("lohna"), "150.00 EUR");
            EXPECT_EQ(shown("lohnr"), "150.00 EUR");
            EXPECT_EQ(shown("lohnd"), "0.00 EUR");
            EXPECT_EQ(shown("zeita"), "2 h   30 m");
            EXPECT_EQ(shown("zeitr"), "2 h   30 m");
            EXPECT_EQ(shown("matd"), "0.00 EUR");
            EXPECT_EQ(shown("mata"), shown("matr"));
        }).press("OK");
        user.dialog("H1301").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Analyse Angebot/ Rechnungsvergleich"});
    });
}

TEST_F(AnalysisRoad, ThePositionAnalysisListsTheJobListsLines) {
    drive([&] {
        customerAndSocket();
        jobListOfTenSockets("15");

        user.dialog("H2600").type("vor", "V").type("nummerdf", "10000").press("OK");
        user.dialog("H2604").check([](ui::Dialog& d) {
            ui::Item* list = ui::headless::findItem(d, "zeilen");
            ASSERT_TRUE(list && list->source);
            list->source->goTop();
            std::string rows;
            for (const auto& cells : list->source->rows(50)) rows += cells.at(0) + "\n";
            // 150 minutes cost 112.50 at the installation's 45.00 an hour, charged 150.00.
            EXPECT_NE(rows.find("Schuko-Steckdos  N   10.00    40.00     0.00   0.0     40.00  15   112.50    37.50  33.3"
                                "    150.00    190.00"),
                      std::string::npos)
                << rows;
            // A new job takes the firm's wage cost as its own.
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "kopf3")->caption), "Minutenpreis Quelle Auftrag:  0.75");
        }).press("OK");
        user.dialog("H2603").type("antwort", "N").key(ui::key::Enter);
        EXPECT_TRUE(callAction("aufmenu1"));
    });
}

TEST_F(AnalysisRoad, AnArticleIsFoundOverTheJobs) {
    drive([&] {
        customerAndSocket();
        jobListOfTenSockets(nullptr);

        user.dialog("H1365").type("vorart", "V").press("OK");
        user.dialog("Eingabe des/der Suchbegriffe").type("suche1", "steckdose").key(ui::key::Enter);
        user.message("H9022");
        user.dialog("H1365").check([](ui::Dialog& d) {
            ui::Item* hits = ui::headless::findItem(d, "treffer");
            ASSERT_TRUE(hits && hits->source);
            hits->source->goTop();
            const auto rows = hits->source->rows(10);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(xb::alltrim(rows[0].at(0)), "DOSE1");
            EXPECT_EQ(xb::alltrim(rows[0].at(1)), "Schuko-Steckdose");
            EXPECT_EQ(xb::alltrim(rows[0].at(7)), "10000");
            EXPECT_EQ(xb::alltrim(rows[0].at(8)), "1");
        }).press("OK");
        EXPECT_TRUE(callAction("analyse4"));
    });
}

}  // namespace
}  // namespace veq
