#pragma once
// The VAT case of an invoice as both the printout and the e-invoice state it: the
// country a mark of the masters names, the VAT category (UNTDID 5305) and the reason
// an invoice without VAT gives. One rule for both, so paper and file never disagree.
#include <optional>
#include <string>

namespace veq {

// The ISO 3166 code of a country mark as the masters keep it: blank is Germany; the
// vehicle marks ("D", "A", "CH", "FL", "SLO"), the ISO two-letter codes ("AT", "DE") and
// the ISO three-letter codes ("AUT", "DEU") of the countries a trades firm invoices.
// None for a mark it does not know: never a guess.
std::optional<std::string> isoCountry(const std::string& mark);

// A member of the European Union by its ISO code (Greece also as "EL").
bool inEu(const std::string& iso);

// "S" at a rate above 0; at 0 % "K" for a buyer in another EU country who gave his VAT
// id (intra-community supply), "G" for a buyer outside the EU (export), otherwise "E".
std::string vatCategory(double rate, const std::string& buyerIso, const std::string& buyerVatId);

// The reason an invoice of the category charges no VAT; empty for "S".
std::string exemptionReason(const std::string& category);

}  // namespace veq
