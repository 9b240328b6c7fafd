// What a customer is asked for a job billed by partial invoices and a final invoice:
// each paper's amount due, once, in the receivables, the account statement and the
// dunning letter. The job is 10 KABEL1 without wage (148,75); the partial invoices and
// the final invoice take a discount where a case wants them to fall short or exceed.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "road/immediate_invoice.h"
#include "road/open_items.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {
namespace {

class OpenItemsRoad : public road::OpenItems<road::ImmediateInvoiceRoad> {
protected:
    const std::vector<std::string> forms = {"~Ausdrucke", "~Hauptauswahl Formulare"};

    // Job 10000 of customer 1: 10 KABEL1 with `minutes` of wage each ("0": 148,75).
    void job(const std::string& minutes = "0") {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", minutes).press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // A partial invoice of job 10000 with the job's lines, less `percent` %; printed,
    // booked under the number proposed.
    void partialInvoice(const std::string& percent) {
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "Abschlag").key(ui::key::PgDn);
        auto& editor = user.dialog(kEditor);
        if (!percent.empty()) editor.key('o');
        editor.press("OK");
        discountDialog(percent);
        user.dialog("H1710").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        printed();
        user.message("H9111");  // the turnover booked
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    }
    // The final invoice of job 10000 copied from the offer, less `percent` %, its
    // partial invoices deducted after its lines; printed and booked (`again`: its
    // number, the one printed before replaced and printed again under it).
    void finalInvoice(const std::string& percent, const std::string& again = "") {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        if (!again.empty()) user.dialog("H1019").type("antwort2", "J").key(ui::key::Enter);
        auto& editor = user.dialog(kEditor);
        if (!percent.empty()) editor.key('o');
        editor.key('r').key(ui::key::Esc);
        discountDialog(percent);
        user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        auto& header = user.dialog("H2302");
        if (!again.empty()) header.type("annummer", again);
        header.press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        printed();
        user.message("H9111");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    }
    // The credit note of job 10000 copied from its (final) invoice, printed and booked.
    void creditNote() {
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");
        printed();
        user.message("H9111");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Gutschrift"});
    }
};

// Partial invoices of one job that cover, exceed or fall short of their final invoice:
// every paper's amount due is its receivable's open amount, the account statement sums
// them, and the dunning asks the final invoice's only where something is due.
TEST_F(OpenItemsRoad, EachPapersAmountDueIsItsOpenItemOnTheStatementAndInTheDunning) {
    struct Case {
        const char* what;
        std::vector<std::string> partials;  // each partial invoice's discount in %
        std::string final;                  // the final invoice's
        std::string again;                  // the final invoice printed again with this discount ("-": not)
        const char* due;                    // what its paper says is due
    };
    const Case cases[] = {
        {"one partial invoice covers it", {""}, "", "-", "0,00"},
        {"one exceeds it", {""}, "10", "-", "-14,87"},
        {"one falls short", {"60"}, "", "-", "89,25"},
        {"two cover it", {"40", "60"}, "", "-", "0,00"},
        {"two fall short", {"60", "60"}, "", "-", "29,75"},
        {"covered, then printed again lower", {""}, "", "2", "-2,97"},
        {"exceeded, then printed again covered", {""}, "10", "", "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FrameInstallation office{true, false};
        moveTo(office);
        drive([&] {
            masters();
            job();
            for (const std::string& p : c.partials) partialInvoice(p);
            finalInvoice(c.final);
            if (c.again != "-") finalInvoice(c.again, std::to_string(10000 + c.partials.size()));
        });
        std::map<std::string, long long> onPaper;
        for (std::size_t n = 0; n <= c.partials.size(); ++n) {
            const std::string number = std::to_string(10000 + n);
            onPaper[number] = dueOnPaper("R" + number);
        }
        const std::string final = std::to_string(10000 + c.partials.size());
        EXPECT_EQ(euro(onPaper[final]), c.due) << "the final invoice's paper";
        std::vector<std::string> dunned{final};
        for (std::size_t n = 0; n < c.partials.size(); ++n) dunned.push_back(std::to_string(10000 + n));
        expectAskedOnce(onPaper, dunned);
        if (HasFailure()) return;
    }
}

// The job of 148,75, its partial invoice of 148,75 and its final invoice, which is due
// nothing, beside an immediate invoice of 327,25 and the final invoice's credit note:
// the customer owes 327,25, and the statement says so.
TEST_F(OpenItemsRoad, TheStatementAsksTheCoveredFinalInvoiceNotAgain) {
    drive([&] {
        masters();
        job();
        partialInvoice("");
        finalInvoice("");
        immediateInvoice();
        creditNote();
    });
    expectIn(pdf("R10001"), {"Gesamtbetrag 148,75 EUR", "abzüglich Abschlagszahlungen 148,75"});
    const std::string text = statement();
    expectIn(text, {"Summe offene Posten 327,25"});
    EXPECT_EQ(flat(text).find("476,00"), std::string::npos) << text;
}

// A partial invoice of 327,25 and the final invoice it covers, dunned 30 days after its
// due date: nothing is due, no letter asks for it; the partial invoice is dunned.
TEST_F(OpenItemsRoad, AFinalInvoiceItsPartialInvoiceCoversIsNotDunned) {
    drive([&] {
        masters();
        job("15");
        partialInvoice("");
        finalInvoice("");
    });
    const xb::Date due = xb::stod(rows("FORD").at(1).at("FALLDAT"));
    ASSERT_FALSE(due.empty());
    dunning("10001", false, xb::dtoc(due + 30, false));
    expectIn(dunning("10000", true, xb::dtoc(due + 30, false)), {"Mahnung zur Rechnung 10000", "Gesamtbetrag 334,67"});
}

}  // namespace
}  // namespace veq
