#pragma once
// The list of all text blocks (or letter blocks) with their texts broken into print
// lines: one record per line in the print work table PFLOSKEL (PBFLOSKL), printed by the
// form "floskdru" ("briefdru").
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// The menu action, on the table `baudatei` names.
void floskdru();

// One print line appended to the print table in work area 111: the block's key and
// description on its first line (blank on the others), the line, and "." marking the
// separator before each block; `p_kopf` the letterhead line of the page heading.
bool pfloskdru(const std::string& p_artsch, const std::string& p_zeile, const std::string& p_merker,
               const std::string& p_arttext1 = {}, const std::string& p_kopf = {});

// Fills the print table (open in area 111) from the block table in area 17, walked in
// key order; answers the records written. A block without text gives its key line.
long fillBlockList(dbf::WorkArea& blocks, dbf::WorkArea& list);

}  // namespace veq
