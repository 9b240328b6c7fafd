// The address services a new office meets: the postcode directory and the postcode a
// customer's address takes from it, the serial letters to the office program and the
// customers' own folders.
#include <fstream>

#include "os/launcher.h"
#include "road/road.h"
#include "state/folders.h"
#include "state/session.h"

namespace veq {
namespace {

using road::Road;
using road::Record;
namespace fs = std::filesystem;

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

// Two customers, one of them billed; the serial letters go to the customers with a
// turnover, and every customer gets a folder of its own.
TEST_F(AddressesRoad, SerialLettersToTheBilledCustomersAndAFolderForEachCustomer) {
    os::ScopedRecordingLauncher office;
    std::string vorlagenpfad, localpfad, officepfad;
    const std::string letter = "Sehr geehrte Damen und Herren,\r\nein Serienbrief.\r\n";
    drive([&] {
        // The first customer's postcode is learned, the second's is then found by it.
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "J").key(ui::key::Enter);
        user.dialog("H0500").type("persnrsuch", "2").press("OK");
        user.dialog("H0501").type("KURZNAME", "SCHULZE").type("ADR1", "Grete Schulze").type("ADR3", "Ring 2")
            .type("plzdf", "10115").key(ui::key::Tab).press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});

        // An immediate invoice for the first customer books its turnover.
        ownArticle("KABEL1", "Mantelleitung NYM 3x1,5", "12.50");
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message("H9111");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});

        // The address table of the customers with a turnover of at least 100 this year,
        // built without a letter yet.
        user.dialog("H3900").type("mumsatz", "100").type("seraus", "N").press("OK");
        user.dialog("H3902").type("antwort", "N").key(ui::key::Enter);
        choose({"~Dienstprogramme", "Adressdaten~bank erstellen"});

        // The letter, made in the office program, is printed to the table sorted by postcode.
        vorlagenpfad = g<Folders>().vorlagenpfad;
        localpfad = g<Folders>().localpfad;
        officepfad = g<Session>().officepfad;
        fs::create_directories(os::native(vorlagenpfad));
        std::ofstream(os::native(vorlagenpfad) + "/serienbrief.doc", std::ios::binary) << letter;
        user.dialog("H2880").type("sort", "P").press("OK");
        user.message("H2882");  // the addresses handed over
        user.message("H2882");  // the copy handed to the office program
        choose({"~Ausdrucke", "~Druck Serienbriefe"});

        // Every customer marked and given its folder.
        user.dialog("H0530").type("merker", "J").press("OK");
        user.message("H0530");
        choose({"~Stammdaten", "~Kundenstammdaten", "~Verzeichnis Kunden"});
    });
    const auto postcodes = rows("PLZ");
    ASSERT_EQ(postcodes.size(), 1u) << "learned once";
    EXPECT_EQ(postcodes[0].at("ORT"), "Berlin");
    const auto customers = rows("PERSDAT");
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[1].at("ORT"), "Berlin") << "the town of the learned postcode";

    const auto addresses = rows(localpfad + "seriendata");
    ASSERT_EQ(addresses.size(), 1u) << "only the billed customer";
    const Record expected = {{"PERSNR", "1"},     {"KURZNAME", "MEIER"}, {"ADR1", "Hans Meier"},
                             {"ADR3", "Bahnhofstraße 5"}, {"PLZ", "10115"}, {"ORT", "Berlin"},
                             {"SERIEN", "N"},     {"NAME", ""},          {"KVERZ", ""}};
    for (const auto& [field, value] : expected) EXPECT_EQ(addresses[0].at(field), value) << field;
    const auto handedOver = rows(localpfad + "adresse");
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].at("KURZNAME"), "MEIER");

    const std::string copy = officepfad + "Serien-" + xb::dtos(xb::Date::today()) + ".doc";
    ASSERT_EQ(office->calls().size(), 1u);
    EXPECT_EQ(office->calls()[0].program, "xdg-open");
    EXPECT_EQ(office->calls()[0].args, std::vector<std::string>{os::native(copy)});
    EXPECT_FALSE(office->calls()[0].wait);
    std::ifstream in(os::native(copy), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), letter) << "the copy is the letter byte for byte";

    for (const char* folder : {"1 MEIER Bahnhofstraße 5 Berlin", "2 SCHULZE Ring 2 Berlin"})
        EXPECT_TRUE(fs::is_directory(os::native(std::string("C:\\VEQ\\MAIL\\") + folder))) << folder;
    EXPECT_EQ(rows("PERSDAT").at(0).at("KVERZ"), "J");
}

}  // namespace
}  // namespace veq
