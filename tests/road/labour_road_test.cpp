// The labour costs an invoice states apart ("Ausweis Arbeitskosten" on its header page),
// which a private customer takes into his tax return: the wage the paper bills, line by
// line, and no other: a group article's own wage, never the wage of a line the paper
// shows without billing it, none where the paper bills no wage ("Lohn N").
#include <string>

#include "road/group_masters.h"
#include "state/folders.h"

namespace veq {
namespace {

using road::GroupMastersRoad;
using road::Road;

const char* const kStatement = "Im Rechnungsbetrag enthaltene Arbeitskosten (netto)";

class LabourRoad : public GroupMastersRoad {
protected:
    // A line of `quantity` cables with `minutes` of wage each; `more`: another line follows.
    void cable(const std::string& quantity, const std::string& minutes, bool more) {
        user.dialog("H1005").type("menge1df", quantity).type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", minutes).press("OK");
        user.dialog("H1008").type("antwort", more ? "J" : "N").key(ui::key::Enter);
    }
    // The invoice copied from the offer, printed with the labour costs stated and wages
    // shown as `lz` answers; a discount of `discount` percent entered in its editor.
    void invoiceWithLabour(const std::string& lz = "J", const std::string& discount = "") {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        if (discount.empty()) {
            user.dialog(kEditor).key(ui::key::Esc);
        } else {
            user.dialog(kEditor).key('o').key(ui::key::Esc);
            user.dialog("Eingabe Nachlass").type("nachsatz", discount).type("arttext1df", "Treuenachlass").press("OK");
        }
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("alohn", "J").type("lz", lz).press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message("H9111");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    }
    // What the invoice states as its labour costs: the amount after the statement's
    // text; "none" where it states none.
    static std::string statedLabour(const std::string& text) {
        const std::string flat = Road::flat(text);
        const std::size_t at = flat.find(kStatement);
        if (at == std::string::npos) return "none";
        const std::size_t from = at + std::string(kStatement).size() + 1;
        return flat.substr(from, flat.find(' ', from) - from);
    }
};

// Two sockets, the group at 2 x 20,00 of its own wage, and a fitter's 10 x 15,00 on the
// cable: the invoice states the 190,00 of wage it bills.
TEST_F(LabourRoad, AGroupArticlesOwnWageIsStated) {
    drive([&] {
        customerMeier();
        articles();
        group();
        jobOpened();
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        user.dialog("").type("einles", "J").press("OK");
        user.dialog("H1008").type("antwort", "J").key(ui::key::Enter);
        cable("10", "15", false);
        jobClosed();
        invoiceWithLabour();
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Steckdose komplett", "Nettobetrag"});
    EXPECT_EQ(statedLabour(invoice), "190,00") << invoice;
}

// Title 01 over the cable without wage, its alternative sub-title 02 over two cables with
// an hour each: the paper bills 125,00 of material and no wage, and states none.
TEST_F(LabourRoad, TheWageOfALineInsideAnAlternativeTitleIsNotStated) {
    drive([&] {
        customerMeier();
        articles();
        jobOpened("bDb");
        cable("10", "0", true);
        cable("2", "60", false);
        user.dialog("H10-07").type("aposver1", "100").type("aposver2", "200").type("neupos1", "01")
            .type("titeltext1", "Installation").type("gadf", "N").press("OK");
        user.dialog("H10-07").type("aposver1", "200").type("aposver2", "200").type("neupos1", "02")
            .type("titeltext1", "Montage").type("gadf", "A").press("OK");
        jobClosed();
        invoiceWithLabour();
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Titel 02: Montage", "Nettobetrag", "125,00"});
    const std::string stated = statedLabour(invoice);
    EXPECT_TRUE(stated == "none" || stated == "0,00") << invoice;
}

// The cable with a fitter's 15 minutes, printed without wages ("Lohn N"): the paper bills
// the material alone, 125,00, and states no wage.
TEST_F(LabourRoad, AnInvoicePrintedWithoutWagesStatesNone) {
    drive([&] {
        customerMeier();
        articles();
        jobOpened();
        cable("10", "15", false);
        jobClosed();
        invoiceWithLabour("N");
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Nettobetrag", "125,00"});
    const std::string stated = statedLabour(invoice);
    EXPECT_TRUE(stated == "none" || stated == "0,00") << invoice;
}

// The cable with a fitter's 15 minutes and a discount of 10 % on the whole: the paper bills
// 275,00 less 27,50, and states the wage less its share of the discount, 135,00 of 150,00:
// never more labour than the customer pays.
TEST_F(LabourRoad, ADiscountOnTheWholeTakesItsShareOfTheStatedWage) {
    drive([&] {
        customerMeier();
        articles();
        jobOpened();
        cable("10", "15", false);
        jobClosed();
        invoiceWithLabour("J", "10");
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Treuenachlass", "Nettobetrag", "247,50"});
    EXPECT_EQ(statedLabour(invoice), "135,00") << invoice;
}

}  // namespace
}  // namespace veq
