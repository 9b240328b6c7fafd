#pragma once
// The entry and correction of the discount groups (RG) and their calculation groups
// (KG): one pass per discount group, then its calculation group; every confirmed
// discount group is collected for the net-price recalculation offered at the end.
// A new group is written only when its dialog is confirmed.
#include <string>

#include "masters/netprices.h"

namespace veq {

// The named variables of one entry run, read and written by its field rules.
struct RgerfVars {
    std::string rgdf = std::string(6, ' ');
    std::string nantwort = "N", antwort = "J";
    std::string rgbezdf;
    double rgsatzdf = 0;
    std::string kgdf = std::string(6, ' ');
    std::string kgbezdf;
    double kgsatzdf = 0, vklist = 0;
    RgHandOver handOver;
};

// The menu's "~Korrektur/ Erfassung von Rabatt-/ Kalk.-Gruppen".
void rgerf(const CancelToken& cancelled = escPressed);

// The rule of the discount group code: an empty code opens the picker (a cancel sets
// `esca`); a code of RG leaves RG on it; any other code is a new group. Always true.
bool rgsuch(RgerfVars& v);
// The rule of the calculation group code: an existing group's own description and
// factor are loaded; for a new code the values shown stay, to be written with it.
// Always true.
bool kgsuch3(RgerfVars& v);

// The calculation factor at which the sales price equals the list price: 1 ÷ the
// discount factor to five decimals, 0 for a factor of 0.
double vkListFactor(double rgsatz);
// The discount factor a group may have: above 0.10 and at most 1.00.
bool discountFactorAllowed(double rgsatz);

// The record dialogs the pickers' "~Neu" open ("rgneu", "kgneu"), with the code typed
// before the picker opened: OK appends the group under the append lock.
void rgneu();
void kgneu();

}  // namespace veq
