#pragma once
// The print work tables of the document printouts: header, lines and instalment list.
// The installation creates them, and a printout creates one again when it is missing.
#include "dbf/structure.h"

namespace veq {

dbf::Structure psdruckstruct();  // PSDRUCK, the header record
dbf::Structure pdruckstruct();   // PDRUCK, one record per print line
dbf::Structure psmemostruct();   // PSMEMO, the instalment list

}  // namespace veq
