#pragma once
// The record locks one opener of a table holds, and those of them given up while a
// change holds them (Table::holdLocks): each taken, looked up, given up and released in
// constant time, whatever the number held (a change over a shared table may hold a lock
// for every record it wrote), and the ones due given back as runs of neighbouring
// numbers, one call to the kernel each.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dbf {

class RecordLocks {
public:
    bool holds(std::uint32_t recno) const { return held_.contains(recno); }
    bool due(std::uint32_t recno) const;
    std::size_t size() const { return held_.size(); }
    // Whether every lock held is due.
    bool allDue() const { return wanted_.empty(); }
    // The runs of neighbouring numbers held: the locks the kernel keeps apart (it joins
    // neighbouring locks of one opener into one).
    std::size_t runs() const { return runs_; }
    // The locks held and not due, in ascending order.
    std::vector<std::uint32_t> wanted() const;
    // The lowest and the highest record held, due or not ({0, 0} where none is): a look
    // at every lock held.
    std::pair<std::uint32_t, std::uint32_t> span() const;
    // A lock newly taken.
    void add(std::uint32_t recno);
    // A lock given up outright (none held now).
    void erase(std::uint32_t recno);
    void clear();
    // Given up while held: kept until releaseDue(). markAllDue() costs what was taken or
    // wanted again since its last call, not what is held.
    void markDue(std::uint32_t recno);
    void markAllDue();
    // Wanted again before the release: no longer due.
    void keep(std::uint32_t recno);
    // Lets every lock due go, each run of neighbouring numbers [first, first + count)
    // handed to `release` once, in ascending order (where the kernel finds each at once).
    void releaseDue(const std::function<void(std::uint32_t first, std::uint32_t count)>& release);

private:
    struct State {
        bool due = false;
        bool listed = false;  // in due_
    };
    void makeDue(std::uint32_t recno, State& s);
    // The runs held change by one less than the neighbours of [first, first + count).
    std::size_t neighbours(std::uint32_t first, std::uint32_t count) const;
    std::unordered_map<std::uint32_t, State> held_;
    std::unordered_set<std::uint32_t> wanted_;  // held and not due
    std::vector<std::uint32_t> due_;            // each listed record once, due or wanted again since
    std::size_t runs_ = 0;
};

}  // namespace dbf
