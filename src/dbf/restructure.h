#pragma once
// Giving a table a new structure without ever leaving a table beside indexes that
// were built for another file.
#include <cstdint>
#include <functional>

#include "dbf/structure.h"

namespace dbf {

class WorkArea;

// Gives the table open exclusive in `area` the structure `list`: the records not marked
// deleted go by field name into a new table beside it, the area's indexes are built for
// that table, and table, memo and index files switch in one step (a process killed on
// the way leaves the old files or the new ones, never a mix). `accept` sees how many
// records were carried over and may refuse the switch. Answers whether the files
// switched; the area then holds the new table with its indexes in their order, else it
// is closed. Throws dbf::Error (the old files unchanged) when a step fails; a structure
// no table can have (too many fields, too long a record) is refused naming the table,
// before anything is done, the area left as it was.
bool changeStructure(WorkArea& area, const Structure& list, const std::function<bool(std::uint32_t)>& accept);

}  // namespace dbf
