#pragma once
// A table file put in the place of another (a work copy renamed over it) writes the
// fields of the records it replaces as any write does: where the rule of the guarded
// fields (fieldguard.h) guards fields of the table replaced, the new file gives each
// of them the value the record it takes the place of holds, or it is refused without
// the gate's pass.
//
// The records pair in order: a record of the new file marked deleted takes the next
// record of the old one, one not marked the next old record not marked deleted (the
// records a copy, a pack or a structure change leave behind are the deleted ones). A
// record past the old file's last has its guarded fields blank, as an append; old
// records past the new file's last are dropped, no write of a field. A value is the
// same where it reads the same in its field (a text without its trailing blanks, a
// number as a number), so that a field made wider keeps its values.
//
// A file put where no table stands replaces no record: nothing to compare.
#include <string>

namespace dbf {

// Throws dbf::Error naming `target` and the field where `work`, renamed over the table
// file `target`, would give a guarded field another value.
void requireGuardedFieldsKept(const std::string& work, const std::string& target);

}  // namespace dbf
