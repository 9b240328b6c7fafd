// The e-invoices of every invoice kind, written through the program's own writer from
// invoices as the print walk hands them over, checked by the published CII D16B schema,
// the EN 16931 business rules and the German public receivers' rules (XRechnung 3.0),
// the whole table in one run of each rule set. What the writer can't make valid it
// refuses, naming what is missing; a check that could not run fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "finance/sample_parties.h"
#include "finance/xrechnung.h"
#include "print/walk.h"
#include "support/cii_validator.h"
#include "support/tempdir.h"
#include "support/titleshapes.h"

namespace veq {
namespace {

// A position of the full layout: its head with the quantity, then the breakdown lines
// of wage and material (marked "S"), the unit price and total on the last.
void position(std::vector<PrintLine>& lines, const std::string& pos, const std::string& text, double qty,
              double wage, double material) {
    PrintLine head;
    head.POS = pos, head.ARTTEXT = text, head.ME = "St", head.MENGE = qty, head.ALT = "T";
    lines.push_back(head);
    PrintLine number;
    number.ARTTEXT = "Artikelnummer: K" + pos;
    lines.push_back(number);
    const double unit = wage + material;
    if (wage != 0) {
        PrintLine w;
        w.ARTTEXT = "Montage", w.ALT = "S";
        if (material != 0) w.ZWPREIS = wage;
        else w.EPREIS = wage, w.GPREIS = wage * qty;
        lines.push_back(w);
    }
    if (material != 0) {
        PrintLine m;
        m.ARTTEXT = "Lieferung", m.ALT = "S", m.ZWPREIS = wage != 0 ? material : 0, m.EPREIS = unit;
        m.GPREIS = std::round(unit * qty * 100) / 100;
        lines.push_back(m);
    }
    lines.push_back(PrintLine{});  // the spacer
}

PrintedInvoice printed(double rate = 19) {
    PrintedInvoice p;
    p.number = "10000", p.kdnr = "1";
    p.date = xb::Date::fromYmd(2026, 12, 19);
    p.walk.al_skdat3 = xb::Date::fromYmd(2027, 1, 2);  // "zahlbar bis … ohne Abzug", as printed
    p.walk.mitust = rate > 0 ? "J" : "N";
    p.walk.al_mwst = rate;
    position(p.lines, "1", "Mantelleitung NYM 3x1,5", 10, 15, 12.5);
    return p;
}

// The printed totals from the net, as the walk sums them.
PrintedInvoice& totals(PrintedInvoice& p, double net) {
    p.walk.al_snetto = net;
    p.walk.al_sust = p.walk.mitust == "J" ? std::round(net * p.walk.al_mwst) / 100 : 0;
    p.walk.al_sbrutto = p.walk.al_snetto + p.walk.al_sust;
    return p;
}

// The printed invoice of a document as the print walk writes its lines, without VAT.
PrintedInvoice walkedWithoutVat(const Document& doc) {
    PrintedInvoice p = printed(0);
    LineSink sink;
    p.walk.sink = &sink;
    walkDocument(p.walk, doc);
    p.walk.sink = nullptr;
    p.lines = sink.lines;
    p.walk.mitust = "N";
    p.walk.al_skdat3 = xb::Date::fromYmd(2027, 1, 2);  // the walk's own terms start anew
    return totals(p, p.walk.summe);
}

DocLine documentLine(double apos, const std::string& artsch, const std::string& ga, double menge, double material,
                     double wage, const std::string& text, const std::string& title) {
    DocLine l;
    l.APOS = apos, l.EPOS = std::to_string(static_cast<int>(apos)), l.ARTSCH = artsch, l.GA = ga, l.MENGE = menge;
    l.BPREIS = material, l.LOHN = wage, l.ARTTEXT1 = text, l.TEIL = title;
    l.ME = menge != 0 ? "St" : "";
    return l;
}

// Title 01 the cable, billed; alternative title 02 the fitter's 3 hours, shown as an
// offer and not billed.
Document cableWithAnAlternativeFitterTitle() {
    Document d;
    d.lines = {documentLine(1, "TITELANFANG", "N", 0, 0, 0, "Material", "01"),
               documentLine(2, "KABEL1", "N", 10, 12.5, 0, "Mantelleitung NYM 3x1,5", "01"),
               documentLine(3, "TITELENDE", "N", 0, 0, 0, "Material", "01"),
               documentLine(4, "TITELANFANG", "A", 0, 0, 0, "Montage", "02"),
               documentLine(5, "MONTEUR", "L", 3, 0, 55, "Monteurstunde", "02"),
               documentLine(6, "TITELENDE", "A", 0, 0, 0, "Montage", "02")};
    return d;
}

// Nested titles, each ended by its own end line: the fitter's 3 hours in a normal
// sub-title of the alternative title 02 (`alternativeAround`), or in the alternative
// sub-title 01.1 of title 01 with a box after it; the cable in title 01 either way.
Document nestedTitles(bool alternativeAround) {
    auto title = [](double apos, const char* word, const std::string& ga, const char* teil) {
        return documentLine(apos, word, ga, 0, 0, 0, std::string("Titel ") + teil, teil);
    };
    const DocLine cable = documentLine(2, "KABEL1", "N", 10, 12.5, 0, "Mantelleitung NYM 3x1,5", "01");
    const DocLine fitter = documentLine(5, "MONTEUR", "L", 3, 0, 55, "Monteurstunde", "02");
    Document d;
    if (alternativeAround)
        d.lines = {title(1, "TITELANFANG", "N", "01"),   cable, title(3, "TITELENDE", "N", "01"),
                   title(3.5, "TITELANFANG", "A", "02"), title(4, "TITELANFANG", "N", "02.1"), fitter,
                   title(6, "TITELENDE", "N", "02.1"),   title(6.5, "TITELENDE", "A", "02")};
    else
        d.lines = {title(1, "TITELANFANG", "N", "01"), cable, title(4, "TITELANFANG", "A", "01.1"), fitter,
                   title(6, "TITELENDE", "A", "01.1"), documentLine(7, "DOSE", "N", 5, 2, 0, "Abzweigdose", "01"),
                   title(8, "TITELENDE", "N", "01")};
    return d;
}

struct InvoiceCase {
    std::string name;
    PrintedInvoice invoice;
    EinvoiceParties parties = test::sampleParties();
    std::function<void(const CiiInvoice&)> expect = [](const CiiInvoice&) {};
};

std::vector<InvoiceCase> invoiceCases() {
    std::vector<InvoiceCase> c;
    {
        PrintedInvoice p = printed();
        c.push_back({"one-rate", totals(p, 275), test::sampleParties(), [](const CiiInvoice& inv) {
                         ASSERT_EQ(inv.lines.size(), 1u);
                         EXPECT_EQ(inv.lines[0].quantity, 10);
                         EXPECT_EQ(inv.lines[0].netPrice, 27.5);
                         EXPECT_EQ(inv.lines[0].lineNet, 275);
                         EXPECT_TRUE(inv.adjustments.empty());
                     }});
    }
    {
        PrintedInvoice p = printed(7);
        c.push_back({"seven-percent", totals(p, 275)});
    }
    {
        PrintedInvoice p = printed(0);
        c.push_back({"zero-domestic", totals(p, 275), test::sampleParties(),
                     [](const CiiInvoice& inv) { EXPECT_EQ(vatCategory(inv), "E"); }});
        EinvoiceParties eu = test::sampleParties();
        eu.buyer.country = "AT", eu.buyer.vatId = "ATU12345678", eu.buyer.town = "Wien";
        c.push_back({"zero-intra-community", totals(p, 275), eu,
                     [](const CiiInvoice& inv) { EXPECT_EQ(vatCategory(inv), "K"); }});
        EinvoiceParties export_ = test::sampleParties();
        export_.buyer.country = "CH", export_.buyer.town = "Basel";
        c.push_back({"zero-export", totals(p, 275), export_,
                     [](const CiiInvoice& inv) { EXPECT_EQ(vatCategory(inv), "G"); }});
        // Installation work for a business in another EU country, and for a builder at
        // home under § 13b: the customer owes the VAT (AE); surcharge and discount too.
        EinvoiceParties euWork = eu;
        euWork.buyer.reverseCharge = true;
        c.push_back({"zero-reverse-charge-eu", totals(p, 275), euWork, [](const CiiInvoice& inv) {
                         EXPECT_EQ(vatCategory(inv), "AE");
                         EXPECT_EQ(exemptionReason(inv), "Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)");
                         EXPECT_NE(ciiXml(inv).find("<ram:ExemptionReasonCode>VATEX-EU-AE<"), std::string::npos);
                         EXPECT_EQ(ciiXml(inv).find("ShipToTradeParty"), std::string::npos) << "no supply of goods";
                     }});
        EinvoiceParties builder = test::sampleParties();
        builder.buyer.vatId = "DE987654321", builder.buyer.reverseCharge = true;
        PrintedInvoice adjusted = p;
        adjusted.walk.inssum = 15, adjusted.walk.nachsum = -14.5;
        c.push_back({"zero-reverse-charge-domestic-builder", totals(adjusted, 275.5), builder,
                     [](const CiiInvoice& inv) {
                         EXPECT_EQ(vatCategory(inv), "AE");
                         EXPECT_EQ(inv.adjustments.size(), 2u);
                     }});
        // A builder at home known by his tax number alone: it stands as his legal
        // registration (BR-AE-02, -03, -04), no VAT id of his.
        EinvoiceParties builderByTaxNumber = test::sampleParties();
        builderByTaxNumber.buyer.taxNumber = "12/345/67890", builderByTaxNumber.buyer.reverseCharge = true;
        c.push_back({"zero-reverse-charge-domestic-builder-by-tax-number", totals(adjusted, 275.5), builderByTaxNumber,
                     [](const CiiInvoice& inv) {
                         EXPECT_EQ(vatCategory(inv), "AE");
                         const std::string xml = ciiXml(inv);
                         EXPECT_NE(xml.find("<ram:SpecifiedLegalOrganization>"), std::string::npos);
                         EXPECT_EQ(xml.find("schemeID=\"VA\">12/345/67890"), std::string::npos);
                     }});
        // A firm known by its tax number and its register entry, no VAT id: the reverse
        // charge names its tax registration (BT-32: BR-AE-02, BR-DE-16), to a builder
        // known by his VAT id or by his tax number.
        for (const bool byTaxNumber : {false, true}) {
            EinvoiceParties firmByTaxNumber = byTaxNumber ? builderByTaxNumber : builder;
            firmByTaxNumber.seller.vatId.clear(), firmByTaxNumber.seller.registration = "Amtsgericht Musterstadt HRB 1234";
            c.push_back({byTaxNumber ? "zero-reverse-charge-firm-and-builder-by-tax-number"
                                     : "zero-reverse-charge-firm-by-tax-number",
                         totals(adjusted, 275.5), firmByTaxNumber, [](const CiiInvoice& inv) {
                             EXPECT_EQ(vatCategory(inv), "AE");
                             const std::string xml = ciiXml(inv);
                             std::string seller = xml.substr(xml.find("<ram:SellerTradeParty>"));
                             seller = seller.substr(0, seller.find("</ram:SellerTradeParty>"));
                             EXPECT_NE(seller.find("schemeID=\"FC\">12/345/67890<"), std::string::npos) << seller;
                             EXPECT_EQ(seller.find("schemeID=\"VA\""), std::string::npos) << seller;
                         }});
        }
        EinvoiceParties switzerland = export_;
        switzerland.buyer.reverseCharge = true;
        c.push_back({"zero-export-whatever-the-switch", totals(p, 275), switzerland,
                     [](const CiiInvoice& inv) { EXPECT_EQ(vatCategory(inv), "G"); }});
        EinvoiceParties euPrivate = eu;
        euPrivate.buyer.vatId.clear();
        c.push_back({"zero-eu-without-vat-id", totals(p, 275), euPrivate,
                     [](const CiiInvoice& inv) { EXPECT_EQ(vatCategory(inv), "E"); }});
        // At the EU's edges: Monaco in the French VAT territory (a French VAT id), a
        // business in Northern Ireland (an XI VAT id), Greece under its own prefix EL, each
        // an EU business; the United Kingdom otherwise outside. Goods to a business in
        // Northern Ireland under Great Britain's id are goods in the EU's rules without an
        // id of his place: exempt at 0 % (E) as in any member state, never an export.
        const struct {
            const char* name;
            const char* mark;
            const char* vatId;
            bool reverse;
            const char* category;
        } edges[] = {{"zero-monaco-goods", "MC", "FR40303265045", false, "K"},
                     {"zero-monaco-work", "MCO", "FR40303265045", true, "AE"},
                     {"zero-northern-ireland-goods", "GB", "XI123456789", false, "K"},
                     {"zero-northern-ireland-work", "UK", "XI123456789", true, "AE"},
                     {"zero-northern-ireland-by-xi-goods", "XI", "XI123456789", false, "K"},
                     {"zero-northern-ireland-by-xi-work", "XI", "XI123456789", true, "AE"},
                     {"zero-northern-ireland-by-xi-without-an-xi-id", "XI", "GB123456789", false, "E"},
                     {"zero-greece-goods", "GR", "EL123456789", false, "K"},
                     {"zero-greece-work", "EL", "EL123456789", true, "AE"},
                     {"zero-london-goods", "GB", "GB123456789", false, "G"}};
        for (const auto& e : edges) {
            EinvoiceParties edge = test::sampleParties();
            setCountry(edge.buyer, e.mark);
            edge.buyer.vatId = e.vatId, edge.buyer.reverseCharge = e.reverse;
            edge.buyer.town = "Stadt", edge.buyer.postcode = "98000";
            const std::string category = e.category;
            c.push_back({e.name, totals(p, 275), edge,
                         [category](const CiiInvoice& inv) { EXPECT_EQ(vatCategory(inv), category); }});
        }
    }
    {
        PrintedInvoice p = printed();
        p.walk.inssum = 15, p.walk.nachsum = -14.5;
        c.push_back({"surcharge-and-discount", totals(p, 275.5), test::sampleParties(), [](const CiiInvoice& inv) {
                         ASSERT_EQ(inv.adjustments.size(), 2u);
                         EXPECT_TRUE(inv.adjustments[0].charge);
                         EXPECT_FALSE(inv.adjustments[1].charge);
                     }});
    }
    {
        PrintedInvoice partial = printed();
        partial.kind = PrintedInvoice::Kind::PartialInvoice;
        c.push_back({"partial-invoice", totals(partial, 275)});
        PrintedInvoice final = printed();
        final.number = "10001";
        final.walk.al_vsumme = 327.25;
        c.push_back({"final-after-partial", totals(final, 275), test::sampleParties(),
                     [](const CiiInvoice& inv) { EXPECT_EQ(inv.prepaid, 327.25); }});
    }
    {
        PrintedInvoice p = printed();
        p.kind = PrintedInvoice::Kind::CreditNote;
        p.number = "90000", p.corrected = "10000", p.correctedDate = xb::Date::fromYmd(2026, 12, 1);
        // A credit note prints no terms of payment, only the invoice it corrects.
        p.walk.al_skdat3 = {};
        p.bezug = "Korrektur der Rechnung Nr. 10000 vom 01.12.2026";
        c.push_back({"credit-note", totals(p, 275), test::sampleParties(), [](const CiiInvoice& inv) {
                         EXPECT_EQ(inv.paymentTerms, "Korrektur der Rechnung Nr. 10000 vom 01.12.2026");
                         EXPECT_TRUE(inv.dueDate.empty()) << "no due date the printout does not show";
                     }});
        EinvoiceParties pub = test::sampleParties();
        pub.buyer.name = "Stadt Musterstadt, Hochbauamt", pub.buyer.mail.clear();
        pub.buyer.leitwegId = "991-12345-73", pub.buyer.needsLeitwegId = true;
        c.push_back({"credit-note-to-a-public-buyer", totals(p, 275), pub});
    }
    {
        PrintedInvoice p = printed();
        EinvoiceParties pub = test::sampleParties();
        pub.buyer.name = "Stadt Musterstadt, Hochbauamt", pub.buyer.mail.clear();
        pub.buyer.leitwegId = "991-12345-73", pub.buyer.needsLeitwegId = true;
        c.push_back({"public-buyer-with-leitweg-id", totals(p, 275), pub, [](const CiiInvoice& inv) {
                         EXPECT_EQ(inv.buyerReference, "991-12345-73") << "the Leitweg-ID is his reference";
                     }});
        c.push_back({"buyer-known-by-his-customer-number", totals(p, 275), test::sampleParties(),
                     [](const CiiInvoice& inv) { EXPECT_EQ(inv.buyerReference, "1"); }});
    }
    {
        // The cash discount the printout shows, in words and in the form the receivers read.
        PrintedInvoice p = printed();
        p.walk.al_sk1 = 2, p.walk.al_skdat1 = xb::Date::fromYmd(2026, 12, 29);
        c.push_back({"cash-discount", totals(p, 275), test::sampleParties(), [](const CiiInvoice& inv) {
                         ASSERT_EQ(inv.discounts.size(), 1u);
                         EXPECT_EQ(inv.discounts[0].days, 10);
                         EXPECT_NE(inv.paymentTerms.find("2,0 % Skonto"), std::string::npos) << inv.paymentTerms;
                     }});
    }
    {
        // The fitter's hours in an alternative title are no work the invoice bills: to a
        // business in another EU country, his switch blank, the cable alone goes as an
        // intra-community supply, and the file bills what the paper bills.
        const Document doc = cableWithAnAlternativeFitterTitle();
        EinvoiceParties eu = test::sampleParties();
        eu.buyer.country = "AT", eu.buyer.vatId = "ATU12345678", eu.buyer.town = "Wien", eu.buyer.postcode = "1010";
        eu.buyer.reverseCharge = reverseCharge("", eu.buyer.country, eu.buyer.postcode, eu.buyer.vatId, holdsWork(doc));
        c.push_back({"alternative-title-of-work", walkedWithoutVat(doc), eu, [](const CiiInvoice& inv) {
                         EXPECT_EQ(vatCategory(inv), "K");
                         ASSERT_EQ(inv.lines.size(), 1u);
                         EXPECT_EQ(inv.lines[0].name, "Mantelleitung NYM 3x1,5");
                         EXPECT_EQ(inv.lines[0].lineNet, 125);
                         EXPECT_EQ(inv.net, 125);
                         EXPECT_TRUE(inv.adjustments.empty()) << inv.adjustments.front().reason;
                         EXPECT_EQ(ciiXml(inv).find("Monteurstunde"), std::string::npos);
                     }});
    }
    {
        // Nested titles to a business in another EU country, his switch blank: the file
        // bills the lines outside every alternative title, as the paper does, and the
        // fitter's hours in the alternative make no work of the goods (K, not AE).
        const struct {
            const char* name;
            bool alternativeAround;
            std::vector<std::string> billed;
            double net;
        } nestings[] = {{"normal-sub-title-in-an-alternative-title", true, {"Mantelleitung NYM 3x1,5"}, 125},
                        {"alternative-sub-title-in-a-normal-title", false, {"Mantelleitung NYM 3x1,5", "Abzweigdose"}, 135}};
        for (const auto& n : nestings) {
            const Document doc = nestedTitles(n.alternativeAround);
            EinvoiceParties eu = test::sampleParties();
            eu.buyer.country = "AT", eu.buyer.vatId = "ATU12345678", eu.buyer.town = "Wien", eu.buyer.postcode = "1010";
            eu.buyer.reverseCharge = reverseCharge("", eu.buyer.country, eu.buyer.postcode, eu.buyer.vatId, holdsWork(doc));
            const std::vector<std::string> billed = n.billed;
            const double net = n.net;
            c.push_back({n.name, walkedWithoutVat(doc), eu, [billed, net](const CiiInvoice& inv) {
                             EXPECT_EQ(vatCategory(inv), "K");
                             std::vector<std::string> names;
                             double lines = 0;
                             for (const CiiLine& l : inv.lines) names.push_back(l.name), lines += l.lineNet;
                             EXPECT_EQ(names, billed);
                             EXPECT_DOUBLE_EQ(inv.net, net);
                             EXPECT_DOUBLE_EQ(lines, net) << "paper net equals the file's lines";
                             EXPECT_TRUE(inv.adjustments.empty()) << inv.adjustments.front().reason;
                             EXPECT_EQ(ciiXml(inv).find("Monteurstunde"), std::string::npos);
                         }});
        }
    }
    for (const test::TitleShape& shape : test::titleShapes()) {
        // Every nesting, an end line missing or doubled: the file bills what the paper
        // lists, never a net of 0,00 beside lines that carry more.
        Document doc;
        for (const test::ShapeLine& l : shape.lines) {
            const bool title = l.artsch.starts_with("TITEL");
            doc.lines.push_back(documentLine(l.apos, l.artsch, l.ga, l.menge, l.bpreis, l.lohn,
                                             title ? "Titel " + l.teil : "Artikel " + l.artsch, l.teil));
        }
        const double net = shape.net;
        std::string name = std::string("titles-") + shape.name;
        for (char& ch : name)
            if (ch == ' ' || ch == ',') ch = '-';
        c.push_back({name, walkedWithoutVat(doc), test::sampleParties(), [net](const CiiInvoice& inv) {
                         double lines = 0;
                         for (const CiiLine& l : inv.lines) lines += l.lineNet;
                         EXPECT_DOUBLE_EQ(inv.net, net);
                         EXPECT_DOUBLE_EQ(lines, net) << "paper net equals the file's lines";
                     }});
    }
    {
        // The three-letter mark of Austria, as a customer's master may hold it.
        PrintedInvoice p = printed(0);
        EinvoiceParties vienna = test::sampleParties();
        setCountry(vienna.buyer, "AUT");
        vienna.buyer.vatId = "ATU12345678", vienna.buyer.town = "Wien", vienna.buyer.postcode = "1010";
        c.push_back({"zero-vienna-by-three-letters", totals(p, 275), vienna, [](const CiiInvoice& inv) {
                         EXPECT_EQ(inv.buyer.country, "AT");
                         EXPECT_EQ(vatCategory(inv), "K");
                     }});
    }
    {
        PrintedInvoice p = printed();
        p.lines.clear();
        PrintLine thirds;
        thirds.POS = "1", thirds.ARTTEXT = "Klemme", thirds.ME = "St", thirds.MENGE = 3, thirds.EPREIS = 0.333,
        thirds.GPREIS = 1.00, thirds.ALT = "S";
        PrintLine third = thirds;
        third.POS = "2", third.MENGE = 0.333, third.EPREIS = 1.99, third.GPREIS = 0.66;
        p.lines = {thirds, third};
        c.push_back({"thirds", totals(p, 1.66)});
    }
    {
        PrintedInvoice p = printed();
        EinvoiceParties m = test::sampleParties();
        m.buyer.name = "Müller & Söhne <GbR>";
        c.push_back({"ampersand", totals(p, 275), m});
    }
    {
        PrintedInvoice p = printed();
        EinvoiceParties taxNumberOnly = test::sampleParties();
        taxNumberOnly.seller.vatId.clear();
        taxNumberOnly.seller.registration = "Amtsgericht Musterstadt HRB 1234";
        c.push_back({"tax-number-and-register", totals(p, 275), taxNumberOnly});
    }
    {
        // A discount typed as a line of material alone: 1 x -25.00.
        PrintedInvoice p = printed();
        position(p.lines, "2", "Rabatt", 1, 0, -25);
        position(p.lines, "3", "Kleinmaterial", 1, 0, 25);
        position(p.lines, "4", "Anfahrt", 1, 40, 0);
        c.push_back({"material-wage-and-negative-lines", totals(p, 315), test::sampleParties(), [](const CiiInvoice& inv) {
                         ASSERT_EQ(inv.lines.size(), 4u);
                         EXPECT_EQ(inv.lines[1].quantity, -1);
                         EXPECT_EQ(inv.lines[1].netPrice, 25);
                         EXPECT_EQ(inv.lines[1].lineNet, -25);
                         EXPECT_EQ(inv.lines[2].lineNet, 25);
                         EXPECT_EQ(inv.lines[3].netPrice, 40);
                         EXPECT_TRUE(inv.adjustments.empty()) << "every amount stands on its line";
                     }});
    }
    {
        // A lump sum on a title: the title's sum is the only amount printed.
        PrintedInvoice p = printed();
        p.lines.clear();
        PrintLine title, text, sum;
        title.POS = "01", title.TITEL = "Elektroinstallation Neubau";
        text.ARTTEXT = "Installation nach Plan, pauschal";
        sum.ARTSCH = "XTITELENDE", sum.ARTTEXT = "Summe Titel 01", sum.GPREIS = 1500;
        p.lines = {title, text, sum};
        c.push_back({"lump-sum", totals(p, 1500), test::sampleParties(), [](const CiiInvoice& inv) {
                         ASSERT_EQ(inv.lines.size(), 1u);
                         EXPECT_EQ(inv.lines[0].name, "Elektroinstallation Neubau");
                         EXPECT_EQ(inv.lines[0].lineNet, 1500);
                     }});
    }
    {
        PrintedInvoice p = printed();
        p.lines.clear();
        for (int i = 1; i <= 300; ++i) position(p.lines, std::to_string(i), "Schalter " + std::to_string(i), 2, 5, 7.25);
        c.push_back({"300-lines", totals(p, 300 * 24.5)});
    }
    {
        // Text and title lines, and an alternative position that is shown, not billed.
        PrintedInvoice p = printed();
        PrintLine title;
        title.POS = "02", title.TITEL = "Beleuchtung";
        p.lines.insert(p.lines.begin(), title);
        PrintLine alt;
        alt.POS = "3", alt.ARTTEXT = "Alternative Leuchte", alt.MENGE = 10, alt.EPREIS = 45, alt.ALT = "A";
        alt.alternative = true;
        p.lines.push_back(alt);
        p.service = "01.12.2026 - 15.12.2026";
        c.push_back({"titles-alternative-and-period", totals(p, 275), test::sampleParties(), [](const CiiInvoice& inv) {
                         EXPECT_EQ(inv.lines.size(), 1u) << "the alternative is no line item";
                         EXPECT_EQ(inv.periodStart, xb::Date::fromYmd(2026, 12, 1));
                         EXPECT_EQ(inv.periodEnd, xb::Date::fromYmd(2026, 12, 15));
                     }});
    }
    {
        // A group article no title holds, after title 01 with the cable: the paper neither
        // prints nor sums it, nor does the e-invoice, and it balances nothing.
        Document doc = cableWithAnAlternativeFitterTitle();
        doc.lines.resize(3);
        doc.lines.push_back(documentLine(7, "GRUPPENARTIKEL", "G", 1, 0, 0, "Verteiler", ""));
        doc.lines.push_back(documentLine(8, "KLEMME", "J", 2, 50, 0, "Klemme", ""));
        c.push_back({"group-article-outside-every-title", walkedWithoutVat(doc), test::sampleParties(), [](const CiiInvoice& inv) {
                         ASSERT_EQ(inv.lines.size(), 1u);
                         EXPECT_EQ(inv.lines[0].lineNet, 125);
                         EXPECT_EQ(inv.net, 125);
                         EXPECT_TRUE(inv.adjustments.empty()) << inv.adjustments.front().reason;
                     }});
    }
    return c;
}

TEST(EInvoiceValidation, EveryInvoiceKindPassesTheSchemaAndTheRules) {
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> names;
    for (const InvoiceCase& c : invoiceCases()) {
        SCOPED_TRACE(c.name);
        const CiiInvoice inv = einvoiceOf(c.invoice, c.parties);
        c.expect(inv);
        const std::vector<std::string> missing = ciiMissing(inv);
        EXPECT_TRUE(missing.empty()) << (missing.empty() ? "" : missing.front());
        batch.add(c.name, ciiXml(inv));
        names.push_back(c.name);
    }
    // The proof that each check is live: a grand total that is not net plus VAT (EN
    // 16931), an element the schema does not know, no buyer reference (XRechnung).
    const CiiInvoice right = einvoiceOf(invoiceCases().front().invoice, test::sampleParties());
    CiiInvoice wrong = right;
    wrong.gross += 1;
    batch.add("deliberately-wrong", ciiXml(wrong));
    std::string unknown = ciiXml(right);
    unknown.replace(unknown.find("<ram:BuyerReference>"), 20, "<ram:Unknown/><ram:BuyerReference>");
    batch.add("deliberately-schema-invalid", unknown);
    CiiInvoice unreferenced = right;
    unreferenced.buyerReference.clear();
    batch.add("deliberately-without-buyer-reference", ciiXml(unreferenced));
    // And that they are no stricter than the receivers: the published examples of both
    // kits pass, the plain EN 16931 one is no XRechnung.
    const std::filesystem::path kits = std::filesystem::path(VEQ_SOURCE_DIR) / "tests" / "fixtures";
    auto published = [&kits](const char* file) {
        std::ifstream in(kits / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    batch.add("published-xrechnung-01_01a", published("xrechnung-3.0-cii/examples/01.01a-INVOICE_uncefact.xml"));
    batch.add("published-xrechnung-01_05a", published("xrechnung-3.0-cii/examples/01.05a-INVOICE_uncefact.xml"));
    batch.add("published-en16931-example1", published("en16931-cii/examples/CII_example1.xml"));
    names.push_back("published-xrechnung-01_01a");
    names.push_back("published-xrechnung-01_05a");

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto verdicts = batch.check(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(error.empty()) << error;
    std::printf("[ validation of %zu e-invoices: %.1f s ]\n", verdicts.size(), seconds);
    for (const std::string& name : names) {
        ASSERT_TRUE(verdicts.count(name)) << name;
        EXPECT_EQ(verdicts.at(name), "") << name;
    }
    const std::pair<const char*, const char*> refused[] = {{"deliberately-wrong", "EN 16931: BR-CO-15"},
                                                           {"deliberately-schema-invalid", "schema: fails"},
                                                           {"deliberately-without-buyer-reference", "XRechnung: BR-DE-15"},
                                                           {"published-en16931-example1", "XRechnung: BR-DE-15"}};
    for (const auto& [name, rule] : refused) {
        ASSERT_TRUE(verdicts.count(name)) << name;
        EXPECT_NE(verdicts.at(name).find(rule), std::string::npos) << name << ": " << verdicts.at(name);
    }
}

// The checks themselves: a kit without its schema or either rule file, or with a rule
// file that reports nothing, does not pass a valid invoice: it fails it, or says it
// could not run.
// A net the printed lines do not give, without a surcharge the printout states: the
// e-invoice invents no allowance or charge to meet it, and the check before writing
// names the sums that disagree.
TEST(EInvoiceValidation, ADifferenceThePaperStatesNoReasonForIsNotBalanced) {
    for (const double net : {200.0, 300.0}) {
        SCOPED_TRACE(net);
        PrintedInvoice p = printed();
        const CiiInvoice inv = einvoiceOf(totals(p, net), test::sampleParties());
        EXPECT_TRUE(inv.adjustments.empty()) << inv.adjustments.front().reason;
        const std::vector<std::string> missing = ciiMissing(inv);
        EXPECT_NE(std::find(missing.begin(), missing.end(), "Positionen, Zu- und Abschläge, die den Nettobetrag ergeben"),
                  missing.end());
    }
}

TEST(EInvoiceValidation, ACheckThatCouldNotRunFails) {
    namespace fs = std::filesystem;
    const fs::path kits = fs::path(VEQ_SOURCE_DIR) / "tests" / "fixtures";
    const std::string silent = "<xsl:stylesheet version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                               "<xsl:template match=\"/\"><nothing/></xsl:template></xsl:stylesheet>";
    const std::pair<const char*, bool> broken[] = {{"en16931-cii/schema/CrossIndustryInvoice_100pD16B.xsd", false},
                                                   {"en16931-cii/EN16931-CII-validation.xslt", false},
                                                   {"xrechnung-3.0-cii/XRechnung-CII-validation.xslt", false},
                                                   {"xrechnung-3.0-cii/XRechnung-CII-validation.xslt", true}};
    for (const auto& [file, replaced] : broken) {
        SCOPED_TRACE(std::string(file) + (replaced ? " reporting nothing" : " missing"));
        testsupport::TempDir dir;
        const fs::path fixtures = fs::path(dir.path()) / "fixtures";
        fs::create_directories(fixtures);
        for (const char* kit : {"en16931-cii", "xrechnung-3.0-cii"})
            fs::copy(kits / kit, fixtures / kit, fs::copy_options::recursive);
        fs::remove(fixtures / file);
        if (replaced) std::ofstream(fixtures / file) << silent;
        testsupport::CiiBatch batch(fs::path(dir.path()) / "batch", fixtures);
        batch.add("valid", ciiXml(einvoiceOf(invoiceCases().front().invoice, test::sampleParties())));
        std::string error;
        const auto verdicts = batch.check(error);
        EXPECT_TRUE(!error.empty() || (verdicts.count("valid") && !verdicts.at("valid").empty()))
            << "a valid invoice passed a check that could not run";
    }
    // Without xmllint on the search path (Java still there): no schema check, no pass.
    testsupport::TempDir dir, bin;
    const std::string java = testsupport::commandOutput("command -v java");
    ASSERT_FALSE(java.empty()) << "no Java: the rule sets cannot run";
    fs::create_symlink(java.substr(0, java.find('\n')), bin.path() / "java");
    testsupport::CiiBatch batch(fs::path(dir.path()) / "batch");
    batch.add("valid", ciiXml(einvoiceOf(invoiceCases().front().invoice, test::sampleParties())));
    batch.add("deliberately-schema-invalid", "<rsm:CrossIndustryInvoice/>");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.path().c_str(), 1);
    std::string error;
    const auto verdicts = batch.check(error);
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(error.empty()) << "the schema check ran without xmllint";
    EXPECT_TRUE(verdicts.empty()) << "no verdict of a check that did not run";
}

// What no file can be made valid without is named, and nothing is written.
TEST(EInvoiceValidation, WhatTheWriterCantMendIsNamed) {
    struct Refusal {
        const char* name;
        std::function<void(PrintedInvoice&, EinvoiceParties&)> make;
        const char* named;
    };
    const Refusal refusals[] = {
        {"tax number alone", [](PrintedInvoice&, EinvoiceParties& e) { e.seller.vatId.clear(); },
         "USt-IdNr. oder der Registereintrag"},
        {"register alone", [](PrintedInvoice&, EinvoiceParties& e) {
             e.seller.vatId.clear(), e.seller.taxNumber.clear(), e.seller.registration = "HRB 1234";
         }, "USt-IdNr. oder die Steuernummer"},
        {"intra-community without the firm's VAT id", [](PrintedInvoice& p, EinvoiceParties& e) {
             p.walk.mitust = "N", p.walk.al_sust = 0;
             e.seller.vatId.clear(), e.seller.registration = "HRB 1234";
             e.buyer.country = "AT", e.buyer.vatId = "ATU12345678";
         }, "USt-IdNr. der Firma"},
        // A service to a business in another member state that owes its VAT there names the
        // firm by its VAT id: its tax number is known at home only.
        {"reverse charge abroad with the firm's tax number alone", [](PrintedInvoice& p, EinvoiceParties& e) {
             p.walk.mitust = "N", p.walk.al_sust = 0;
             e.seller.vatId.clear(), e.seller.registration = "HRB 1234";
             e.buyer.country = "AT", e.buyer.vatId = "ATU12345678", e.buyer.reverseCharge = true;
         }, "USt-IdNr. der Firma"},
        // At home his tax number would do (his legal registration), abroad only his VAT id;
        // a tax number in its field is named as what it is.
        {"reverse charge at home without the customer's VAT id or tax number", [](PrintedInvoice& p, EinvoiceParties& e) {
             p.walk.mitust = "N", p.walk.al_sust = 0;
             e.buyer.reverseCharge = true;
         }, "die USt-IdNr. oder die Steuernummer des Kunden (Steuerschuldnerschaft"},
        {"reverse charge abroad with a tax number for the VAT id", [](PrintedInvoice& p, EinvoiceParties& e) {
             p.walk.mitust = "N", p.walk.al_sust = 0;
             e.buyer.country = "AT", e.buyer.taxNumber = "12/345/67890", e.buyer.reverseCharge = true;
         }, "die USt-IdNr. des Kunden (Steuerschuldnerschaft des Leistungsempfängers); das Feld „USt-IdNr.“ hält die "
            "Steuernummer „12/345/67890“, die keine ist"},
        // The reverse charge takes the firm's tax number for its VAT id, not its register.
        {"reverse charge with the firm's register alone", [](PrintedInvoice& p, EinvoiceParties& e) {
             p.walk.mitust = "N", p.walk.al_sust = 0;
             e.seller.vatId.clear(), e.seller.taxNumber.clear(), e.seller.registration = "HRB 1234";
             e.buyer.vatId = "DE987654321", e.buyer.reverseCharge = true;
         }, "USt-IdNr. oder die Steuernummer der Firma"},
        // A VAT id beginning with "DE" is DE and nine digits: never sent otherwise.
        {"a German VAT id of the customer with eight digits", [](PrintedInvoice&, EinvoiceParties& e) {
             e.buyer.vatId = "DE12345678";
         }, "eine USt-IdNr. des Kunden aus DE und 9 Ziffern"},
        {"a German VAT id of the firm with ten digits", [](PrintedInvoice&, EinvoiceParties& e) {
             e.seller.vatId = "DE1234567890";
         }, "eine USt-IdNr. der Firma aus DE und 9 Ziffern"},
        {"a VAT id without its country", [](PrintedInvoice&, EinvoiceParties& e) { e.buyer.vatId = "12345678"; },
         "Länderkennung"},
        {"no customer", [](PrintedInvoice&, EinvoiceParties& e) { e.buyer.name.clear(); }, "der Kunde"},
        {"nothing priced", [](PrintedInvoice& p, EinvoiceParties&) {
             p.lines.clear(), p.walk.al_snetto = 0, p.walk.al_sust = 0;
         }, "eine Position"},
        {"a VAT the rate does not give", [](PrintedInvoice& p, EinvoiceParties&) { p.walk.al_sust = 60; },
         "Umsatzsteuer"},
        {"a country mark no one knows", [](PrintedInvoice&, EinvoiceParties& e) { setCountry(e.buyer, "XYZ"); },
         "Länderkennzeichen des Kunden statt „XYZ“"},
        {"the firm's country unknown", [](PrintedInvoice&, EinvoiceParties& e) { setCountry(e.seller, "QQ"); },
         "Land der Firma statt „QQ“"},
        {"no contact of the firm", [](PrintedInvoice&, EinvoiceParties& e) { e.seller.contact.clear(); },
         "Geschäftsführer"},
        {"no telephone of the firm", [](PrintedInvoice&, EinvoiceParties& e) { e.seller.phone = "-"; },
         "Telefonnummer der Firma"},
        {"no e-mail of the firm", [](PrintedInvoice&, EinvoiceParties& e) { e.seller.mail = "info at muster"; },
         "Mailadresse der Firma"},
        {"no IBAN", [](PrintedInvoice&, EinvoiceParties& e) { e.iban.clear(); }, "IBAN der Firma"},
        {"no town of the firm", [](PrintedInvoice&, EinvoiceParties& e) { e.seller.town.clear(); },
         "PLZ und Ort der Firma"},
        {"no post code of the customer", [](PrintedInvoice&, EinvoiceParties& e) { e.buyer.postcode.clear(); },
         "PLZ und Ort des Kunden"},
        {"no electronic address of the customer", [](PrintedInvoice&, EinvoiceParties& e) { e.buyer.mail.clear(); },
         "Emailadresse oder Leitweg-ID des Kunden"},
        {"a public buyer without his Leitweg-ID", [](PrintedInvoice&, EinvoiceParties& e) { e.buyer.needsLeitwegId = true; },
         "Leitweg-ID des Kunden (XRechnung J)"},
        {"no customer number", [](PrintedInvoice& p, EinvoiceParties&) { p.kdnr.clear(); }, "Kundennummer"},
        {"no terms printed", [](PrintedInvoice& p, EinvoiceParties&) { p.walk.al_skdat3 = {}; }, "das Zahlungsziel"},
        {"a cash discount before the invoice date", [](PrintedInvoice& p, EinvoiceParties&) {
             p.walk.al_sk1 = 2, p.walk.al_skdat1 = p.date - 1;
         }, "Skontodatum"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        PrintedInvoice p = printed();
        totals(p, 275);
        EinvoiceParties e = test::sampleParties();
        r.make(p, e);
        const std::vector<std::string> missing = ciiMissing(einvoiceOf(p, e));
        ASSERT_FALSE(missing.empty());
        bool named = false;
        for (const std::string& m : missing) named = named || m.find(r.named) != std::string::npos;
        EXPECT_TRUE(named) << missing.front();
    }
}

}  // namespace
}  // namespace veq
