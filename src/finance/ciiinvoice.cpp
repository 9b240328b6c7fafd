/*
 * Builds the Cross Industry Invoice XML from one CiiInvoice and, in a separate pass, lists what
 * the invoice still lacks. ciiXml creates the document and its header, then passes the transaction
 * node and the invoice to helpers that append lines, parties and settlement. Those appends must
 * keep their order, because the CII schema fixes the sequence of child elements. ciiMissing uses
 * the same derived values as the XML (vatCategory, sums, buyerRegisteredByTaxNumber), so the
 * checks and the output follow one rule. ciiXml does not call ciiMissing and refuses nothing
 * itself, so the caller has to ask for an empty list first.
 */
#include "finance/ciiinvoice.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The German public receivers' form of the norm (BT-24) and the business process (BT-23)
// their rules name as the one of a plain invoice.
constexpr const char* kGuideline = "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0";
constexpr const char* kProcess = "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0";
// Appended to a message to say where the value is entered; it starts with a blank so that it can
// follow the text directly.
constexpr const char* kFirmData = " (Stammdaten > Firmenkonstanten > Unternehmensdaten)";
constexpr const char* kCustomerData = " (Stammdaten > Kundenstammdaten)";

std::string amount(double v) {
    char buf[32];
    // Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0.0 and would otherwise
    // print as "-0.00".
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100 + 0.0);
    return buf;
}

// A quantity or price with as many decimals as it has (at most four), never cut.
std::string decimal(double v) {
    char buf[40];
    // The format prints four decimals, so the string holds a point and the stripping loop stops
    // there at the latest: 100 becomes "100.0000", then "100.", and the zeros before the point
    // stay.
    std::snprintf(buf, sizeof buf, "%.4f", v + 0.0);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // A point left bare gets one zero back, so 3 is written "3.0" and 12.5 stays "12.5".
    if (s.back() == '.') s.push_back('0');
    return s;
}

std::string rate(double v) { return decimal(v); }

// Returns the new element so that a caller can chain an attribute onto it. pugixml copies the
// value into the document and escapes markup characters when saving, so callers pass plain text
// and may pass temporaries.
pugi::xml_node text(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node n = parent.append_child(name);
    n.text().set(value.c_str());
    return n;
}

void dateTime(pugi::xml_node parent, const char* name, xb::Date d) {
    // The date goes one level below the named element, with the format attribute telling the
    // reader how its digits are laid out.
    pugi::xml_node s = parent.append_child(name).append_child("udt:DateTimeString");
    s.append_attribute("format") = "102";
    s.text().set(xb::dtos(d).c_str());
}

void money(pugi::xml_node parent, const char* name, double v, bool currency = false) {
    pugi::xml_node n = text(parent, name, amount(v));
    // The currency is named only where the caller asks for it; settlement does so for the VAT
    // total alone, the other amounts relying on InvoiceCurrencyCode.
    if (currency) n.append_attribute("currencyID") = "EUR";
}

// Compares with a tolerance, so a rate left minutely off 0 by floating-point arithmetic still
// counts as zero.
bool zeroRated(const CiiInvoice& inv) { return std::abs(inv.vatRate) < 0.005; }

// A supply not subject to VAT ("O") names no VAT id of the seller or the buyer and no
// rate on its lines, charges and allowances (BR-O-02, BR-O-05 to -07); every other
// category names what it has.
bool notSubjectToVat(const CiiInvoice& inv) { return vatCategory(inv) == "O"; }

double cents(double v) { return xb::round(v, 2); }

// An e-mail address as the receivers' rules take it: one "@", a dot in the domain, no blanks.
bool mailAddress(const std::string& m) {
    const std::size_t at = m.find('@');
    // Refuses an empty part before the "@", a missing "@" and a second one.
    if (at == 0 || at == std::string::npos || m.find('@', at + 1) != std::string::npos) return false;
    if (m.find_first_of(" \t") != std::string::npos) return false;
    const std::string domain = m.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return dot != std::string::npos && dot > 0 && domain.back() != '.' && domain.find("..") == std::string::npos;
}

