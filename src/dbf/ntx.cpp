// Opening NTX files, the page cache, the lock discipline and the cursor.
#include "dbf/ntx.h"

#include <algorithm>
#include <array>
#include <cstring>


#include "dbf/ntximpl.h"
#include "xb/codepage.h"

namespace dbf {

using namespace ntx;

// --- file and header ------------------------------------------------------------------

void NtxIndex::Impl::damaged(const std::string& what) const {
    throw Error(path, "damaged index: " + what);
}

// The initial read checks the layout and takes the key size, item size and page limits from it. A
// later call only looks whether the stamp has moved: if not, it leaves everything as it is,
// otherwise it takes the new root, free list and size and drops the unmodified pages. The layout
// values are not taken again then.
void NtxIndex::Impl::readHeader(bool initial) {
    if (initial) {
        fileSize = diskSize = sizeNow();
        if (fileSize < std::uint64_t(kPageSize)) damaged("the header is cut off");
        readAt(hdr, kPageSize, 0);
        std::uint16_t sig = rd16(hdr + hdr::signature);
        // 3 and 6 are the two generations of the format; the low flag bits mark a
        // condition, a partial index and the like, which don't change the layout.
        if ((sig & ~0x39u) != 0x02 && (sig & ~0x39u) != 0x06)
            throw Error(path, "not an NTX index (signature " + std::to_string(sig) + ")");
        keyLen = rd16(hdr + hdr::keySize);
        itemSize = rd16(hdr + hdr::itemSize);
        maxItems = rd16(hdr + hdr::maxItems);
        half = rd16(hdr + hdr::halfPage);
        if (keyLen < 1 || keyLen > kMaxKeyLen) damaged("key size " + std::to_string(keyLen));
        // Besides the key an item holds two 32-bit numbers, the link to its left child page and
        // the record number: a key of 10 bytes makes items of 18.
        if (itemSize != keyLen + 8) damaged("item size " + std::to_string(itemSize) + " for key size " + std::to_string(keyLen));
        // A page holds a 2-byte count, then maxItems + 1 offsets of 2 bytes and as many items.
        // With 18-byte items a maximum of 50 needs 2 + 51 * 20 = 1022 bytes. The extra item
        // carries the link to the right of the last key.
        if (maxItems < 2 || 2 + (maxItems + 1) * (2 + itemSize) > kPageSize)
            damaged("maximum of " + std::to_string(maxItems) + " items does not fit a page");
        // A page merged with a sibling holds up to twice the half: more than the
        // maximum would overrun the page.
        if (half < 1 || half > maxItems / 2)
            damaged("half page " + std::to_string(half) + " above half of the " + std::to_string(maxItems) + " items");
        const unsigned char* e = hdr + hdr::keyExpr;
        const void* nul = std::memchr(e, 0, kExprSize);
        if (!nul) damaged("the key expression is not terminated");
        std::size_t n = static_cast<const unsigned char*>(nul) - e;
        if (n == 0) damaged("no key expression");
        unique = hdr[hdr::unique] != 0;
        descend = hdr[hdr::descend] != 0;
    } else {
        if (liveHeader && liveStamp() == stamp()) return;
        unsigned char h[kPageSize];
        mapping.read(fd, h, sizeof h, 0, kPageSize, path);
        // The journal may hold a header of a running change that the file does not have yet; the
        // patch lays it over what was read.
        if (journal) journal->patch(path, 0, h, sizeof h);
        if (stampOf(h) == stamp()) return;
        std::memcpy(hdr, h, sizeof h);
        fileSize = diskSize = sizeNow();
        invalidate();
    }
    counter = rd16(hdr + hdr::counter);
    root = rd32(hdr + hdr::root);
    freeList = rd32(hdr + hdr::freePage);
    changeNo = stampOf(hdr).changeNo;
    // Rounded up to a whole page, so that a page added after a file with an odd tail still starts
    // on a page boundary, as page() demands of each link.
    fileEnd = (fileSize + kPageSize - 1) / kPageSize * kPageSize;
    if (root < std::uint32_t(kPageSize) || root + std::uint64_t(kPageSize) > fileSize || root % kPageSize != 0)
        damaged("the root page at offset " + std::to_string(root) + " lies outside the file");
    if (freeList != 0 && (freeList < std::uint32_t(kPageSize) || freeList + std::uint64_t(kPageSize) > fileSize))
        damaged("the free page list points outside the file");
}

void NtxIndex::Impl::readAt(void* buf, std::size_t len, std::uint64_t off) {
    if (journal) journal->read(path, fd, buf, len, off);
    else fd.pread(buf, len, off, path);
}

std::uint64_t NtxIndex::Impl::sizeNow() { return journal ? journal->sizeOf(path, fd) : fd.size(path); }

ntx::Stamp NtxIndex::Impl::liveStamp() {
    // The header a running change of ours holds is the live one to us.
    const bool held = journal && journal->holding();
    if (liveHeader && !held) return stampOf(liveHeader);
    unsigned char h[kPageSize];
    mapping.read(fd, h, sizeof h, 0, kPageSize, path);
    if (held) journal->patch(path, 0, h, sizeof h);
    return stampOf(h);
}

// Moving the counter and the change number is what tells other openers that their cached pages are
// out of date, since they compare stamps. The 64-bit change number is stored as two 32-bit halves,
// the low one first.
void NtxIndex::Impl::writeHeader() {
    ++counter;
    ++changeNo;
    wr16(hdr + hdr::counter, counter);
    wr32(hdr + hdr::root, root);
    wr32(hdr + hdr::freePage, freeList);
    wr32(hdr + hdr::changeNo, std::uint32_t(changeNo));
    wr32(hdr + hdr::changeNo + 4, std::uint32_t(changeNo >> 32));
    if (journal) journal->overwrite(path, fd, 0, hdr, kPageSize, &mapping, kPageSize);
    else mapping.write(fd, hdr, kPageSize, 0, kPageSize, path);
    headerDirty = false;
}

// Must run before writeHeader: root and free list change in their own fields first, so hdr still
// holds the header as the file has it, which is the original the journal is to keep.
void NtxIndex::Impl::keepHeader() {
    if (journal) {
        journal->knowSize(path, diskSize);
        journal->keep(path, fd, 0, hdr, kPageSize, true);
    }
}

void NtxIndex::forgetChanges() {
    impl().forget();
    recno_ = 0;
}

// Unlike invalidate, this throws away modified pages too, and the undo copies with them, then
// reads the header as on opening. The new generation makes a cursor look its entry up again
// instead of using its old path.
void NtxIndex::Impl::forget() {
    pages.shrink(0, [](const Buf&) { return true; });
    dirtyList.clear();
    undo.clear();
    counts.clear();
    headerDirty = false;
    ++gen;
    readHeader(true);
}

// When the journal has dropped a change, the pages cached here may hold contents that no longer
// count. Comparing the number of drops finds this out without the journal having to know its
// indexes.
void NtxIndex::Impl::followDrops() {
    if (!journal || journal->drops() == dropsSeen) return;
    dropsSeen = journal->drops();
    forget();
}

void NtxIndex::Impl::invalidate() {
    // Modified pages stay, since their contents exist nowhere else yet. The entry counts go
    // because they were summed over the old tree.
    pages.shrink(0, [](const Buf& b) { return !b.dirty; });
    counts.clear();
    ++gen;
}

// --- pages ------------------------------------------------------------------------------

NtxIndex::Impl::Buf& NtxIndex::Impl::page(std::uint32_t off) {
    // A page is checked in full when it is loaded and not again on a hit. Since put comes last, a
    // page that fails a check does not get into the cache, and the walks can use its slots and
    // links without testing them.
    if (Buf* hit = pages.find(off)) {
        if (hit->freed) damaged("a link leads to the free page at offset " + std::to_string(off));
        return *hit;
    }
    if (!allowMiss) lockForMiss();
    if (off < std::uint32_t(kPageSize) || off + std::uint64_t(kPageSize) > fileSize) {
        // Another program may have added pages since the size was taken, so a link past the known
        // end is looked at again before it counts as damage. An exclusive opener has no other
        // writer to reckon with.
        if (!exclusive) fileSize = diskSize = sizeNow();
        if (off < std::uint32_t(kPageSize) || off + std::uint64_t(kPageSize) > fileSize)
            damaged("a page link to offset " + std::to_string(off) + " lies outside the file");
    }
    if (off % kPageSize != 0) damaged("a page link to offset " + std::to_string(off) + " is not on a page boundary");
    auto buf = std::make_unique<Buf>();
    if (off + std::uint64_t(kPageSize) <= whole.size()) std::memcpy(buf->b, whole.data() + off, kPageSize);
    else readAt(buf->b, kPageSize, off);
    PageView v{buf->b, itemSize};
    int n = v.count();
    std::string at = "the page at offset " + std::to_string(off);
    if (n > maxItems) damaged(at + " holds " + std::to_string(n) + " items, more than " + std::to_string(maxItems));
    // The first byte behind the count and the offset table: 104 for a maximum of 50 items. A slot
    // before it would overlap the table.
    int first = 2 + 2 * (maxItems + 1);
    // The entries in use lie in slots of their own: a slot named twice (or two that
    // overlap) would show one entry twice and hide another.
    std::array<int, kPageSize / 8> used;
    // Runs to n inclusive: n keys have n + 1 child links, and the last link sits in an item
    // without a key of its own.
    for (int i = 0; i <= n; ++i) {
        int s = v.slot(i);
        if (s < first || s + itemSize > kPageSize) damaged(at + " has a broken offset table");
        used[std::size_t(i)] = s;
    }
    std::sort(used.begin(), used.begin() + n + 1);
    for (int i = 0; i < n; ++i)
        if (used[std::size_t(i) + 1] - used[std::size_t(i)] < itemSize)
            damaged(at + " names the slot at " + std::to_string(used[std::size_t(i)]) + " twice in its offset table");
    for (int i = 0; i < n; ++i)
        if (v.recno(i) == 0) damaged(at + " holds an entry for record number 0");
    // The first link decides: a leaf has no links at all, a branch has all n + 1 of them.
    bool isLeaf = v.left(0) == 0;
    for (int i = 0; i <= n; ++i) {
        std::uint32_t l = v.left(i);
        if ((l == 0) != isLeaf) damaged(at + " mixes leaf and branch items");
        if (l != 0 && (l < std::uint32_t(kPageSize) || l + std::uint64_t(kPageSize) > fileSize))
            damaged(at + " links to offset " + std::to_string(l) + ", outside the file");
    }
    return pages.put(off, std::move(buf));
}

// A page freed in a running change has its link in the cached buffer alone, so the cache is asked
// before the file. The bound takes in fileEnd because pages allocated but not written yet may lie
// beyond the size on disk.
std::uint32_t NtxIndex::Impl::nextFree(std::uint32_t off) {
    Buf* cached = pages.find(off);
    unsigned char next[4];
    if (cached) std::memcpy(next, cached->b, 4);
    else readAt(next, 4, off);
    std::uint32_t n = rd32(next);
    if (n != 0 && (n < std::uint32_t(kPageSize) || n + std::uint64_t(kPageSize) > std::max(fileSize, fileEnd)))
        damaged("the free page list points outside the file");
    return n;
}

// Takes the head of the free list, or else a page at the end of the file. The caller gets the
// offset of an initialised page that is already marked as modified.
std::uint32_t NtxIndex::Impl::allocPage() {
    std::uint32_t off;
    if (freeList != 0) {
        off = freeList;
        freeList = nextFree(off);
    } else {
        limits::checkIndex(path, {}, fileEnd + kPageSize);
        off = static_cast<std::uint32_t>(fileEnd);
        fileEnd += kPageSize;
        fileSize = std::max(fileSize, fileEnd);
    }
    Buf* slot = pages.find(off);
    // The original has to reach the journal before initPage wipes the buffer. An unmodified cached
    // page equals the file and serves as the original; without one, the journal reads it from the
    // file.
    if (journal && !(slot && slot->dirty)) {
        journal->knowSize(path, diskSize);
        if (slot) journal->keep(path, fd, off, slot->b, kPageSize);
        else journal->keepFromFile(path, fd, off, kPageSize);
    }
    // A null entry records that the page was not cached before this operation, so a rollback
    // removes it instead of restoring it.
    if (!undo.count(off)) undo.emplace(off, slot ? std::make_unique<Buf>(*slot) : nullptr);
    if (!slot) slot = &pages.put(off, std::make_unique<Buf>());
    initPage(slot->b, maxItems, itemSize);
    slot->freed = false;
    // setDirty returns at once for a page already marked, so the mark is taken off to have the
    // page listed. A page freed and reused before it was written is then listed twice, which
    // writeDirty evens out.
    slot->dirty = false;
    setDirty(*slot, off);
    headerDirty = true;
    return off;
}

// The first four bytes of a free page link to the next one. With the list at 3072, freeing page
// 5120 writes 3072 into it and makes 5120 the new head, which allocPage hands out first. The freed
// mark lets page() report a tree link that still leads here.
void NtxIndex::Impl::freePage(std::uint32_t off) {
    Buf& b = writable(off);
    std::memset(b.b, 0, kPageSize);
    wr32(b.b, freeList);
    b.freed = true;
    freeList = off;
    headerDirty = true;
}

// Call this before changing the buffer: what it holds at this moment goes to the journal as the
// original.
void NtxIndex::Impl::setDirty(Buf& b, std::uint32_t off) {
    if (b.dirty) return;
    // A clean page holds what the file holds: the original the journal keeps.
    if (journal) {
        journal->knowSize(path, diskSize);
        journal->keep(path, fd, off, b.b, kPageSize);
    }
    b.dirty = true;
    dirtyList.push_back(off);
}

void NtxIndex::Impl::writeDirty() {
    // Ascending order makes the file grow from its old end upwards, and sorting also brings double
    // entries together for unique to remove.
    std::sort(dirtyList.begin(), dirtyList.end());
    dirtyList.erase(std::unique(dirtyList.begin(), dirtyList.end()), dirtyList.end());
    // Pages within the file go through the mapping, new ones grow the file; its size is
    // taken afresh (a rollback may have cut it). A change whose writes the journal holds
    // writes them at its commit.
    const bool direct = !journal || !syncedChanges();
    const std::uint64_t within = direct && mapping.mapped() && !dirtyList.empty() ? fd.size(path) : 0;
    for (std::uint32_t off : dirtyList) {
        Buf* b = pages.find(off);
        if (!b || !b->dirty) continue;  // rolled back
        if (journal) journal->overwrite(path, fd, off, b->b, kPageSize, &mapping, within);
        else mapping.write(fd, b->b, kPageSize, off, within, path);
        diskSize = std::max<std::uint64_t>(diskSize, off + std::uint64_t(kPageSize));
        b->dirty = false;
        // Once written, a free page has no more use in the cache; nextFree reads its link from the
        // file.
        if (b->freed) pages.erase(off);
    }
    dirtyList.clear();
}

void NtxIndex::Impl::trimCache() {
    if (pages.size() <= cacheLimit) return;
    // Modified pages can't be evicted, so they are written first, but only where this opener holds
    // the file alone or has the write lock. With a limit of 1000 pages the cache shrinks towards
    // 750, which leaves room before the next trim.
    if (exclusive || lockDepth > 0) writeDirty();
    // Leaves go first: the branch pages above them serve every seek.
    std::size_t keep = cacheLimit * 3 / 4;
    // The second 16-bit number of a page is the offset of its first item, and that item starts
    // with its left link: 0 there means a leaf.
    pages.shrink(keep, [](const Buf& b) { return !b.dirty && rd32(b.b + rd16(b.b + 2)) == 0; });
    pages.shrink(keep, [](const Buf& b) { return !b.dirty; });
}

// --- locks ------------------------------------------------------------------------------

void NtxIndex::Impl::lockForMiss() {
    // A read that ran on cached pages alone now needs the file. The shared lock keeps writers out
    // while the page is loaded, but the pages used so far may be older than the file. If the stamp
    // has moved, or the journal holds a change, the walk can't go on with a mixture of both states
    // and is broken off with NeedLock.
    fd.waitLock(kNtxUpdateRegion, 1, false);
    sharedHeld = true;
    allowMiss = true;
    if (liveStamp() != stamp() || (journal && journal->holdsChange())) throw NeedLock{};
}

void NtxIndex::Impl::beginWrite() {
    if (readOnly) throw Error(path, "index opened read-only");
    if (lockDepth == 0) followDrops();
    // Calls nest: the outermost one takes the lock and refreshes the header, inner ones just
    // count. An exclusive opener counts too, but needs neither.
    if (lockDepth++ > 0 || exclusive) return;
    fd.waitLock(kNtxUpdateRegion, 1, true);
    try {
        readHeader(false);  // another writer's growth of the file moved the counter
    } catch (...) {
        --lockDepth;
        fd.unlock(kNtxUpdateRegion, 1);
        throw;
    }
}

// Only the outermost call writes, and for an exclusive opener not even that one: its changes stay
// in memory until trimCache or flush. The counts and the generation move at each level, since the
// tree may have changed.
void NtxIndex::Impl::endWrite() {
    counts.clear();
    ++gen;
    if (--lockDepth > 0 || exclusive) return;
    struct Unlock {
        Impl& i;
        ~Unlock() { i.fd.unlock(kNtxUpdateRegion, 1); }
    } unlock{*this};
    // Without a change the stamp stays as it is, so other openers keep their cached pages.
    if (!headerDirty && dirtyList.empty()) return;
    keepHeader();
    // Pages first, header last: the new root and stamp appear only after the pages they stand for
    // have been written. The guard above releases the lock after that, also when a write throws.
    writeDirty();
    writeHeader();
}

void NtxIndex::Impl::opBegin() {
    // Marks the start of one operation, which can be undone alone while earlier ones of the same
    // batch stay. The header fields are saved here; pages are copied later, at their first change.
    saved = {root, freeList, fileEnd, fileSize, headerDirty};
    undo.clear();
}

// The restored buffers bring back their old dirty marks. The list of dirty pages is not cut back,
// so it may name pages that are unmodified or gone again; writeDirty passes over those.
void NtxIndex::Impl::opRollback() {
    for (auto& [off, old] : undo) {
        if (old) pages.put(off, std::move(old));
        else pages.erase(off);
    }
    undo.clear();
    root = saved.root;
    freeList = saved.freeList;
    fileEnd = saved.fileEnd;
    fileSize = saved.fileSize;
    headerDirty = saved.headerDirty;
}

NtxIndex::Impl::Buf& NtxIndex::Impl::writable(std::uint32_t off) {
    Buf& b = page(off);
    // The copy is made before setDirty, so that it carries the mark the page had before this
    // operation. Later changes in the same operation find the entry and leave the first copy
    // alone.
    if (!undo.count(off)) undo.emplace(off, std::make_unique<Buf>(b));
    setDirty(b, off);
    return b;
}

// --- walks --------------------------------------------------------------------------------

void NtxIndex::Impl::push(NtxPath& p, std::uint32_t pg, int idx) {
    // No page is remembered as visited: in a tree whose links run in a circle the path just grows
    // until it reaches the depth limit.
    if (p.depth == kNtxMaxDepth) damaged("the page links form a loop");
    p.lv[p.depth++] = {pg, idx};
}

// Goes down to a leaf for the first entry not below the key. It doesn't stop at an equal key in a
// branch, because equal ones may lie in the subtree to its left. Only n bytes are compared, so a
// short key works as a prefix, and recno 0 leaves record numbers out. In a leaf with AB, AD, AF
// the search for AD tries AD, then AB, and ends at index 1. The index may equal the count, which
// lowerBound resolves.
void NtxIndex::Impl::descendTo(NtxPath& p, const unsigned char* key, std::size_t n,
                               std::uint32_t recno) {
    p.depth = 0;
    std::uint32_t pg = root;
    for (;;) {
        PageView v = view(pg);
        // The binary search below touches lines all over the page: ask for all of them
        // at once rather than one miss after the other.
        for (int line = 0; line < kPageSize; line += 64) __builtin_prefetch(v.b + line);
        int lo = 0, hi = v.count();
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            int c = cmpKey(v.key(mid), key, n);
            if (c == 0 && recno != 0) c = v.recno(mid) < recno ? -1 : v.recno(mid) > recno ? 1 : 0;
            if (c < 0) lo = mid + 1;
            else hi = mid;
        }
        push(p, pg, lo);
        if (v.leaf()) return;
        pg = v.left(lo);
    }
}

