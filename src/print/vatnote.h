#pragma once
// What an invoice or credit note that charges no VAT prints besides its totals: why
// (§ 14 UStG), and for an intra-community supply the VAT ids of the customer and the
// firm (§ 14a UStG). The e-invoice reads the same masters through the same functions,
// so the paper and the file state one VAT case.
#include <functional>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// The customer's VAT id as his record holds it (USTID, before it an installation's own
// STEUERID), upper case and without blanks; empty when it has none. A German tax number
// in either field (vatIdIn and germanTaxNumberIn of common/vatcase.h, by his country)
// is no VAT id: a business at home known by it gets its invoice and e-invoice without
// one (BT-48 is optional with VAT charged), and a VAT case that asks the VAT id finds none.
std::string customerVatId(const dbf::WorkArea& persdat);

// The German tax number the customer's record holds in those fields, without a label;
// empty when it holds none.
std::string customerTaxNumber(const dbf::WorkArea& persdat);

// The firm's VAT id (EFIRMA's USTID) by the same rule as the customer's: none where the
// field holds a tax number; and its tax number, STEUERNR or else the one typed into USTID
// (firmTaxIds of common/vatcase.h).
std::string firmVatId(const dbf::WorkArea& efirma);
std::string firmTaxNumber(const dbf::WorkArea& efirma);

// The reverse-charge choice the job's invoice or partial invoice stated ("J"/"N"), as
// its record keeps it (REVCHARGE) for the documents that follow from it (a reprint, a
// credit note, the final invoice after partial invoices); blank for a job none stated
// yet or one from before the field.
std::string jobReverseCharge(const dbf::WorkArea& job);

// Whether the job's invoice charged VAT ("J"/"N"), as its record keeps it (MITUST) beside
// its choice of the reverse charge; blank for a job no invoice was printed for yet or one
// from before the field.
std::string jobVatCharged(const dbf::WorkArea& job);

// The choice an invoice dialog proposes, "J" or "N": what its job's record keeps
// (`stated`, jobReverseCharge; blank without a job), else what the customer's switch
// REVCHARGE says (the customer master positioned on him), blank or missing as his
// country and VAT id propose for a document that bills work (`work`, holdsWork of
// print/walk.h) or goods alone (reverseCharge of common/vatcase.h); "N" for no customer.
std::string reverseChargeProposal(const std::string& stated, const dbf::WorkArea& persdat, bool work);

// Why an invoice without VAT (`charged` false) can't go to the customer `kdnr` (the
// customer master positioned on him): his VAT id, which the invoice states, without
// the code of its country (vatIdPrefixFault of common/vatcase.h), or missing where his
// country asks it (missingVatIdFault) for the document's choice `choice` ("J"/"N")
// whether he owes the VAT and the work it bills (`work`, documentBillsWork of
// print/vatchoice.h); empty with VAT, for a customer the masters do not hold and where
// nothing is wrong.
std::string vatIdFault(bool charged, const std::string& kdnr, const std::string& choice, bool work);

// Whether a document to the customer the customer master stands on charges no German
// VAT, its supply not taxed at home (germanVatDue of common/vatcase.h, by his country,
// the territory of his post code, his VAT id and whether the document bills work,
// `work`); false without a customer.
bool noGermanVat(const dbf::WorkArea& persdat, bool work);

// Why the VAT id of the customer the customer master stands on makes him no business in
// another EU country (vatIdAbroadFault of common/vatcase.h), for a document that bills
// work (`work`) or goods alone; empty where nothing is to say or without a customer.
std::string vatIdAbroadNote(const dbf::WorkArea& persdat, bool work);

// `read` with the firm's record (EFIRMA) on its one record, the table opened for the
// moment when no one has it open; false when there is none to read.
bool readFirmRecord(const std::function<void(const dbf::WorkArea&)>& read);

struct VatNote {
    std::string reason;  // the exemption's reason, empty when VAT is charged
    std::string vatIds;  // intra-community or reverse charge: "USt-IdNr. des Kunden: … · USt-IdNr. der Firma: …"
                         // (the firm's "Steuernummer der Firma: …" where it has no VAT id and
                         // the case allows it, firmVatIdRequired of common/vatcase.h)
};

// The note of a document of the customer `kdnr` (the customer master positioned on
// him) that charges VAT (`charged`) or not; `choice` the document's choice ("J"/"N",
// reverseChargeProposal as the header page left it) whether he owes it, `work` whether
// it bills work (documentBillsWork of print/vatchoice.h), not goods alone. A country
// mark the masters do not know gives no reason: the note names the mark as unknown, as
// the e-invoice's refusal does.
VatNote vatNote(bool charged, const std::string& kdnr, const std::string& choice, bool work);

}  // namespace veq
