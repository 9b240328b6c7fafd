// The receivables' road: the firm switches debtor accounts on and gets its chart at
// once, an account entered and listed; the road invoice left unpaid and dunned, and the
// customer's account statement.
#include <string>

#include "road/road.h"
#include "xb/date.h"

namespace veq {
namespace {

using road::Road;

class DunningRoad : public Road {
protected:
    const std::vector<std::string> accounts = {"~Stammdaten", "Deb~itorenkontenrahmen"};
    std::vector<std::string> in(std::vector<std::string> path, const char* item) const {
        path.push_back(item);
        return path;
    }
    const std::vector<std::string> forms = {"~Ausdrucke", "~Hauptauswahl Formulare"};

    // Customer 1 and an immediate invoice of 10 cables with 15 minutes each: 327.25.
    void invoice() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        printed();
        user.message("H9111");  // the turnover booked
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    }
    // A printout's preview closed (which writes the PDF), no mail; the mail's proposed
    // subject `betreff` when one is given.
    void printed(const std::string& betreff = {}) {
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([betreff](ui::Dialog& d) {
            if (!betreff.empty()) EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "cbetreff")->buffer), betreff);
        }).type("mailversand", "N").press("OK");
    }
};

TEST_F(DunningRoad, TheUnpaidInvoiceDunnedAndTheCustomersStatement) {
    drive([&] { invoice(); });
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    ASSERT_EQ(receivables[0].at("OPSUMME"), "327.25");
    const xb::Date due = xb::stod(receivables[0].at("FALLDAT"));
    ASSERT_FALSE(due.empty());
    const xb::Date dunned = due + 30;
    drive([&] {
        user.dialog("H2960").check([this](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "m_vzins")->buffer), "9.0") << "the firm's default rate";
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "m_mahngeb")->buffer), "5.00") << "the default fee";
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "m_zahlbis")->buffer), xb::dtoc(xb::Date::today() + 14, false));
        }).type("m_rnr", "10000").key(ui::key::Tab).type("m_mahndat", xb::dtoc(dunned, false))
            .type("m_zahlbis", xb::dtoc(dunned + 14, false)).press("OK");
        printed("Mahnung 1 vom " + xb::dtoc(xb::Date::today(), true));  // the year in four digits
        choose(in(forms, "Einzel~mahnung"));

        user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
        printed();
        user.dialog("H2971").type("antwort", "N").key(ui::key::Enter);
        choose(in(forms, "K~ontoauszug"));
    });
    // 327.25 at 9.0 % for 30 days: 2.42; with the fee of 5.00 334.67.
    const std::string letter = pdf("Mahnung1");
    expectFirm(letter);
    expectIn(letter, {"Hans Meier", "Bahnhofstraße 5", "10115 Berlin", "Mahnung zur Rechnung 10000", "327,25",
                      "Verzugszinsen 9,0 % für 30 Tage", "2,42", "Mahngebühr", "5,00", "Gesamtbetrag", "334,67",
                      "Bitte zahlen Sie bis zum " + xb::dtoc(dunned + 14, true), "Seite 1 von 1"});
    expectOneDateFormat(letter);
    const std::string statement = pdf("KA1");
    expectFirm(statement);
    expectIn(statement, {"Kontoauszug", "Posten zum " + xb::dtoc(xb::Date::today(), true), "Hans Meier", "10000", "327,25", "Summe", "Seite 1 von 1"});
    expectOneDateFormat(statement);
    EXPECT_EQ(rows("FORD").at(0).at("OPSUMME"), "327.25") << "a printout changes no receivable";
}

TEST_F(DunningRoad, DebtorAccountsSwitchedOnEnteredAndListed) {
    drive([&] {
        user.dialog("H0460").type("v835", "J").press("OK");
        user.dialog("Debitorenkonten").type("antwort", "J").key(ui::key::Enter);
        choose({"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"});

        user.dialog("H0760").type("kontodf", "d1000").press("OK");
        user.dialog("H0760").type("ktobezdf", "Diverse Kunden").press("OK");
        user.dialog("H0761").type("antwort", "N").key(ui::key::Enter);
        choose(in(accounts, "~Erfassung Debitorenkonten "));

        user.message("H9001");
        user.preview("Debitorenkonten").close();
        choose(in(accounts, "~Druck Debitorenkonten "));
    });
    const auto chart = rows("DEBKR");
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(chart[0].at("KONTO"), "D1000") << "typed in lower case, stored upper";
    EXPECT_EQ(chart[0].at("KTOBEZ"), "Diverse Kunden");
    const std::string list = pdf("Debitorenkonten");
    expectIn(list, {firm.name, "Debitorenkonten", "D1000", "Diverse Kunden", "Anzahl Debitorenkonten: 1",
                    "Seite 1 von 1"});
}

}  // namespace
}  // namespace veq