// A telephone number as the receivers' rules take it: at least three digits.
bool phoneNumber(const std::string& p) {
    // The lambda takes unsigned char because std::isdigit is undefined for negative values, which
    // the bytes of an umlaut can be where char is signed. Blanks, "+" and "/" are simply not
    // counted.
    return std::count_if(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); }) >= 3;
}

// The buyer's electronic address (BT-49) and its scheme: the Leitweg-ID of a public
// buyer, else his e-mail address.
std::pair<std::string, const char*> electronicAddress(const CiiParty& p) {
    // The Leitweg-ID wins even when there is also a mail address. With neither, the address comes
    // back empty beside "EM", so the caller must test the address, not the scheme.
    if (!p.leitwegId.empty()) return {p.leitwegId, "0204"};
    return {p.mail, "EM"};
}

// Serves the seller, the buyer and the ship-to party alike. Empty parts are left out, except the
// country, which is written even when empty; partiesMissing is what reports an empty country
// beforehand.
void address(pugi::xml_node party, const CiiParty& p) {
    pugi::xml_node a = party.append_child("ram:PostalTradeAddress");
    if (!p.postcode.empty()) text(a, "ram:PostcodeCode", p.postcode);
    if (!p.street.empty()) text(a, "ram:LineOne", p.street);
    if (!p.town.empty()) text(a, "ram:CityName", p.town);
    text(a, "ram:CountryID", p.country);
}

void seller(pugi::xml_node agreement, const CiiInvoice& inv) {
    const CiiParty& p = inv.seller;
    pugi::xml_node s = agreement.append_child("ram:SellerTradeParty");
    text(s, "ram:Name", p.name);
    if (!p.registration.empty()) text(s.append_child("ram:SpecifiedLegalOrganization"), "ram:ID", p.registration);
    // The contact element is opened only when it will have content, so no empty
    // DefinedTradeContact is written. The mail address appears twice: here for a person to write
    // to, and below the address as the seller's electronic address.
    if (!p.contact.empty() || !p.phone.empty() || !p.mail.empty()) {
        pugi::xml_node c = s.append_child("ram:DefinedTradeContact");
        if (!p.contact.empty()) text(c, "ram:PersonName", p.contact);
        if (!p.phone.empty())
            text(c.append_child("ram:TelephoneUniversalCommunication"), "ram:CompleteNumber", p.phone);
        if (!p.mail.empty()) text(c.append_child("ram:EmailURIUniversalCommunication"), "ram:URIID", p.mail);
    }
    address(s, p);
    if (!p.mail.empty())
        text(s.append_child("ram:URIUniversalCommunication"), "ram:URIID", p.mail).append_attribute("schemeID") = "EM";
    // Only the VAT id depends on the category. The tax number below is written whenever there is
    // one, as a second registration told apart by its schemeID.
    if (!p.vatId.empty() && !notSubjectToVat(inv))
        text(s.append_child("ram:SpecifiedTaxRegistration"), "ram:ID", p.vatId).append_attribute("schemeID") = "VA";
    if (!p.taxNumber.empty())
        text(s.append_child("ram:SpecifiedTaxRegistration"), "ram:ID", p.taxNumber).append_attribute("schemeID") = "FC";
}

// A business at home that owes the VAT under § 13b and has no VAT id, known by his tax
// number: the reverse charge asks the buyer's VAT id or his legal registration (BR-AE-02,
// BT-47), and the tax number is the registration the finance office gave him, the one
// his proof of § 13b names. Never written as his VAT id.
bool buyerRegisteredByTaxNumber(const CiiInvoice& inv) {
    // buyer and ciiMissing both ask this function, so the check accepts a tax number in exactly
    // the cases in which the XML writes it. A VAT id, when present, takes precedence and makes
    // this false.
    const CiiParty& b = inv.buyer;
    return b.vatId.empty() && !b.taxNumber.empty() && atHome(b.country) && vatCategory(inv) == "AE";
}

