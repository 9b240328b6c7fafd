/*
 * Keeps every lock in held_, the ones not due also in wanted_, and candidates for release in due_.
 * Giving a lock up moves it from wanted_ to due_; wanting it again puts it back in wanted_ but
 * leaves its number in due_, for releaseDue to sort out. runs_ is adjusted at each change instead
 * of being counted anew.
 */
#include "dbf/recordlocks.h"

#include <algorithm>
#include <utility>

namespace dbf {

bool RecordLocks::due(std::uint32_t recno) const {
    auto it = held_.find(recno);
    return it != held_.end() && it->second.due;
}

std::vector<std::uint32_t> RecordLocks::wanted() const {
    std::vector<std::uint32_t> out(wanted_.begin(), wanted_.end());
    std::sort(out.begin(), out.end());
    return out;
}

std::pair<std::uint32_t, std::uint32_t> RecordLocks::span() const {
    if (held_.empty()) return {0, 0};
    std::uint32_t lowest = UINT32_MAX, highest = 0;
    for (const auto& [recno, state] : held_) {
        lowest = std::min(lowest, recno);
        highest = std::max(highest, recno);
    }
    return {lowest, highest};
}

std::size_t RecordLocks::neighbours(std::uint32_t first, std::uint32_t count) const {
    return (first > 0 && holds(first - 1) ? 1 : 0) + (holds(first + count) ? 1 : 0);
}

void RecordLocks::add(std::uint32_t recno) {
    if (holds(recno)) return;
    // With 4 and 6 held, adding 5 joins two runs: 2 + 1 - 2 = 1. Adding a number twice would spoil
    // this, hence the return above.
    runs_ = runs_ + 1 - neighbours(recno, 1);
    held_.emplace(recno, State{});
    wanted_.insert(recno);
}

void RecordLocks::erase(std::uint32_t recno) {
    if (!held_.erase(recno)) return;
    wanted_.erase(recno);
    runs_ = runs_ + neighbours(recno, 1) - 1;
}

// Fresh containers rather than clear(), which would wipe every bucket a large change
// left behind, at every unlock after it.
void RecordLocks::clear() {
    held_ = {};
    wanted_ = {};
    due_ = {};
    runs_ = 0;
}

void RecordLocks::makeDue(std::uint32_t recno, State& s) {
    s.due = true;
    // A lock marked due, kept and marked due again is still in due_; the flag stops a second
    // entry.
    if (!std::exchange(s.listed, true)) due_.push_back(recno);
}

void RecordLocks::markDue(std::uint32_t recno) {
    auto it = held_.find(recno);
    if (it == held_.end() || it->second.due) return;
    makeDue(recno, it->second);
    wanted_.erase(recno);
}

void RecordLocks::markAllDue() {
    for (auto it = wanted_.begin(); it != wanted_.end(); it = wanted_.erase(it)) makeDue(*it, held_.at(*it));
}

void RecordLocks::keep(std::uint32_t recno) {
    auto it = held_.find(recno);
    if (it == held_.end() || !it->second.due) return;
    it->second.due = false;
    wanted_.insert(recno);
}

void RecordLocks::releaseDue(const std::function<void(std::uint32_t, std::uint32_t)>& release) {
    std::vector<std::uint32_t> listed;
    listed.swap(due_);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    for (std::uint32_t r : listed) {
        auto it = held_.find(r);
        if (it == held_.end()) continue;  // let go with the run it lies in
        if (!it->second.due) {
            // Wanted again since it was listed: it stays held, and clearing the flag lets a later
            // markDue list it anew.
            it->second.listed = false;
            continue;
        }
        // Only a run's first number lets it go: the one below, when due, starts it or lies in it.
        if (due(r - 1)) continue;
        std::uint32_t count = 0;
        // With 3, 4 and 5 due and listed as 5, 3, 4: 5 is skipped because 4 is due, 3 takes all
        // three with count 3, and 4 is then no longer found.
        for (auto at = it; at != held_.end() && at->second.due; at = held_.find(r + count)) {
            held_.erase(at);
            ++count;
        }
        // If 6 is held but not due, releasing 3 to 5 leaves one neighbour, so the number of runs
        // stays the same.
        runs_ = runs_ + neighbours(r, count) - 1;
        runs.emplace_back(r, count);
    }
    std::sort(runs.begin(), runs.end());
    for (const auto& [first, count] : runs) release(first, count);
}

}  // namespace dbf
