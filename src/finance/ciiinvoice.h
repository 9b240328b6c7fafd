#pragma once
// The electronic invoice as a UN/CEFACT Cross Industry Invoice (D16B) of the European
// norm, in the German public receivers' form of it (XRechnung 3.0): the data of one
// printed invoice in, the XML document out. It reads no table; what it is given is
// what the printout showed.
#include <string>
#include <vector>

#include "common/vatcase.h"
#include "xb/date.h"

namespace veq {

struct CiiParty {
    std::string name, street, postcode, town;
    std::string country = "DE";          // ISO 3166; empty when the master's mark is unknown
    std::string countryMark;             // the mark as the master holds it, to name an unknown one
    std::string vatId;                   // the VAT identification number, with its country prefix
    std::string taxNumber;               // the German tax number: the seller's tax registration (BT-32),
                                         // the buyer's where a reverse charge at home asks his registration
    std::string registration;            // the seller's register entry, its legal registration
    std::string contact, phone, mail;    // the seller's contact; the mail also the buyer's
    std::string leitwegId;               // a public buyer's routing id, his reference and address
    bool needsLeitwegId = false;         // the customer is marked as taking nothing without it
    bool reverseCharge = false;          // the buyer owes the VAT of an invoice without it (§ 13b UStG)
};

struct CiiLine {
    std::string id, articleId, name, unit;  // `unit` as the document stores it ("St", "m")
    double quantity = 0, netPrice = 0, lineNet = 0;
    double baseQuantity = 1;  // the number of units `netPrice` is the price of (a price per 100 m)
};

// A surcharge (charge) or discount (allowance) on the whole document; `amount` > 0.
struct CiiAdjustment {
    bool charge = false;
    double amount = 0;
    std::string reason;
};

// A cash discount step as the printout states it: `percent` when paid within `days`
// of the invoice date.
struct CiiDiscount {
    double percent = 0;
    int days = 0;
};

enum class CiiKind { Invoice, PartialInvoice, CreditNote };

struct CiiInvoice {
    std::string number;
    CiiKind kind = CiiKind::Invoice;
    xb::Date date, serviceDate, dueDate;
    xb::Date periodStart, periodEnd;     // the service period, when one was typed
    std::string serviceText;             // the service as typed, when it is neither date nor period
    std::string corrected;               // a credit note: the number of the invoice it corrects
    xb::Date correctedDate;              // and that invoice's date
    CiiParty seller, buyer;
    std::string buyerReference;          // the Leitweg-ID, or what the buyer knows the invoice by
    std::string iban, bic;
    std::string paymentTerms;            // the terms in words, as printed
    std::vector<CiiDiscount> discounts;  // and the cash discounts among them
    std::vector<CiiLine> lines;
    std::vector<CiiAdjustment> adjustments;
    double vatRate = 0;
    bool work = false;                   // it bills work, not goods alone: the VAT case's place of supply
    double net = 0, vat = 0, gross = 0;  // the printed totals
    double prepaid = 0;                  // down payments already invoiced (gross)
};

// The UN/ECE Recommendation 20 code of a unit as the documents write it; "C62" (one)
// for a unit it does not know.
std::string unitCode(const std::string& unit);

// The party's country for the e-invoice: the ISO code of the master's mark, or empty
// with the mark kept for the message when it is unknown.
void setCountry(CiiParty& party, const std::string& mark);

// The VAT category of the invoice (vatCategory of common/vatcase.h).
std::string vatCategory(const CiiInvoice& inv);

// The exemption reason the category asks for; empty for "S".
std::string exemptionReason(const CiiInvoice& inv);

// What keeps the document from being a valid e-invoice under the EN 16931 rules and
// the German public receivers' rules (XRechnung), as the message names it, each with
// where it is entered: the parties with their countries, the firm's contact, telephone,
// e-mail and IBAN, the customer's town, post code and electronic address (his e-mail
// or Leitweg-ID, the Leitweg-ID where he is marked as needing one), a line item, the
// totals agreeing as the rules ask, non-negative unit prices, the VAT ids the category
// needs (both for a reverse charge; at home the customer's tax number stands for his).
// Empty when nothing is missing.
std::vector<std::string> ciiMissing(const CiiInvoice& inv);

// The Factur-X conformance level of the XML document: its profile.
inline constexpr const char* kFacturXLevel = "XRECHNUNG";

// The XML document, UTF-8.
std::string ciiXml(const CiiInvoice& inv);

}  // namespace veq