void buyer(pugi::xml_node agreement, const CiiInvoice& inv) {
    const CiiParty& p = inv.buyer;
    pugi::xml_node b = agreement.append_child("ram:BuyerTradeParty");
    text(b, "ram:Name", p.name);
    if (buyerRegisteredByTaxNumber(inv)) text(b.append_child("ram:SpecifiedLegalOrganization"), "ram:ID", p.taxNumber);
    address(b, p);
    const auto [uri, scheme] = electronicAddress(p);
    // The scheme points to a string literal, so it stays valid after electronicAddress has
    // returned.
    if (!uri.empty()) text(b.append_child("ram:URIUniversalCommunication"), "ram:URIID", uri).append_attribute("schemeID") = scheme;
    if (!p.vatId.empty() && !notSubjectToVat(inv))
        text(b.append_child("ram:SpecifiedTaxRegistration"), "ram:ID", p.vatId).append_attribute("schemeID") = "VA";
}

// The rate of a line, an allowance or a charge.
void categoryTax(pugi::xml_node parent, const char* name, const CiiInvoice& inv) {
    // The tax breakdown in settlement does not use this helper, since it carries amounts and
    // states a rate even where this one leaves it out.
    pugi::xml_node t = parent.append_child(name);
    text(t, "ram:TypeCode", "VAT");
    text(t, "ram:CategoryCode", vatCategory(inv));
    if (!notSubjectToVat(inv)) text(t, "ram:RateApplicablePercent", rate(inv.vatRate));
}

// Quantity and price keep up to four decimals, the line total has two. The total is taken from
// lineNet as given and not worked out again from quantity and price.
void line(pugi::xml_node transaction, const CiiInvoice& inv, const CiiLine& l) {
    pugi::xml_node item = transaction.append_child("ram:IncludedSupplyChainTradeLineItem");
    text(item.append_child("ram:AssociatedDocumentLineDocument"), "ram:LineID", l.id);
    pugi::xml_node product = item.append_child("ram:SpecifiedTradeProduct");
    if (!l.articleId.empty()) text(product, "ram:SellerAssignedID", l.articleId);
    // The name is never left empty: a line with id "3" and no name becomes "Position 3".
    text(product, "ram:Name", l.name.empty() ? "Position " + l.id : l.name);
    pugi::xml_node price = item.append_child("ram:SpecifiedLineTradeAgreement").append_child("ram:NetPriceProductTradePrice");
    text(price, "ram:ChargeAmount", decimal(l.netPrice));
    // The basis is written only when the price is not for one unit. Cable at 45.00 per 100 m has
    // netPrice 45 and baseQuantity 100, giving ChargeAmount "45.0" and BasisQuantity "100.0" with
    // unit MTR; without the basis a reader would take 45.00 as the price of one metre.
    if (l.baseQuantity != 1)
        text(price, "ram:BasisQuantity", decimal(l.baseQuantity)).append_attribute("unitCode") = unitCode(l.unit).c_str();
    text(item.append_child("ram:SpecifiedLineTradeDelivery"), "ram:BilledQuantity", decimal(l.quantity))
        .append_attribute("unitCode") = unitCode(l.unit).c_str();
    pugi::xml_node settlement = item.append_child("ram:SpecifiedLineTradeSettlement");
    categoryTax(settlement, "ram:ApplicableTradeTax", inv);
    money(settlement.append_child("ram:SpecifiedTradeSettlementLineMonetarySummation"), "ram:LineTotalAmount", l.lineNet);
}

const char* typeCode(CiiKind kind) {
    // There is no default label, so a compiler can warn when a new CiiKind is not handled; a plain
    // invoice leaves the switch and gets the code after it.
    switch (kind) {
    case CiiKind::PartialInvoice: return "326";
    case CiiKind::CreditNote: return "381";
    case CiiKind::Invoice: break;
    }
    return "380";
}

struct Sums {
    double lines = 0, charges = 0, allowances = 0;
};

