#pragma once
// The steps both master-data hand-overs share: the run's rows in OPOSCONT, one OPOS2 row
// per customer, their review, and the protocol "oposstamm".
#include <cstdint>
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// OPOSCONT of the invoicing folder taken exclusive in its area as it stands; false, told,
// when it is missing or held elsewhere.
bool oposcontOeffnen();

// One OPOS2 row per customer of the rows of `cont`, in the text order of the customer
// numbers: the customer whose number is the row's field `schluessel`, exactly, with the
// account the bookings carry. A row whose customer isn't in the master is left out.
void stammAuswahl(dbf::WorkArea& cont, dbf::WorkArea& opos2, const char* schluessel);

// The review of the OPOS2 rows `zeilen`: L removes one, Shift+F4, F8 and F9 act on the
// row's customer. False when it was cancelled (`esca`).
bool stammPruefen(dbf::WorkArea& opos2, std::vector<std::uint32_t>& zeilen);

// A customer in the protocol, with a note on what the file left out.
struct Protokollzeile {
    std::string konto, name, ort, hinweis;
};
// The protocol "oposstamm" of a hand-over to the file `ziel`, its count at the end.
void stammProtokoll(const std::string& titel, const std::string& ziel, const std::vector<Protokollzeile>& zeilen);

}  // namespace veq
