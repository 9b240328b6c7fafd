#pragma once
// The supplier fields: a supplier's two-letter short code checked against the supplier
// master LIEFDAT (work area 10, order 4 on the code), and the supplier browse where the
// code names no supplier. A browse left without a choice changes nothing and sets `esca`;
// a search box cancelled inside it does not turn a later OK into a cancel.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "xb/value.h"

namespace veq {

// The calling dialog's supplier variables.
struct SupplierFields {
    std::string lkz = "  ";  // the code to check, then the code of the supplier taken
    std::string kurzname, lnummer, knummer, liefname;
    std::string lieferdf, clkz;  // the code chosen in the browse by liefsuch
    bool keyq = false;           // liefsuch writes no LIEFERER into the record
};

// Checks `lkz`; a code not stored (or blank) is chosen in the browse. Fills `lkz`,
// `kurzname`, `lnummer`, `knummer`; LIEFDAT is left in number order and the caller's area
// selected.
void lkzsuch(SupplierFields& f);
// The same when a code was typed; nothing for a blank code.
void lkzsuch1(SupplierFields& f);

// Checks a code handed over by value: a stored one fills `liefname`; otherwise (and for a
// blank code when `record` is given) the browse sets `lieferdf` and `clkz`, and the code
// chosen goes into the field LIEFERER of `record`, the caller's record buffer, when it
// has that field and `keyq` is off. Answers the code chosen in the browse; none after a
// direct hit, a blank code without `record`, or a cancelled browse.
std::optional<std::string> liefsuch(std::string_view liefdf, SupplierFields& f,
                                    std::map<std::string, xb::Value>* record = nullptr);

// The supplier browse over work area 10 from its current record; on OK fills `lkz`,
// `kurzname`, `liefname`, `lnummer`, `knummer` and answers the code. None when cancelled.
std::optional<std::string> liefwahl(SupplierFields& f);

}  // namespace veq
