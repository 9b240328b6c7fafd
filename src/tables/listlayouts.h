#pragma once
// The print work tables of the delivery note, the measurement list, the parts list and
// the text-block list.
// The installation creates them, and a printout creates one again when it is missing.
#include "dbf/structure.h"

namespace veq {

dbf::Structure psliefdrstruct();  // PSLIEFDR, the delivery note's header record
dbf::Structure pliefdrustruct();  // PLIEFDRU, one record per delivery-note line
dbf::Structure psaufmlistruct();  // PSAUFMLI, the header of the measurement and parts lists
dbf::Structure paufmlisstruct();  // PAUFMLIS, one record per measurement-list line
dbf::Structure pstcklisstruct();  // PSTCKLIS, one record per parts-list line
// PFLOSKEL and PBFLOSKL, one record per print line of the text and letter blocks: the
// block's key and description on its first line, ZEILE as wide as an article text line.
dbf::Structure pfloskelstruct(int artlaenge);
// PNEUPREI, four keys a repricing found no price data for a record (line number and
// article number each), the document, the date and the letterhead line of the pages.
dbf::Structure pneupreistruct();
// PDIRLIST, the list of job files: three entries a line (name, size, date each), the
// kind, the drive and folder listed, and the letterhead line of the pages.
dbf::Structure pdirliststruct();

}  // namespace veq
