#pragma once
// Several writes of one table as one change of its journal: appends, field writes and
// deletion marks made while the object lives reach the files, and commit together when
// it ends; an exception out of its scope (a failed write, a full disk, a kill before the
// end) rolls all of them back, so other workstations see the old records or all the new
// ones. The change lock is held for its whole life: take it after the dialog, around the
// writes only, never across a question to the user. Record locks given up inside (each
// record of a batch locked, written and unlocked in turn) are released once the change
// has committed or rolled back, so that another workstation never takes a record whose
// write is not yet on the disk. In a table opened exclusively the
// scope is the opener's change from its start (it commits what came before) to its end:
// a failure or a failed commit takes it back as well.
#include "dbf/journal.h"

namespace dbf {

class Table;
class WorkArea;

class TableChange {
public:
    // Writes what the area holds unwritten first, as a change of its own.
    explicit TableChange(WorkArea& area);
    // Writes the area's current record into the change, then commits it. Throws what the
    // write throws (the change then rolled back).
    ~TableChange() noexcept(false);
    TableChange(const TableChange&) = delete;
    TableChange& operator=(const TableChange&) = delete;

private:
    // Destroyed after the scope: a rolled-back change leaves the area nothing unwritten.
    struct Forget {
        WorkArea& area;
        int uncaught;
        ~Forget();
    };
    // Writes what the area holds unwritten, before the change begins.
    static Journal& committed(WorkArea& area);

    // Destroyed after the scope: the locks given up inside go once the change ended.
    struct HeldLocks {
        explicit HeldLocks(WorkArea& area);
        ~HeldLocks();
        Table& table;
    };

    WorkArea& area_;
    int uncaught_;
    Forget forget_;
    HeldLocks held_;
    // A member of its own (no optional, whose end can't throw): a failure of the commit
    // at its end reaches the caller.
    Journal::Scope scope_;
};

}  // namespace dbf
