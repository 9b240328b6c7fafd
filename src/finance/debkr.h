#pragma once
// The chart of debtor accounts (DEBKR, work area 139): opened shared with its two
// orders (by number, by description), the key lookups of the account entries and the
// account picker.
#include <string>

namespace veq {

// The account number and description the entries of an account dialog show.
struct DebtorAccountFields {
    std::string kontodf = std::string(5, ' ');
    std::string ktobezdf;
};

// DEBKR shared in work area 139, in order 1, selected; false when it can't be opened
// (the opener told the user).
bool openDebkr();

// Whether the account `konto` (five characters) exists; DEBKR stands on it when it does.
bool seekAccount(const std::string& konto);

// The lookup of the entry's key field: a blank key opens the picker; a number found
// fills number and description; a number not found stays for the entry to create.
// Always true (it never refuses the field).
bool debsuche1(DebtorAccountFields& f);
// The lookup of the deletion's key field: like debsuche1, but a number not found
// opens the picker too, since only an account that exists can be deleted.
bool debsuche2(DebtorAccountFields& f);
// The common lookup: the picker started at the typed number; its choice fills both
// fields, a cancel empties the number and keeps the description. Always true.
bool debsuche(DebtorAccountFields& f);

// The picker "Auswahl des Debitorenkontos" over DEBKR, started at `swgdf`. True when
// an account was chosen (DEBKR stands on it); a cancel sets `esca`.
bool debwahl(const std::string& swgdf);

}  // namespace veq
