#pragma once
// The VAT case of an invoice as both the printout and the e-invoice state it: the
// country a mark of the masters names (and the name an address abroad ends with), the
// VAT category (UNTDID 5305) and the reason an invoice without VAT gives. One rule for
// both, so paper and file never disagree.
#include <optional>
#include <string>

namespace veq {

// The ISO 3166 code of a country mark as the masters keep it: blank is Germany; the
// vehicle marks ("D", "A", "CH", "FL", "SLO"), the ISO two-letter codes ("AT", "DE") and
// the ISO three-letter codes ("AUT", "DEU") of the countries a trades firm invoices,
// and "XI", Northern Ireland's code under the EU's VAT rules, kept as it is.
// None for a mark it does not know: never a guess.
std::optional<std::string> isoCountry(const std::string& mark);

// The last line of an address window for the country of the mark: none at home, the
// country's name in capitals abroad ("ÖSTERREICH"), the mark as it stands when no one
// knows it.
std::string addressCountryLine(const std::string& mark);

// Whether a country mark (as isoCountry reads it: blank, "D", "DE", "DEU") or an ISO code
// names Germany: the one answer to whether a customer or an address is at home.
bool atHome(const std::string& mark);

// A member of the European Union by its ISO code (Greece also as "EL").
bool inEu(const std::string& iso);

// Whether a VAT id (as vatIdIn reads it) names a business of another EU member state than
// Germany, the state the firm's goods leave: the state's code ("EL" for Greece, never
// "GR"; Northern Ireland's "XI") and a number of a form that state issues (Austria "U"
// and eight digits, the Netherlands nine digits, "B" and two digits, ...).
// A German id, one of a country outside the EU or a malformed one makes no intra-
// community supply and no reverse charge abroad (§ 6a Abs. 1 Satz 1 Nr. 4 UStG).
bool foreignEuVatId(const std::string& vatId);

// Whether the customer, with his VAT id (foreignEuVatId), is a business in another EU country for a
// document that bills work (`work`) or goods alone: one in the EU's VAT territory
// (Monaco's is France's; a place of its excluded territories, placeOutsideVatTerritory,
// lies outside), or for goods alone one in Northern Ireland (the mark "XI", or "GB" with
// a post code of "BT" or his VAT id of "XI") by his VAT id of "XI": its goods follow the
// EU's rules, its services the United Kingdom's.
bool euBusinessAbroad(const std::string& buyerIso, const std::string& buyerPostcode, const std::string& buyerVatId,
                      bool work);

// Why the customer's VAT id does not make him a business in another EU country where his
// place would ask one (foreignEuVatId; in Northern Ireland an id of "XI"): one German line
// for the header page, naming the id and the VAT that follows; empty without an id, at
// home, outside the EU's VAT rules and where the id is one of his place.
std::string vatIdAbroadFault(const std::string& buyerIso, const std::string& buyerPostcode,
                             const std::string& buyerVatId, bool work);

// The place of supply: whether a document to the customer is taxed at home, so that it
// charges German VAT. Yes for a customer in the German VAT territory and for goods alone
// (`work` false) to one in another EU country's VAT territory without a VAT id (a
// distance sale, taxed at home under the threshold), Northern Ireland's too, whose goods
// follow the EU's rules, and to a business there under an id that makes no intra-
// community supply (a German or a malformed one; in Northern Ireland every id but one of
// "XI", as for any member state); no for a place outside the EU's VAT territory (another country,
// an excluded territory of a member, Büsingen and Heligoland, and for work Northern
// Ireland: an export, work whose place is there), for a business with his VAT id of
// another member state (foreignEuVatId) in another EU country (an intra-community supply of goods, a reverse charge for work),
// and for work (`work`, documentBillsWork of print/vatchoice.h) for a customer without
// a VAT id in another EU country's VAT territory: a trades firm's work is work on land,
// taxed where the land lies (§ 3a Abs. 3 Nr. 1 UStG), and the firm owes that country's
// VAT there (One-Stop-Shop), which the program does not compute.
// Yes for a customer whose country no one knows (empty `buyerIso`): his note names the
// mark, and his e-invoice is refused. One rule for the VAT every header page proposes
// (noVatProposed of print/vatchoice.h), the category (vatCategory) and the note.
bool germanVatDue(const std::string& buyerIso, const std::string& buyerPostcode, const std::string& buyerVatId,
                  bool work);

// Whether a VAT id begins with the code of the country that issued it: an ISO 3166-1
// alpha-2 code, "EL" for Greece (never its ISO code GR), "XI" for Northern Ireland
// (EN 16931, BR-CO-09).
bool vatIdPrefixKnown(const std::string& vatId);

// The German tax number a VAT id field holds, as typed without a label before it; empty
// where it holds none. A tax number identifies no one abroad and is no VAT id: 10 to 13
// digits, parted by "/", "-" or blanks or not at all ("12/345/67890", "12-345-67890",
// "013 815 08153", "2181508150", the 13 digits of the uniform federal form), with or
// without a label ("St.-Nr. 12/345/67890", "Steuernummer: …"). Without "/" or a label
// the digits are a tax number only for a customer at home (`iso` "DE"): abroad they are
// a VAT id lacking its country's letters (Belgium's ten, Italy's eleven digits), and a
// German VAT id lacking "DE" has nine. Germany's "DE" before digits parted by "/" ("DE
// 12/345/67890") is a tax number typed as a VAT id: no VAT id has a "/". Before other
// digits it begins a VAT id, a malformed one where they are not nine (germanVatIdFault).
std::string germanTaxNumberIn(const std::string& typed, const std::string& iso);
bool germanTaxNumber(const std::string& typed, const std::string& iso);

// The VAT id a VAT id field holds for a party of the country `iso`: upper case and
// without blanks, none where it holds a German tax number (germanTaxNumberIn). One rule
// for every reader of such a field: the customer's on paper and in the e-invoice
// (customerVatId of print/vatnote.h), the firm's, and the DATEV debtor export.
std::string vatIdIn(const std::string& typed, const std::string& iso);

// Why the customer's VAT id can't stand on an invoice as it is entered: one German line
// naming the field (and, for "UK…", the code to type), empty where nothing is wrong:
// its country's code missing, or a German one not of "DE" and nine digits.
std::string vatIdPrefixFault(const std::string& vatId);

// Why a VAT id (as vatIdIn reads it) beginning with Germany's "DE" is none: a German VAT
// id is "DE" and nine digits. One German line naming whose it is (`whose`: "des Kunden",
// "der Firma") and what to type; empty where it is one or begins with another code.
std::string germanVatIdFault(const std::string& vatId, const std::string& whose);

// The firm's own ids as every paper and file that leaves the firm names them, from its
// fields "Ust.ID" (`ustid`) and "Steuernummer" (`steuernr`) and its country `iso`: its
// VAT id (vatIdIn: none where "Ust.ID" holds a tax number), and its tax number, the one
// in "Steuernummer" or else one typed into "Ust.ID" (germanTaxNumberIn). One rule for
// every path that prints or sends them, each labelling them by labelledTaxIds:
//  - the letterhead's footer line every form prints (firmLetterhead of frame/adrfiko.h),
//  - the note of an invoice or credit note without VAT (vatNote of print/vatnote.h),
//  - the e-invoice's seller, VAT id (BT-31) and tax registration (BT-32), through
//    firmVatId and firmTaxNumber of print/vatnote.h,
//  - the firm's record beside a form over a customer, its fields USTID and STEUERNR
//    (firmBeside of lookup/worktables.h).
// The DATEV files name no id of the firm (the debtor export names the customers').
struct TaxIds {
    std::string vatId;
    std::string taxNumber;
};
TaxIds firmTaxIds(const std::string& ustid, const std::string& steuernr, const std::string& iso);

// A party's ids on paper (the firm's, or the customer's VAT id), each under what it
// is: "Steuernummer<whose>: …" for the tax number, "USt-IdNr.<whose>: …" for the VAT
// id, joined by " · "; a blank one left out.
std::string labelledTaxIds(const TaxIds& ids, const std::string& whose);

// Whether the customer owes the VAT of an invoice without it (reverse charge, § 13b
// UStG), as his record's switch says: "J" or "N", or blank for what his kind and the
// document propose. A business in another EU country (euBusinessAbroad) owes the VAT of
// the work done for him (`work`: the document bills work, not goods alone); goods alone
// to him are an intra-community supply, of which no one owes German VAT.
bool reverseCharge(const std::string& choice, const std::string& buyerIso, const std::string& buyerPostcode,
                   const std::string& buyerVatId, bool work);

// Whether the customer owes the VAT of a document whose choice is `choice` ("J", any
// case and blanks around it): the choice a document states once its header page is
// confirmed.
bool reverseChargeChosen(const std::string& choice);

// Why an invoice without VAT can't go to this customer as it stands: one German line
// naming the missing field, empty where nothing is missing. A customer in another EU
// country gets an invoice of goods without German VAT only under reverse charge or as an
// intra-community supply, and both ask his VAT id (§ 14a UStG); work for him (`work`)
// not under the reverse charge (`reverse`, the document's choice) is not taxed at home
// (germanVatDue) and asks none. A customer at home owes the VAT under § 13b without one.
// Where the field holds a tax number (`buyerTaxNumber`) the line says so.
std::string missingVatIdFault(const std::string& buyerIso, const std::string& buyerPostcode,
                              const std::string& buyerVatId, bool reverse, bool work,
                              const std::string& buyerTaxNumber = {});

// The territory a buyer's post code lies in, of those of his country outside the EU's
// VAT territory, by one table of countries and post code ranges: Germany's outside the
// German VAT territory (§ 1 Abs. 2 UStG: "Büsingen am Hochrhein" 78266, "Helgoland"
// 27498), Italy's Livigno and Campione d'Italia, Spain's Canary Islands, Ceuta and
// Melilla, Finland's Åland, Greece's Mount Athos, France's overseas departments and
// collectivities (Saint-Martin, Saint-Barthélemy, Saint-Pierre-et-Miquelon, Wallis and
// Futuna, French Polynesia, New Caledonia, the southern lands), and under Denmark's
// mark Greenland (39xx) and the Faroe Islands (three digits, "FO-100"); the
// post code also with a country mark before it ("D-78266", "E-35001") and with blanks
// ("630 86"). Empty for every other post code. The territory's rule passes here for
// every path: the VAT the header page of an invoice, partial or immediate invoice,
// offer and order confirmation proposes (germanVatDue; a credit note follows its
// invoice's), the printed note (vatNote of print/vatnote.h) and the e-invoice's
// category and reason.
std::string placeOutsideVatTerritory(const std::string& buyerIso, const std::string& buyerPostcode);

// "S" at a rate above 0; at 0 % for a buyer outside the German VAT territory at home
// (placeOutsideVatTerritory: no German VAT, like a supply abroad outside the EU) "O" for
// work and "G" for goods alone,
// "AE" where the customer at home or in the EU's VAT territory owes the VAT (`reverse`),
// "K" for a business in another EU country (euBusinessAbroad: intra-community supply),
// "O" for work (`work`) for a customer without a VAT id of another member state in another EU country's VAT
// territory (the land worked on lies there, germanVatDue), for a buyer outside the EU's
// VAT territory (an excluded territory of a member too, whatever `reverse` says) "O"
// for a document that bills work (`work`: its place of supply lies there, § 3a Abs. 2
// UStG for a business, the land worked on for a private customer) and "G" for goods
// alone (an export), otherwise "E". `work` as the header page decided it
// (documentBillsWork of print/vatchoice.h) for the note on paper and the e-invoice alike.
std::string vatCategory(double rate, const std::string& buyerIso, const std::string& buyerPostcode,
                        const std::string& buyerVatId, bool reverse, bool work);

// Whether an invoice of the VAT category `category` (vatCategory) to a buyer of the
// country `buyerIso` names the firm by its VAT id, its tax number being known at home
// only: a supply abroad, tax-free to a business in another EU country ("K"), under the
// reverse charge of a business there ("AE" abroad) or an export ("G"). Everywhere else,
// the reverse charge to a buyer in Germany (§ 13b UStG) too, the firm's tax number
// stands in for a VAT id it lacks; work not taxed at home ("O") names no VAT id in its
// e-invoice at all (BR-O-02). One rule for the note on paper (vatNote of
// print/vatnote.h) and the e-invoice's refusal (ciiMissing of finance/ciiinvoice.h).
bool firmVatIdRequired(const std::string& category, const std::string& buyerIso);

// The reason an invoice of the category to the buyer charges no VAT; empty for "S":
// the export of goods for "G", work whose place lies abroad for "O" ("Nicht im Inland
// steuerbare Leistung, Leistungsort im Ausland"), outside the EU or in another EU
// country for a customer without a VAT id. For a buyer in a territory outside the
// EU's VAT territory (placeOutsideVatTerritory) the place and, for Germany's own, the law
// that leaves it outside. Each fits the printout's note line whole.
std::string exemptionReason(const std::string& category, const std::string& buyerIso = {},
                            const std::string& buyerPostcode = {});

// The VATEX code (CEF) of the category's exemption reason, where the receivers' rules
// ask for one or the category has its own ("VATEX-EU-O", not subject to VAT); empty
// otherwise.
std::string exemptionReasonCode(const std::string& category);

}  // namespace veq
