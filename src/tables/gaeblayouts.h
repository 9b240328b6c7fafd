#pragma once
// The work tables of a GAEB 90 export, in the list folder of the running program: the
// export table the document's lines are copied into, the header record of the transfer
// list, the records of the file with the data of the list, and the line table that is
// the file.
#include "dbf/structure.h"

namespace veq {

// GAEB9084: one row per title, text, position and second text line, in line order.
// KURZTEXT is as wide as a text line of the document (`artlaenge`), at most 72.
dbf::Structure gaeb9084struct(int artlaenge);
// GAEB84S: the one header record of the transfer list.
dbf::Structure gaeb84sstruct();
// GAEB84: one row per record of the file, in file order.
dbf::Structure gaeb84struct(int artlaenge);
// GAEB84V: one 80-character line per record.
dbf::Structure gaeb84vstruct();

}  // namespace veq
