#pragma once
// The VAT choices of an invoice's header page, "mit USt" and "Reverse Charge (§ 13b)",
// as one pair: a customer who owes the VAT of the document (§ 13b UStG) gets it
// without VAT, or the seller would owe the VAT shown as well. And what the print asks
// of an invoice without VAT before it draws a number: the customer's VAT id where the
// law asks it.
#include <string>

#include "ui/getlist.h"
#include "ui/item.h"

namespace veq {

// Whether the document open in work area 8 bills work (holdsWork of print/walk.h), not
// goods alone: the one answer its VAT case takes, for the reverse charge its header page
// proposes (proposedReverseCharge), the note on its paper (vatNote of print/vatnote.h)
// and its e-invoice's category (PrintedInvoice::work). False with no document open.
bool documentBillsWork();

// The choice a header page proposes for the document open in work area 8, its
// customer the current record of the customer master: reverseChargeProposal of
// print/vatnote.h with `stated` (blank where no earlier invoice of the job stated one)
// for the work the document bills (documentBillsWork).
std::string proposedReverseCharge(const std::string& stated);

// What the header page of a document for the customer (the current record of the customer
// master) says of his VAT id where it makes him no business in another EU country
// (vatIdAbroadNote of print/vatnote.h) for the work the document bills: a line above the
// job's number (item "ustidhinweis"), none where there is nothing to say.
void vatIdHeaderLine(ui::GetList& gl);

// The VAT a header page of an invoice, offer or order confirmation opens with, its
// customer the current record of the customer master: "mit USt" becomes "N" where the
// supply is not taxed at home (noGermanVat of print/vatnote.h: a place outside the EU's
// VAT territory or Germany's, a business with his VAT id in another EU country, work
// the document bills, documentBillsWork, for a customer without a VAT id in another EU
// country), and with § 13b chosen (`revcharge` "J").
// Answers what "mit USt" was before § 13b set it, empty where § 13b left it as it was
// or the territory keeps it "N" whatever § 13b says.
std::string noVatProposed(const std::string& revcharge, std::string& mitust);

// § 13b chosen (`revcharge` "J"): "mit USt" becomes "N"; what it was before, empty where
// § 13b left it as it was. For a credit note whose job keeps whether its invoice charged
// VAT (jobVatCharged of print/vatnote.h): it follows the VAT of the invoice it credits
// whatever the territory (an invoice with VAT typed over the proposal is credited with it).
std::string noVatWithReverseCharge(const std::string& revcharge, std::string& mitust);

// The rule of the field "Reverse Charge (§ 13b)": "J" or "N". With "J" the field
// "mit USt" becomes "N", `mitustBefore` keeping what it was; taken back to "N", "mit
// USt" is what it was before § 13b set it. The dialog shows each change.
ui::Rule reverseChargeRule(const std::string& revcharge, std::string& mitust, std::string& mitustBefore);

// The rule of the field "mit USt": "J" or "N"; "J" beside § 13b chosen is refused with
// a message that says why. Typed "N" beside § 13b chosen, the "N" is the user's own:
// `mitustBefore` (the page's value of reverseChargeRule, where it has the field) is
// forgotten, and taking § 13b back leaves "mit USt" as it stands; passed over, the "N"
// is still the one § 13b set.
ui::Rule vatChargedRule(const std::string& mitust, const std::string& revcharge, std::string* mitustBefore = nullptr);

// Whether an invoice or credit note that charges VAT (`charged`) or not may go to the
// customer `kdnr` (the customer master positioned on him), `revcharge` its choice
// whether he owes the VAT: without VAT to another EU country only with his VAT id,
// unless it bills work (documentBillsWork) not under § 13b (vatIdFault of
// print/vatnote.h). A refusal is shown in the message window, naming the missing field.
bool vatIdPresent(bool charged, const std::string& kdnr, const std::string& revcharge);

}  // namespace veq
