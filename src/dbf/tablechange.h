#pragma once
// Several writes of one table (the lines of one article, say) as one change of its
// journal: a process that dies half way leaves the table as it was before the first of
// them. Take it only once the user has confirmed, never across a dialog: a shared table
// is held for other workstations' changes while it lives.
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/workspace.h"

namespace dbf {

class TableChange {
public:
    explicit TableChange(WorkArea& a) : change_(a.table().journal()) {}
    TableChange(const TableChange&) = delete;
    TableChange& operator=(const TableChange&) = delete;

private:
    Journal::Scope change_;
};

}  // namespace dbf
