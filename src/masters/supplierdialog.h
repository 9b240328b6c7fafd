#pragma once
// The supplier dialog: identity, address and contact, bank data, payment terms and
// switches of one supplier, the portal access shown read-only, and the row of actions.
#include <map>
#include <string>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The values the supplier entry keeps for one run: a copy of each field the dialog
// edits (written back only after OK), and the bank code the IBAN check hands on.
struct SupplierEntry {
    std::map<std::string, xb::Value> df;  // by field name: "KURZNAME" is kurznamedf
    std::string plzdf, ortdf, ikzdf, ibandf, bicdf;
    std::string m_blz;
    std::string anrededf = "Firma" + std::string(20, ' ');
};

// The fields the dialog edits through copies, as the save writes them back.
const std::vector<std::string>& supplierCopiedFields();
// The copies from the locked record; the portal access (25 blanks each without it) and
// ITEK ("N" without it) only to be shown.
void loadSupplierCopies(const dbf::WorkArea& lief, SupplierEntry& e);
// The copies into the record; ITEK only where the table has it, the access never.
void writeSupplierCopies(dbf::WorkArea& lief, const SupplierEntry& e);

// Runs the dialog on the locked record of work area 10. True when it ends with OK.
bool supplierDialog(SupplierEntry& e);

// "Liefererkürzel": the code may not be another supplier's, and a code that articles or
// groups carry may not be changed. True when the dialog may take it.
bool supplierCodeAllowed(const dbf::WorkArea& lief, const std::string& lidf);

}  // namespace veq
