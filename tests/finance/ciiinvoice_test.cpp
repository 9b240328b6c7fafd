// The e-invoice's XML: the document's totals agree with each other the way the norm's
// rules ask, for the kinds of invoices the walk prints.
#include "finance/ciiinvoice.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace veq {
namespace {

// A complete invoice whose amounts fit: 10 x 27.50 = 275.00, 19 % of it 52.25, together 327.25.
// The tests copy it and change one thing, and they count on ciiMissing() finding nothing in it as
// it stands.
CiiInvoice base() {
    CiiInvoice inv;
    inv.number = "10000";
    // This date and the due date stand again as fixed texts, 20261219 and 20270102, in the totals
    // test; change them together.
    inv.date = xb::Date::fromYmd(2026, 12, 19);
    inv.serviceDate = inv.date;
    inv.dueDate = xb::Date::fromYmd(2027, 1, 2);
    inv.paymentTerms = "zahlbar ohne Abzug bis 02.01.2027";
    inv.seller.name = "Elektro Muster GmbH", inv.seller.street = "Hauptstraße 1", inv.seller.postcode = "12345";
    inv.seller.town = "Musterstadt", inv.seller.vatId = "DE123456789", inv.seller.contact = "Max Muster";
    inv.seller.phone = "0123 456789", inv.seller.mail = "info@elektro-muster.de";
    inv.buyer.name = "Hans Meier", inv.buyer.street = "Bahnhofstraße 5", inv.buyer.postcode = "10115";
    inv.buyer.town = "Berlin", inv.buyer.mail = "hans.meier@example.de";
    inv.buyerReference = "1";
    inv.iban = "DE02120300000000202051";
    inv.bic = "BYLADEM1001";
    inv.vatRate = 19;
    inv.lines = {{"1", "KABEL1", "Mantelleitung NYM 3x1,5", "m", 10, 27.5, 275.00}};
    inv.net = 275, inv.vat = 52.25, inv.gross = 327.25;
    return inv;
}

// Text of the first match in the document, or "" when nothing matches, so a missing element fails
// a comparison instead of crashing. pugixml compares prefixes as plain text, so the XML has to use
// ram, rsm and udt literally.
std::string value(const pugi::xml_document& d, const char* xpath) {
    return d.select_node(xpath).node().text().get();
}

// A missing element counts as 0. That lets an invoice without surcharges pass whether its charge
// total is written as 0.00 or left out.
double number(const pugi::xml_document& d, const char* xpath) { return std::atof(value(d, xpath).c_str()); }

// Adds up all matches; without a match the sum is 0.
double sumOf(const pugi::xml_document& d, const char* xpath) {
    double s = 0;
    for (const auto& n : d.select_nodes(xpath)) s += std::atof(n.node().text().get());
    return s;
}

// The expected amounts are texts, so the two decimals are part of the comparison: "0.00" is not
// the same as "0".
struct Case {
    const char* name;
    CiiInvoice inv;
    const char* typeCode, *category, *lineTotal, *basis, *vat, *grand, *prepaid, *due;
};

std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back({"one rate", base(), "380", "S", "275.00", "275.00", "52.25", "327.25", "0.00", "327.25"});
    CiiInvoice free = base();
    // Rate, VAT and gross change together. Category E in the next line is what makes the test ask
    // for an exemption reason.
    free.vatRate = 0, free.vat = 0, free.gross = 275;
    c.push_back({"no VAT", free, "380", "E", "275.00", "275.00", "0.00", "275.00", "0.00", "275.00"});
    CiiInvoice adjusted = base();
    // true marks a surcharge and false a discount: 275.00 + 15.00 - 14.50 = 275.50. The VAT of
    // 52.345 is rounded up to 52.35, which gives 327.85.
    adjusted.adjustments = {{true, 15.00, "Zuschläge"}, {false, 14.50, "Nachlass"}};
    adjusted.net = 275.50, adjusted.vat = 52.35, adjusted.gross = 327.85;
    c.push_back({"surcharge and discount", adjusted, "380", "S", "275.00", "275.50", "52.35", "327.85", "0.00", "327.85"});
    CiiInvoice paid = adjusted;
    // A down payment lowers the amount due and leaves the gross as it is: 327.85 - 119.00 =
    // 208.85.
    paid.prepaid = 119.00;
    c.push_back({"down payment", paid, "380", "S", "275.00", "275.50", "52.35", "327.85", "119.00", "208.85"});
    CiiInvoice credit = base();
    // The amounts stay positive; the type code 381 is what tells a credit note from an invoice.
    credit.number = "90000", credit.kind = CiiKind::CreditNote;
    c.push_back({"credit note", credit, "381", "S", "275.00", "275.00", "52.25", "327.25", "0.00", "327.25"});
    CiiInvoice thirds = base();
    // 3 x 0.333 is 0.999, billed as 1.00. The unit price keeps its third decimal while the line
    // amount is in cents.
    thirds.lines = {{"1", "", "Klemme", "St", 3, 0.333, 1.00}};
    thirds.net = 1.00, thirds.vat = 0.19, thirds.gross = 1.19;
    c.push_back({"3 x 0.333", thirds, "380", "S", "1.00", "1.00", "0.19", "1.19", "0.00", "1.19"});
    CiiInvoice ampersand = base();
    // Characters that mean something in XML have to be escaped on writing. The buyer's name is
    // read back after parsing and must be the same text again.
    ampersand.buyer.name = "Müller & Söhne <GbR>";
    c.push_back({"Müller & Söhne", ampersand, "380", "S", "275.00", "275.00", "52.25", "327.25", "0.00", "327.25"});
    return c;
}

