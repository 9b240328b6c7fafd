#pragma once
// The inside of NtxIndex: the open file, its header fields, the page cache, the lock
// discipline and the tree walks that the cursor, the seeks and the updates share.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbf/filelock.h"
#include "dbf/sharedmap.h"
#include "dbf/journal.h"
#include "dbf/ntx.h"
#include "dbf/ntxformat.h"

namespace dbf {

// Region of the index file whose lock guards its pages: exclusive while a writer
// changes them, shared while a reader loads them. Far beyond any page offset.
constexpr std::uint64_t kNtxUpdateRegion = region::ntxUpdate;
constexpr int kNtxMaxDepth = 32;

// A place in the tree: the pages from the root down. Every level but the last holds
// the child index taken; the last holds an item index (the entry, when below count).
struct NtxPath {
    struct Level {
        std::uint32_t page;
        int idx;
    };
    std::array<Level, kNtxMaxDepth> lv;
    int depth = 0;
    Level& top() { return lv[depth - 1]; }
    const Level& top() const { return lv[depth - 1]; }
};

struct NtxIndex::Impl {
    struct Buf {
        unsigned char b[ntx::kPageSize];
        bool dirty = false;
        bool freed = false;  // on the free list: no valid page any more
    };
    // Thrown inside an optimistic read that met a page not in the cache after another
    // process changed the index: the read starts again under the lock.
    struct NeedLock {};
    // An optimistic read met a page not in the cache: takes the shared lock and goes on
    // when the index is unchanged since the read began, else throws NeedLock.
    void lockForMiss();

    std::string path;
    FileHandle fd;
    Journal* journal = nullptr;
    bool readOnly = false;
    bool exclusive = false;

    unsigned char hdr[ntx::kPageSize];
    int keyLen = 0;
    int itemSize = 0;
    int maxItems = 0;
    int half = 0;
    bool unique = false;
    bool descend = false;
    std::uint16_t counter = 0;
    std::uint32_t root = 0;
    std::uint32_t freeList = 0;
    std::uint64_t changeNo = 0;
    ntx::Stamp stamp() const { return {counter, root, freeList, changeNo}; }
    std::uint64_t fileSize = 0;
    std::uint64_t diskSize = 0;  // the file's size as this opener last saw or made it
    std::uint64_t fileEnd = 0;  // where a new page goes
    bool headerDirty = false;

    // Cached pages by page number: one array step per level of a seek.
    class PageTable {
    public:
        Buf* find(std::uint32_t off) const {
            std::size_t i = off / ntx::kPageSize;
            return i < slots_.size() ? slots_[i].get() : nullptr;
        }
        Buf& put(std::uint32_t off, std::unique_ptr<Buf> b) {
            std::size_t i = off / ntx::kPageSize;
            if (i >= slots_.size()) slots_.resize(i + 1 + i / 4);
            if (!slots_[i]) ++count_;
            slots_[i] = std::move(b);
            return *slots_[i];
        }
        void erase(std::uint32_t off) {
            std::size_t i = off / ntx::kPageSize;
            if (i < slots_.size() && slots_[i]) {
                slots_[i].reset();
                --count_;
            }
        }
        std::size_t size() const { return count_; }
        // Drops pages for which `drop` holds, from where the last call stopped, until
        // `keep` remain.
        template <class P>
        void shrink(std::size_t keep, P drop) {
            for (std::size_t n = 0; n < slots_.size() && count_ > keep; ++n, ++hand_) {
                if (hand_ >= slots_.size()) hand_ = 0;
                if (slots_[hand_] && drop(*slots_[hand_])) {
                    slots_[hand_].reset();
                    --count_;
                }
            }
        }

    private:
        std::vector<std::unique_ptr<Buf>> slots_;
        std::size_t count_ = 0;
        std::size_t hand_ = 0;
    };
    PageTable pages;
    // 64 MB: the whole index of a master of a million articles, so that its warm seeks
    // meet no miss (a miss costs a read, a lock and a look at the journal).
    std::size_t cacheLimit = 65536;
    std::unordered_map<std::uint32_t, std::uint32_t> counts;  // keys below a page
    std::uint64_t gen = 1;  // moves whenever cached contents may have changed

    int lockDepth = 0;      // > 0 while this opener holds the update lock
    bool sharedHeld = false;
    bool allowMiss = true;

    NtxPath cur;
    std::uint64_t curGen = 0;

    // --- file and header ---------------------------------------------------------
    void readHeader(bool initial);
    // The header's stamp as it is now. A shared opener maps the file, so that checking
    // the header before a read costs no system call; a change by another process on this
    // machine shows in the mapping at once. A shared writer writes the header and the
    // pages within the file there too.
    ntx::Stamp liveStamp();
    SharedMap mapping;
    const volatile unsigned char* liveHeader = nullptr;
    // Reads and sizes as the table's running change sees the file (its writes held).
    void readAt(void* buf, std::size_t len, std::uint64_t off);
    std::uint64_t sizeNow();
    void writeHeader();
    void keepHeader();  // for the journal, before a change writes anything
    void invalidate();
    // Drops every cached page and reads the header afresh (what the cache held may
    // belong to a change undone).
    void forget();
    // After a change of the table whose held writes were dropped: forget().
    void followDrops();
    std::uint64_t dropsSeen = 0;
    [[noreturn]] void damaged(const std::string& what) const;

