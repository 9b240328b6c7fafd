/*
 * Collects finished rewrites and takes all their journals through staging, counting, renaming and
 * ending, one pass over every table at a time with a disk sync between passes. The counted flag of
 * each entry decides what a failure may still undo. A throw in any pass and the destructor both
 * end in dropUncounted, which leaves the batch empty.
 */
#include "dbf/rewritebatch.h"

#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "dbf/journal.h"
#include "os/workfile.h"

namespace dbf {

struct RewriteBatch::Staged {
    Staged(const std::string& table, std::vector<std::pair<std::string, std::string>> r, FileHandle h, FileHandle f)
        : renames(std::move(r)), held(std::move(h)), fresh(std::move(f)), journal(table, held, false) {}
    std::vector<std::pair<std::string, std::string>> renames;
    // Must stay declared before journal: members are built in this order, and journal is
    // constructed from held.
    FileHandle held, fresh;
    Journal journal;  // the table's, for the switch alone
    bool counted = false;
};

RewriteBatch::RewriteBatch() = default;

RewriteBatch::~RewriteBatch() { dropUncounted(); }

void RewriteBatch::add(const std::string& table, std::vector<std::pair<std::string, std::string>> renames,
                       FileHandle held, FileHandle fresh, std::uint32_t records, std::uint64_t bytes) {
    staged_.push_back(std::make_unique<Staged>(table, std::move(renames), std::move(held), std::move(fresh)));
    records_ += records;
    bytes_ += bytes;
}

void RewriteBatch::switchAll() {
    try {
        std::vector<std::string> written;
        for (auto& s : staged_) {
            s->journal.stageSwitch(gate::Engine::pass(), s->renames);
            written.push_back(s->journal.path());
            for (const auto& r : s->renames) written.push_back(r.first);
        }
        syncDisks(written);
        std::vector<std::string> journals;
        for (auto& s : staged_) {
            s->journal.countSwitch();
            // Set table by table: if the third count of four throws, the first two keep their work
            // files and only the last two are dropped.
            s->counted = true;
            journals.push_back(s->journal.path());
        }
        syncDisks(journals);
        for (auto& s : staged_) s->journal.renameSwitch();
        syncDisks(journals);
        for (auto& s : staged_) s->journal.endSwitch();
    } catch (...) {
        dropUncounted();
        throw;
    }
    // The entries, with the handles whose locks keep other openers out, live until every pass is
    // done.
    staged_.clear();
    records_ = bytes_ = 0;
}

// A counted switch is left to the table's next opener, which completes it.
void RewriteBatch::dropUncounted() noexcept {
    for (auto& s : staged_) {
        if (s->counted) continue;
        s->journal.dropStagedSwitch();
        for (const auto& r : s->renames) os::removeOwnWork(r.first);
    }
    staged_.clear();
    records_ = bytes_ = 0;
}

}  // namespace dbf