// Each amount is rounded before it is added, so the total equals the sum of the figures shown on
// the lines. Three lines of 10.004 give 30.00, where adding first and rounding later would give
// 30.01.
Sums sums(const CiiInvoice& inv) {
    Sums s;
    for (const CiiLine& l : inv.lines) s.lines += cents(l.lineNet);
    for (const CiiAdjustment& a : inv.adjustments) (a.charge ? s.charges : s.allowances) += cents(a.amount);
    return s;
}

// The terms in words, then each cash discount in the form the receivers read
// ("#SKONTO#TAGE=14#PROZENT=2.00#", each on a line of its own, the last one ended too).
std::string termsDescription(const CiiInvoice& inv) {
    // Terms "30 Tage netto" with 2 % within 14 days become "30 Tage netto", a line break,
    // "#SKONTO#TAGE=14#PROZENT=2.00#" and a closing line break. Without discounts the terms come
    // back unchanged.
    std::string d = inv.paymentTerms;
    for (const CiiDiscount& k : inv.discounts) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "#SKONTO#TAGE=%d#PROZENT=%.2f#", k.days, cents(k.percent) + 0.0);
        d += "\n" + std::string(buf);
    }
    if (!inv.discounts.empty()) d += "\n";
    return d;
}

void settlement(pugi::xml_node transaction, const CiiInvoice& inv) {
    pugi::xml_node st = transaction.append_child("ram:ApplicableHeaderTradeSettlement");
    text(st, "ram:PaymentReference", inv.number);
    text(st, "ram:InvoiceCurrencyCode", "EUR");
    // No IBAN means no payment means at all, so a BIC given alone is not written.
    if (!inv.iban.empty()) {
        pugi::xml_node means = st.append_child("ram:SpecifiedTradeSettlementPaymentMeans");
        text(means, "ram:TypeCode", "58");
        text(means.append_child("ram:PayeePartyCreditorFinancialAccount"), "ram:IBANID", inv.iban);
        if (!inv.bic.empty())
            text(means.append_child("ram:PayeeSpecifiedCreditorFinancialInstitution"), "ram:BICID", inv.bic);
    }
    // There is a single breakdown because the invoice has one rate and one category for all its
    // lines and adjustments; its basis is therefore the whole net amount.
    pugi::xml_node tax = st.append_child("ram:ApplicableTradeTax");
    money(tax, "ram:CalculatedAmount", inv.vat);
    text(tax, "ram:TypeCode", "VAT");
    const std::string reason = exemptionReason(inv);
    if (!reason.empty()) text(tax, "ram:ExemptionReason", reason);
    money(tax, "ram:BasisAmount", inv.net);
    text(tax, "ram:CategoryCode", vatCategory(inv));
    const std::string reasonCode = exemptionReasonCode(vatCategory(inv));
    if (!reasonCode.empty()) text(tax, "ram:ExemptionReasonCode", reasonCode);
    // The breakdown states its rate whatever the category (BR-DE-14), 0 where none applies.
    text(tax, "ram:RateApplicablePercent", rate(inv.vatRate));
    if (!inv.periodStart.empty()) {
        pugi::xml_node period = st.append_child("ram:BillingSpecifiedPeriod");
        dateTime(period, "ram:StartDateTime", inv.periodStart);
        dateTime(period, "ram:EndDateTime", inv.periodEnd);
    }
    for (const CiiAdjustment& a : inv.adjustments) {
        pugi::xml_node ac = st.append_child("ram:SpecifiedTradeAllowanceCharge");
        // The indicator carries the direction, so the amount stays positive for a discount too.
        text(ac.append_child("ram:ChargeIndicator"), "udt:Indicator", a.charge ? "true" : "false");
        money(ac, "ram:ActualAmount", a.amount);
        text(ac, "ram:Reason", a.reason);
        categoryTax(ac, "ram:CategoryTradeTax", inv);
    }
    // The terms element appears if any of its parts exists; a due date alone gives the element
    // without a description.
    if (!inv.paymentTerms.empty() || !inv.discounts.empty() || !inv.dueDate.empty()) {
        pugi::xml_node terms = st.append_child("ram:SpecifiedTradePaymentTerms");
        if (!inv.paymentTerms.empty() || !inv.discounts.empty()) text(terms, "ram:Description", termsDescription(inv));
        if (!inv.dueDate.empty()) dateTime(terms, "ram:DueDateDateTime", inv.dueDate);
    }
    // Line, charge and allowance totals are computed here, while net, VAT and gross are the
    // printed ones; ciiMissing checks that they agree. Lines of 1000.00, a charge of 50.00 and an
    // allowance of 30.00 need a net of 1020.00; with 193.80 VAT the gross is 1213.80, and after
    // 500.00 prepaid 713.80 is due.
    const Sums s = sums(inv);
    pugi::xml_node m = st.append_child("ram:SpecifiedTradeSettlementHeaderMonetarySummation");
    money(m, "ram:LineTotalAmount", s.lines);
    money(m, "ram:ChargeTotalAmount", s.charges);
    money(m, "ram:AllowanceTotalAmount", s.allowances);
    money(m, "ram:TaxBasisTotalAmount", inv.net);
    money(m, "ram:TaxTotalAmount", inv.vat, true);
    money(m, "ram:GrandTotalAmount", inv.gross);
    money(m, "ram:TotalPrepaidAmount", inv.prepaid);
    money(m, "ram:DuePayableAmount", inv.gross - inv.prepaid);
    if (!inv.corrected.empty()) {
        pugi::xml_node ref = st.append_child("ram:InvoiceReferencedDocument");
        text(ref, "ram:IssuerAssignedID", inv.corrected);
        if (!inv.correctedDate.empty()) {
            // Written out by hand because dateTime fixes the udt prefix and this date needs qdt.
            pugi::xml_node d = ref.append_child("ram:FormattedIssueDateTime").append_child("qdt:DateTimeString");
            d.append_attribute("format") = "102";
            d.text().set(xb::dtos(inv.correctedDate).c_str());
        }
    }
}

}  // namespace

