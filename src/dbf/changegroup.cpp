#include "dbf/changegroup.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/listing.h"
#include "os/workfile.h"

namespace dbf {

namespace fs = std::filesystem;

namespace {

// A name no other group of any program uses: this program's letters (os::ownLetters;
// two containers of one image share the process number), the time and a counter.
std::string markerName() {
    static unsigned counter = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "VEQGRP_" + os::ownLetters() + "_" + std::to_string(now) + "_" + std::to_string(++counter) + ".GRP";
}

}  // namespace

ChangeGroup::ChangeGroup(const std::vector<WorkArea*>& areas, std::string markerFolder) : areas_(areas) {
    if (areas_.empty()) throw Error("", "a change group needs at least one table");
    for (WorkArea* a : areas_)
        if (!a->used()) throw Error("area " + std::to_string(a->number()), "a change group needs its tables open");
    if (markerFolder.empty()) markerFolder = fs::path(areas_.front()->path()).parent_path().string();
    marker_ = (fs::path(markerFolder.empty() ? "." : markerFolder) / markerName()).string();
    scopes_.reserve(areas_.size());
    std::vector<WorkArea*> inLockOrder = areas_;
    std::sort(inLockOrder.begin(), inLockOrder.end(), [](const WorkArea* x, const WorkArea* y) { return x->path() < y->path(); });
    try {
        for (WorkArea* a : inLockOrder) {
            a->commit();
            scopes_.push_back(std::make_unique<Journal::Scope>(a->table().journal()));
        }
    } catch (...) {
        rollBack();
        throw;
    }
}

ChangeGroup::~ChangeGroup() {
    if (!committed_) rollBack();
}

void ChangeGroup::buildIndexesAtCommit(WorkArea& area) {
    if (std::find(areas_.begin(), areas_.end(), &area) == areas_.end())
        throw Error(area.used() ? area.path() : std::string(), "the area is no table of the change group");
    if (area.mode() != OpenMode::Exclusive)
        throw Error(area.path(), "indexes are built at the commit only in a table held exclusively");
    if (committed_ || std::find(rebuilt_.begin(), rebuilt_.end(), &area) != rebuilt_.end()) return;
    area.deferIndexes();
    rebuilt_.push_back(&area);
}

// The orders of the areas whose indexes were built at the commit are opened again: on
// the old files after a rollback (their work files gone), on the new after the commit.
void ChangeGroup::reopenRebuilt() noexcept {
    for (WorkArea* a : rebuilt_) {
        try {
            if (a->used()) a->endDeferral();
        } catch (...) {
            // an index that can't be opened now is reported by the next open
        }
    }
    rebuilt_.clear();
}

void ChangeGroup::rollBack() noexcept {
    for (WorkArea* a : areas_) {
        try {
            if (a->used()) {
                a->table().journal().rollbackRunning();
                a->table().forgetUnwritten();
            }
        } catch (...) {
            // the journal stays full: the next opener rolls it back
        }
        a->discardChanges();
    }
    reopenRebuilt();
    try {
        scopes_.clear();
    } catch (...) {
    }
}

void ChangeGroup::commit() {
    if (committed_) return;
    for (WorkArea* a : areas_) a->commit();
    for (WorkArea* a : rebuilt_) {
        const auto renames = a->buildDeferredIndexes();
        try {
            a->table().journal().switchAtCommit(renames);
        } catch (...) {
            for (const auto& r : renames) os::removeOwnWork(r.first);
            throw;
        }
    }
    for (WorkArea* a : areas_) {
        const fs::path journalDir = fs::path(a->table().journal().path()).parent_path();
        const fs::path rel = fs::path(marker_).lexically_relative(journalDir.empty() ? fs::path(".") : journalDir);
        a->table().journal().joinGroup(rel.empty() ? marker_ : rel.string());
    }

    // The marker is whole on the disk before it takes its name: its name is the commit.
    // A work file left by a failure before the rename would decide nothing: it goes.
    // Only the marker made here goes, by its device and inode: never another file a
    // colleague put at either name.
    const std::string work = marker_ + ".new";
    os::Entry made;
    try {
        if (testing::beforeWrite) testing::beforeWrite();
        int fd = os::createWorkFile(work, O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw Error(work, std::string("cannot write the change group's marker: ") + std::strerror(errno));
        FileHandle h(fd);
        struct stat st;
        if (::fstat(fd, &st) == 0) made = os::Entry::of(st);
        std::string text;
        for (WorkArea* a : areas_) text += a->path() + "\n";
        h.pwrite(text.data(), text.size(), 0, work);
        h.syncIfDurable(work);
        if (testing::beforeWrite) testing::beforeWrite();
        if (os::renameEntry(work, marker_) != 0)
            throw Error(marker_, std::string("cannot put the change group's marker in place: ") + std::strerror(errno));
    } catch (...) {
        if (made.exists()) os::removeSeen(work, made);
        throw;
    }
    syncFolderOf(marker_);
    committed_ = true;

    // From here on the change stands, and is not reported as failed: a journal that can't
    // be emptied now keeps the marker, which has the next opener keep its change.
    bool emptied = true;
    for (WorkArea* a : areas_) {
        try {
            a->table().journal().commit();
        } catch (const std::exception&) {
            emptied = false;
        }
    }
    reopenRebuilt();
    try {
        scopes_.clear();
        if (!emptied) return;
        if (testing::beforeWrite) testing::beforeWrite();
        os::removeSeen(marker_, made);
        syncFolderOf(marker_);
    } catch (const std::exception&) {
        // a marker left behind names journals that are empty: it decides nothing
    }
}

}  // namespace dbf
