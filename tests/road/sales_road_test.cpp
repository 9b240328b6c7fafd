// The road of a cash sale from a new installation: an article entered, two of it sold
// over the counter with the receipt printed as the firm's invoice, the day's turnover
// listed, and the month posted into the bookings once.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

constexpr const char* kEditor = "Bearbeitung des gewünschten Auftrags";

class SalesRoad : public Road {
protected:
    void customer() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    void article() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
    // Two of the article sold to customer 1, the number and date as proposed.
    void sale() {
        user.dialog("H1600").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').press("OK");
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").press("OK");  // the value mask of the line
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1601").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bvnr")->buffer), "1") << "the first number";
        }).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
    }
};

TEST_F(SalesRoad, ASaleIsPrintedListedAndPostedOnce) {
    const xb::Date heute = xb::Date::today();
    const std::string monat = xb::padl(std::to_string(heute.month()), 2, '0');
    const std::string jahr = xb::padl(std::to_string(heute.year() % 100), 2, '0');
    drive([&] {
        customer();
        article();
        sale();
        user.dialog("H2700").press("OK");
        user.message("H9001");
        user.preview("BV-Umsatz").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Ausdrucke", "~Umsatz Barverkäufe"});
        for (int n = 0; n < 2; ++n) {
            user.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
            if (n == 0) user.message("H3171");
            else user.dialog("H3172").key(ui::key::Enter);  // posted already: "N" as proposed
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~BV-Umsätze einbuchen "});
        }
    });
    const std::string receipt = pdf("BV1");
    expectFirm(receipt);
    expectIn(receipt, {"Barverkauf Nr. 1", "Hans Meier", "Bahnhofstraße 5", "10115 Berlin", today(),
                       "Mantelleitung NYM 3x1,5", "2,00", "12,50", "25,00", "Nettobetrag", "zzgl. 19,0 % MwSt.",
                       "4,75", "29,75 EUR", "Betrag bar erhalten", "Seite 1 von 1"});
    expectOneDateFormat(receipt);
    expectSoundPrint(receipt);

    const auto turnover = rows("BVUMSATZ");
    ASSERT_EQ(turnover.size(), 1u);
    EXPECT_EQ(turnover[0].at("BVNR"), "1");
    EXPECT_EQ(turnover[0].at("PERSNR"), "1");
    EXPECT_EQ(turnover[0].at("UMSATZ"), "29.75");
    EXPECT_EQ(turnover[0].at("ART"), "1");
    EXPECT_EQ(rows("FIKONST1").at(0).at("BVNR"), "1") << "the counter holds the number issued";

    expectIn(pdf("BV-Umsatz"), {"Umsatz vom " + today(), "29,75"});
    const auto bookings = rows("DEBIT");
    ASSERT_EQ(bookings.size(), 1u) << "posted once";
    EXPECT_EQ(bookings[0].at("ART"), "BV");
    EXPECT_EQ(bookings[0].at("UMSATZ"), "29.75");
    EXPECT_EQ(bookings[0].at("RNR"), "Mo.umsatz " + monat + "." + jahr);
}

}  // namespace
}  // namespace veq
