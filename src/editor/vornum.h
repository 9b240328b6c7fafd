#pragma once
// The printed position numbers (EPOS) of a document: the title number, a hyphen and a
// running number per title, written in one walk in line-number order.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// The frame text of the current document kind `vor` into `rahmtext2`.
void vortit2();

// Writes EPOS into every line of the document open in `doc` (its line-number order).
void numberPositions(dbf::WorkArea& doc);

// From the document menus (`auto` false): asks the job, numbers its document and closes
// it. Unattended (`auto` true, before a printout): numbers the document open in area 8,
// keeps it open and shows nothing.
void vornum();

}  // namespace veq
