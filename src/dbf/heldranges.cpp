#include "dbf/heldranges.h"

#include <algorithm>

namespace dbf {

bool HeldRanges::covers(std::uint32_t recno) const {
    auto it = ranges_.upper_bound(recno);
    return it != ranges_.begin() && recno <= std::prev(it)->second;
}

void HeldRanges::gather(const OtherLock& otherLock, const Take& take) {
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
    ranges_.erase(ranges_.lower_bound(first), ranges_.upper_bound(last));
    ranges_.emplace(first, last);
}

void HeldRanges::clear() {
    ranges_ = {};
    loose_ = {};
}

}  // namespace dbf
