#pragma once
// The changes of several exclusively opened tables as one: every write made to them while
// the group lives stays in each table's journal change, and commit() makes all of them
// count at one moment, the creation of a marker file naming the tables. Until then a kill,
// a failure or the group's end without commit() leaves every table as it was (the
// destructor, or the next opener, rolls each back); once the marker exists, an opener that
// finds a journal still full keeps its change instead. The marker goes when every journal
// is empty again.
//
//   commit: each area's unwritten records are written; each journal puts the marker's
//   name into its synced frame of originals, then lands the writes it held and syncs the
//   tables' files; the marker is written, synced and renamed into place (the moment of the
//   commit); each journal is emptied; the marker removed.
#include <memory>
#include <string>
#include <vector>

#include "dbf/journal.h"

namespace dbf {

class WorkArea;

class ChangeGroup {
public:
    // Every area holds its table exclusively (throws dbf::Error otherwise). What the
    // areas hold unwritten is committed first, as changes of their own. The marker is
    // made in `markerFolder` (empty: the first table's folder).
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
    const std::string& markerPath() const { return marker_; }

private:
    void rollBack() noexcept;

    std::vector<WorkArea*> areas_;
    std::vector<std::unique_ptr<Journal::Scope>> scopes_;
    std::string marker_;
    bool committed_ = false;
};

}  // namespace dbf
