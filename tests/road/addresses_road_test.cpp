// The address services a new office meets: the postcode directory and the postcode a
// customer's address takes from it.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

class AddressesRoad : public Road {};

TEST_F(AddressesRoad, APostcodeEnteredInTheDirectoryBringsItsTownToACustomer) {
    drive([&] {
        user.dialog("H0011").key(ui::key::fn(4));
        user.dialog("H0509").type("plzdf", "01067").press("OK");
        user.dialog("H0509").type("portdf", "Dresden").type("pbl", "s").type("pkfz", "DD").press("OK");
        choose({"~Stammdaten", "~Kundenstammdaten", "~PLZ-Verzeichnis"});

        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("plzdf", "01067")
            .key(ui::key::Tab).press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    const auto postcodes = rows("PLZ");
    ASSERT_EQ(postcodes.size(), 1u);
    EXPECT_EQ(postcodes[0].at("ORT"), "Dresden");
    EXPECT_EQ(postcodes[0].at("BL"), "Sachsen");
    const auto customers = rows("PERSDAT");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("PLZ"), "01067");
    EXPECT_EQ(customers[0].at("ORT"), "Dresden");
    EXPECT_EQ(customers[0].at("KFZ"), "DD");

    // The customer found again by the full text of its town, from the list's F12.
    std::string taken;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "X").press("OK");
        user.dialog("Auswahl des Kunden für diese Eingabe").key(ui::key::fn(12));
        user.dialog("Eingabe des/der Suchbegriffe").type("suche1", "dresden").focus("suche2").key(ui::key::Enter);
        user.dialog("H0004").key(ui::key::Enter);
        user.dialog("H0501").check([&](ui::Dialog& d) {
            taken = xb::rtrim(ui::headless::findItem(d, "KURZNAME")->buffer);
        }).press("Abbruch");
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    EXPECT_EQ(taken, "MEIER");
}

}  // namespace
}  // namespace veq