bool NtxIndex::Impl::lowerBound(NtxPath& p, const unsigned char* key, std::size_t n,
                                std::uint32_t recno) {
    descendTo(p, key, n, recno);
    // Past the last key of the leaf, the next entry in order is in a branch above: the one whose
    // left subtree has just been used up.
    return p.top().idx < view(p.top().page).count() || ascendNext(p);
}

bool NtxIndex::Impl::descendFirst(NtxPath& p, std::uint32_t pg) {
    for (;;) {
        PageView v = view(pg);
        push(p, pg, 0);
        // An empty leaf has no first entry, so the walk climbs to the next one above it. In an
        // empty index the root is such a leaf; the path then runs out and the answer is false.
        if (v.leaf()) return v.count() > 0 || ascendNext(p);
        pg = v.left(0);
    }
}

bool NtxIndex::Impl::descendLast(NtxPath& p, std::uint32_t pg) {
    for (;;) {
        PageView v = view(pg);
        int n = v.count();
        if (v.leaf()) {
            // For an empty leaf this index is -1, but ascendPrev takes that level off the path at
            // once.
            push(p, pg, n - 1);
            return n > 0 || ascendPrev(p);
        }
        push(p, pg, n);
        pg = v.left(n);
    }
}

// The index kept in a branch names the child the path went into, and the key with the same index
// follows that child. It is therefore the next entry as it stands, unless the path went through
// the last link, which has no key.
bool NtxIndex::Impl::ascendNext(NtxPath& p) {
    for (;;) {
        if (--p.depth == 0) return false;
        if (p.top().idx < view(p.top().page).count()) return true;
    }
}