std::string unitCode(const std::string& unit) {
    // The keys have to be in upper case, since the lookup key has been through xb::upper. A new
    // spelling needs an entry of its own.
    static const std::map<std::string, std::string> kCodes = {
        {"ST", "H87"},  {"STK", "H87"},  {"STCK", "H87"}, {"STÜCK", "H87"}, {"M", "MTR"},   {"LFM", "MTR"},
        {"KM", "KMT"},  {"CM", "CMT"},   {"MM", "MMT"},   {"M2", "MTK"},    {"QM", "MTK"},  {"M²", "MTK"},
        {"M3", "MTQ"},  {"CBM", "MTQ"},  {"M³", "MTQ"},   {"KG", "KGM"},    {"G", "GRM"},   {"T", "TNE"},
        {"L", "LTR"},   {"LTR", "LTR"},  {"STD", "HUR"},  {"H", "HUR"},     {"MIN", "MIN"}, {"TAG", "DAY"},
        {"PAU", "LS"},  {"PSCH", "LS"},  {"PAUSCH", "LS"}, {"SATZ", "SET"}, {"SET", "SET"}, {"PAAR", "PR"},
        {"PAK", "PK"},  {"PCK", "PK"},   {"ROL", "RO"},   {"ROLLE", "RO"},  {"KART", "CT"}, {"KRT", "CT"},
    };
    // Trimming, upper case and dropping one final point let " Stk. " find "STK" and so give H87.
    std::string key = xb::upper(xb::alltrim(unit));
    if (!key.empty() && key.back() == '.') key.pop_back();
    const auto it = kCodes.find(key);
    return it == kCodes.end() ? "C62" : it->second;
}

// An unknown mark overwrites the default "DE" with an empty country, so it cannot pass for
// Germany. The trimmed mark is kept in either case, and partiesMissing quotes it in its message.
void setCountry(CiiParty& party, const std::string& mark) {
    const std::optional<std::string> iso = isoCountry(mark);
    party.country = iso.value_or("");
    party.countryMark = xb::alltrim(mark);
}