TEST(CiiInvoice, TotalsAgreeWithEachOtherAndWithThePrintout) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string xml = ciiXml(c.inv);
        pugi::xml_document d;
        // Fatal, since every query after it would come back empty; the message shows the XML
        // itself.
        ASSERT_TRUE(d.load_string(xml.c_str())) << xml;
        EXPECT_EQ(value(d, "//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"),
                  "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
        EXPECT_EQ(value(d, "//ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID"),
                  "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
        EXPECT_EQ(value(d, "//ram:ApplicableHeaderTradeAgreement/ram:BuyerReference"), c.inv.buyerReference);
        EXPECT_EQ(value(d, "//rsm:ExchangedDocument/ram:TypeCode"), c.typeCode);
        EXPECT_EQ(value(d, "//rsm:ExchangedDocument/ram:ID"), c.inv.number);
        EXPECT_EQ(value(d, "//rsm:ExchangedDocument/ram:IssueDateTime/udt:DateTimeString"), "20261219");
        const char* sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
        auto total = [&](const char* name) { return value(d, (std::string(sums) + name).c_str()); };
        EXPECT_EQ(total("ram:LineTotalAmount"), c.lineTotal);
        EXPECT_EQ(total("ram:TaxBasisTotalAmount"), c.basis);
        EXPECT_EQ(total("ram:TaxTotalAmount"), c.vat);
        EXPECT_EQ(total("ram:GrandTotalAmount"), c.grand);
        EXPECT_EQ(total("ram:TotalPrepaidAmount"), c.prepaid);
        EXPECT_EQ(total("ram:DuePayableAmount"), c.due);
        // The sums of lines, charges and allowances make the basis; the breakdown makes the VAT.
        EXPECT_NEAR(sumOf(d, "//ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"),
                    number(d, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:LineTotalAmount"), 0.001);
        // The indicator tells a surcharge (true) from a discount (false); both use the same
        // element.
        const double charges = sumOf(d, "//ram:SpecifiedTradeAllowanceCharge[ram:ChargeIndicator/udt:Indicator='true']/ram:ActualAmount");
        const double allowances = sumOf(d, "//ram:SpecifiedTradeAllowanceCharge[ram:ChargeIndicator/udt:Indicator='false']/ram:ActualAmount");
        EXPECT_NEAR(number(d, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:ChargeTotalAmount"), charges, 0.001);
        EXPECT_NEAR(number(d, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:AllowanceTotalAmount"), allowances, 0.001);
        // Adds up the expected figures themselves with what the file lists: 275.00 + 15.00 - 14.50
        // has to meet 275.50. The tolerance lies well under a cent and covers binary fractions
        // alone.
        EXPECT_NEAR(std::atof(c.lineTotal) + charges - allowances, std::atof(c.basis), 0.001);
        EXPECT_EQ(value(d, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:BasisAmount"), c.basis);
        EXPECT_EQ(value(d, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CalculatedAmount"), c.vat);
        EXPECT_EQ(value(d, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), c.category);
        for (const auto& n : d.select_nodes("//ram:CategoryCode"))
            EXPECT_STREQ(n.node().text().get(), c.category) << "lines, charges and breakdown share the rate";
        const bool exempt = std::string(c.category) == "E";
        // Works both ways: category E needs a reason, and category S must not carry one.
        EXPECT_EQ(!value(d, "//ram:ApplicableTradeTax/ram:ExemptionReason").empty(), exempt) << "a reason for 0 %";
        EXPECT_EQ(value(d, "//ram:BuyerTradeParty/ram:Name"), c.inv.buyer.name);
        // From here on the values are fixed texts, as no case changes the seller, the account or
        // the due date.
        EXPECT_EQ(value(d, "//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='VA']"), "DE123456789");
        EXPECT_EQ(value(d, "//ram:PayeePartyCreditorFinancialAccount/ram:IBANID"), "DE02120300000000202051");
        EXPECT_EQ(value(d, "//ram:SpecifiedTradeSettlementPaymentMeans/ram:TypeCode"), "58");
        EXPECT_EQ(value(d, "//ram:SpecifiedTradePaymentTerms/ram:DueDateDateTime/udt:DateTimeString"), "20270102");
    }
}

TEST(CiiInvoice, QuantitiesAndPricesKeepTheirDecimals) {
    CiiInvoice inv = base();
    // The second line is 12.125 x 1.2345 = 14.968, billed as 14.97. The invoice's totals still
    // belong to the line of base(), which does no harm because this test reads quantities, prices
    // and a unit.
    inv.lines = {{"1", "", "Klemme", "St", 3, 0.333, 1.00}, {"2", "", "Kabel", "lfm.", 12.125, 1.2345, 14.97}};
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(ciiXml(inv).c_str()));
    const auto items = d.select_nodes("//ram:IncludedSupplyChainTradeLineItem");
    ASSERT_EQ(items.size(), 2u);
    // A whole quantity is written with one decimal.
    EXPECT_EQ(value(d, "(//ram:BilledQuantity)[1]"), "3.0");
    EXPECT_EQ(value(d, "(//ram:NetPriceProductTradePrice/ram:ChargeAmount)[1]"), "0.333");
    // The brackets matter: (//x)[2] is the second match of the whole document, while //x[2] would
    // look for a second one inside the same parent.
    EXPECT_EQ(value(d, "(//ram:BilledQuantity)[2]"), "12.125");
    EXPECT_EQ(value(d, "(//ram:NetPriceProductTradePrice/ram:ChargeAmount)[2]"), "1.2345");
    EXPECT_STREQ(d.select_node("(//ram:BilledQuantity)[2]").node().attribute("unitCode").value(), "MTR");
}

TEST(CiiInvoice, UnitsAndCountriesByTheirTables) {
    // An empty unit and an unknown one such as "Dose" both give C62, so a unit is never a reason
    // to refuse the file.
    const std::pair<const char*, const char*> units[] = {
        {"St", "H87"}, {"Stk.", "H87"}, {"m", "MTR"}, {"lfm", "MTR"}, {"m2", "MTK"}, {"kg", "KGM"},
        {"Std", "HUR"}, {"h", "HUR"}, {"psch", "LS"}, {"", "C62"}, {"Dose", "C62"}};
    for (const auto& [unit, code] : units) EXPECT_EQ(unitCode(unit), code) << unit;
    // The vehicle marks, the ISO codes of two and of three letters, Northern Ireland's
    // "XI"; "" for a mark no one knows, which is never taken as Germany.
    const std::pair<const char*, const char*> countries[] = {
        {"", "DE"},     {"D", "DE"},    {"DEU", "DE"},  {"de", "DE"},  {"A", "AT"},   {"AT", "AT"},
        {"AUT", "AT"},  {" aut ", "AT"}, {"CH", "CH"},  {"CHE", "CH"}, {"FL", "LI"},  {"SLO", "SI"},
        {"EL", "GR"},   {"UK", "GB"},   {"NL", "NL"},   {"F", "FR"},   {"USA", "US"}, {"XY", ""},
        {"???", ""},    {"QQ", ""},     {"DDR", ""},    {"Q", "QA"},   {"RUS", "RU"}, {"J", "JP"},    {"XI", "XI"},  {" xi", "XI"}};
    // isoCountry() gives no value for an unknown mark, shown here as "". An empty mark is a
    // different matter and gives DE.
    for (const auto& [mark, iso] : countries) EXPECT_EQ(isoCountry(mark).value_or(""), iso) << mark;
}

// An unknown mark refuses the file naming the mark, for the customer and for the firm.
TEST(CiiInvoice, AnUnknownCountryMarkIsNamedNeverTakenAsGermany) {
    CiiInvoice inv = base();
    setCountry(inv.buyer, "AUT");
    EXPECT_EQ(inv.buyer.country, "AT");
    EXPECT_TRUE(ciiMissing(inv).empty());
    // The second call replaces the country set before. The invoice is complete otherwise, so
    // exactly one entry may be missing.
    setCountry(inv.buyer, "XYZ");
    ASSERT_EQ(ciiMissing(inv).size(), 1u);
    EXPECT_NE(ciiMissing(inv)[0].find("„XYZ“"), std::string::npos) << ciiMissing(inv)[0];
    EXPECT_NE(ciiMissing(inv)[0].find("Kundenstammdaten"), std::string::npos) << "where it is entered";
    // Back to the complete invoice, or the customer's unknown mark would be counted beside the
    // firm's.
    inv = base();
    setCountry(inv.seller, "ZZ");
    ASSERT_EQ(ciiMissing(inv).size(), 1u);
    EXPECT_NE(ciiMissing(inv)[0].find("Land der Firma statt „ZZ“"), std::string::npos) << ciiMissing(inv)[0];
}

// The tax number does not identify the seller: the register entry must come with it.
TEST(CiiInvoice, TheSellerIsKnownByVatIdOrRegisterEntry) {
    CiiInvoice inv = base();
    EXPECT_TRUE(ciiMissing(inv).empty());
    inv.seller.vatId.clear();
    // With a tax number in place of the VAT number, one entry is still missing; the register entry
    // below fills it.
    inv.seller.taxNumber = "12/345/67890";
    ASSERT_EQ(ciiMissing(inv).size(), 1u);
    EXPECT_NE(ciiMissing(inv)[0].find("Registereintrag"), std::string::npos);
    inv.seller.registration = "Amtsgericht Musterstadt HRB 1234";
    EXPECT_TRUE(ciiMissing(inv).empty());
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(ciiXml(inv).c_str()));
    // The tax number goes out under the scheme FC, where the VAT number has VA.
    EXPECT_EQ(value(d, "//ram:SpecifiedTaxRegistration/ram:ID[@schemeID='FC']"), "12/345/67890");
    EXPECT_EQ(value(d, "//ram:SellerTradeParty/ram:SpecifiedLegalOrganization/ram:ID"), "Amtsgericht Musterstadt HRB 1234");
    // The seller is complete by now, so the customer's name is the one thing missing, and the
    // message is compared word for word.
    inv.buyer.name.clear();
    ASSERT_EQ(ciiMissing(inv).size(), 1u);
    EXPECT_EQ(ciiMissing(inv)[0], "der Kunde");
}

}  // namespace
}  // namespace veq
