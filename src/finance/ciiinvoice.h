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
    std::string vatId, taxNumber;        // the seller: at least one of them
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

struct CiiInvoice {
    std::string number;
    bool creditNote = false;
    xb::Date date, serviceDate, dueDate;
    std::string serviceText;             // the service period as printed, when it is no date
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

// What keeps the document from being a valid e-invoice, as the message names it;
// empty when nothing is missing.
std::vector<std::string> ciiMissing(const CiiInvoice& inv);

// The XML document, UTF-8.
std::string ciiXml(const CiiInvoice& inv);

}  // namespace veq
