#pragma once
// The print work tables of the delivery note, the measurement list and the parts list.
// The installation creates them, and a printout creates one again when it is missing.
#include "dbf/structure.h"

namespace veq {

dbf::Structure psliefdrstruct();  // PSLIEFDR, the delivery note's header record
dbf::Structure pliefdrustruct();  // PLIEFDRU, one record per delivery-note line
dbf::Structure psaufmlistruct();  // PSAUFMLI, the header of the measurement and parts lists
dbf::Structure paufmlisstruct();  // PAUFMLIS, one record per measurement-list line
dbf::Structure pstcklisstruct();  // PSTCKLIS, one record per parts-list line

}  // namespace veq