bool NtxIndex::Impl::ascendPrev(NtxPath& p) {
    for (;;) {
        if (--p.depth == 0) return false;
        // The entry before child i is key i - 1. From child 0 there is none on this page, so the
        // climb goes on.
        if (p.top().idx > 0) {
            --p.top().idx;
            return true;
        }
    }
}

bool NtxIndex::Impl::stepNext(NtxPath& p) {
    auto& t = p.top();
    PageView v = view(t.page);
    ++t.idx;
    // After a branch entry comes the smallest entry of the subtree to its right, which is the left
    // link of the next item.
    if (!v.leaf()) return descendFirst(p, v.left(t.idx));
    return t.idx < v.count() || ascendNext(p);
}

bool NtxIndex::Impl::stepPrev(NtxPath& p) {
    auto& t = p.top();
    PageView v = view(t.page);
    // The index stays on the entry whose left subtree is entered, since ascendPrev counts one down
    // when the walk comes back up.
    if (!v.leaf()) return descendLast(p, v.left(t.idx));
    --t.idx;
    return t.idx >= 0 || ascendPrev(p);
}

// On failure p is left at the first entry not below the key and record number, or has depth 0
// where there is none. restoreCursor, and through it next and prev, build on that.
bool NtxIndex::Impl::find(NtxPath& p, const unsigned char* key, std::uint32_t recno) {
    if (!lowerBound(p, key, keyLen, recno)) return false;
    if (std::memcmp(entryKey(p), key, keyLen) != 0) return false;
    if (entryRecno(p) == recno) return true;
    // Another tool may have kept equal keys out of record order: look through them all.
    NtxPath q;
    bool ok = lowerBound(q, key, keyLen, 0);
    while (ok && std::memcmp(entryKey(q), key, keyLen) == 0) {
        if (entryRecno(q) == recno) {
            p = q;
            return true;
        }
        ok = stepNext(q);
    }
    return false;
}

