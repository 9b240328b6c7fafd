#pragma once
// The job's date of the last change, `UPDATE` of its job-master record, which the editor
// sets to the processing date when it closes after lines were changed.
#include "dbf/workspace.h"

namespace veq {

// Puts the processing date into `UPDATE` of the record current in `vordat` (locked by
// the caller), when the job master has that field; the caller's change writes it.
void putLastChange(dbf::WorkArea& vordat);

// The job `job` of the job master (work area 7) gets the processing date as its date of
// change, under its record lock, as a change of its own; the selected area stays.
// Nothing is written when the job master is not open or has no `UPDATE`, the job is not
// there, it carries the processing date already (a conversion's change of the job wrote
// it), or the lock is refused.
void writeLastChange(double job);

}  // namespace veq
