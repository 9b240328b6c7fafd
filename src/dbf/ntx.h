#pragma once
// NTX index files in the published format: a 1,024-byte header (signature, update
// counter, root page, free-page list, item and key sizes, key decimals, maximum items,
// half page, key expression, unique and descend flags) and 1,024-byte B-tree pages
// (item count, an offset table of max_items+1 entries, items of left page, record
// number and key; the entry after the last item carries the rightmost child).
//
// Keys are fixed-width byte strings (indexkey.h makes them from values) compared as
// bytes; equal keys are kept in record-number order. A descending index keeps its
// pages in descending key order, so every walk of the cursor follows the index order.
//
// Several processes share one index file. Changes are made under an exclusive lock on
// a region far beyond the data, reads under a shared one; every change bumps the
// header's update counter, and an opener that sees it moved drops its cached pages.
// An index opened exclusively (its table is held exclusively) skips the locks, keeps
// changed pages in memory and writes them at flush() or close.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbf/error.h"
#include "dbf/indexkey.h"

namespace dbf {

class FileHandle;
class Journal;

struct NtxHeader {
    std::string keyExpr;   // key expression text (as stored, at most 255 characters)
    std::string forExpr;   // condition text when the file carries one (read only)
    int keyLen = 0;        // key width in bytes, 1 to 256
    int keyDec = 0;        // decimals of a numeric key
    bool unique = false;   // only the first record of equal keys is in the index
    bool descend = false;  // index order is descending
};

// Keys gathered for a build: fixed-width key bytes kept contiguous, one record number
// each. Cheaper to fill and to sort than a vector of strings.
class NtxKeyList {
public:
    explicit NtxKeyList(int keyLen) : keyLen_(keyLen) {}
    int keyLen() const { return keyLen_; }
    void reserve(std::size_t n) { bytes_.reserve(n * keyLen_); recnos_.reserve(n); }
    // Adds a key, blank-padded or cut to keyLen.
    void add(std::string_view key, std::uint32_t recno);
    std::size_t size() const { return recnos_.size(); }
    std::string_view key(std::size_t i) const { return {bytes_.data() + i * keyLen_, std::size_t(keyLen_)}; }
    std::uint32_t recno(std::size_t i) const { return recnos_[i]; }

private:
    int keyLen_;
    std::string bytes_;
    std::vector<std::uint32_t> recnos_;
};

class NtxIndex {
public:
    ~NtxIndex();
    NtxIndex(const NtxIndex&) = delete;
    NtxIndex& operator=(const NtxIndex&) = delete;

    // Opens an existing index. Throws dbf::Error naming the file for a missing file, a
    // bad signature or a damaged header; a damaged page (pointing outside the file,
    // impossible item count or offsets) throws when it is met. `exclusive`: the caller
    // holds the index alone (see above).
    static std::unique_ptr<NtxIndex> open(const std::string& path, bool readOnly,
                                          bool exclusive = false);

    // Builds a complete index from unsorted (key, recno) pairs into a new file beside
    // `path` and renames it over `path` only when complete. Keys are padded or cut to
    // h.keyLen. Honours unique (first record of equal keys kept) and descend. Without
    // `durable` (the index of a scratch table) the new file is not synced first.
    static void build(const std::string& path, const NtxHeader& h, NtxKeyList keys, bool durable = true);
    // The same into a new work file `work`, which the caller puts in place (the order
    // name in the header is taken from `path`).
    static void buildInto(const std::string& work, const std::string& path, const NtxHeader& h, NtxKeyList keys,
                          bool durable = true);
    // Several such builds, side by side in threads of their own (one after another while
    // a test watches the engine's writes, see filelock.h). When any fails, every work
    // file is removed and the first failure (in the order of `jobs`) is thrown.
    struct BuildJob {
        std::string work;
        std::string path;
        NtxHeader header;
        NtxKeyList keys;
    };
    static void buildAllInto(std::vector<BuildJob>& jobs);
    static void build(const std::string& path, const NtxHeader& h,
                      std::vector<std::pair<std::string, std::uint32_t>> keys);

    const std::string& path() const { return path_; }
    const NtxHeader& header() const { return header_; }
    // The open index file (to tell whether it changed since: matchedindexes.h).
    const FileHandle& file() const;
    bool readOnly() const { return readOnly_; }

    // --- cursor -------------------------------------------------------------------
    // Positions on the first entry (in index order) not before `key`, a key shorter than
    // keyLen comparing as a prefix, and answers whether that entry's key starts with
    // `key` (found). An exact seek that finds nothing leaves the cursor unpositioned; a
    // soft one stays on that next entry (unpositioned when there is none).
    bool seek(std::string_view key, bool soft);
    bool first();  // false for an empty index
    bool last();
    bool next();   // false past the end (cursor then unpositioned)
    bool prev();   // false before the start (cursor then unpositioned)
    bool positioned() const { return recno_ != 0; }
    std::uint32_t recno() const { return recno_; }  // 0 when not positioned
    const std::string& key() const { return key_; }  // key of the cursor entry
    // Places the cursor on this entry; false (unpositioned) when it is not in the index.
    bool position(std::string_view key, std::uint32_t recno);

    // --- changes --------------------------------------------------------------------
    // Inserts an entry (key padded or cut to keyLen). In a unique index a key already
    // present is not added again; answers whether the entry was added.
    bool insert(std::string_view key, std::uint32_t recno);
    // Removes an entry; answers false when it was not in the index.
    bool remove(std::string_view key, std::uint32_t recno);
    // Throws dbf::Error naming the index, `table` and the limit where inserting the entry
    // would grow the file past its 4 GB; writes nothing. (A change checks each of its
    // indexes so before it writes its first byte.)
    void checkRoomFor(std::string_view key, std::uint32_t recno, const std::string& table);
    // The same for a key not yet known (a record an exclusive opener appends, whose keys
    // come at its next write): room for the most any insert takes.
    void checkRoomForAnyKey(const std::string& table);
    // Holds the exclusive lock over several changes and writes them once at the end
    // (nesting allowed). Changes outside a batch each take the lock themselves.
    void beginBatch();
    void endBatch();
    // Writes pages and header that an exclusive opener holds back.
    void flush();
    // After the table's change was rolled back: drops every page held, also the ones
    // changed and not yet written, and reads the header again from the file.
    void forgetChanges();

    // --- positions ------------------------------------------------------------------
    std::uint32_t keyNo();     // 1-based place of the cursor entry in order, 0 if none
    std::uint32_t keyCount();  // entries in the index
    // Hands every entry to `visit` with its key (keyLen bytes), page by page (not in the
    // order of the keys), until `visit` answers false; answers whether it went through.
    using EntryVisit = std::function<bool(std::uint32_t recno, std::string_view key)>;
    bool eachEntry(const EntryVisit& visit);

    // The journal of the table the index belongs to: every page and header the index
    // overwrites is kept there first, and a change a dead process left is rolled back
    // before a read goes to the file. Without one, the index writes in place.
    void setJournal(Journal* j);

    // Pages kept in memory (32,768 unless set; at least 64).
    void setCacheLimit(std::size_t pages);

    struct Impl;  // ntximpl.h

private:
    NtxIndex(std::string path, bool readOnly, bool exclusive);
    Impl& impl() { return *impl_; }

    std::string path_;
    bool readOnly_;
    NtxHeader header_;
    std::uint32_t recno_ = 0;
    std::string key_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dbf