// Branch entries are entries of the index too: a branch with 2 keys over leaves of 10, 12 and 8
// counts 32. Results are kept by page until the tree changes, so that repeated counts need not
// read the tree again.
std::uint32_t NtxIndex::Impl::subtreeCount(std::uint32_t pg, int depth) {
    if (depth > kNtxMaxDepth) damaged("the page links form a loop");
    auto it = counts.find(pg);
    if (it != counts.end()) return it->second;
    PageView v = view(pg);
    int n = v.count();
    std::uint32_t total = std::uint32_t(n);
    if (!v.leaf()) {
        std::vector<std::uint32_t> kids(n + 1);
        // The links are copied out first, so that the recursion, which may load further pages,
        // doesn't depend on this view.
        for (int j = 0; j <= n; ++j) kids[j] = v.left(j);
        for (std::uint32_t k : kids) total += subtreeCount(k, depth + 1);
    }
    counts[pg] = total;
    return total;
}



// --- NtxIndex ---------------------------------------------------------------------------------

NtxIndex::NtxIndex(std::string path, bool readOnly, bool exclusive)
    : path_(std::move(path)), readOnly_(readOnly), impl_(std::make_unique<Impl>()) {
    impl_->path = path_;
    impl_->readOnly = readOnly;
    // A read-only opener is treated as sharing the file whatever it asked for, and so goes through
    // the locks.
    impl_->exclusive = exclusive && !readOnly;
}