// Both the XML and the checks get the category through this form, which draws the arguments from
// the invoice: the rate, the buyer's country, post code, VAT id and reverse-charge flag, and
// whether work is billed. Changing any of these between ciiMissing and ciiXml can change the
// category and so void the check.
std::string vatCategory(const CiiInvoice& inv) {
    return veq::vatCategory(inv.vatRate, inv.buyer.country, inv.buyer.postcode, inv.buyer.vatId,
                            inv.buyer.reverseCharge, inv.work);
}

std::string exemptionReason(const CiiInvoice& inv) {
    return veq::exemptionReason(vatCategory(inv), inv.buyer.country, inv.buyer.postcode);
}

namespace {

// What the receivers ask of the parties: names, countries, the firm's contact
// (name, telephone, e-mail: BG-6), its IBAN for the payment (BG-16), the towns and post
// codes, the buyer's electronic address and reference.
void partiesMissing(const CiiInvoice& inv, std::vector<std::string>& missing) {
    // A failed condition adds its message and the checks go on, so the user sees all gaps at once.
    // The same small helper stands in ciiMissing.
    auto need = [&missing](bool ok, std::string what) {
        if (!ok) missing.push_back(std::move(what));
    };
    const CiiParty& s = inv.seller;
    const CiiParty& b = inv.buyer;
    need(!s.name.empty(), std::string("der Name der Firma") + kFirmData);
    need(!b.name.empty(), "der Kunde");
    need(!s.country.empty(), "ein bekanntes Land der Firma statt „" + s.countryMark + "“" + kFirmData);
    need(!b.country.empty(), "ein bekanntes Länderkennzeichen des Kunden statt „" + b.countryMark + "“" + kCustomerData);
    need(!s.contact.empty(), std::string("der Geschäftsführer oder Name und Vorname der Firma") + kFirmData);
    need(phoneNumber(s.phone), std::string("die Telefonnummer der Firma") + kFirmData);
    need(mailAddress(s.mail), std::string("die Mailadresse der Firma") + kFirmData);
    need(!inv.iban.empty(), std::string("die IBAN der Firma") + kFirmData);
    need(!s.town.empty() && !s.postcode.empty(), std::string("PLZ und Ort der Firma") + kFirmData);
    // Without a customer name the remaining customer checks are skipped, so one missing customer
    // is not also reported as a missing town, address and number.
    if (b.name.empty()) return;
    need(!b.town.empty() && !b.postcode.empty(), std::string("PLZ und Ort des Kunden") + kCustomerData);
    // For a customer marked as needing the Leitweg-ID an e-mail address does not suffice; for
    // others either one does.
    if (b.needsLeitwegId)
        need(!b.leitwegId.empty(), std::string("die Leitweg-ID des Kunden (XRechnung J)") + kCustomerData);
    else
        need(!b.leitwegId.empty() || mailAddress(b.mail), std::string("die Emailadresse oder Leitweg-ID des Kunden") + kCustomerData);
    need(!inv.buyerReference.empty(), "die Kundennummer");
}

}  // namespace

