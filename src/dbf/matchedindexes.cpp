#include "dbf/matchedindexes.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "dbf/filelock.h"
#include "os/stamps.h"

namespace dbf {

namespace {

constexpr const char* kAttribute = "user.veq.indexes";
constexpr const char* kWorkAttribute = "user.veq.workindexes";
// The second form: with the index's size. A note of the first is no note.
constexpr std::uint32_t kMatchedIndexesMagic = 0x32495156;  // "VQI2"
// A table has a few indexes; notes of files long gone are dropped past these.
constexpr std::size_t kMaxNotes = 32;

using Note = IndexState;
static_assert(sizeof(Note) == 40);

bool sameFile(const Note& a, const Note& b) { return a.dev == b.dev && a.ino == b.ino; }

// The notes of a table, and how many times they were written: each write differs from
// the one before, so that it moves the table's change time.
struct Notes {
    std::uint32_t writes = 0;
    std::vector<Note> list;
};
constexpr std::size_t kHead = 8;

// None where the table has no attribute or one of another form.
Notes read(const FileHandle& table, const char* attribute = kAttribute) {
    unsigned char buf[kHead + kMaxNotes * sizeof(Note)];
    const ssize_t n = ::fgetxattr(table.fd(), attribute, buf, sizeof buf);
    std::uint32_t magic = 0;
    if (n < ssize_t(kHead) || (std::size_t(n) - kHead) % sizeof(Note) != 0) return {};
    std::memcpy(&magic, buf, 4);
    if (magic != kMatchedIndexesMagic) return {};
    Notes out;
    std::memcpy(&out.writes, buf + 4, 4);
    out.list.resize((std::size_t(n) - kHead) / sizeof(Note));
    std::memcpy(out.list.data(), buf + kHead, out.list.size() * sizeof(Note));
    return out;
}

bool write(const FileHandle& table, Notes& notes, const char* attribute = kAttribute) {
    if (notes.list.empty()) return ::fremovexattr(table.fd(), attribute) == 0;
    ++notes.writes;
    std::vector<unsigned char> buf(kHead + notes.list.size() * sizeof(Note));
    std::memcpy(buf.data(), &kMatchedIndexesMagic, 4);
    std::memcpy(buf.data() + 4, &notes.writes, 4);
    std::memcpy(buf.data() + kHead, notes.list.data(), notes.list.size() * sizeof(Note));
    return ::fsetxattr(table.fd(), attribute, buf.data(), buf.size(), 0) == 0;
}

// The table's change time, as the file system's clock gave it.
bool changedAt(const FileHandle& f, struct timespec& out) {
    struct stat st{};
    if (::fstat(f.fd(), &st) != 0) return false;
    out = st.st_ctim;
    return true;
}

bool notBefore(const Note& n, const struct timespec& t) {
    return n.changedSec > t.tv_sec || (n.changedSec == t.tv_sec && n.changedNsec >= std::uint32_t(t.tv_nsec));
}

// Whether the file lies in memory alone (tmpfs, ramfs): its changed pages are never
// written out, so that a page a mapping dirtied stays writable through it, and a write
// there never moves the change time.
bool keptInMemory(const FileHandle& f) {
    struct statfs fs{};
    return ::fstatfs(f.fd(), &fs) != 0 || fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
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

std::optional<IndexState> vouchable(std::optional<IndexState> state) {
    if (state && !os::stampPassed(timespec{static_cast<time_t>(state->changedSec), static_cast<long>(state->changedNsec)}))
        return std::nullopt;
    return state;
}

bool knownToMatch(const FileHandle& table, const FileHandle& index, std::uint32_t records) {
    const std::optional<Note> now = stateOf(index, records, false);
    if (!now) return false;
    const std::vector<Note> notes = read(table).list;
    return std::find(notes.begin(), notes.end(), *now) != notes.end();
}

void noteMatching(const FileHandle& table, const std::vector<CheckedIndex>& checked, std::uint32_t records) {
    Notes notes = read(table);
    const std::vector<Note> old = notes.list;
    std::vector<Note> fresh, named;
    for (const CheckedIndex& c : checked) {
        const std::optional<Note> now = stateOf(*c.file, records, false);
        if (!now) continue;
        named.push_back(*now);
        if (c.seen && *c.seen == *now) fresh.push_back(*now);
    }
    notes.list = fresh;
    for (const Note& o : old)
        if (notes.list.size() < kMaxNotes &&
            std::none_of(named.begin(), named.end(), [&](const Note& n) { return sameFile(n, o); }))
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
        return notBefore(n, written) && std::find(fresh.begin(), fresh.end(), n) != fresh.end();
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!changedAt(table, written) || !write(table, notes) || !changedAt(table, written)) break;
        if (std::none_of(notes.list.begin(), notes.list.end(), racy)) return;
        if (attempt == 1) {
            notes.list.erase(std::remove_if(notes.list.begin(), notes.list.end(), racy), notes.list.end());
            if (write(table, notes)) return;
        }
    }
    // What a failed step may have left is no note to trust.
    ::fremovexattr(table.fd(), kAttribute);
}

void noteLeftWorkIndexes(const FileHandle& table, const std::vector<IndexState>& left) {
    Notes notes;
    notes.list.assign(left.begin(), left.begin() + std::ptrdiff_t(std::min(left.size(), kMaxNotes)));
    if (!write(table, notes, kWorkAttribute)) ::fremovexattr(table.fd(), kWorkAttribute);
}

std::vector<IndexState> takeWorkIndexNotes(const FileHandle& table) {
    Notes notes = read(table, kWorkAttribute);
    if (notes.list.empty()) return {};
    // Gone before any write of this opener; where it can't be removed, none is trusted.
    if (::fremovexattr(table.fd(), kWorkAttribute) != 0) return {};
    return notes.list;
}

}  // namespace dbf
