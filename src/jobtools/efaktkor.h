#pragma once
// One calculation factor and new prices from the article master for every priced line
// of one document.
#include "jobtools/repricing.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The new values of the document's priced lines (work area 8): the article's list price
// per unit as the sales price, that times `rfaktor` as the net price (0: kept), `kfaktor`
// as the factor (0: kept). Key-word and "E" lines are left out; writes nothing.
std::vector<repricing::LineChange> factorLines(dbf::WorkArea& doc, double kfaktor, double rfaktor);

// The function of that name, reached through the dispatchers efaktk1 to efaktk3.
void efaktkor();

}  // namespace veq