NtxIndex::~NtxIndex() {
    try {
        while (impl().lockDepth > 0) impl().endWrite();  // a batch left open
        flush();
    } catch (...) {
        // The caller flushes before closing to see failures; a destructor can't report.
    }
}

std::unique_ptr<NtxIndex> NtxIndex::open(const std::string& path, bool readOnly, bool exclusive) {
    std::unique_ptr<NtxIndex> ix(new NtxIndex(path, readOnly, exclusive));
    Impl& m = ix->impl();
    m.fd = FileHandle::open(path, !readOnly);
    // Held until open returns, so that the header and the root page come from one state and not
    // from the middle of another program's write.
    if (!m.exclusive) m.fd.waitLock(kNtxUpdateRegion, 1, false);
    struct Unlock {
        Impl& i;
        ~Unlock() {
            if (!i.exclusive) i.fd.unlock(kNtxUpdateRegion, 1);
        }
    } unlock{m};
    m.readHeader(true);
    NtxHeader& h = ix->header_;
    auto text = [&](int at) {
        const unsigned char* e = m.hdr + at;
        std::size_t n = 0;
        while (n < std::size_t(kExprSize) && e[n] != 0) ++n;
        return xb::toUtf8(std::string_view(reinterpret_cast<const char*>(e), n), xb::CodePage::CP850);
    };
    h.keyExpr = text(hdr::keyExpr);
    h.forExpr = text(hdr::forExpr);
    h.keyLen = m.keyLen;
    h.keyDec = rd16(m.hdr + hdr::keyDec);
    h.unique = m.unique;
    h.descend = m.descend;
    m.view(m.root);  // a damaged root page is reported at once
    // Reading the live header without a lock is only sound where every process sees
    // the same page cache; on a network share each read goes through the lock, which
    // also makes the client revalidate its cache.
    if (!m.exclusive) {
        m.mapping.map(m.fd, !readOnly, kMaxFileSize);
        m.liveHeader = m.mapping.bytes();
    }
    return ix;
}

