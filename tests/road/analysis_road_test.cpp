// The road of a contribution-margin analysis: a customer, an article, a job list with
// the article, "~Analyse (Deckungsbeitrag)" run on it and printed; the PDF carries the
// job, the customer, the margins and the page count.
#include <cmath>

#include "road/road.h"

namespace veq {
namespace {

using road::Road;

constexpr const char* kEditor = "Bearbeitung des gewünschten Auftrags";

class AnalysisRoad : public Road {};

TEST_F(AnalysisRoad, AJobListsMarginIsPrinted) {
    std::vector<road::Record> before;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "DOSE1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Schuko-Steckdose").type("LPREIS", "4.00")
            .type("npreisdf", "4.00").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "DOSE1").key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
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
}

}  // namespace
}  // namespace veq
