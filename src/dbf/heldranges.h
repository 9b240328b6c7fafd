#pragma once
// The ranges of record numbers a change of a shared table locks as one each, over the
// records it holds and the gaps between them, where no other opener holds a lock: the
// kernel keeps each range as one lock, so that a change holding records here and there
// beside another workstation's lock (where the table lock is refused) does not pay at
// each new lock for a walk over every one it holds. A range starts and ends at a record
// the change locked, but for the stretch locked ahead of its last lock (lockAhead); the
// gaps it covers are held only until the change ends, when every lock but those still
// wanted is let go in one call per gap.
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
    // Lets go of the records [first, last] of a stretch (but those the opener holds on
    // their own).
    using GiveBack = std::function<void(std::uint32_t first, std::uint32_t last)>;

    // The records a stretch locked ahead reaches, the record locked first among them.
    static constexpr std::uint32_t kStretch = 64;

    bool empty() const { return ranges_.empty(); }
    // The ranges held: the runs the kernel keeps of them.
    std::size_t size() const { return ranges_.size(); }
    bool covers(std::uint32_t recno) const;
    // A record the change locked on its own, outside every range.
    void note(std::uint32_t recno) { loose_.push_back(recno); }
    // Locks `recno` (outside every range, at most `lastRecord`) with the stretch after
    // it, up to kStretch records, short of the next range and of another opener's lock,
    // in one look and one lock: the kernel is asked once a stretch, not once a record.
    // Just past the stretch before (within kStretch of its end, which no other opener's
    // lock cut short), the new one is taken on from that end, so that the records of the
    // old stretch past its last lock then lie between records locked; elsewhere, and where
    // `recno` is refused, what the old stretch holds past its last lock is given back. False where another opener
    // holds `recno` or a lock taken since the look refused the stretch.
    bool lockAhead(std::uint32_t recno, std::uint32_t lastRecord, const OtherLock& otherLock, const Take& take,
                   const GiveBack& giveBack);
    // A record the change locked that a range covers: within the stretch it moves the
    // stretch's last lock; elsewhere what the stretch holds past its last lock is given back.
    void lockedInRange(std::uint32_t recno, const GiveBack& giveBack);
    // Gives back what the stretch holds past its last lock (the change was refused a
    // record, or joins its ranges anew): afterwards every range ends at a record locked.
    void giveBackAhead(const GiveBack& giveBack);
    // Joins the records noted since the last call (and the stretches taken apart from the
    // stretch before) into the ranges held beside them, into
    // as few ranges as other openers' locks allow: each stretch asked of the kernel with
    // one test, split at the lock another opener holds in it. Only the stretches around
    // the records noted are asked, whatever the ranges held. A stretch refused at the
    // lock (a lock taken since the test) stays held as it was. What the stretch ahead
    // holds past its last lock is given back first.
    void gather(const OtherLock& otherLock, const Take& take, const GiveBack& giveBack);
    void clear();

private:
    // The sorted `points` (record numbers) joined where no other opener's lock lies between.
    void join(const std::vector<std::uint32_t>& points, const OtherLock& otherLock, const Take& take);
    // The records [from, recno] and the stretch after `recno` taken as one lock, joined to
    // the range below; false where another opener holds one of [from, recno].
    // `besideOther`: another opener's lock lies right before `from`.
    bool takeStretch(std::uint32_t from, std::uint32_t recno, std::uint32_t lastRecord, const OtherLock& otherLock,
                     const Take& take, bool besideOther);
    // The records [first, last] as a range, joined with those it reaches.
    void add(std::uint32_t first, std::uint32_t last);
    // The records [first, last] out of the ranges, a range reaching past them split.
    void remove(std::uint32_t first, std::uint32_t last);
    std::map<std::uint32_t, std::uint32_t> ranges_;  // first -> last
    std::vector<std::uint32_t> loose_;
    std::vector<std::uint32_t> apart_;  // the first record of each stretch taken apart from the one before
    // The stretch locked ahead: taken at `from`, reaching `last` (`cut` short where another
    // opener's lock follows), locked by the change up to `lastLocked`; the records past it
    // are held for nothing the change did.
    struct Ahead {
        std::uint32_t from, lastLocked, last;
        bool cut;
    };
    std::optional<Ahead> ahead_;
};

}  // namespace dbf
