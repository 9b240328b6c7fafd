// The receivables' road: the firm switches debtor accounts on and gets its chart at
// once, an account entered and listed; the road invoice left unpaid and dunned, and the
// customer's account statement.
#include <string>

#include "road/road.h"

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
};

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