std::vector<std::string> ciiMissing(const CiiInvoice& inv) {
    std::vector<std::string> missing;
    auto need = [&missing](bool ok, std::string what) {
        if (!ok) missing.push_back(std::move(what));
    };
    const CiiParty& s = inv.seller;
    partiesMissing(inv, missing);
    // The category decides which identifications are asked for below, so one invoice can pass with
    // a tax number where another needs a VAT id.
    const std::string category = vatCategory(inv);
    need(!inv.number.empty(), "die Rechnungsnummer");
    // The seller is known by his VAT id or his register entry; the tax number names no one
    // (BR-CO-26). A supply not subject to VAT names no VAT id (BR-O-02): his register entry.
    if (notSubjectToVat(inv))
        need(!s.registration.empty(), std::string("der Registereintrag der Firma (nicht im Inland steuerbare "
                                                  "Leistung: die E-Rechnung nennt keine USt-IdNr.)") +
                                          kFirmData);
    else
        need(!s.vatId.empty() || !s.registration.empty(), "die USt-IdNr. oder der Registereintrag der Firma");
    // A supply abroad names the firm by its VAT id (BR-IC-02, BR-G-02, a reverse charge
    // abroad as on paper); every other case taxed or exempt at home, the reverse charge
    // there too (BR-AE-02, BR-DE-16), by its VAT id or its tax registration.
    if (firmVatIdRequired(category, inv.buyer.country))
        need(!s.vatId.empty(), category == "AE"
                                   ? "die USt-IdNr. der Firma (Steuerschuldnerschaft des Leistungsempfängers im Ausland)"
                                   : "die USt-IdNr. der Firma (steuerfreie Lieferung ins Ausland)");
    else if (!notSubjectToVat(inv))
        need(!s.vatId.empty() || !s.taxNumber.empty(), "die USt-IdNr. oder die Steuernummer der Firma");
    // An empty VAT id passes here and in the checks of its form; whether one is needed at all is
    // decided separately from how it is written.
    need(s.vatId.empty() || vatIdPrefixKnown(s.vatId),
         std::string("die Länderkennung (ISO 3166-1; Griechenland EL, Nordirland XI) vor der USt-IdNr. der Firma") +
             kFirmData);
    need(inv.buyer.vatId.empty() || vatIdPrefixKnown(inv.buyer.vatId),
         std::string("die Länderkennung (ISO 3166-1; Griechenland EL, Nordirland XI) vor der USt-IdNr. des Kunden") +
             kCustomerData);
    // A German VAT id is DE and nine digits; a tax number is typed with its "/".
    for (const auto& [party, whose, where] : {std::tuple{&s, "der Firma", kFirmData},
                                              std::tuple{&inv.buyer, "des Kunden", kCustomerData}})
        need(germanVatIdFault(party->vatId, whose).empty(),
             std::string("eine USt-IdNr. ") + whose + " aus DE und 9 Ziffern statt „" + party->vatId +
                 "“ (eine Steuernummer mit „/“)" + where);
    // Under a reverse charge a buyer at home may be known by his tax number instead, but a buyer
    // abroad only by his VAT id. If a tax number was kept for a buyer abroad, the message quotes
    // it to explain why it does not count.
    const CiiParty& b = inv.buyer;
    if (category == "AE" && atHome(b.country))
        need(!b.vatId.empty() || buyerRegisteredByTaxNumber(inv),
             std::string("die USt-IdNr. oder die Steuernummer des Kunden (Steuerschuldnerschaft des "
                         "Leistungsempfängers: die E-Rechnung nennt eine von beiden)") +
                 kCustomerData);
    else if (category == "AE")
        need(!b.vatId.empty(), "die USt-IdNr. des Kunden (Steuerschuldnerschaft des Leistungsempfängers)" +
                                   (b.taxNumber.empty() ? std::string()
                                                        : "; das Feld „USt-IdNr.“ hält die Steuernummer „" +
                                                              b.taxNumber + "“, die keine ist") +
                                   kCustomerData);
    // Category "K" needs a date in the XML: either the service date or the period satisfies it,
    // while a service given only as text does not.
    need(category != "K" || !inv.serviceDate.empty() || !inv.periodStart.empty(), "das Leistungsdatum");
    need(!inv.lines.empty(), "eine Position mit Menge und Preis");
    for (const CiiLine& l : inv.lines)
        if (l.netPrice < 0) {
            missing.push_back("ein Preis nicht unter 0 in Position " + l.id);
            // One message is enough, so the search ends at the first line with a negative price.
            break;
        }
    // The same sums that settlement writes are held against the printed net. The tolerance of half
    // a cent absorbs floating-point error but not a difference of one cent.
    const Sums sum = sums(inv);
    need(std::abs(sum.lines + sum.charges - sum.allowances - cents(inv.net)) < 0.005,
         "Positionen, Zu- und Abschläge, die den Nettobetrag ergeben");
    // The norm allows the VAT one unit off the rate applied to the net (BR-CO-17).
    const double expected = cents(cents(inv.net) * inv.vatRate / 100);
    // A net of 1020.00 at 19 % expects 193.80: a printed VAT of 193.10 passes, 195.00 does not. At
    // a zero rate that allowance does not apply, and the VAT has to be 0 to within half a cent.
    need(zeroRated(inv) ? std::abs(inv.vat) < 0.005 : std::abs(cents(inv.vat) - expected) <= 1,
         "eine Umsatzsteuer, die dem Satz auf den Nettobetrag entspricht");
    need(std::abs(cents(inv.gross) - cents(cents(inv.net) + cents(inv.vat))) < 0.005,
         "ein Bruttobetrag aus Netto und Umsatzsteuer");
    // Terms are asked for only while something is left to pay: 500.00 gross with 500.00 prepaid
    // needs none. A cash discount alone does not count as terms here.
    need(inv.gross - inv.prepaid <= 0.005 || !inv.dueDate.empty() || !inv.paymentTerms.empty(),
         "das Zahlungsziel");
    // Negative days stand for a discount date before the invoice date. An invoice without
    // discounts passes, because all_of is true for an empty range.
    need(std::all_of(inv.discounts.begin(), inv.discounts.end(), [](const CiiDiscount& k) { return k.days >= 0; }),
         "ein Skontodatum nicht vor dem Rechnungsdatum");
    return missing;
}

