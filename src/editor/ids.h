#pragma once
// The shop export: the document lines marked in the field IDS, from the current line
// on, as a small XML file IDSDATA.TXT in the export folder.
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// The lines of the file for the marked lines of `doc` from its current line on.
std::vector<std::string> idsLines(dbf::WorkArea& doc);
// Writes the work table IDSDATA (made from its layout when missing) and IDSDATA.TXT.
bool ids();

}  // namespace veq
