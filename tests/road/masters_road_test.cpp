// The masters a new office enters first, through the menu of a fresh installation.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

class MastersRoad : public Road {};

TEST_F(MastersRoad, ACustomerEnteredThroughTheMenuIsOnFileAfterARestart) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier")
            .type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    const auto customers = rows("PERSDAT");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("PERSNR"), "1");
    EXPECT_EQ(customers[0].at("KURZNAME"), "MEIER");
    EXPECT_EQ(customers[0].at("ORT"), "Berlin");

    drive([&] {
        user.dialog("H0500").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "persnrsuch")->buffer), "2") << "the next number";
        }).key(ui::key::Esc);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
}

}  // namespace
}  // namespace veq
