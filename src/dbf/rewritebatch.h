#pragma once
// Tables rewritten together: each table's new files (the table in its new order with
// the indexes built for it, WorkArea::rewriteInto) are written beside it at once, and
// the batch switches them all later, paying one sync of each disk for each step whose
// order the disk must keep, however many tables it holds. Each table still switches as
// one change of its own journal: after a kill or a power cut at any moment it is the old
// files or the new ones, never a mix, and never a file renamed in before its bytes.
//
// The order, with a sync of every disk the batch writes on between the steps:
//   1. the work files written, and in each table's journal a frame naming its renames,
//      neither synced nor counted. Cut here: no count on the disk, so the next opener
//      finds no change; the work files are dead ones it removes. The table is as it was.
//   2. (sync) every frame counted. The work files and frames are whole on the disk
//      before any count, so a count that survives the cut names whole files and a whole
//      frame; without it the table is as it was.
//   3. (sync) the renames. No rename can reach the disk before the count naming it: an
//      opener after a cut finds the counted frame and makes the renames not yet on the
//      disk (a work file that is gone was renamed), so the table has all its new files.
//   4. (sync) each journal marked empty and removed, unsynced: the renames are on the
//      disk, so a journal the cut brings back full only names work files that are gone,
//      and its opener has nothing left to do. Each table's next opener settles it before
//      it could make work files of its own, so no new file is taken for an old name.
// Meanwhile the batch holds each table's open lock (and the new table file's): nobody
// opens a table between the read of its records and its switch.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbf/filelock.h"

namespace dbf {

class RewriteBatch {
public:
    RewriteBatch();
    // What was staged and not switched is dropped: its tables stay as they were.
    ~RewriteBatch();
    RewriteBatch(const RewriteBatch&) = delete;
    RewriteBatch& operator=(const RewriteBatch&) = delete;

    // The tables staged and not yet switched, the records and the bytes their new table
    // files hold.
    std::size_t tables() const { return staged_.size(); }
    std::uint64_t records() const { return records_; }
    std::uint64_t bytes() const { return bytes_; }

    // For Table: the rewrite of `table` written into work files. `renames`: (work file,
    // target) in the table's folder; `held`: a descriptor of the open table, whose open
    // lock keeps every other opener out until the switch; `fresh`: the new table file's,
    // locked alike, which takes over at its rename.
    void add(const std::string& table, std::vector<std::pair<std::string, std::string>> renames, FileHandle held,
             FileHandle fresh, std::uint32_t records, std::uint64_t bytes);

    // Switches every staged table to its new files (the order above) and lets them go.
    // Throws dbf::Error when a write, sync or rename fails: a table whose frame was not
    // yet counted stays as it was, one counted is switched by its next opener.
    void switchAll();

private:
    struct Staged;
    void dropUncounted() noexcept;
    std::vector<std::unique_ptr<Staged>> staged_;
    std::uint64_t records_ = 0, bytes_ = 0;
};

}  // namespace dbf