std::string ciiXml(const CiiInvoice& inv) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    // pugixml does not resolve namespaces and treats a prefix as part of the name, so the four
    // prefixes used by the helpers must be declared here by hand for the document to be valid.
    pugi::xml_node root = doc.append_child("rsm:CrossIndustryInvoice");
    root.append_attribute("xmlns:rsm") = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
    root.append_attribute("xmlns:ram") =
        "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
    root.append_attribute("xmlns:qdt") = "urn:un:unece:uncefact:data:standard:QualifiedDataType:100";
    root.append_attribute("xmlns:udt") = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";

    pugi::xml_node context = root.append_child("rsm:ExchangedDocumentContext");
    text(context.append_child("ram:BusinessProcessSpecifiedDocumentContextParameter"), "ram:ID", kProcess);
    text(context.append_child("ram:GuidelineSpecifiedDocumentContextParameter"), "ram:ID", kGuideline);
    pugi::xml_node header = root.append_child("rsm:ExchangedDocument");
    text(header, "ram:ID", inv.number);
    text(header, "ram:TypeCode", typeCode(inv.kind));
    dateTime(header, "ram:IssueDateTime", inv.date);
    if (!inv.serviceText.empty())
        text(header.append_child("ram:IncludedNote"), "ram:Content", "Leistungszeitraum: " + inv.serviceText);

    pugi::xml_node transaction = root.append_child("rsm:SupplyChainTradeTransaction");
    // The lines come before the agreement, delivery and settlement because the schema puts them
    // first in the transaction.
    for (const CiiLine& l : inv.lines) line(transaction, inv, l);
    pugi::xml_node agreement = transaction.append_child("ram:ApplicableHeaderTradeAgreement");
    text(agreement, "ram:BuyerReference", inv.buyerReference);
    seller(agreement, inv);
    buyer(agreement, inv);
    // Appended even when it stays empty, since the schema requires the element.
    pugi::xml_node delivery = transaction.append_child("ram:ApplicableHeaderTradeDelivery");
    // An intra-community supply names where it went (BR-IC-12): the buyer's address.
    if (vatCategory(inv) == "K") {
        pugi::xml_node ship = delivery.append_child("ram:ShipToTradeParty");
        text(ship, "ram:Name", inv.buyer.name);
        address(ship, inv.buyer);
    }
    if (!inv.serviceDate.empty())
        dateTime(delivery.append_child("ram:ActualDeliverySupplyChainEvent"), "ram:OccurrenceDateTime", inv.serviceDate);
    settlement(transaction, inv);

    std::ostringstream out;
    // pugixml takes char strings as UTF-8, so the invoice's texts must already be in it; the
    // encoding here matches the one named in the declaration.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace veq
