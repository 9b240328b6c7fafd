// The receivables' road: the firm switches debtor accounts on and gets its chart at
// once, an account entered and listed; the road invoice left unpaid and dunned, and the
// customer's account statement.
#include <string>

#include "road/immediate_invoice.h"
#include "xb/date.h"

namespace veq {
namespace {

// Scripts each journey inside drive(): the answers to the dialogs, messages and previews are
// queued first, and the choose() after them picks the menu item they belong to, so a new step goes
// before its choose(). Once the drive has ended, the tests compare table rows and the text of the
// PDFs with what was typed.
class DunningRoad : public road::ImmediateInvoiceRoad {
protected:
    const std::vector<std::string> accounts = {"~Stammdaten", "Deb~itorenkontenrahmen"};
    // Takes the path by value, so the shared menu prefixes stay unchanged: in(forms,
    // "K~ontoauszug") yields "~Ausdrucke", "~Hauptauswahl Formulare", "K~ontoauszug".
    std::vector<std::string> in(std::vector<std::string> path, const char* item) const {
        path.push_back(item);
        return path;
    }
    const std::vector<std::string> forms = {"~Ausdrucke", "~Hauptauswahl Formulare"};
};

TEST_F(DunningRoad, TheUnpaidInvoiceDunnedAndTheCustomersStatement) {
    drive([&] { invoice(); });
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    ASSERT_EQ(receivables[0].at("OPSUMME"), "327.25");
    const xb::Date due = xb::stod(receivables[0].at("FALLDAT"));
    ASSERT_FALSE(due.empty());
    // Counted from the stored due date, not from today, so the letter charges exactly 30 days of
    // interest on whatever day the test runs.
    const xb::Date dunned = due + 30;
    drive([&] {
        user.dialog("H2960").check([this](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "m_vzins")->buffer), "9,0") << "the firm's default rate";
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "m_mahngeb")->buffer), "5,00") << "the default fee";
            // The proposed pay-by date counts from today; the one typed below counts from the
            // dunning date, and that is the one the letter must state.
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
    // The interest rests on a year of 365 days: 327.25 x 0.09 x 30 / 365 = 2.4207, rounded to
    // 2.42; 360 days would give 2.45.
    expectIn(letter, {"Hans Meier", "Bahnhofstraße 5", "10115 Berlin", "Mahnung zur Rechnung 10000", "327,25",
                      "Verzugszinsen 9,0 % für 30 Tage", "2,42", "Mahngebühr", "5,00", "Gesamtbetrag", "334,67",
                      "Bitte zahlen Sie bis zum " + xb::dtoc(dunned + 14, true), "Seite 1 von 1"});
    expectOneDateFormat(letter);
    const std::string statement = pdf("KA1");
    expectFirm(statement);
    expectIn(statement, {"Kontoauszug", "Posten zum " + xb::dtoc(xb::Date::today(), true), "Hans Meier", "10000", "327,25", "Summe", "Seite 1 von 1"});
    expectOneDateFormat(statement);
    // Read afresh after both printouts: interest and fee stand on the letter alone, so the open
    // sum must not have become 334.67.
    EXPECT_EQ(rows("FORD").at(0).at("OPSUMME"), "327.25") << "a printout changes no receivable";
}

TEST_F(DunningRoad, DebtorAccountsSwitchedOnEnteredAndListed) {
    // Switching on, entering and listing share one drive, so the account menus must work without a
    // restart after the switch.
    drive([&] {
        user.dialog("H0460").type("v835", "J").press("OK");
        user.dialog("Debitorenkonten").type("antwort", "J").key(ui::key::Enter);
        choose({"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"});

        // The same dialog comes twice, first for the number and then for the name, so these two
        // answers must keep their order.
        user.dialog("H0760").type("kontodf", "d1000").press("OK");
        user.dialog("H0760").type("ktobezdf", "Diverse Kunden").press("OK");
        user.dialog("H0761").type("antwort", "N").key(ui::key::Enter);
        choose(in(accounts, "~Erfassung Debitorenkonten "));

        user.message("H9001");
        user.preview("Debitorenkonten").close();
        choose(in(accounts, "~Druck Debitorenkonten "));
    });
    const auto chart = rows("DEBKR");
    // Exactly one row: switching the accounts on adds none of its own, and the list's count of 1
    // below agrees.
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(chart[0].at("KONTO"), "D1000") << "typed in lower case, stored upper";
    EXPECT_EQ(chart[0].at("KTOBEZ"), "Diverse Kunden");
    const std::string list = pdf("Debitorenkonten");
    expectIn(list, {firm.name, "Debitorenkonten", "D1000", "Diverse Kunden", "Anzahl Debitorenkonten: 1",
                    "Seite 1 von 1"});
}

}  // namespace
}  // namespace veq
