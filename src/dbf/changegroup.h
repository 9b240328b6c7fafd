#pragma once
// The changes of several tables as one: every write made to them while
// the group lives stays in each table's journal change, and commit() makes all of them
// count at one moment, the creation of a marker file naming the tables. Until then a kill,
// a failure or the group's end without commit() leaves every table as it was (the
// destructor, or the next opener, rolls each back); once the marker exists, an opener that
// finds a journal still full keeps its change instead. The marker goes when every journal
// is empty again.
//
//   commit: each area's unwritten records are written; the indexes built at the commit
//   are written beside their files; each journal puts the marker's name (and the renames
//   of those files) into its synced frame of originals, then lands the writes it held and
//   syncs the tables' files; the marker is written, synced and renamed into place (the
//   moment of the commit); each journal makes its renames and is emptied; the marker
//   removed. Killed before the marker, the old index files stay and the work files go;
//   after it, the next opener makes the renames not yet made.
//
// A table opened shared takes part as in a change of its own: the group holds its change
// lock from its start to its end (so other workstations' changes of it wait, and whoever
// takes the lock next after a kill finds the journal and the marker that decide), and
// other workstations read its records as they were until the commit lands them. The
// change locks are taken in the order of the tables' paths, so two groups over the same
// tables never wait for each other.
#include <memory>
#include <string>
#include <vector>

#include "dbf/journal.h"

namespace dbf {

class WorkArea;

class ChangeGroup {
public:
    // Every area holds an open table (throws dbf::Error otherwise). What the areas hold
    // unwritten is committed first, as changes of their own. The marker is made in
    // `markerFolder` (empty: the first table's folder).
    explicit ChangeGroup(const std::vector<WorkArea*>& areas, std::string markerFolder = {});
    // Without commit(): rolls every table back and has each area read its table again.
    ~ChangeGroup();
    ChangeGroup(const ChangeGroup&) = delete;
    ChangeGroup& operator=(const ChangeGroup&) = delete;

    // Makes every write of the group count at once. Throws what a write or sync before
    // the marker's rename throws; the group is then rolled back at its end. A failure
    // after it is not thrown: the change stands, and the marker keeps it.
    void commit();
    bool committed() const { return committed_; }

    // For a change that adds many records to `area` (one of the group's): its index files
    // are left alone from now on, its seeks seeing them as they are now (records appended
    // since are not found, records changed since are found by their old keys), and the
    // commit builds each of them afresh from the table as the group changed it, beside
    // its file, which it replaces as part of the commit. One sort instead of a walk of the
    // tree for every key, and a journal that keeps no page of them. Only for a table held
    // exclusively (throws dbf::Error otherwise): other workstations read a shared one's
    // indexes meanwhile.
    void buildIndexesAtCommit(WorkArea& area);
    const std::string& markerPath() const { return marker_; }

private:
    void rollBack() noexcept;
    void reopenRebuilt() noexcept;

    std::vector<WorkArea*> areas_;
    std::vector<WorkArea*> rebuilt_;  // their indexes built at the commit
    std::vector<std::unique_ptr<Journal::Scope>> scopes_;
    std::string marker_;
    bool committed_ = false;
};

}  // namespace dbf
