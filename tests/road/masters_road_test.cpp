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

// A new own article goes through with the supplier and groups the entry proposes; a
// supplier typed that is not on file opens the picker, which one "Abbruch" leaves with
// the entries kept and the supplier as it was, so that no group picker follows.
TEST_F(MastersRoad, AnOwnArticleNeedsNoPickerAndAPickerIsLeftWithOneAbbruch) {
    std::string text, supplier;
    drive([&] {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes")
            .type("ARTTEXT1", "Mantelleitung")
            .type("lieferdf", "ZZ")
            .key(ui::key::Tab)
            .check([&](ui::Dialog& d) {
                text = xb::rtrim(ui::headless::findItem(d, "ARTTEXT1")->buffer);
                supplier = xb::rtrim(ui::headless::findItem(d, "lieferdf")->buffer);
            })
            .type("LPREIS", "12.50")
            .press("OK");
        user.dialog("Auswahl des Lieferers für diese Eingabe").press("Abbruch");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    });
    EXPECT_EQ(text, "Mantelleitung") << "the entry typed before the picker";
    EXPECT_EQ(supplier, "EI") << "the supplier the article had";
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    for (const auto& [field, value] : std::map<std::string, std::string>{
             {"ARTTEXT1", "Mantelleitung"}, {"LIEFERER", "EI"}, {"WG", "999"}, {"RG", "EI9999"}, {"KG", "EI9999"}})
        EXPECT_EQ(articles[0].at(field), value) << field;
}

}  // namespace
}  // namespace veq