namespace {
// A key as the tree stores it: blank-padded or cut to the key width.
void fitKey(std::string& out, std::string_view key, int keyLen) {
    // With a key width of 5, "AB" becomes "AB" and three blanks, and "ABCDEFG" becomes "ABCDE".
    out.assign(key.substr(0, std::min<std::size_t>(key.size(), keyLen)));
    out.resize(keyLen, ' ');
}
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Puts the cursor back on its entry after the tree changed beneath it. Answers whether
// the entry is still there; if not, the cursor stands on the entry after it.
bool restoreCursor(NtxIndex::Impl& m, std::uint32_t& recno, std::string& key) {
    // While the generation is the same, the stored path still fits the tree and no search is
    // needed.
    if (m.curGen == m.gen || recno == 0) return true;
    m.curGen = m.gen;
    return m.find(m.cur, bytes(key), recno);
}

// Copies the entry's key and record number out of the page. A path is only page offsets and
// indexes, which mean nothing once the tree has changed; the copies are what restoreCursor
// searches with. On failure the cursor is left without an entry.
void syncCursor(NtxIndex::Impl& m, bool ok, std::uint32_t& recno, std::string& key) {
    m.curGen = m.gen;
    if (!ok) {
        m.cur.depth = 0;
        recno = 0;
        key.clear();
        return;
    }
    recno = m.entryRecno(m.cur);
    key.assign(reinterpret_cast<const char*>(m.entryKey(m.cur)), m.keyLen);
}
}  // namespace

