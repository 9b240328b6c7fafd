#pragma once
// The supplier-code field of the order dialogs: "99" for all suppliers where the dialog
// allows it, any other code looked up in the supplier master LIEFDAT (area 10) or chosen
// in the supplier browse.
#include <string>

namespace veq {

struct LieferKennung {
    std::string lieferer = "  ";  // the code; "99" all suppliers
    std::string lieferername;     // the supplier's short name; "Alle Lieferer" for 99
    std::string lnummer = std::string(10, ' ');  // the supplier's number
    std::string knummer = std::string(10, ' ');  // our customer number at the supplier
    double persnrdff = 0;         // the supplier's number as the mail partner
    bool bekannt = false;         // a supplier of LIEFDAT (or "99") is chosen
};

// Checks the code in `k.lieferer`; LIEFDAT stays on the supplier chosen. A browse left
// without a choice keeps the code typed, unknown. The caller's area is selected again.
// Always true (the field is always left).
bool lkzsuchx(bool is99, LieferKennung& k);

}  // namespace veq
