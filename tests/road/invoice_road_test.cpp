// The road from a new customer to the invoice: masters, a job with material and wage
// lines, then offer, order confirmation, delivery note and invoice, each printed and
// read back.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

class InvoiceRoad : public Road {
protected:
    void customer() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    void supplier() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "GR").type("kurznamedf", "GROSSO").type("ADR1", "Grosso Elektrogroßhandel")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
    }
    void article() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
    void job() {
        user.dialog("H0700").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "vordf")->buffer), "10000") << "the first job number";
        }).press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        // The job list: a line of material with its wage, then on to the offer (F2).
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // A printout of job 10000 from its menu item: the job chosen, the header page
    // confirmed as proposed, the preview closed (which writes the PDF), no other.
    void print(const std::vector<std::string>& item, bool another = true) {
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        if (another) user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose(item);
    }
    // The invoice of job 10000, with the number and the due date proposed.
    void printInvoice() {
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10000") << "the invoice counter";
        }).press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message("H9111");  // the turnover booked
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    }
    // The invoice copied from the offer.
    void invoiceFromOffer() {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Esc);
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
};

TEST_F(InvoiceRoad, FromANewCustomerToTheInvoice) {
    drive([&] {
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        print({"~Ausdrucke", "~Angebot"});
        print({"~Ausdrucke", "Auftrags~bestätigung"});
        print({"~Ausdrucke", "L~ieferschein"}, false);
        printInvoice();
    });
    const std::string offer = pdf("A10000");
    EXPECT_NE(offer.find("Mantelleitung"), std::string::npos) << offer;
    ADD_FAILURE() << pdf("R10000") << pdf("AB10000");
    ASSERT_EQ(rows("LIEFDAT").size(), 2u);
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0].at("LIEFERER"), "EI");
}

}  // namespace
}  // namespace veq