// A key shorter than the key width matches as a prefix: "SM" finds "SMITH". With soft, a miss
// leaves the cursor on the next higher entry but still answers false; without it, a miss leaves no
// position.
bool NtxIndex::seek(std::string_view key, bool soft) {
    return impl().read(*this, [&] {
        Impl& m = impl();
        std::size_t n = std::min<std::size_t>(key.size(), m.keyLen);
        auto k = reinterpret_cast<const unsigned char*>(key.data());
        bool ok = m.lowerBound(m.cur, k, n, 0);
        bool found = ok && std::memcmp(m.entryKey(m.cur), k, n) == 0;
        syncCursor(m, found || (soft && ok), recno_, key_);
        return found;
    });
}

bool NtxIndex::first() {
    return impl().read(*this, [&] {
        Impl& m = impl();
        m.cur.depth = 0;
        bool ok = m.descendFirst(m.cur, m.root);
        syncCursor(m, ok, recno_, key_);
        return ok;
    });
}

bool NtxIndex::last() {
    return impl().read(*this, [&] {
        Impl& m = impl();
        m.cur.depth = 0;
        bool ok = m.descendLast(m.cur, m.root);
        syncCursor(m, ok, recno_, key_);
        return ok;
    });
}

bool NtxIndex::next() {
    if (!positioned()) return false;
    return impl().read(*this, [&] {
        Impl& m = impl();
        bool ok;
        // An empty path here means that the vanished entry had none after it.
        if (!restoreCursor(m, recno_, key_)) ok = m.cur.depth > 0;  // already on the next one
        else ok = m.stepNext(m.cur);
        syncCursor(m, ok, recno_, key_);
        return ok;
    });
}

bool NtxIndex::prev() {
    if (!positioned()) return false;
    return impl().read(*this, [&] {
        Impl& m = impl();
        bool ok;
        if (!restoreCursor(m, recno_, key_)) {
            // The entry is gone and the cursor is on its successor, so one step back gives the
            // right neighbour. Without a successor the entry was the last one, and its predecessor
            // is now the last of the index.
            if (m.cur.depth > 0) ok = m.stepPrev(m.cur);
            else {
                m.cur.depth = 0;
                ok = m.descendLast(m.cur, m.root);
            }
        } else {
            ok = m.stepPrev(m.cur);
        }
        syncCursor(m, ok, recno_, key_);
        return ok;
    });
}

bool NtxIndex::position(std::string_view key, std::uint32_t recno) {
    return impl().read(*this, [&] {
        Impl& m = impl();
        std::string k;
        fitKey(k, key, m.keyLen);
        // The key has been fitted to the full width, so this is an exact match of key and record,
        // not a prefix search as in seek.
        bool ok = recno != 0 && m.find(m.cur, bytes(k), recno);
        syncCursor(m, ok, recno_, key_);
        return ok;
    });
}

bool NtxIndex::insert(std::string_view key, std::uint32_t recno) {
    if (recno == 0) throw Error(path_, "record number 0 can't be indexed");
    Impl& m = impl();
    std::string k;
    fitKey(k, key, m.keyLen);
    return m.change([&] { return m.insert(bytes(k), recno); });
}

namespace {
// Refuses the pages `pages` answers where they would grow the file past its 4 GB; far
// from the limit no insert reaches it (one page a level and a new root at most), and
// nothing is looked at.
template <class F>
void refuseBeyondLimit(NtxIndex& self, NtxIndex::Impl& m, const std::string& path, const std::string& table, F&& pages) {
    // The page count is worked out inside read, like other walks of the tree. The limit itself is
    // checked afterwards, against the larger of the planned end and the file's present size.
    const std::uint64_t added = m.read(self, [&]() -> std::uint64_t {
        if (m.fileEnd + std::uint64_t(kNtxMaxDepth + 1) * kPageSize <= kMaxFileSize) return 0;
        return pages();
    });
    if (added > 0) limits::checkIndex(path, table, std::max(m.fileEnd, m.sizeNow()) + added * kPageSize);
}
}  // namespace

void NtxIndex::checkRoomFor(std::string_view key, std::uint32_t recno, const std::string& table) {
    Impl& m = impl();
    std::string k;
    fitKey(k, key, m.keyLen);
    refuseBeyondLimit(*this, m, path_, table, [&] { return m.pagesAddedBy(bytes(k), recno); });
}

