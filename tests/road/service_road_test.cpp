// The road of the customer-service forms on a new installation, which has none of the
// service program's tables: a customer entered, the form printed for him, and for a
// job of his, without object data, with the firm's letterhead and the text lines.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

// Both tests need the same customer first, so his entry sits here. Answers are queued in the order
// the dialogs come up, and choose then walks the menu that opens them, so a dialog's answers must
// stand before its choose.
class ServiceRoad : public Road {
protected:
    void kunde() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        // Apart from the short name, the values typed here are looked for again on both forms;
        // postcode and town go in separately and are expected joined, as "10115 Berlin".
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").type("TELEFON", "030 123456").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
};

TEST_F(ServiceRoad, AServiceFormForACustomerWithoutServiceTables) {
    drive([&] {
        kunde();

        // No step enters a record for number 999, so the name is typed beside it and must reach
        // the form from this dialog.
        user.dialog("H2902").type("persnrsuch", "1").type("monteurdf", "999").type("montnamedf", "Karl Schulz")
            .type("m_text1", "Heizung verliert Wasser").type("m_text2", "Bitte vor 10 Uhr kommen").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2905").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Hauptauswahl Formulare", "Kunden~dienstformular (Kunde)"});
    });
    const std::string form = pdf("K1");  // customer 1's form, no other customer's
    expectIn(form, {firm.name, "Kundendienstauftrag", "Hans Meier", "Bahnhofstraße 5", "10115 Berlin", "030 123456",
                    today(), "Karl Schulz", "Heizung verliert Wasser", "Bitte vor 10 Uhr kommen",
                    "Ausgeführte Arbeiten", "Material", "Arbeitsstunden", "Seite 1 von 1"});
    EXPECT_EQ(form.find("Heizungsanlage"), std::string::npos) << "no object, no heating plant";
    // The trailing blank limits the match to the word standing alone before a value; a longer word
    // beginning with "Objekt" would not fail the test.
    EXPECT_EQ(form.find("Objekt "), std::string::npos) << "no object key";
}

TEST_F(ServiceRoad, AServiceFormForAJobWithoutServiceTables) {
    drive([&] {
        kunde();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        // No job number is typed here, yet the form is asked for job 10000 below: the test relies
        // on the first job of a new installation getting that number.
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});

        // Only the job is named, not the customer, so the name, address and telephone expected
        // below must be found through the job.
        user.dialog("H2910").type("nummerdf", "10000").type("monteurdf", "999").type("montnamedf", "Karl Schulz")
            .type("m_text1", "Zählerschrank prüfen").type("m_text2", "Schlüssel beim Nachbarn").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2915").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Hauptauswahl Formulare", "Kundendienstformul~ar (Auftrag)"});
    });
    // The job's form is filed under the job number, the customer's form above under the customer
    // number.
    const std::string form = pdf("KD10000");
    expectIn(form, {firm.name, "Kundendienstauftrag", "Auftrag 10000", "Hans Meier", "Bahnhofstraße 5",
                    "10115 Berlin", "030 123456", today(), "Karl Schulz", "Zählerschrank prüfen",
                    "Schlüssel beim Nachbarn", "Ausgeführte Arbeiten", "Seite 1 von 1"});
    EXPECT_EQ(form.find("Heizungsanlage"), std::string::npos) << "no object, no heating plant";
}

}  // namespace
}  // namespace veq
