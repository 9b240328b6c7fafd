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
// STEUERID), upper case and without blanks; empty when it has none.
std::string customerVatId(const dbf::WorkArea& persdat);

// `read` with the firm's record (EFIRMA) on its one record, the table opened for the
// moment when no one has it open; false when there is none to read.
bool readFirmRecord(const std::function<void(const dbf::WorkArea&)>& read);

struct VatNote {
    std::string reason;  // the exemption's reason, empty when VAT is charged
    std::string vatIds;  // intra-community: "USt-IdNr. des Kunden: … · USt-IdNr. der Firma: …"
};

// The note of a document of the customer `kdnr` (the customer master positioned on
// him) that charges VAT (`charged`) or not.
VatNote vatNote(bool charged, const std::string& kdnr);

}  // namespace veq