void NtxIndex::checkRoomForAnyKey(const std::string& table) {
    Impl& m = impl();
    refuseBeyondLimit(*this, m, path_, table, [&] { return m.pagesAddedAtMost(); });
}

bool NtxIndex::remove(std::string_view key, std::uint32_t recno) {
    Impl& m = impl();
    std::string k;
    fitKey(k, key, m.keyLen);
    return m.change([&] { return m.remove(bytes(k), recno); });
}

void NtxIndex::beginBatch() {
    // Trimmed before the lock is taken, and here between operations. Each beginBatch needs its
    // endBatch, since for a shared index the pages are written when the outermost level ends.
    impl().trimCache();
    impl().beginWrite();
}

void NtxIndex::endBatch() { impl().endWrite(); }

// For a shared index endWrite has already written everything, so there is nothing to do. The order
// is the same as there: original header to the journal, then the pages, then the new header.
void NtxIndex::flush() {
    Impl& m = impl();
    if (!m.exclusive || m.readOnly) return;
    if (!m.headerDirty && m.dirtyList.empty()) return;
    m.keepHeader();
    m.writeDirty();
    m.writeHeader();
}

void NtxIndex::setJournal(Journal* j) {
    impl().journal = j;
    // Starts from the journal's present count, so that drops from before this index joined it
    // don't throw its cache away.
    impl().dropsSeen = j ? j->drops() : 0;
}

void NtxIndex::setCacheLimit(std::size_t pages) { impl().cacheLimit = std::max<std::size_t>(pages, 64); }

const FileHandle& NtxIndex::file() const { return impl_->fd; }

std::uint32_t NtxIndex::keyCount() {
    return impl().read(*this, [&] { return impl().subtreeCount(impl().root, 0); });
}

bool NtxIndex::eachEntry(const EntryVisit& visit) {
    const std::size_t keyLen = std::size_t(header_.keyLen);
    return impl().read(*this, [&] {
        Impl& m = impl();
        // Alone on a file no change of ours holds writes for: its pages come from one read
        // of the whole file, not a read each.
        struct Whole {
            Impl& m;
            // The swap gives the memory back. It must happen on each way out, because page() takes
            // pages from this copy while it is there, and the copy doesn't follow later changes.
            ~Whole() { std::vector<unsigned char>().swap(m.whole); }
        } whole{m};
        // Above 256 MB the pages are read one by one, to keep the memory use bounded.
        if (m.exclusive && !(m.journal && m.journal->holding()) && m.fileSize <= (std::uint64_t(256) << 20)) {
            m.whole.resize(m.fileSize);
            m.fd.pread(m.whole.data(), m.whole.size(), 0, m.path);
        }
        // Page by page, each page's entries at once: the order of the keys is no matter here.
        std::vector<std::pair<std::uint32_t, int>> todo{{m.root, 1}};
        while (!todo.empty()) {
            const auto [pg, depth] = todo.back();
            todo.pop_back();
            if (depth > kNtxMaxDepth) m.damaged("the page links form a loop");
            const ntx::PageView v = m.view(pg);
            const int n = v.count();
            for (int i = 0; i < n; ++i) {
                // The key passed on points into the page's buffer; a visitor that wants to keep it
                // has to copy it. The first false from the visitor ends the walk.
                if (!visit(v.recno(i), std::string_view(reinterpret_cast<const char*>(v.key(i)), keyLen))) return false;
            }
            if (!v.leaf())
                for (int i = 0; i <= n; ++i) todo.emplace_back(v.left(i), depth + 1);
        }
        return true;
    });
}

// The entry's position in key order, counted from 1; 0 without a position. With the path at index
// 1 in the root and index 2 in a leaf, and 10 entries under the root's first link: 10, plus 1 root
// key, plus 2 leaf entries before it, plus the entry itself give 14.
std::uint32_t NtxIndex::keyNo() {
    if (!positioned()) return 0;
    return impl().read(*this, [&]() -> std::uint32_t {
        Impl& m = impl();
        if (!restoreCursor(m, recno_, key_)) {
            // The entry no longer exists, so it has no number; the cursor is cleared rather than
            // left on the neighbour that the search ended on.
            syncCursor(m, false, recno_, key_);
            return 0;
        }
        std::uint32_t n = 0;
        for (int l = 0; l < m.cur.depth; ++l) {
            auto [pg, idx] = m.cur.lv[l];
            bool top = l == m.cur.depth - 1;
            PageView v = m.view(pg);
            if (!v.leaf()) {
                int kids = top ? idx + 1 : idx;  // the entry's own left subtree precedes it
                std::vector<std::uint32_t> left(kids);
                for (int c = 0; c < kids; ++c) left[c] = v.left(c);
                for (std::uint32_t c : left) n += m.subtreeCount(c, l + 1);
            }
            n += std::uint32_t(idx) + (top ? 1 : 0);
        }
        return n;
    });
}

}  // namespace dbf
