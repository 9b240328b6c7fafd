#include "dbf/matchedindexes.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "os/stamps.h"

namespace dbf {

namespace {

constexpr const char* kAttribute = "user.veq.indexes";
constexpr const char* kWorkAttribute = "user.veq.workindexes";
// The third form: with the table's own state beside each index's. A note of an earlier
// form is no note.
constexpr std::uint32_t kMatchedIndexesMagic = 0x33495156;  // "VQI3"
constexpr std::uint32_t kWorkIndexesMagic = 0x32495156;     // "VQI2"
// A table has a few indexes; notes of files long gone are dropped past these.
constexpr std::size_t kMaxNotes = 32;

// The table file as a note found it: its file, size and modification time. Any write to
// its bytes moves the time; a note does not (an attribute moves the change time alone).
struct TableStamp {
    std::uint64_t ino = 0, size = 0;
    std::int64_t modifiedSec = 0;
    std::uint32_t modifiedNsec = 0, unused = 0;
    bool operator==(const TableStamp&) const = default;
};

// An index that named each record of the table once, and the table as it was then.
struct Note {
    IndexState index;
    TableStamp table;
    bool operator==(const Note&) const = default;
};
static_assert(sizeof(IndexState) == 40 && sizeof(Note) == 72);

bool sameFile(const IndexState& a, const IndexState& b) { return a.dev == b.dev && a.ino == b.ino; }

// The notes of a table, and how many times they were written: each write differs from
// the one before, so that it moves the table's change time. `Entry` is a Note (the
// matched indexes) or an IndexState (a work table's indexes as it left them).
template <typename Entry>
struct Notes {
    std::uint32_t writes = 0;
    std::vector<Entry> list;
};
constexpr std::size_t kHead = 8;

// None where the table has no attribute or one of another form.
template <typename Entry>
Notes<Entry> read(const FileHandle& table, const char* attribute, std::uint32_t form) {
    unsigned char buf[kHead + kMaxNotes * sizeof(Entry)];
    const ssize_t n = ::fgetxattr(table.fd(), attribute, buf, sizeof buf);
    std::uint32_t magic = 0;
    if (n < ssize_t(kHead) || (std::size_t(n) - kHead) % sizeof(Entry) != 0) return {};
    std::memcpy(&magic, buf, 4);
    if (magic != form) return {};
    Notes<Entry> out;
    std::memcpy(&out.writes, buf + 4, 4);
    out.list.resize((std::size_t(n) - kHead) / sizeof(Entry));
    std::memcpy(out.list.data(), buf + kHead, out.list.size() * sizeof(Entry));
    return out;
}

template <typename Entry>
bool write(const FileHandle& table, Notes<Entry>& notes, const char* attribute, std::uint32_t form) {
    if (notes.list.empty()) return ::fremovexattr(table.fd(), attribute) == 0;
    ++notes.writes;
    std::vector<unsigned char> buf(kHead + notes.list.size() * sizeof(Entry));
    std::memcpy(buf.data(), &form, 4);
    std::memcpy(buf.data() + 4, &notes.writes, 4);
    std::memcpy(buf.data() + kHead, notes.list.data(), notes.list.size() * sizeof(Entry));
    return ::fsetxattr(table.fd(), attribute, buf.data(), buf.size(), 0) == 0;
}

Notes<Note> readMatched(const FileHandle& table) { return read<Note>(table, kAttribute, kMatchedIndexesMagic); }
bool writeMatched(const FileHandle& table, Notes<Note>& notes) {
    return write(table, notes, kAttribute, kMatchedIndexesMagic);
}

// The table's change time, as the file system's clock gave it.
bool changedAt(const FileHandle& f, struct timespec& out) {
    struct stat st{};
    if (::fstat(f.fd(), &st) != 0) return false;
    out = st.st_ctim;
    return true;
}

bool notBefore(const IndexState& n, const struct timespec& t) {
    return n.changedSec > t.tv_sec || (n.changedSec == t.tv_sec && n.changedNsec >= std::uint32_t(t.tv_nsec));
}

// Whether the file lies in memory alone (tmpfs, ramfs): its changed pages are never
// written out, so that a page a mapping dirtied stays writable through it, and a write
// there never moves the change time.
bool keptInMemory(const FileHandle& f) {
    struct statfs fs{};
    return ::fstatfs(f.fd(), &fs) != 0 || fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
}

// The table as it is now. `beforeNote`: its changed pages written out first, as an
// index's before a walk (see the header), so that every later write through a mapping
// moves its time too; nothing for a file kept in memory.
std::optional<TableStamp> stampOf(const FileHandle& table, bool beforeNote) {
    if (beforeNote) {
        if (keptInMemory(table)) return std::nullopt;
        ::sync_file_range(table.fd(), 0, 0,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
    struct stat st{};
    if (::fstat(table.fd(), &st) != 0) return std::nullopt;
    return TableStamp{std::uint64_t(st.st_ino), std::uint64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec),
                      std::uint32_t(st.st_mtim.tv_nsec)};
}

// The table's state a note may hold: one whose last write lies further back than its
// stamp's granularity (a write within the same tick could keep the time), or one a note
// made so holds already.
std::optional<TableStamp> notableStamp(const FileHandle& table, const std::vector<Note>& notes) {
    const std::optional<TableStamp> now = stampOf(table, true);
    if (!now) return std::nullopt;
    if (os::stampPassed(timespec{static_cast<time_t>(now->modifiedSec), static_cast<long>(now->modifiedNsec)}))
        return now;
    if (std::any_of(notes.begin(), notes.end(), [&](const Note& n) { return n.table == *now; })) return now;
    return std::nullopt;
}

}  // namespace

std::optional<IndexState> stateOf(const FileHandle& index, std::uint32_t records, bool beforeWalk) {
    if (beforeWalk) {
        if (keptInMemory(index)) return std::nullopt;
        ::sync_file_range(index.fd(), 0, 0,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
    struct stat st{};
    if (::fstat(index.fd(), &st) != 0) return std::nullopt;
    return IndexState{std::uint64_t(st.st_dev),       std::uint64_t(st.st_ino),          std::uint64_t(st.st_size),
                      std::int64_t(st.st_ctim.tv_sec), std::uint32_t(st.st_ctim.tv_nsec), records};
}

namespace {

std::optional<IndexState> stateIn(const struct stat& st, std::uint32_t records) {
    return IndexState{std::uint64_t(st.st_dev),       std::uint64_t(st.st_ino),          std::uint64_t(st.st_size),
                      std::int64_t(st.st_ctim.tv_sec), std::uint32_t(st.st_ctim.tv_nsec), records};
}

}  // namespace

std::optional<IndexState> tableStateAt(const std::string& path) {
    FileHandle f;
    try {
        f = FileHandle::open(findFile(path), false);
    } catch (const Error&) {
        return std::nullopt;  // what the engine's open refuses has no state to compare
    }
    struct stat st{};
    unsigned char count[4];
    if (!f.tryLock(region::open, 1, false) || ::pread(f.fd(), count, 4, 4) != 4) return std::nullopt;
    // The count before the look at the size, as a table's open reads them.
    if (::fstat(f.fd(), &st) != 0) return std::nullopt;
    return stateIn(st, rd32(count));
}

std::optional<IndexState> vouchable(std::optional<IndexState> state) {
    if (state && !os::stampPassed(timespec{static_cast<time_t>(state->changedSec), static_cast<long>(state->changedNsec)}))
        return std::nullopt;
    return state;
}

bool knownToMatch(const FileHandle& table, const FileHandle& index, std::uint32_t records) {
    const std::optional<IndexState> now = stateOf(index, records, false);
    const std::optional<TableStamp> stamp = stampOf(table, false);
    if (!now || !stamp) return false;
    const std::vector<Note> notes = readMatched(table).list;
    return std::find(notes.begin(), notes.end(), Note{*now, *stamp}) != notes.end();
}

void noteMatching(const FileHandle& table, const std::vector<CheckedIndex>& checked, std::uint32_t records) {
    Notes<Note> notes = readMatched(table);
    const std::vector<Note> old = notes.list;
    // A note vouches for the table beside its index: a write of the table past the index
    // since (by a program that opened it without the index) then leaves it no note.
    const std::optional<TableStamp> stamp = notableStamp(table, old);
    std::vector<Note> fresh;
    std::vector<IndexState> named;
    for (const CheckedIndex& c : checked) {
        const std::optional<IndexState> now = stateOf(*c.file, records, false);
        if (!now) continue;
        named.push_back(*now);
        if (stamp && c.seen && *c.seen == *now) fresh.push_back({*now, *stamp});
    }
    notes.list = fresh;
    for (const Note& o : old)
        if (notes.list.size() < kMaxNotes &&
            std::none_of(named.begin(), named.end(), [&](const IndexState& n) { return sameFile(n, o.index); }))
            notes.list.push_back(o);
    if (notes.list == old) return;
    // A note whose index changed within the tick of the note's own write would miss a
    // write in the same tick after it. The table's time is looked at before each write:
    // a file system that gives a change a finer time once its time was looked at (where
    // a change may still take the time another file's change had last) then gives the
    // second write a time of its own. Where the tick has not passed even then, those
    // notes go.
    struct timespec written{};
    const auto racy = [&](const Note& n) {
        return notBefore(n.index, written) && std::find(fresh.begin(), fresh.end(), n) != fresh.end();
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!changedAt(table, written) || !writeMatched(table, notes) || !changedAt(table, written)) break;
        if (std::none_of(notes.list.begin(), notes.list.end(), racy)) return;
        if (attempt == 1) {
            notes.list.erase(std::remove_if(notes.list.begin(), notes.list.end(), racy), notes.list.end());
            if (writeMatched(table, notes)) return;
        }
    }
    // What a failed step may have left is no note to trust.
    ::fremovexattr(table.fd(), kAttribute);
}

void noteLeftWorkIndexes(const FileHandle& table, const std::vector<IndexState>& left) {
    Notes<IndexState> notes;
    notes.list.assign(left.begin(), left.begin() + std::ptrdiff_t(std::min(left.size(), kMaxNotes)));
    if (!write(table, notes, kWorkAttribute, kWorkIndexesMagic)) ::fremovexattr(table.fd(), kWorkAttribute);
}

std::vector<IndexState> takeWorkIndexNotes(const FileHandle& table) {
    Notes<IndexState> notes = read<IndexState>(table, kWorkAttribute, kWorkIndexesMagic);
    if (notes.list.empty()) return {};
    // Gone before any write of this opener; where it can't be removed, none is trusted.
    if (::fremovexattr(table.fd(), kWorkAttribute) != 0) return {};
    return notes.list;
}

}  // namespace dbf
