#pragma once
// Fields whose value one gate of the program decides (a job's document numbers and
// dates, the document counters, an article's stock) are guarded: the engine refuses a
// change of such a field without a FieldWritePass, whatever the area is called or the
// field spelled (the engine finds a field by its position). A change is a write that
// gives the field other bytes than it holds, a record appended with the field not blank,
// or a table appended from another with the field filled; writing a field's own value
// again (a record buffer written whole) is none. The refusal throws dbf::Error naming
// the table and the field, before the record changes. The table itself refuses
// (Table::writeRecord, Table::appendRecord), so a write reaching it past its work area
// meets the guard too; so does a file put in the table's place, a work copy switched in
// or a copy over it (guardedswitch.h). Records dropped (deleted, packed, zapped, the
// table made anew) write no field.
//
// The engine marks a table's guarded fields when it opens the table, by the rule the
// catalogue of the system's tables sets once for the process. The pass is made only by
// the gate functions (the writer of a job's numbers, the print's draw and write-back,
// the numbering of the counters, the stock booking, the moves that carry a job's record
// whole: the archive, its take-out, the import; the restores of the master tables and of
// a supplier's articles, and the backup's copy of a table); scripts/check-field-gates.sh
// fails where code makes one anywhere else.
#include <string_view>

namespace dbf {

class FieldWritePass {
public:
    explicit FieldWritePass() = default;
};

// Whether field `field` (its name as the table stores it, upper case) of the table file
// `tableFile` (a path, its name without regard to case) is guarded.
using GuardedFieldRule = bool (*)(std::string_view tableFile, std::string_view field);

// Sets the rule for the tables opened from then on; nullptr guards none (the default).
void setGuardedFieldRule(GuardedFieldRule rule);
GuardedFieldRule guardedFieldRule();

}  // namespace dbf
