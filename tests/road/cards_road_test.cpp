// The road of the addresses to the office program on a new installation: a customer
// entered with his mail address, then handed over with his business card; the card file
// read back as a contact program reads it.
#include <fstream>

#include "os/launcher.h"
#include "road/road.h"
#include "state/folders.h"
#include "support/files.h"

namespace veq {
namespace {

using road::Road;
namespace fs = std::filesystem;

class CardsRoad : public Road {};

TEST_F(CardsRoad, ACustomersAddressAndCardGoToTheOfficeProgram) {
    os::ScopedRecordingLauncher office;
    std::string expfad, localpfad;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier, Sanitär").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").type("TELEFON", "030 123456")
            .type("ADR4", "hans@meier-sanitaer.de").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});

        // The letter template, made in the office program.
        fs::create_directories(os::native(g<Folders>().vorlagenpfad));
        std::ofstream(os::native(g<Folders>().vorlagenpfad + "adresse.doc"), std::ios::binary) << "Brief";
        expfad = g<Folders>().expfad;
        localpfad = g<Folders>().localpfad;
        user.dialog("H2930").type("dokeiner", "E").press("OK");
        user.dialog("H2932").type("persnrsuch", "1").key(ui::key::Enter);
        user.message("H2936");  // the card
        user.message("H2937");  // the address
        user.message("H2937");  // the copy of the template handed to the office program
        choose({"~Ausdrucke", "~Hauptauswahl Formulare", "~Übergabe Adressen an Officeprogramm"});
    });
    const std::string vcf = testsupport::readFile(os::native(expfad + "kunden.vcf"));
    // Unfolded, as a contact program reads the lines.
    std::string unfolded;
    for (std::size_t i = 0; i < vcf.size(); ++i) {
        if (vcf.compare(i, 3, "\r\n ") == 0) i += 2;
        else unfolded += vcf[i];
    }
    expectIn(unfolded, {"BEGIN:VCARD\r\nVERSION:3.0\r\n", "FN:Hans Meier\\, Sanitär\r\n", "N:MEIER;;;;\r\n",
                        "TEL;TYPE=WORK,VOICE:030 123456\r\n", "ADR;TYPE=WORK:;;Bahnhofstraße 5;Berlin;;10115;\r\n",
                        "EMAIL;TYPE=INTERNET,PREF:hans@meier-sanitaer.de\r\n", "END:VCARD\r\n"});
    EXPECT_TRUE(unfolded.ends_with("END:VCARD\r\n"));
    EXPECT_EQ(rows(localpfad + "ADRESSE").at(0).at("KURZNAME"), "MEIER");
    ASSERT_EQ(office->calls().size(), 1u);
    EXPECT_EQ(office->calls()[0].program, "xdg-open");
}

}  // namespace
}  // namespace veq
