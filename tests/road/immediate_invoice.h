#pragma once
// The road's quickest invoice, for the journeys that start from one: customer 1 "Hans
// Meier", the article KABEL1 at 12.50, an immediate invoice of 10 of them with 15
// minutes each (327.25), printed to its PDF and booked.
#include <functional>
#include <string>

#include "road/road.h"

namespace veq::road {

// The line an immediate invoice bills: a quantity of an article with minutes each.
struct InvoiceLine {
    std::string quantity = "10", article = "KABEL1", minutes = "15";
};

class ImmediateInvoiceRoad : public Road {
protected:
    void invoice() {
        masters();
        immediateInvoice();
    }
    // Customer 1 and the article KABEL1 entered.
    void masters() {
        customerMeier();
        ownArticle("KABEL1", "Mantelleitung NYM 3x1,5", "12.50");
    }
    // The immediate invoice of customer 1, printed and booked; `atMail` runs when the
    // printout is written and its number drawn, before anything books it; `number`, where
    // given, is typed over the number proposed; `line` is the invoice's line; `header`,
    // where given, types into the header's fields before it is confirmed.
    void immediateInvoice(const std::function<void()>& atMail = {}, const std::string& number = {},
                          const InvoiceLine& line = InvoiceLine(),
                          const std::function<void(ui::headless::DialogExpectation&)>& header = {}) {
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", line.quantity).type("artschdf", line.article).key(ui::key::Enter);
        user.dialog("H1005").type("mindf", line.minutes).press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        auto& headerDialog = user.dialog("H1505");
        if (!number.empty()) headerDialog.type("annummer", number);
        if (header) header(headerDialog);
        headerDialog.key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        printed({}, atMail);
        user.message("H9111");  // the turnover booked
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    }
    // A printout's preview closed (which writes the PDF), no mail; the mail's proposed
    // subject `betreff` when one is given.
    void printed(const std::string& betreff = {}, const std::function<void()>& atMail = {}) {
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([betreff, atMail](ui::Dialog& d) {
            if (atMail) atMail();
            if (!betreff.empty()) {
                EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "cbetreff")->buffer), betreff);
            }
        }).type("mailversand", "N").press("OK");
    }
};

}  // namespace veq::road
