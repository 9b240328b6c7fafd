#pragma once
// The electronic invoice as a UN/CEFACT Cross Industry Invoice (D16B) of the European
// norm's core profile: the data of one printed invoice in, the XML document out. It
// reads no table; what it is given is what the printout showed.
#include <string>
#include <vector>

#include "xb/date.h"

namespace veq {

struct CiiParty {
    std::string name, street, postcode, town, country = "DE";
    std::string vatId;                   // the VAT identification number, with its country prefix
    std::string taxNumber;               // the seller's tax number (it identifies no seller)
    std::string registration;            // the seller's register entry, its legal registration
    std::string contact, phone, mail;    // the seller's contact
};

struct CiiLine {
    std::string id, articleId, name, unit;  // `unit` as the document stores it ("St", "m")
    double quantity = 0, netPrice = 0, lineNet = 0;
};

// A surcharge (charge) or discount (allowance) on the whole document; `amount` > 0.
struct CiiAdjustment {
    bool charge = false;
    double amount = 0;
    std::string reason;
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
    std::string iban, bic, paymentTerms;
    std::vector<CiiLine> lines;
    std::vector<CiiAdjustment> adjustments;
    double vatRate = 0;
    double net = 0, vat = 0, gross = 0;  // the printed totals
    double prepaid = 0;                  // down payments already invoiced (gross)
};

// The UN/ECE Recommendation 20 code of a unit as the documents write it; "C62" (one)
// for a unit it does not know.
std::string unitCode(const std::string& unit);

// The ISO 3166 country code of a vehicle country mark as the masters keep it ("D",
// "A", "CH"); blank is Germany, an unknown mark of two letters is taken as it stands.
std::string isoCountry(const std::string& mark);

// The VAT category of the invoice (UNTDID 5305): "S" at a rate above 0; at 0 % "K" for
// a buyer in another EU country who gave his VAT id (intra-community supply), "G" for a
// buyer outside the EU (export), otherwise "E" (exempt).
std::string vatCategory(const CiiInvoice& inv);

// The exemption reason the category asks for; empty for "S".
std::string exemptionReason(const CiiInvoice& inv);

// What keeps the document from being a valid e-invoice, as the message names it: the
// parties, a line item, the totals agreeing as the norm's rules ask, non-negative unit
// prices, the VAT ids the category needs. Empty when nothing is missing.
std::vector<std::string> ciiMissing(const CiiInvoice& inv);

// The XML document, UTF-8.
std::string ciiXml(const CiiInvoice& inv);

}  // namespace veq
