// The e-invoice's line items from the lines the print walk really writes, in each of
// its layouts: every priced line with the quantity, net price and amount the printout
// shows (material, wage or both), an alternative position left out, a negative price
// turned into a negative quantity.
#include <gtest/gtest.h>

#include "finance/xrechnung.h"
#include "print/walk.h"

namespace veq {
namespace {

DocLine position(double apos, std::string ga, double menge, double material, double wage) {
    DocLine l;
    l.APOS = apos;
    l.EPOS = std::to_string(static_cast<int>(apos));
    l.ARTSCH = "K" + l.EPOS;
    l.GA = std::move(ga);
    l.MENGE = menge;
    l.BPREIS = material;
    l.LOHN = wage;
    l.ARTTEXT1 = "Artikel " + l.EPOS;
    l.ME = "St";
    return l;
}

// `doc` as the print walk writes it in layout `kurz`, and the e-invoice of that paper.
struct Walked {
    double summe;  // the paper's net
    CiiInvoice invoice;
};
Walked walked(const Document& doc, const char* kurz) {
    LineSink sink;
    PrintedInvoice p;
    p.walk.kurz = kurz;
    p.walk.sink = &sink;
    walkDocument(p.walk, doc);
    p.lines = sink.lines;
    p.walk.al_snetto = p.walk.summe;
    return {p.walk.summe, einvoiceOf(p, {})};
}

TEST(EInvoiceLines, EveryPricedLineAsTheWalkPrintsIt) {
    for (const char* kurz : {"N", "J", "E"}) {
        SCOPED_TRACE(std::string("layout ") + kurz);
        Document doc;
        doc.lines = {position(1, "N", 10, 12.50, 15.00), position(2, "N", 1, -25.00, 0),
                     position(3, "N", 1, 25.00, 0), position(4, "N", 2, 0, 40.00), position(5, "A", 10, 45.00, 0)};
        const Walked w = walked(doc, kurz);
        const CiiInvoice& inv = w.invoice;
        std::vector<std::string> items;
        for (const CiiLine& l : inv.lines) {
            char b[120];
            std::snprintf(b, sizeof b, "%s %g x %.2f = %.2f", l.id.c_str(), l.quantity, l.netPrice, l.lineNet);
            items.push_back(b);
        }
        EXPECT_EQ(items, (std::vector<std::string>{"1 10 x 27.50 = 275.00", "2 -1 x 25.00 = -25.00",
                                                   "3 1 x 25.00 = 25.00", "4 2 x 40.00 = 80.00"}));
        EXPECT_DOUBLE_EQ(w.summe, 355.00);
        EXPECT_TRUE(inv.adjustments.empty()) << "every amount stands on its line: " << inv.adjustments.front().amount;
    }
}

// A group article offered as an alternative (its head of kind "A"): the paper shows it
// and its members without billing them, and the e-invoice lists none of them, in every
// layout; the position beside it is the invoice's one line.
TEST(EInvoiceLines, TheMembersOfAnAlternativeGroupArticleAreNoLines) {
    for (const char* kurz : {"N", "J", "E"}) {
        SCOPED_TRACE(std::string("layout ") + kurz);
        Document doc;
        DocLine head = position(2, "A", 2, 0, 20.00);
        head.ARTSCH = "GRUPPENARTIKEL";
        doc.lines = {position(1, "N", 10, 12.50, 15.00), head, position(3, "J", 5, 12.50, 0),
                     position(4, "J", 1, 0.80, 0)};
        const Walked w = walked(doc, kurz);
        const CiiInvoice& inv = w.invoice;
        std::vector<std::string> items;
        for (const CiiLine& l : inv.lines) items.push_back(l.id + " " + std::to_string(l.lineNet));
        EXPECT_EQ(items, (std::vector<std::string>{"1 " + std::to_string(275.00)}));
        EXPECT_DOUBLE_EQ(w.summe, 275.00);
    }
}

}  // namespace
}  // namespace veq