    // --- pages -------------------------------------------------------------------
    Buf& page(std::uint32_t off);
    // The whole file read at once for a walk of every page, which page() takes its pages
    // from (empty otherwise).
    std::vector<unsigned char> whole;
    ntx::PageView view(std::uint32_t off) { return {page(off).b, itemSize}; }
    // A page about to change: kept as it was for a rollback of the running change.
    Buf& writable(std::uint32_t off);
    std::uint32_t child(std::uint32_t off, int j) { return view(off).left(j); }
    std::uint32_t allocPage();
    // The page after the free page at `off` in the free list (0 at its end).
    std::uint32_t nextFree(std::uint32_t off);
    // The pages an insert of (key, recno) would add at the end of the file: one for each
    // full page from its leaf up, and a new root where every page on the way is full,
    // less those the free list holds.
    std::uint64_t pagesAddedBy(const unsigned char* key, std::uint32_t recno);
    // The most an insert of any key could add: a page for each level and a new root.
    std::uint64_t pagesAddedAtMost();
    // `added` new pages less those the free list holds.
    std::uint64_t lessFree(std::uint64_t added);
    void freePage(std::uint32_t off);
    void setDirty(Buf& b, std::uint32_t off);
    std::vector<std::uint32_t> dirtyList;  // may name pages a rollback made clean
    void writeDirty();
    void trimCache();

    // --- locks -------------------------------------------------------------------
    // Runs a read: from the cache without the lock when the header's counter hasn't
    // moved and every page is cached; else again under the shared lock.
    template <class F>
    auto read(NtxIndex& self, F&& fn) -> decltype(fn());
    void beginWrite();
    void endWrite();
    // Runs one change under the update lock; a failure rolls it back.
    template <class F>
    bool change(F&& fn) {
        trimCache();
        beginWrite();
        opBegin();
        bool r;
        try {
            r = fn();
            undo.clear();
        } catch (...) {
            opRollback();
            try {
                endWrite();
            } catch (...) {
                // the first failure is the one to report
            }
            throw;
        }
        endWrite();
        return r;
    }
    // One change (insert or remove): either all of it stays or none of it.
    void opBegin();
    void opRollback();
    struct Saved {
        std::uint32_t root, freeList;
        std::uint64_t fileEnd, fileSize;
        bool headerDirty;
    } saved{};
    std::unordered_map<std::uint32_t, std::unique_ptr<Buf>> undo;  // null: page was new

    // --- comparisons ---------------------------------------------------------------
    int cmpKey(const unsigned char* a, const unsigned char* b, std::size_t n) const {
        int c = std::memcmp(a, b, n);
        return descend ? -c : c;
    }

    // --- walks -------------------------------------------------------------------
    // Descends to the first entry not before the target: a key prefix of length n,
    // or (key, recno) when recno is not 0. Answers whether an entry was reached.
    bool lowerBound(NtxPath& p, const unsigned char* key, std::size_t n, std::uint32_t recno);
    // The same descent, stopping at the leaf position (possibly past its last item).
    void descendTo(NtxPath& p, const unsigned char* key, std::size_t n, std::uint32_t recno);
    void push(NtxPath& p, std::uint32_t page, int idx);
    bool descendFirst(NtxPath& p, std::uint32_t page);
    bool descendLast(NtxPath& p, std::uint32_t page);
    bool ascendNext(NtxPath& p);
    bool ascendPrev(NtxPath& p);
    bool stepNext(NtxPath& p);
    bool stepPrev(NtxPath& p);
    const unsigned char* entryKey(const NtxPath& p) { return view(p.top().page).key(p.top().idx); }
    std::uint32_t entryRecno(const NtxPath& p) { return view(p.top().page).recno(p.top().idx); }
    // Finds an entry; false leaves `p` on the first entry after it (depth 0 at the end).
    bool find(NtxPath& p, const unsigned char* key, std::uint32_t recno);
    std::uint32_t subtreeCount(std::uint32_t page, int depth);

    // --- changes (ntxupdate.cpp) -----------------------------------------------------
    bool insert(const unsigned char* key, std::uint32_t recno);
    bool remove(const unsigned char* key, std::uint32_t recno);
    void insertAt(NtxPath& p, int level, const unsigned char* item);
    void fixUnderflow(NtxPath& p, int level);
    void insertInPlace(std::uint32_t off, int i, const unsigned char* item);
    void removeInPlace(std::uint32_t off, int i);
    // A page's items copied out in order, and written back laid out afresh.
    struct Node {
        std::vector<unsigned char> items;
        int n = 0;
        std::uint32_t right = 0;
    };
    Node decode(std::uint32_t off);
    void encode(std::uint32_t off, const Node& nd);
};

template <class F>
auto NtxIndex::Impl::read(NtxIndex& self, F&& fn) -> decltype(fn()) {
    followDrops();
    trimCache();
    if (exclusive || lockDepth > 0) return fn();
    struct Unlock {
        Impl& i;
        ~Unlock() {
            i.allowMiss = true;
            if (i.sharedHeld) i.fd.unlock(kNtxUpdateRegion, 1);
            i.sharedHeld = false;
        }
    } unlock{*this};
    if (liveHeader && liveStamp() == stamp()) {
        NtxPath savedPath = cur;
        std::uint64_t savedGen = curGen;
        std::uint32_t savedRecno = self.recno_;
        std::string savedKey = self.key_;
        allowMiss = false;
        try {
            return fn();
        } catch (NeedLock&) {
            cur = savedPath;
            curGen = savedGen;
            self.recno_ = savedRecno;
            self.key_ = savedKey;
        }
    }
    allowMiss = true;
    if (journal) {
        // A change a dead process left half way is rolled back before we read.
        if (sharedHeld) fd.unlock(kNtxUpdateRegion, 1);
        sharedHeld = false;
        journal->recoverIfHot();
    }
    if (!sharedHeld) {
        fd.waitLock(kNtxUpdateRegion, 1, false);
        sharedHeld = true;
    }
    readHeader(false);
    return fn();
}

}  // namespace dbf
