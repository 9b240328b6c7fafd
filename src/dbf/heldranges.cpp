#include "dbf/heldranges.h"

#include <algorithm>

namespace dbf {

bool HeldRanges::covers(std::uint32_t recno) const {
    auto it = ranges_.upper_bound(recno);
    return it != ranges_.begin() && recno <= std::prev(it)->second;
}

bool HeldRanges::lockAhead(std::uint32_t recno, std::uint32_t lastRecord, const OtherLock& otherLock, const Take& take,
                           const GiveBack& giveBack) {
    if (recno <= lastRecord) {
        // Not where another opener's lock cut the stretch before short: that one is still
        // there, most likely.
        const bool near = ahead_ && !ahead_->cut && recno > ahead_->last && recno - ahead_->last <= kStretch;
        if (near && takeStretch(ahead_->last + 1, recno, lastRecord, otherLock, take, false)) return true;
        const bool askedAtRecno = near && ahead_->last + 1 == recno;
        // Right past the other opener's lock that cut the stretch before short.
        const bool besideOther = ahead_ && ahead_->cut && ahead_->last + 2 == recno;
        giveBackAhead(giveBack);
        if (!askedAtRecno && takeStretch(recno, recno, lastRecord, otherLock, take, besideOther)) return true;
    }
    giveBackAhead(giveBack);
    return false;
}

bool HeldRanges::takeStretch(std::uint32_t from, std::uint32_t recno, std::uint32_t lastRecord,
                             const OtherLock& otherLock, const Take& take, bool besideOther) {
    auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(recno) + kStretch - 1, lastRecord));
    if (const auto next = ranges_.upper_bound(recno); next != ranges_.end()) last = std::min(last, next->first - 1);
    bool cut = false;
    for (;;) {
        const auto other = otherLock(from, last);
        if (other) {
            if (other->first <= recno) return false;
            last = other->first - 1;
            cut = true;
        }
        if (take(from, last)) break;
        // Refused below the lock named: the kernel names the one it meets first, not the
        // lowest (or one was taken since the look).
        if (!other) return false;
    }
    add(from, last);
    // Apart from the stretch before, once its end is given back: joined with the ranges
    // beside it at the next gathering, but where other openers' locks close it in.
    if (from == recno && !(besideOther && cut)) apart_.push_back(recno);
    ahead_ = Ahead{from == recno ? recno : ahead_->from, recno, last, cut};
    return true;
}

void HeldRanges::lockedInRange(std::uint32_t recno, const GiveBack& giveBack) {
    if (!ahead_) return;
    if (recno < ahead_->from || recno > ahead_->last) {
        giveBackAhead(giveBack);
        return;
    }
    ahead_->lastLocked = std::max(ahead_->lastLocked, recno);
}

void HeldRanges::giveBackAhead(const GiveBack& giveBack) {
    if (!ahead_) return;
    const Ahead a = *ahead_;
    ahead_.reset();
    if (a.lastLocked == a.last) return;
    remove(a.lastLocked + 1, a.last);
    giveBack(a.lastLocked + 1, a.last);
}

void HeldRanges::gather(const OtherLock& otherLock, const Take& take, const GiveBack& giveBack) {
    giveBackAhead(giveBack);
    std::vector<std::uint32_t> fresh;
    fresh.swap(loose_);
    std::sort(fresh.begin(), fresh.end());
    // The records noted between the same two ranges held go with the ends of those two:
    // only the stretches something new joins are asked of the kernel, so that a gather
    // costs what was noted since the last one, not every range held (each range held
    // beside another opener's lock would be asked again at every gather).
    for (std::size_t i = 0; i < fresh.size();) {
        if (covers(fresh[i])) {
            ++i;
            continue;
        }
        const auto after = ranges_.upper_bound(fresh[i]);
        std::vector<std::uint32_t> points;
        if (after != ranges_.begin()) {
            const auto before = std::prev(after);
            points.insert(points.end(), {before->first, before->second});
        }
        for (; i < fresh.size() && (after == ranges_.end() || fresh[i] < after->first); ++i) points.push_back(fresh[i]);
        if (after != ranges_.end()) points.insert(points.end(), {after->first, after->second});
        points.erase(std::unique(points.begin(), points.end()), points.end());
        join(points, otherLock, take);
    }
    // A stretch taken apart from the one before is joined with the ranges beside it, as
    // a record locked on its own is.
    std::vector<std::uint32_t> apart;
    apart.swap(apart_);
    std::sort(apart.begin(), apart.end());
    for (std::size_t i = 0; i < apart.size();) {
        const auto after = ranges_.upper_bound(apart[i]);
        if (after == ranges_.begin() || std::prev(after)->second < apart[i]) {
            ++i;  // given back since (the table lock taken instead)
            continue;
        }
        const auto own = std::prev(after);
        std::vector<std::uint32_t> points;
        if (own != ranges_.begin()) points.insert(points.end(), {std::prev(own)->first, std::prev(own)->second});
        points.insert(points.end(), {own->first, own->second});
        if (after != ranges_.end()) points.insert(points.end(), {after->first, after->second});
        for (const std::uint32_t end = own->second; i < apart.size() && apart[i] <= end;) ++i;
        points.erase(std::unique(points.begin(), points.end()), points.end());
        join(points, otherLock, take);
    }
}

void HeldRanges::join(const std::vector<std::uint32_t>& points, const OtherLock& otherLock, const Take& take) {
    using Stretch = std::pair<std::size_t, std::size_t>;  // [begin, end) of points
    std::vector<Stretch> todo{{0, points.size()}};
    while (!todo.empty()) {
        const auto [b, e] = todo.back();
        todo.pop_back();
        if (e - b < 2) continue;
        const std::uint32_t first = points[b], last = points[e - 1];
        if (const auto other = otherLock(first, last)) {
            // The other lock meets [first, last]: each side of it is smaller than the stretch.
            const auto below = std::lower_bound(points.begin() + b, points.begin() + e, other->first);
            const auto above = std::upper_bound(below, points.begin() + e, other->second);
            todo.emplace_back(b, below - points.begin());
            todo.emplace_back(above - points.begin(), e);
            continue;
        }
        auto held = ranges_.find(first);
        if (held != ranges_.end() && held->second == last) continue;  // nothing new in it
        if (take(first, last)) add(first, last);
    }
}

void HeldRanges::add(std::uint32_t first, std::uint32_t last) {
    auto it = ranges_.upper_bound(first);
    if (it != ranges_.begin() && std::uint64_t(std::prev(it)->second) + 1 >= first) {
        --it;
        first = it->first;
    }
    while (it != ranges_.end() && it->first <= std::uint64_t(last) + 1) {
        last = std::max(last, it->second);
        it = ranges_.erase(it);
    }
    ranges_.emplace(first, last);
}

void HeldRanges::remove(std::uint32_t first, std::uint32_t last) {
    auto it = ranges_.upper_bound(first);
    if (it != ranges_.begin() && std::prev(it)->second >= first) --it;
    while (it != ranges_.end() && it->first <= last) {
        const auto [from, to] = *it;
        it = ranges_.erase(it);
        if (from < first) ranges_.emplace(from, first - 1);
        if (to > last) {
            ranges_.emplace(last + 1, to);
            break;
        }
    }
}

void HeldRanges::clear() {
    ranges_ = {};
    loose_ = {};
    apart_ = {};
    ahead_.reset();
}

}  // namespace dbf
