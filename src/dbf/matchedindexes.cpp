#include "dbf/matchedindexes.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "dbf/filelock.h"

namespace dbf {

namespace {

constexpr const char* kAttribute = "user.veq.indexes";
constexpr std::uint32_t kMagic = 0x31495156;  // "VQI1"
// A table has a few indexes; notes of files long gone are dropped past these.
constexpr std::size_t kMaxNotes = 32;

struct Note {
    std::uint64_t dev = 0, ino = 0;
    std::int64_t changedSec = 0;
    std::uint32_t changedNsec = 0, records = 0;

    bool sameFile(const Note& o) const { return dev == o.dev && ino == o.ino; }
    bool operator==(const Note&) const = default;
};
static_assert(sizeof(Note) == 32);

bool noteOf(const FileHandle& f, std::uint32_t records, Note& out) {
    struct stat st{};
    if (::fstat(f.fd(), &st) != 0) return false;
    out = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_ctim.tv_sec),
           std::uint32_t(st.st_ctim.tv_nsec), records};
    return true;
}

// The notes of the table; none where it has no attribute or one of another form.
std::vector<Note> read(const FileHandle& table) {
    unsigned char buf[4 + kMaxNotes * sizeof(Note)];
    const ssize_t n = ::fgetxattr(table.fd(), kAttribute, buf, sizeof buf);
    std::uint32_t magic = 0;
    if (n < 4 || (std::size_t(n) - 4) % sizeof(Note) != 0) return {};
    std::memcpy(&magic, buf, 4);
    if (magic != kMagic) return {};
    std::vector<Note> notes((std::size_t(n) - 4) / sizeof(Note));
    std::memcpy(notes.data(), buf + 4, notes.size() * sizeof(Note));
    return notes;
}

bool write(const FileHandle& table, const std::vector<Note>& notes) {
    if (notes.empty()) return ::fremovexattr(table.fd(), kAttribute) == 0;
    std::vector<unsigned char> buf(4 + notes.size() * sizeof(Note));
    std::memcpy(buf.data(), &kMagic, 4);
    std::memcpy(buf.data() + 4, notes.data(), notes.size() * sizeof(Note));
    return ::fsetxattr(table.fd(), kAttribute, buf.data(), buf.size(), 0) == 0;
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

}  // namespace

bool knownToMatch(const FileHandle& table, const FileHandle& index, std::uint32_t records) {
    Note now;
    if (!noteOf(index, records, now)) return false;
    const std::vector<Note> notes = read(table);
    return std::find(notes.begin(), notes.end(), now) != notes.end();
}

void noteMatching(const FileHandle& table, const std::vector<const FileHandle*>& indexes, std::uint32_t records) {
    const std::vector<Note> old = read(table);
    std::vector<Note> fresh;
    for (const FileHandle* ix : indexes) {
        Note n;
        if (noteOf(*ix, records, n)) fresh.push_back(n);
    }
    std::vector<Note> notes = fresh;
    for (const Note& o : old)
        if (notes.size() < kMaxNotes &&
            std::none_of(fresh.begin(), fresh.end(), [&](const Note& f) { return f.sameFile(o); }))
            notes.push_back(o);
    if (notes == old) return;
    // The table's time looked at first: a file system that gives a change a finer time
    // once its time was looked at then gives the note's write a time past the indexes'.
    struct timespec written{};
    if (!changedAt(table, written) || !write(table, notes) || !changedAt(table, written)) return;
    // A note whose index changed within the tick of the note's own write would miss a
    // write in the same tick after it: it goes.
    const auto racy = [&](const Note& n) {
        return notBefore(n, written) && std::find(fresh.begin(), fresh.end(), n) != fresh.end();
    };
    if (std::none_of(notes.begin(), notes.end(), racy)) return;
    notes.erase(std::remove_if(notes.begin(), notes.end(), racy), notes.end());
    if (!write(table, notes)) ::fremovexattr(table.fd(), kAttribute);
}

}  // namespace dbf
