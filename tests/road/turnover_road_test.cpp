// The evaluations' road: the road invoice booked, then its month on screen in
// "~Umsatzanzeige Ausgangsrechnung", the invoice number list and the overviews of
// receivables and turnover, each printed to PDF and read back.
#include <string>

#include "road/immediate_invoice.h"
#include "ui/dialog.h"
#include "xb/date.h"

namespace veq {
namespace {

class TurnoverRoad : public road::ImmediateInvoiceRoad {
protected:
    const std::vector<std::string> invoicing = {"~Bearbeitung", "~Rechnungserstellung",
                                                "~Umsatzanzeige Ausgangsrechnung"};
    const std::vector<std::string> overview = {"~Ausdrucke", "~Übersicht Forderungen/Umsatz"};
    const std::vector<std::string> invoiceList = {"~Ausdrucke", "~Hauptauswahl Formulare", "~Rechnungsliste"};
    // A list's preview closed, which writes its PDF; no mail.
    void listed(const std::string& title) {
        user.message("H9001");
        user.preview(title).close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
    }
    static std::string caption(ui::Dialog& d, const std::string& id) {
        const ui::Item* item = ui::headless::findItem(d, id);
        return item ? xb::alltrim(item->caption) : std::string("(no " + id + ")");
    }
};

TEST_F(TurnoverRoad, TheInvoicesMonthShownListedAndInTheOverviews) {
    drive([&] { invoice(); });
    const int month = xb::Date::today().month();
    const std::string m = std::to_string(month);
    drive([&] {
        user.dialog("H1090").check([](ui::Dialog& d) {
            const xb::Date today = xb::Date::today();
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datum1")->buffer),
                      xb::dtoc(xb::Date::fromYmd(today.year(), 1, 1), false));
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "reart")->buffer), "G");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "qdatei")->buffer), "U");
        }).press("OK");
        // 327.25 at 19 %: 275.00 net, 52.25 VAT.
        user.dialog("H1091").check([m](ui::Dialog& d) {
            EXPECT_EQ(caption(d, "brutto" + m), "327.25 EUR");
            EXPECT_EQ(caption(d, "netto" + m), "275.00 EUR");
            EXPECT_EQ(caption(d, "ust" + m), "52.25 EUR");
            EXPECT_EQ(caption(d, "gesumsatz"), "327.25 EUR");
        }).press("OK");
        choose(invoicing);

        user.dialog("H1090").type("qdatei", "O").press("OK");
        user.dialog("H1091").check([m](ui::Dialog& d) { EXPECT_EQ(caption(d, "brutto" + m), "327.25 EUR"); })
            .press("OK");
        choose(invoicing);

        user.dialog("H2981").press("OK");
        user.dialog("H2981").press("OK");
        listed("Rechnungsliste");
        choose(invoiceList);

        user.dialog("H2850").press("OK");
        listed("Rechnungsübersicht");
        choose(overview);
    });
    const std::string list = pdf("Rechnungsliste");
    const std::string year = std::to_string(xb::Date::today().year());
    expectIn(list, {firm.name, "Rechnungsliste", "01.01." + year + " bis " + today(), "Kunden: alle Kunden",
                    "Sortierung: Rechnungsnummer", "10000", "MEIER", "275,00", "327,25",
                    "Summe aller Rechnungen", "Seite 1 von 1"});
    expectOneDateFormat(list);
    const std::string receivables = pdf("Rechnungsübersicht");
    expectIn(receivables, {firm.name, "Übersicht Forderungen", "Kunden: alle Kunden", "10000", "MEIER",
                           "275,00", "52,25", "327,25", "Summen ohne Teilrechnungen", "Seite 1 von 1"});
    expectOneDateFormat(receivables);

    drive([&] {
        user.dialog("H2850").type("rechart", "U").type("auswahl", "F").press("OK");
        listed("Rechnungsübersicht");
        choose(overview);
    });
    const std::string turnover = pdf("Rechnungsübersicht");
    expectIn(turnover, {"Übersicht Umsatz", "Sortierung: Kunde", "10000", "MEIER", "275,00", "52,25", "327,25",
                        "Forderungen des Zeitraums", "Seite 1 von 1"});
}

}  // namespace
}  // namespace veq
