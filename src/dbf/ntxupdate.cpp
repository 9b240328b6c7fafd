// Inserting into and removing from the NTX B-tree: page splits, and rotations or
// merges with a sibling when a page falls below half.
#include <cstring>

#include "dbf/ntximpl.h"

namespace dbf {

using namespace ntx;

namespace {
using Node = NtxIndex::Impl::Node;

// The pointer lasts only until nd.items next changes size, so callers finish with it before
// inserting into or erasing from that node.
unsigned char* at(Node& nd, int i, int itemSize) { return nd.items.data() + std::size_t(i) * itemSize; }

void insertItem(Node& nd, int i, const unsigned char* item, int itemSize) {
    nd.items.insert(nd.items.begin() + std::ptrdiff_t(i) * itemSize, item, item + itemSize);
    ++nd.n;
}

void eraseItem(Node& nd, int i, int itemSize) {
    auto b = nd.items.begin() + std::ptrdiff_t(i) * itemSize;
    nd.items.erase(b, b + itemSize);
    --nd.n;
}

// Copies record number and key (not the left page) of one item onto another.
void copyEntry(unsigned char* to, const unsigned char* from, int itemSize) {
    // Keeping the target's left page leaves its subtree attached while the key above it is
    // replaced.
    std::memcpy(to + 4, from + 4, itemSize - 4);
}
}  // namespace

NtxIndex::Impl::Node NtxIndex::Impl::decode(std::uint32_t off) {
    PageView v = view(off);
    Node nd;
    nd.n = v.count();
    nd.items.resize(std::size_t(nd.n) * itemSize);
    for (int i = 0; i < nd.n; ++i) std::memcpy(nd.items.data() + std::size_t(i) * itemSize, v.item(i), itemSize);
    // The entry after the last item holds the rightmost child; in a leaf it is 0.
    nd.right = v.left(nd.n);
    return nd;
}

void NtxIndex::Impl::encode(std::uint32_t off, const Node& nd) {
    // Checked before writable(), so an overfull node throws with the page untouched.
    if (nd.n > maxItems) damaged("the page at offset " + std::to_string(off) + " would hold more than " + std::to_string(maxItems) + " items");
    Buf& b = writable(off);
    initPage(b.b, maxItems, itemSize);
    PageView v{b.b, itemSize};
    for (int i = 0; i < nd.n; ++i) std::memcpy(v.item(i), nd.items.data() + std::size_t(i) * itemSize, itemSize);
    v.setCount(nd.n);
    v.setLeft(nd.n, nd.right);
}

// Needs a page with fewer than maxItems items; insertAt splits a full one instead.
void NtxIndex::Impl::insertInPlace(std::uint32_t off, int i, const unsigned char* item) {
    Buf& b = writable(off);
    PageView v{b.b, itemSize};
    int n = v.count();
    // The slots past the rightmost entry are the page's free ones; a page another tool
    // wrote with a muddled table is laid out afresh first.
    int first = 2 + 2 * (maxItems + 1);
    // Entries 0 to n are in use, n being the rightmost child's, so entry n + 1 names the first
    // free slot.
    int freeSlot = v.slot(n + 1);
    bool sane = freeSlot >= first && freeSlot + itemSize <= kPageSize && (freeSlot - first) % itemSize == 0;
    for (int k = 0; sane && k <= n; ++k) sane = v.slot(k) != freeSlot;
    if (!sane) {
        encode(off, decode(off));
        freeSlot = v.slot(n + 1);
    }
    // Only offsets move, the rightmost child's entry included, so inserting at i == n still leaves
    // that child last.
    std::memmove(b.b + 2 + 2 * (i + 1), b.b + 2 + 2 * i, std::size_t(2) * (n + 1 - i));
    v.setSlot(i, freeSlot);
    std::memcpy(b.b + freeSlot, item, itemSize);
    v.setCount(n + 1);
}

void NtxIndex::Impl::removeInPlace(std::uint32_t off, int i) {
    Buf& b = writable(off);
    PageView v{b.b, itemSize};
    int n = v.count();
    int s = v.slot(i);
    // The freed slot's offset goes behind the rightmost entry, where insertInPlace looks for it.
    // With three items at A, B, C and the rightmost entry at R, removing item 1 turns A B C R into
    // A C R B.
    std::memmove(b.b + 2 + 2 * i, b.b + 2 + 2 * (i + 1), std::size_t(2) * (n - i));
    v.setSlot(n, s);
    v.setCount(n - 1);
}

bool NtxIndex::Impl::insert(const unsigned char* key, std::uint32_t recno) {
    NtxPath p;
    // Record number 0 makes the search go by key alone, so a unique index refuses a key already
    // held by any record.
    if (unique && lowerBound(p, key, keyLen, 0) && std::memcmp(entryKey(p), key, keyLen) == 0)
        return false;
    descendTo(p, key, keyLen, recno);
    unsigned char item[8 + kMaxKeyLen];
    wr32(item, 0);
    wr32(item + 4, recno);
    std::memcpy(item + 8, key, keyLen);
    insertAt(p, p.depth - 1, item);
    return true;
}

// Counts full pages from the leaf upwards, stopping at the first with room, since a split there
// goes no higher. In a tree of three levels, a full leaf and parent under a root with room need 2
// pages; three full levels need 3 and a new root, 4.
std::uint64_t NtxIndex::Impl::pagesAddedBy(const unsigned char* key, std::uint32_t recno) {
    NtxPath p;
    descendTo(p, key, keyLen, recno);
    int full = 0;
    while (full < p.depth && view(p.lv[p.depth - 1 - full].page).count() >= maxItems) ++full;
    return lessFree(std::uint64_t(full) + (full == p.depth ? 1 : 0));
}

std::uint64_t NtxIndex::Impl::pagesAddedAtMost() {
    std::uint64_t depth = 1;
    // Follows the leftmost children down; the depth limit ends the walk even if damaged links form
    // a loop.
    for (std::uint32_t pg = root; !view(pg).leaf() && depth < kNtxMaxDepth; pg = view(pg).left(0)) ++depth;
    return lessFree(depth + 1);
}

std::uint64_t NtxIndex::Impl::lessFree(std::uint64_t added) {
    for (std::uint32_t f = freeList; f != 0 && added > 0; --added) f = nextFree(f);
    return added;
}

void NtxIndex::Impl::insertAt(NtxPath& p, int level, const unsigned char* item) {
    std::uint32_t off = p.lv[level].page;
    int i = p.lv[level].idx;
    if (view(off).count() < maxItems) {
        insertInPlace(off, i, item);
        return;
    }
    Node all = decode(off);
    insertItem(all, i, item, itemSize);
    // A page at the very end (or start) of the order splits unevenly, so that keys
    // arriving in order leave full pages behind instead of half-empty ones.
    bool rightEdge = i == maxItems, leftEdge = i == 0;
    for (int l = 0; l < level; ++l) {
        rightEdge = rightEdge && p.lv[l].idx == view(p.lv[l].page).count();
        leftEdge = leftEdge && p.lv[l].idx == 0;
    }
    // Item h moves up to the parent. With maxItems 4 there are 5 items to share: h is 3 at the
    // right edge (3 stay left, 1 right), 1 at the left edge (1 and 3), otherwise 2 (2 and 2).
    int h = rightEdge ? all.n - 2 : leftEdge ? 1 : all.n / 2;
    Node left, right;
    left.n = h;
    left.items.assign(all.items.begin(), all.items.begin() + std::ptrdiff_t(h) * itemSize);
    // The child before the promoted item holds keys below it, so it becomes the left half's
    // rightmost child.
    left.right = rd32(at(all, h, itemSize));
    right.n = all.n - h - 1;
    right.items.assign(all.items.begin() + std::ptrdiff_t(h + 1) * itemSize, all.items.end());
    right.right = all.right;
    unsigned char up[8 + kMaxKeyLen];
    std::memcpy(up, at(all, h, itemSize), itemSize);

    // The lower half takes the new page and the upper half stays at `off`, so the parent's
    // existing link remains right. The promoted item, linked to `nl`, goes in just before that
    // link.
    std::uint32_t nl = allocPage();
    encode(nl, left);
    encode(off, right);
    wr32(up, nl);
    if (level == 0) {
        Node top;
        top.n = 1;
        top.items.assign(up, up + itemSize);
        top.right = off;
        std::uint32_t r = allocPage();
        encode(r, top);
        root = r;
        headerDirty = true;
        return;
    }
    insertAt(p, level - 1, up);
}

bool NtxIndex::Impl::remove(const unsigned char* key, std::uint32_t recno) {
    NtxPath p;
    if (!find(p, key, recno)) return false;
    std::uint32_t off = p.top().page;
    int i = p.top().idx;
    if (view(off).leaf()) {
        removeInPlace(off, i);
    } else {
        // Take the entry just before it (the last of its left subtree) into its place.
        std::uint32_t pg = view(off).left(i);
        for (;;) {
            PageView v = view(pg);
            if (v.leaf()) {
                if (v.count() == 0) damaged("the page at offset " + std::to_string(pg) + " is an empty leaf");
                push(p, pg, v.count() - 1);
                break;
            }
            push(p, pg, v.count());
            pg = v.left(v.count());
        }
        Buf& b = writable(off);
        // Copied before the leaf entry is removed, while the path's index still names it.
        copyEntry(PageView{b.b, itemSize}.item(i), view(pg).item(p.top().idx), itemSize);
        removeInPlace(pg, p.top().idx);
    }
    fixUnderflow(p, p.depth - 1);
    return true;
}

void NtxIndex::Impl::fixUnderflow(NtxPath& p, int level) {
    std::uint32_t off = p.lv[level].page;
    PageView v = view(off);
    if (level == 0) {
        // The root may fall below half. A branch root left without items has one child, which
        // becomes the root, and the tree loses a level.
        if (v.count() == 0 && !v.leaf()) {
            std::uint32_t only = v.left(0);
            freePage(off);
            root = only;
            headerDirty = true;
        }
        return;
    }
    if (v.count() >= half) return;
    std::uint32_t q = p.lv[level - 1].page;
    int j = p.lv[level - 1].idx;
    PageView qv = view(q);
    std::uint32_t ls = j > 0 ? qv.left(j - 1) : 0;
    std::uint32_t rs = j < qv.count() ? qv.left(j + 1) : 0;
    Node parent = decode(q), me = decode(off);
    // A sibling lends only when above half, so it doesn't underflow itself. With half 2, siblings
    // 10 20 30 and 50 around separator 40 become 10 20 and 40 50 around 30.
    if (ls && view(ls).count() > half) {
        // Borrow through the parent from the left sibling.
        Node sib = decode(ls);
        unsigned char* sep = at(parent, j - 1, itemSize);
        unsigned char down[8 + kMaxKeyLen];
        std::memcpy(down, sep, itemSize);
        // The lender's rightmost child lies between its last key and the separator, so it follows
        // the separator down.
        wr32(down, sib.right);
        insertItem(me, 0, down, itemSize);
        unsigned char* last = at(sib, sib.n - 1, itemSize);
        sib.right = rd32(last);
        copyEntry(sep, last, itemSize);
        eraseItem(sib, sib.n - 1, itemSize);
        encode(ls, sib);
        encode(off, me);
        encode(q, parent);
        return;
    }
    if (rs && view(rs).count() > half) {
        Node sib = decode(rs);
        unsigned char* sep = at(parent, j, itemSize);
        unsigned char down[8 + kMaxKeyLen];
        std::memcpy(down, sep, itemSize);
        // The mirror case: this page's old rightmost child goes under the separator, and the
        // lender's first child takes its place.
        wr32(down, me.right);
        insertItem(me, me.n, down, itemSize);
        unsigned char* firstItem = at(sib, 0, itemSize);
        me.right = rd32(firstItem);
        copyEntry(sep, firstItem, itemSize);
        eraseItem(sib, 0, itemSize);
        encode(rs, sib);
        encode(off, me);
        encode(q, parent);
        return;
    }
    // Merge with a sibling: both hold at most half, so the two and the separator fit.
    auto merge = [&](Node& l, int sepIdx, Node& r, std::uint32_t keepPg, std::uint32_t dropPg) {
        unsigned char mid[8 + kMaxKeyLen];
        std::memcpy(mid, at(parent, sepIdx, itemSize), itemSize);
        wr32(mid, l.right);
        Node joined;
        joined.items = l.items;
        joined.n = l.n;
        insertItem(joined, joined.n, mid, itemSize);
        joined.items.insert(joined.items.end(), r.items.begin(), r.items.end());
        joined.n += r.n;
        joined.right = r.right;
        eraseItem(parent, sepIdx, itemSize);
        encode(keepPg, joined);
        encode(q, parent);
        freePage(dropPg);
    };
    if (ls) {
        Node sib = decode(ls);
        merge(sib, j - 1, me, off, ls);
    } else if (rs) {
        Node sib = decode(rs);
        merge(me, j, sib, rs, off);
    } else {
        return;  // a branch page without other children: nothing to balance with
    }
    // The parent lost its separator and may now be below half itself, or be an empty root.
    fixUnderflow(p, level - 1);
}

}  // namespace dbf
