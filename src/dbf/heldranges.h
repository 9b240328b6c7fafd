#pragma once
// The ranges of record numbers a change of a shared table locks as one each, over the
// records it holds and the gaps between them, where no other opener holds a lock: the
// kernel keeps each range as one lock, so that a change holding records here and there
// beside another workstation's lock (where the table lock is refused) does not pay at
// each new lock for a walk over every one it holds. A range starts and ends at a record
// the change locked, or at the end of a stretch taken ahead (add); the gaps it covers are
// held only until the change ends, when every lock but those still wanted is let go in
// one call per gap.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace dbf {

class HeldRanges {
public:
    // [first, last] of a lock another opener holds among the records [first, last], if any.
    using OtherLock =
        std::function<std::optional<std::pair<std::uint32_t, std::uint32_t>>(std::uint32_t first, std::uint32_t last)>;
    // Locks the records [first, last] at once; false where another opener refused it.
    using Take = std::function<bool(std::uint32_t first, std::uint32_t last)>;

    bool empty() const { return ranges_.empty(); }
    bool covers(std::uint32_t recno) const;
    // A record the change locked on its own, outside every range.
    void note(std::uint32_t recno) { loose_.push_back(recno); }
    // The records [first, last] locked at once (a stretch taken ahead), as a range.
    void add(std::uint32_t first, std::uint32_t last);
    // Joins the records noted since the last call into the ranges held beside them, into
    // as few ranges as other openers' locks allow: each stretch asked of the kernel with
    // one test, split at the lock another opener holds in it. Only the stretches around
    // the records noted are asked, whatever the ranges held. A stretch refused at the
    // lock (a lock taken since the test) stays held as it was.
    void gather(const OtherLock& otherLock, const Take& take);
    void clear();

private:
    // The sorted `points` (record numbers) joined where no other opener's lock lies between.
    void join(const std::vector<std::uint32_t>& points, const OtherLock& otherLock, const Take& take);
    std::map<std::uint32_t, std::uint32_t> ranges_;  // first -> last
    std::vector<std::uint32_t> loose_;
};

}  // namespace dbf
