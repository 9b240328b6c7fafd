#pragma once
// The steps both master-data hand-overs share: the run's rows in OPOSCONT, one OPOS2 row
// per customer, their review, and the protocol "oposstamm".
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace dbf {
class WorkArea;
}
namespace ui {
class GetList;
}

namespace veq {

// OPOSCONT of the invoicing folder taken exclusive in its area as it stands; false, told,
// when it is missing or held elsewhere.
bool oposcontOeffnen();

// The closing dialog of a run, after its frame top in `gl`: the settings the run used, a label
// and its value a row, then whether the customers' master data go too (`stamja`, J or N).
// False when it was cancelled.
bool stammFrage(ui::GetList& gl, std::span<const std::pair<std::string, std::string>> zeilen,
                std::string& stamja);

// One OPOS2 row per customer of the rows of `cont` (by customer number, or by account where
// OPOSCONT has no PERSNR), in the text order of the numbers, then their review: L removes a
// row, Shift+F4, F8 and F9 act on the row's customer. `zeilen` holds the rows kept. False,
// told, when the review was cancelled (`esca`).
bool stammZeilen(dbf::WorkArea& cont, dbf::WorkArea& opos2, std::vector<std::uint32_t>& zeilen);

// A customer in the protocol, with a note on what the file left out.
struct Protokollzeile {
    std::string konto, name, ort, hinweis;
};
// The protocol "oposstamm" of a hand-over to the file `ziel`, its count at the end.
void stammProtokoll(const std::string& titel, const std::string& ziel, const std::vector<Protokollzeile>& zeilen);

}  // namespace veq
