#include "dbf/journal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "dbf/guardedswitch.h"
#include "dbf/ntxformat.h"
#include "os/listing.h"
#include "os/workfile.h"
#include "os/syncs.h"

namespace dbf {

namespace fs = std::filesystem;

namespace testing {
std::size_t heldLimit = 8 << 20;
}

namespace {

// The journal file: a header of magic and two count slots, then a frame for each time the
// change put what it kept, the first at the page after the header's (or where the change
// before left room: see below), each later one at the next page boundary (kFrameAlign)
// after the one before:
//   slot:  nonce (8), frames counted (4), first frame's page (4), check (8)
//   frame: sequence (4), length (4), check (8), entries (length bytes), padding to 8
// where a frame's check covers the nonce, its sequence, its length and its entries. An
// entry: kind (1), name length (1), name, offset (8), length (4), bytes. Kinds: original
// bytes, an index's header page, a file's size before the change (the offset field), a
// rename of a work file (the name) over its target (the bytes), which recovery
// completes instead of undoing, the marker file of a change group (the bytes), whose
// existence keeps the change instead of undoing it, and what a change leaves: a range it
// writes (the offset; the bytes: the range's length (4) and a check of its new bytes
// (8)) and a file's size after it (the offset field).
//
// The header (64 bytes: the magic at 0, the slots at 8 and 32, zeros) lies within the
// file's first sector, and each write into it (the header, a count, a done mark) is one
// write there, which a power cut leaves whole or loses, as a disk writes a sector: the
// magic is whole or zeros, each slot whole (as this change or an earlier one wrote it) or
// zeros, and anything else is damage, refused. So a journal zeroed from within a slot on
// is refused, though a header write torn so would have guarded nothing: a disk does not
// tear it so.
//
// After the header, in the same write, the journal names its table: a tag, the length of
// the table's file name (1), the name, a check (8); then says what the table was before
// the change: a tag, the change's nonce (8), a check of the table's size and of the bytes
// at its start and its end as they stood (8: tableAsItStood), the length of the table's
// path as its writer named it (2), the path, a check (8). A done mark leaves both; the
// header of each change writes them anew, synced with its first frame, before any
// overwrite. A journal is its own table's only where it has no other name and names no
// other table (whoseJournal), so that another table's journal moved to its name is never
// written through; and a change another process left is rolled back or kept only where
// the table is what the journal says it was (requireTableItWasMadeOn), so that the journal
// of a table of the same file name in another folder, moved here, writes nothing into this
// one, while a copy of a table and its journal made together (a backup, restored anywhere)
// is rolled back as the table it is. A journal an earlier version made names no table, or
// says nothing of what it was: it is taken by its names, as that version took it, and the
// first change this version makes in it writes both (the frames of earlier formats lie
// there, of a change rolled back by then).
//
// A frame is synced, then its count in the slot the previous count is not in, then the
// overwrites it guards begin. So every counted frame reached the disk whole, and the one
// after the last counted never guarded an overwrite: a power failure may tear it, or lose
// the count being written (the other slot still holds the count before). A counted frame that is
// not whole is damage no power failure leaves, and is refused. Frames of an earlier change
// left behind fail the check (another nonce); a slot counting no frame counts nothing,
// except for a small change (below): its count is written unsynced, and its one frame
// found whole counts without it (uncountedSmallChange).
//
// The end of a change: its overwrites land, the files are synced (at the same time), and
// the journal is marked done. Most changes are small and known whole when their one
// frame is written (all held until the commit, no renames, no group): their frame says
// what they leave, and their done mark clears the magic alone, unsynced. Every other
// change's mark clears magic and slots, synced. A recovery that finds a frame saying
// what its change leaves first looks whether every range and size is as the change
// leaves it: then the change is whole in the files (only its mark is missing), it is
// kept, the files are synced and the journal is marked empty and synced; else the change
// is rolled back as any other. Why the unsynced mark loses nothing, by what a power cut
// leaves when the mark of change A has not reached the disk:
// - no later change: A's header and frame, and the files as A left them (synced before
//   the mark): A is kept, as reported.
// - a later change B (of any workstation) had begun: B's header goes where A's is, but
//   B's first frame goes where A's frame does not lie (firstFrameAt), so A's frame stays
//   whole until B's first sync has carried B's header to the disk. Before that, the disk
//   holds A's header, B's (counting nothing), or slots of both: A's frame is found whole
//   (counted or not: uncountedSmallChange), B's is not; and B has written nothing to the
//   files before its frame is on the disk, so they are still as A left them: A is kept,
//   B never began.
//   After B's first sync the disk holds B's header: A's mark is no longer needed.
// - the journal file removed (the last opener closing, a table erased or replaced): its
//   removal may be lost with the power, and files changed meanwhile (through a new
//   journal of the name, or another table put there): A's header would come back beside
//   them and a failed look have A's originals written over them. So the mark of a
//   journal to be removed is made whole and synced first (settleDone).
// A range whose new bytes equal its old ones reads the same before and after A: either
// state is right. A change landed in part leaves some range or size not as it leaves
// them (a range torn yet matching its 64-bit check is as unlikely as a torn frame
// matching its own). A change whose process died before its commit reported it, found
// whole, is kept: nobody was told it failed. The commit of such a change stands once
// its files are synced, its mark written or not. A commit that fails before is rolled
// back by its process (which never keeps it); where that rollback fails too, by the next
// opener, which keeps the change only if its files are as it leaves them.
//
// Frames on page boundaries can be written past the page cache (O_DIRECT): a journal's
// frames are read only by a recovery, and the pages a large change would otherwise fill
// with them (hundreds of megabytes for a whole-file import) each cost the kernel a fresh
// page. The versions before put every change's first frame after the header, their done
// marks all synced: "VEQJRNL3" as this one without what a change leaves, "VEQJRNL2" with
// every frame at the next 8-byte boundary. Journals of both a killed writer left are
// still rolled back.
constexpr char kMagic[8] = {'V', 'E', 'Q', 'J', 'R', 'N', 'L', '4'};
constexpr char kPagedMagic[8] = {'V', 'E', 'Q', 'J', 'R', 'N', 'L', '3'};
constexpr char kPackedMagic[8] = {'V', 'E', 'Q', 'J', 'R', 'N', 'L', '2'};
constexpr char kOldMagic[8] = {'V', 'E', 'Q', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kSlotSize = 24;
constexpr std::size_t kSlotAt[2] = {8, 8 + kSlotSize};
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kFrameHead = 16;
constexpr std::size_t kFrameAlign = kPageAlign;
// How often a journal is made anew where something came to its name and went again
// before it was looked at (a colleague planting and taking away, over and over).
constexpr int kMakeRounds = 16;
enum Kind : unsigned char {
    Bytes = 'P',
    IndexHeader = 'H',
    Size = 'S',
    Rename = 'R',
    Group = 'G',
    After = 'A',
    SizeAfter = 'F'
};

template <class Bytes>
void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
template <class Bytes>
void put64(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void wr64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint64_t get64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
}
std::size_t padded8(std::size_t n) { return (n + 7) / 8 * 8; }
std::uint64_t aligned(std::uint64_t n) { return (n + kFrameAlign - 1) / kFrameAlign * kFrameAlign; }

// A word at a time: pages pass through here on every change.
std::uint64_t check(std::uint64_t seed, const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ seed;
    auto mix = [&](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    std::uint64_t last = n;
    for (; i < n; ++i) last = last << 8 | p[i];
    mix(last);
    return h;
}

std::uint64_t slotCheck(const unsigned char* slot) { return check(0x4A524E4CULL, slot, 16); }
std::uint64_t afterCheck(const unsigned char* p, std::size_t n) { return check(0x4146544552ULL, p, n); }
std::uint64_t frameCheck(std::uint64_t nonce, std::uint32_t seq, std::uint32_t len, const unsigned char* p) {
    return check(nonce ^ ((std::uint64_t(seq) << 32 | len) * 0xD6E8FEB86659FD93ULL), p, len);
}

// The first frame's offset as a slot holds it: its page.
std::uint32_t pageOf(std::uint64_t first) { return static_cast<std::uint32_t>(first / kFrameAlign); }
std::uint64_t firstOf(const unsigned char* slot) { return std::uint64_t(rd32(slot + 12)) * kFrameAlign; }

void putSlot(std::vector<unsigned char>& out, std::uint64_t nonce, std::uint32_t frames, std::uint64_t first) {
    const std::size_t at = out.size();
    put64(out, nonce);
    put32(out, frames);
    put32(out, pageOf(first));
    put64(out, slotCheck(&out[at]));
}

// Unique to each change of any process, before or after a restart: a random start for
// the process, then the next of a sequence that repeats no value.
std::uint64_t freshNonce() {
    static std::atomic<std::uint64_t> next = [] {
        std::uint64_t seed = 0;
        if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != ssize_t(sizeof seed))
            seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                   (std::uint64_t(::getpid()) << 40);
        return seed;
    }();
    std::uint64_t z = next.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The journal's first bytes are mapped for reading: the look whether it holds a change,
// made before reads from the files, then costs no system call. Writes go through the
// descriptor: a write into a mapped page of the file the disk has not yet allocated can
// fail only by a signal. The mapping shares the page cache with every process.
constexpr std::size_t kMapped = 64 * 1024;

// A file just made (its header) is kept whole by the first change that writes to it, up
// to this size.
constexpr std::uint64_t kMadeKeptWhole = 64 * 1024;


std::string journalPathFor(const std::string& table) {
    fs::path p(table);
    std::string ext = p.extension().string();
    bool lower = !ext.empty() && std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    p.replace_extension(lower ? ".jnl" : ".JNL");
    return p.string();
}

struct Entry {
    Kind kind;
    std::string name;
    std::uint64_t off;
    const unsigned char* bytes;
    std::size_t len;
};

// Whether a frame of the change lies at `at`, and its length.
bool frameAt(const std::vector<unsigned char>& f, std::size_t at, std::uint64_t nonce, std::uint32_t& seq,
             std::uint32_t& len) {
    if (at + kFrameHead > f.size()) return false;
    seq = rd32(&f[at]);
    len = rd32(&f[at + 4]);
    if (len > f.size() - at - kFrameHead) return false;
    return get64(&f[at + 8]) == frameCheck(nonce, seq, len, &f[at + kFrameHead]);
}

[[noreturn]] void refuse(const std::string& journal, const std::string& what) {
    throw Error(journal, "the journal is damaged (" + what +
                             "): the table, its memo file and its indexes were left as they are");
}

// What the first 8 bytes of a journal file say: a magic (this version's, or an earlier
// one's in a journal it left), or zeros (a file just made, a change marked done), which
// hold no change. The magic of a later version, or any other bytes, are no journal this
// one may read, nor one it may take as empty (the header is written whole: see above).
enum class Opening { Empty, Known, Unknown };
Opening openingOf(const unsigned char* head) {
    for (const char* magic : {kMagic, kPagedMagic, kPackedMagic, kOldMagic})
        if (std::memcmp(head, magic, 8) == 0) return Opening::Known;
    return std::all_of(head, head + 8, [](unsigned char c) { return c == 0; }) ? Opening::Empty : Opening::Unknown;
}

// A journal whose first bytes openingOf finds unknown, refused and kept.
[[noreturn]] void refuseUnknown(const std::string& journal, const unsigned char* head) {
    if (std::memcmp(head, kMagic, 7) == 0 && head[7] > static_cast<unsigned char>(kMagic[7]))
        throw Error(journal, "the journal was written by a later version of the program (format " +
                                 std::string(1, static_cast<char>(head[7])) +
                                 "), which this one can't read: the table, its memo file and its indexes were left "
                                 "as they are; open the table with that version or a later one, which settles it");
    refuse(journal, "its first bytes are no journal's");
}

// Whether a whole count slot among the first `n` bytes of a journal file counts a frame.
// A file cut short that counts none never guarded an overwrite: its first count follows
// a sync of the file made at its full size, so only a power cut before that sync leaves
// it short (its size lost, the bytes of its first frame kept).
const unsigned char* countingSlot(const unsigned char* f, std::size_t n) {
    for (std::size_t at : kSlotAt)
        if (at + kSlotSize <= n && get64(f + at + 16) == slotCheck(f + at) && rd32(f + at + 8) > 0) return f + at;
    return nullptr;
}
bool countsFrames(const unsigned char* f, std::size_t n) { return countingSlot(f, n) != nullptr; }

// The entries of a whole frame, the `len` bytes at `p` after its head, appended to `out`.
void readEntries(const unsigned char* p, std::uint32_t len, bool current, const std::string& journal,
                 std::vector<Entry>& out) {
    const unsigned char* end = p + len;
    while (p < end) {
        if (end - p < 14) refuse(journal, "an entry runs past its frame");
        Kind kind = static_cast<Kind>(p[0]);
        std::size_t nameLen = p[1];
        if (std::size_t(end - p) < 14 + nameLen) refuse(journal, "an entry runs past its frame");
        std::string name(reinterpret_cast<const char*>(p + 2), nameLen);
        std::uint64_t off = get64(p + 2 + nameLen);
        std::size_t n = rd32(p + 10 + nameLen);
        p += 14 + nameLen;
        if (n > std::size_t(end - p)) refuse(journal, "an entry runs past its frame");
        const bool known = kind == Bytes || kind == IndexHeader || kind == Size || kind == Rename || kind == Group ||
                           (current && ((kind == After && n == 12) || kind == SizeAfter));
        if (!known || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            refuse(journal, "an entry of an unknown kind or file");
        out.push_back({kind, std::move(name), off, p, n});
        p += n;
    }
}

// A header that counts no frame, of a change whose one frame says what it leaves: such a
// frame's count is written without a sync (see above), so a power cut may have lost it
// after the frame was synced and overwrites had begun. The frame found whole counts;
// a recovery then keeps the change or takes it back, and taking back what was never
// overwritten writes the same bytes. A frame not whole never guarded an overwrite.
std::vector<Entry> uncountedSmallChange(const std::vector<unsigned char>& f, const std::string& journal) {
    for (std::size_t at : kSlotAt) {
        const unsigned char* slot = &f[at];
        if (get64(slot + 16) != slotCheck(slot)) continue;
        std::uint32_t seq = 0, len = 0;
        const std::size_t first = static_cast<std::size_t>(firstOf(slot));
        if (first < kHeaderSize || !frameAt(f, first, get64(slot), seq, len) || seq != 0) continue;
        std::vector<Entry> out;
        readEntries(&f[first + kFrameHead], len, true, journal, out);
        if (std::any_of(out.begin(), out.end(), [](const Entry& e) { return e.kind == After; })) return out;
    }
    return {};
}

// The entries of the change a journal file holds: none where no slot is whole (the
// change's first frame never guarded an overwrite). Every counted frame must be whole;
// what follows the last is ignored. Anything else is refused.
std::vector<Entry> parse(const std::vector<unsigned char>& f, const std::string& journal, std::size_t minSize) {
    std::vector<Entry> out;
    if (f.size() < 8) return out;  // see openFile
    if (openingOf(f.data()) == Opening::Unknown) refuseUnknown(journal, f.data());
    if (std::memcmp(f.data(), kOldMagic, 8) == 0) refuse(journal, "written by an older version of the program");
    const bool packed = std::memcmp(f.data(), kPackedMagic, 8) == 0;
    const bool paged = std::memcmp(f.data(), kPagedMagic, 8) == 0;
    const bool current = std::memcmp(f.data(), kMagic, 8) == 0;
    if (!packed && !paged && !current) return out;
    if (f.size() < minSize) {
        if (countsFrames(f.data(), f.size())) refuse(journal, "the file is cut short");
        return out;  // cut before its first sync: see countsFrames
    }
    // A slot counting no frame is the header of a change that never counted one, written
    // over the header of the change before (see above): it counts nothing.
    std::uint64_t nonce = 0, first = kHeaderSize;
    std::uint32_t counted = 0;
    bool any = false;
    const unsigned char* whole = nullptr;
    int zeroed = 0;
    for (std::size_t at : kSlotAt) {
        const unsigned char* slot = &f[at];
        if (get64(slot + 16) != slotCheck(slot)) {
            if (std::any_of(slot, slot + kSlotSize, [](unsigned char c) { return c != 0; }))
                refuse(journal, "a count slot is torn within the header");
            ++zeroed;
            continue;
        }
        whole = slot;
        if (rd32(slot + 8) == 0) continue;
        const std::uint64_t n = get64(slot);
        const std::uint64_t from = current ? firstOf(slot) : kHeaderSize;
        if (any && (n != nonce || from != first)) refuse(journal, "its count slots belong to two changes");
        nonce = n;
        first = from;
        counted = std::max(counted, rd32(slot + 8));
        any = true;
    }
    // This version writes its header whole, both slots in it, and a count only once the
    // frame it counts is synced: under its magic a slot of zeros is a count a power cut
    // lost as zeros, beside a whole slot whose change's first frame is whole.
    if (current && zeroed > 0) {
        std::uint32_t seq = 0, len = 0;
        if (!whole || !frameAt(f, static_cast<std::size_t>(firstOf(whole)), get64(whole), seq, len) || seq != 0)
            refuse(journal, "a count slot is torn within the header, and no frame of its change is whole");
    }
    if (!any) return current ? uncountedSmallChange(f, journal) : out;
    std::size_t at = static_cast<std::size_t>(first);
    for (std::uint32_t want = 0; want < counted; ++want) {
        std::uint32_t seq = 0, len = 0;
        if (!frameAt(f, at, nonce, seq, len) || seq != want)
            refuse(journal, "frame " + std::to_string(want + 1) + " of " + std::to_string(counted) + " is not whole");
        readEntries(&f[at + kFrameHead], len, current, journal, out);
        at = packed ? at + kFrameHead + padded8(len) : aligned(at + kFrameHead + len);
    }
    return out;
}

// The files a recovery wrote, synced at the same time.
void syncFiles(const std::map<std::string, FileHandle>& files, const std::string& dir) {
    if (!syncedChanges()) return;
    std::vector<FileToSync> each;
    for (const auto& [name, fh] : files) each.push_back({&fh, (fs::path(dir) / name).string()});
    syncTogether(each);
}

// Whether the change whose entries these are says what it leaves, and the files are so.
bool leftWhole(const std::vector<Entry>& entries, const std::map<std::string, FileHandle>& files,
               const std::string& dir) {
    bool says = false;
    std::vector<unsigned char> now;
    for (const Entry& e : entries) {
        if (e.kind != After && e.kind != SizeAfter) continue;
        says = true;
        const std::string path = (fs::path(dir) / e.name).string();
        const FileHandle& fh = files.at(e.name);
        if (e.kind == SizeAfter) {
            if (fh.size(path) != e.off) return false;
            continue;
        }
        now.resize(rd32(e.bytes));
        if (fh.preadSome(now.data(), now.size(), e.off, path) != now.size() ||
            afterCheck(now.data(), now.size()) != get64(e.bytes + 4))
            return false;
    }
    return says;
}

// A journal whose last change was marked done unsynced (its slots still count a frame)
// gets its mark whole and synced, before it is removed (see above).
void settleDone(const FileHandle& fd, const std::string& path) {
    unsigned char head[kHeaderSize] = {};
    if (fd.preadSome(head, sizeof head, 0, path) != sizeof head || openingOf(head) != Opening::Empty ||
        !countsFrames(head, sizeof head))
        return;
    static const unsigned char none[kHeaderSize] = {};
    fd.pwrite(none, sizeof none, 0, path);
    fd.syncIfDurable(path);
}

// The file `fd` opened at `path` as an entry to remove by (os::removeSeen).
os::Entry entryOf(const FileHandle& fd, const std::string& path) {
    struct stat st{};
    if (::fstat(fd.fd(), &st) != 0) throw Error(path, std::string("stat failed: ") + std::strerror(errno));
    return os::Entry::of(st);
}

// What a journal holds of its table after its header (see above): the table's file name,
// then what the table was before the change.
constexpr std::size_t kOwnerAt = kHeaderSize;
constexpr char kOwnerTag[8] = {'V', 'E', 'Q', 'T', 'A', 'B', 'L', 'E'};
constexpr std::size_t kOwnerMost = sizeof kOwnerTag + 1 + 255 + 8;
constexpr char kStoodTag[8] = {'V', 'E', 'Q', 'S', 'T', 'A', 'N', 'D'};
// What follows the tag of what the table was: the change's nonce, the check of the table
// before it, the length of the table's path.
constexpr std::size_t kStoodFixed = sizeof kStoodTag + 8 + 8 + 2;
// The longest path of the table that record names; a longer one is left out of it.
constexpr std::size_t kStoodPathMost = 1024;
static_assert(kOwnerAt + kOwnerMost + kStoodFixed + kStoodPathMost + 8 <= kFrameAlign,
              "what the journal holds of its table lies before the page of its first frame");
// The bytes at each end of a table that the check of what it was reads.
constexpr std::uint64_t kStoodEnd = 4096;
std::uint64_t ownerCheck(const unsigned char* p, std::size_t len) { return check(0x4F574E4552ULL, p, len); }

// What a journal says of its table.
struct Owner {
    std::string name;         // the table's file name; empty where it names none
    bool stood = false;       // it says what the table was before a change:
    std::uint64_t nonce = 0;  //   that change's nonce,
    std::uint64_t was = 0;    //   the table then (tableAsItStood),
    std::string path;         //   the table's path as its writer named it (empty: too long)
};

// What the `n` bytes at `p`, read from kOwnerAt, say of the journal's table.
Owner ownerIn(const unsigned char* p, std::size_t n) {
    Owner o;
    if (n < sizeof kOwnerTag + 1 || std::memcmp(p, kOwnerTag, sizeof kOwnerTag) != 0) return o;
    const std::size_t len = p[sizeof kOwnerTag];
    const unsigned char* name = p + sizeof kOwnerTag + 1;
    if (len == 0 || n < sizeof kOwnerTag + 1 + len + 8 || get64(name + len) != ownerCheck(name, len)) return o;
    o.name.assign(reinterpret_cast<const char*>(name), len);
    const unsigned char* stood = name + len + 8;
    const std::size_t left = n - static_cast<std::size_t>(stood - p);
    if (left < kStoodFixed + 8 || std::memcmp(stood, kStoodTag, sizeof kStoodTag) != 0) return o;
    const std::size_t pathLen = rd16(stood + kStoodFixed - 2);
    if (left < kStoodFixed + pathLen + 8 ||
        get64(stood + kStoodFixed + pathLen) != ownerCheck(stood + sizeof kStoodTag, kStoodFixed - sizeof kStoodTag + pathLen))
        return o;
    o.stood = true;
    o.nonce = get64(stood + sizeof kStoodTag);
    o.was = get64(stood + sizeof kStoodTag + 8);
    o.path.assign(reinterpret_cast<const char*>(stood + kStoodFixed), pathLen);
    return o;
}

// The header `header` (kHeaderSize bytes) followed by the name of the table `table` and
// what it was before the change of nonce `nonce`: `was` (tableAsItStood).
std::vector<unsigned char> headerNaming(const unsigned char* header, const std::string& table, std::uint64_t nonce,
                                        std::uint64_t was) {
    const std::string name = fs::path(table).filename().string();
    std::vector<unsigned char> out(header, header + kHeaderSize);
    out.insert(out.end(), kOwnerTag, kOwnerTag + sizeof kOwnerTag);
    out.push_back(static_cast<unsigned char>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    put64(out, ownerCheck(out.data() + kOwnerAt + sizeof kOwnerTag + 1, name.size()));
    const std::size_t stood = out.size();
    out.insert(out.end(), kStoodTag, kStoodTag + sizeof kStoodTag);
    put64(out, nonce);
    put64(out, was);
    const std::string path = table.size() <= kStoodPathMost ? table : std::string();
    out.push_back(static_cast<unsigned char>(path.size()));
    out.push_back(static_cast<unsigned char>(path.size() >> 8));
    out.insert(out.end(), path.begin(), path.end());
    put64(out, ownerCheck(&out[stood + sizeof kStoodTag], out.size() - stood - sizeof kStoodTag));
    return out;
}

// The file name of the table the journal `fd` names; empty where it names none.
std::string tableNamed(const FileHandle& fd, const std::string& path) {
    unsigned char record[kOwnerMost] = {};
    return ownerIn(record, fd.preadSome(record, sizeof record, kOwnerAt, path)).name;
}

// What the table `table` (its descriptor `fd`) was before the change whose entries are
// `entries`: a check of its size and of the bytes at its start and its end (kStoodEnd each)
// as the change's originals put them back, read from the table where it kept none. Its
// last byte is left out: a rollback puts the end-of-file mark there as the mark it should
// be, whatever stood there. The same in the table the change was made on, whether or not
// the change reached it, and in a copy of the table with its journal (a backup restored
// anywhere); another table of the name (in another folder, or put at the name since)
// differs from it in its size or in those bytes.
std::uint64_t tableAsItStood(const FileHandle& fd, const std::string& table, const std::vector<Entry>& entries) {
    const std::string name = fs::path(table).filename().string();
    const auto sized = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.kind == Size && e.name == name; });
    const std::uint64_t size = sized != entries.end() ? sized->off : fd.size(table);
    const std::uint64_t end = size > 0 ? size - 1 : 0, headEnd = std::min(end, kStoodEnd);
    std::vector<unsigned char> bytes;
    put64(bytes, size);
    const auto asItStood = [&](std::uint64_t from, std::uint64_t to) {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(to - from), 0);
        fd.preadSome(&bytes[at], static_cast<std::size_t>(to - from), from, table);
        // The earliest entry of a range holds its original: the latest first, as a rollback.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->kind != Bytes || it->name != name) continue;
            const std::uint64_t lo = std::max(from, it->off), hi = std::min<std::uint64_t>(to, it->off + it->len);
            if (lo < hi) std::memcpy(&bytes[at + (lo - from)], it->bytes + (lo - it->off), static_cast<std::size_t>(hi - lo));
        }
    };
    asItStood(0, headEnd);
    asItStood(std::max(headEnd, end > kStoodEnd ? end - kStoodEnd : 0), end);
    return check(0x53544F4F44ULL, bytes.data(), bytes.size());
}

// A change another process left is rolled back, or kept, only in the table it was made
// on: what its journal `f` says that table was (tableAsItStood) must be what the table
// `table` (its descriptor `fd`) was, as the change's `entries` put it back. A journal
// moved here from a table of the same file name in another folder, and one left beside a
// table that another file took the place of since, are refused, naming both, and nothing
// is written. A journal that says nothing of what its table was (an earlier version's), or
// says it of an earlier change (a later one written by an earlier version), is taken by
// its names, as that version took it.
void requireTableItWasMadeOn(const std::vector<unsigned char>& f, const std::vector<Entry>& entries,
                             const FileHandle& fd, const std::string& table, const std::string& journal) {
    if (f.size() <= kOwnerAt) return;
    const Owner owner = ownerIn(&f[kOwnerAt], f.size() - kOwnerAt);
    const bool ofThisChange = owner.stood && std::any_of(std::begin(kSlotAt), std::end(kSlotAt), [&](std::size_t at) {
        return get64(&f[at + 16]) == slotCheck(&f[at]) && get64(&f[at]) == owner.nonce;
    });
    if (!ofThisChange || tableAsItStood(fd, table, entries) == owner.was) return;
    if (!owner.path.empty() && owner.path != table) refuseJournalOfAnother(journal, owner.path);
    refuseJournalOfReplaced(journal);
}

// Whose the journal `fd` found at `path`, the journal's name of the table `table`, is.
// A journal is its own table's: a second name at its name is another file's (the journal
// of another table, whose change lock lies on that table: written through here, each
// opener would take the other's running change for a dead one and roll it back), or its
// own given a name where another table's journal is looked for; and a journal naming
// another table is that table's, moved here (as a member may in the office's folder).
// One that went from its name since it was opened (the table's last opener removing it at
// that moment, outside the change lock every later change takes) is nobody's second name:
// Gone, and the name is looked at again. A placing of the journal in progress (a removal
// putting it back on a share that can't rename without replacing) is its own (os::namesOf).
// Every look at a journal's name asks this.
struct Whose {
    enum { Own, SecondName, Another, Gone } is = Own;
    std::string other;  // the file's other name, or the table it names
};
Whose whoseJournal(const FileHandle& fd, const std::string& path, const std::string& table) {
    struct stat st{};
    if (::fstat(fd.fd(), &st) != 0) throw Error(path, std::string("cannot open the journal: ") + std::strerror(errno));
    switch (os::namesOf(fd.fd(), path)) {
    case os::Names::Gone: return {Whose::Gone, {}};
    case os::Names::Second: return {Whose::SecondName, os::otherNameBeside(path, os::Entry::of(st))};
    case os::Names::Sole: break;
    }
    const std::string named = tableNamed(fd, path);
    const fs::path own(table);
    if (named.empty() || named == own.filename().string()) return {};
    return {Whose::Another, (own.parent_path() / named).string()};
}

// The refusal of a journal that whoseJournal finds not its table's, naming both names.
[[noreturn]] void refuseNotOwn(const Whose& whose, const std::string& path) {
    if (whose.is == Whose::Another) refuseJournalOfAnother(path, whose.other);
    refuseSecondName(path, whose.other);
}

// Makes the renames of a switch of files not yet made (a work file gone was renamed).
void completeRenames(const std::vector<Entry>& entries, const std::string& dir, const std::string& journal) {
    auto where = [&](const std::string& name) { return (fs::path(dir) / name).string(); };
    for (const Entry& e : entries) {
        if (e.kind != Rename) continue;
        std::string targetName(reinterpret_cast<const char*>(e.bytes), e.len);
        if (targetName.empty() || targetName.find('/') != std::string::npos || targetName == "..")
            refuse(journal, "a rename to no file of the folder");
    }
    for (const Entry& e : entries) {
        if (e.kind != Rename) continue;
        std::string work = where(e.name);
        std::string target = where(std::string(reinterpret_cast<const char*>(e.bytes), e.len));
        struct stat st{};
        if (::stat(work.c_str(), &st) != 0) continue;
        if (testing::beforeWrite) testing::beforeWrite();
        if (os::replaceEntry(work, target) != 0)
            throw Error(target, std::string("cannot put the new file in place: ") + std::strerror(errno));
    }
    syncFolder(dir);
}

}  // namespace

Journal::Journal(const std::string& tablePath, const FileHandle& lockFile, bool shared, bool workCopy, bool scratch)
    : table_(tablePath), path_(journalPathFor(tablePath)), lockFile_(lockFile), shared_(shared), nonce_(freshNonce()),
      direct_((workCopy || scratch) && !shared), scratch_(scratch && !shared) {
    fs::path p(path_);
    dir_ = p.has_parent_path() ? p.parent_path().string() : ".";
}

Journal::~Journal() {
    if (locked_) unlock();
    unmap();
}

void Journal::unmap() {
    if (map_) ::munmap(map_, kMapped);
    map_ = nullptr;
}

void Journal::closeFile() {
    unmap();
    nameDurable_ = false;
    fd_.close();
    uncached_.close();
    uncachedRefused_ = false;
}

// --- a change -----------------------------------------------------------------------------

Journal::Scope::Scope(Journal& j) : j_(j), uncaught_(std::uncaught_exceptions()) { j_.begin(); }

Journal::Scope::~Scope() noexcept(false) {
    bool failed = std::uncaught_exceptions() > uncaught_;
    if (!failed) {
        j_.end(false);
        return;
    }
    try {
        j_.end(true);
    } catch (...) {
        // the failure being thrown is the one to report
    }
}

void Journal::begin() {
    if (depth_++ > 0 || !shared_) return;
    lock();
    try {
        // The last opener to close removes the file, under this lock and only while no
        // other opener holds the table: a file opened before we held the lock may have
        // gone just before we opened the table (a writer holding a removed one opens the
        // one in its place); once looked at under the lock, it stays while we are open.
        if (fd_ && !confirmed_) {
            struct stat st{};
            if (::fstat(fd_.fd(), &st) != 0 || st.st_nlink == 0) closeFile();
            confirmed_ = true;
        }
        if (holdsChange()) rollback(true);  // its process died: we hold the lock it held
    } catch (...) {
        --depth_;
        unlock();
        throw;
    }
}

void Journal::end(bool failed) {
    if (depth_ == 0) return;
    if (--depth_ > 0 || !shared_) {
        if (depth_ == 0 && commitDue_ && !failed) {
            commitOrUndo();
            return;
        }
        // Between the writes of a long change (no lock of an index held here): what it
        // holds goes out when it grows large. After a failure an exclusive opener's change
        // stays open until the next flush commits it (a TableChange takes it back).
        if (!failed && held_ > testing::heldLimit) spill();
        return;
    }
    struct Unlock {
        Journal& j;
        ~Unlock() { j.unlock(); }
    } unlock{*this};
    if (failed && held_ > 0) {
        // The held bytes go out and back: the rollback moves the indexes' counters past
        // the undone change, so every opener (this one too) drops what it cached of it.
        try {
            spill();
        } catch (...) {
            drop();
        }
    }
    if (failed) {
        rollbackRunning();
        return;
    }
    commitOrUndo();
}

// A change whose commit failed is undone: what reached the files goes back, what it
// held is dropped, and the failure goes on to the caller.
void Journal::commitOrUndo() {
    try {
        commit();
    } catch (...) {
        abandon();
        throw;
    }
}

void Journal::drop() {
    for (FileState& s : files_) s.held.clear();
    held_ = 0;
    ++drops_;
}

// Takes back a change that can't be committed. A rollback that fails too leaves the
// journal file full, for the next change of a shared opener or the next opener to roll
// back (an exclusive opener makes no change meanwhile: write); nothing of the change
// stays here.
void Journal::abandon() noexcept {
    try {
        rollbackRunning();
    } catch (...) {
        // the journal file stays as it is
    }
}

void Journal::lock() {
    lockFile_.waitLock(region::change, 1, true);
    locked_ = true;
}

void Journal::unlock() {
    if (!locked_) return;
    lockFile_.unlock(region::change, 1);
    locked_ = false;
}

Journal::FileState& Journal::state(const std::string& file, const FileHandle& fd) { return state(file, &fd, 0); }

Journal::FileState& Journal::state(const std::string& file, const FileHandle* fd, std::uint64_t size) {
    auto* found = const_cast<FileState*>(find(file));
    if (!found) {
        std::string_view name = file;
        if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
        if (name.size() > 255) throw Error(file, "the file name is too long for the journal");
        FileState s;
        s.name = name;
        s.size = fd ? fd->size(file) : size;
        s.made = !direct_ && durable() && isFileMade(dir_, s.name);
        if (!direct_) addEntry(Size, s.name, s.size, nullptr, 0);
        files_.push_back(std::move(s));
        found = &files_.back();
    }
    // A file just made, whose bytes may not be on the disk: kept whole (it is small), so
    // that a rollback puts back what it was made with.
    if (fd && found->made && !found->madeKept && found->size <= kMadeKeptWhole) {
        found->madeKept = true;
        std::vector<unsigned char> made(static_cast<std::size_t>(found->size));
        fd->pread(made.data(), made.size(), 0, file);
        keep(file, *fd, 0, made.data(), made.size());
    }
    if (fd && !found->own && (syncedChanges() || direct_)) {
        int copy = ::fcntl(fd->fd(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0) throw Error(file, std::string("cannot keep the file for the commit: ") + std::strerror(errno));
        found->own = FileHandle(copy);
    }
    return *found;
}

namespace {

// Whether `name` (no slash in it) is the last part of the path `file`.
bool namesFile(std::string_view name, std::string_view file) {
    return file.ends_with(name) && (file.size() == name.size() || file[file.size() - name.size() - 1] == '/');
}

// Whether the ranges `kept` (by offset) hold the original of every byte of [off, off + len)
// below `size`, the file's size before the change (the bytes past it are new: cutting the
// file back undoes them). Mostly the range before the offset holds it; ranges may overlap
// (a longer one kept after a shorter within it), so where it does not, every range before
// is asked.
bool keptWhole(const std::set<std::pair<std::uint64_t, std::size_t>>& kept, std::uint64_t size, std::uint64_t off,
               std::size_t len) {
    const std::uint64_t end = std::min<std::uint64_t>(off + len, size);
    while (off < end) {
        const auto after = kept.upper_bound({off, SIZE_MAX});
        if (after == kept.begin()) return false;
        std::uint64_t reach = std::prev(after)->first + std::prev(after)->second;
        if (reach <= off)
            for (auto it = kept.begin(); it != after; ++it) reach = std::max<std::uint64_t>(reach, it->first + it->second);
        if (reach <= off) return false;
        off = reach;
    }
    return true;
}

}  // namespace

// Each record read or written asks for its file: the one found last is tried first.
const Journal::FileState* Journal::find(const std::string& file) const {
    if (lastFound_ < files_.size() && namesFile(files_[lastFound_].name, file)) return &files_[lastFound_];
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (namesFile(files_[i].name, file)) {
            lastFound_ = i;
            return &files_[i];
        }
    return nullptr;
}

void Journal::addEntry(unsigned char kind, const std::string& name, std::uint64_t off, const void* bytes,
                       std::size_t len) {
    if (pending_.empty()) pending_.resize(frameRoom());
    pending_.push_back(kind);
    pending_.push_back(static_cast<unsigned char>(name.size()));
    pending_.insert(pending_.end(), name.begin(), name.end());
    put64(pending_, off);
    put32(pending_, static_cast<std::uint32_t>(len));
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (len) pending_.insert(pending_.end(), b, b + len);
    lastEntry_ = {};
}

void Journal::clearPending() {
    pending_.clear();
    lastEntry_ = {};
}

// A range that goes on where the last entry of the frame ends (a change writing record
// after record) lengthens that entry: one entry instead of one for each record.
bool Journal::lengthenLastEntry(const FileState& s, std::uint64_t off, const void* original, std::size_t len) {
    if (lastEntry_.file != &s || lastEntry_.end != off || pending_.size() != lastEntry_.bytesEnd) return false;
    if (len > UINT32_MAX - rd32(&pending_[lastEntry_.lenAt])) return false;
    const auto* b = static_cast<const unsigned char*>(original);
    pending_.insert(pending_.end(), b, b + len);
    wr32(&pending_[lastEntry_.lenAt], rd32(&pending_[lastEntry_.lenAt]) + static_cast<std::uint32_t>(len));
    lastEntry_.end += len;
    lastEntry_.bytesEnd = pending_.size();
    return true;
}

void Journal::grows(const std::string& file, const FileHandle& fd) { state(file, fd); }

void Journal::knowSize(const std::string& file, std::uint64_t size) { state(file, nullptr, size); }

void Journal::keep(const std::string& file, const FileHandle& fd, std::uint64_t off, const void* original,
                   std::size_t len, bool indexHeader) {
    if (direct_) return;
    FileState& s = state(file, fd);
    if (off >= s.size) return;  // new bytes: cutting the file back undoes them
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, s.size - off));
    if (indexHeader) s.index = true;
    // The kept ranges, those that meet joined: a range within one was kept already (what
    // it holds now is no original). Changes mostly go through a file from its start to its
    // end: the new range then follows the last.
    auto next = s.kept.upper_bound({off, SIZE_MAX});
    if (next != s.kept.begin()) {
        const auto prev = std::prev(next);
        if (prev->first + prev->second >= off + len) return;
        if (!indexHeader && prev->first + prev->second == off && lengthenLastEntry(s, off, original, len)) {
            auto joined = s.kept.extract(prev);
            joined.value().second += len;
            s.kept.insert(next, std::move(joined));
            return;
        }
    }
    s.kept.emplace_hint(next, off, len);
    addEntry(indexHeader ? IndexHeader : Bytes, s.name, off, original, len);
    if (!indexHeader) lastEntry_ = {&s, off + len, pending_.size() - len - 4, pending_.size()};
}

void Journal::overwrite(const std::string& file, const FileHandle& fd, std::uint64_t off, const void* bytes,
                        std::size_t len, SharedMap* map, std::uint64_t within) {
    if (spoiled_)
        throw Error(table_, "a change of this work file failed after part of it was written: the work file must be "
                            "made anew");
    FileState& s = state(file, fd);
    // Every byte a change writes over has its original in the journal first (keep): a
    // rollback puts back only what it kept, and what a journal says its table was before
    // the change (tableAsItStood) is read back through those originals.
    if (!direct_ && !keptWhole(s.kept, s.size, off, len))
        throw Error(file, "a write at offset " + std::to_string(off) + " without its original kept in the journal: refused");
    if (held_ == 0 && !direct_ && (!syncedChanges() || (shared_ && depth_ == 0))) {
        // Without syncs nothing orders the writes on the disk, and holding them would only
        // cost time: the frame goes first, for a process killed, and the write at once.
        // So too where no change of ours runs (a write outside any scope).
        write();
        if (map) map->write(fd, bytes, len, off, within, file);
        else fd.pwrite(bytes, len, off, file);
        return;
    }
    hold(s, off, static_cast<const unsigned char*>(bytes), len);
    // An exclusive opener's change may run long between its scopes.
    if (!shared_ && depth_ == 0 && held_ > testing::heldLimit) spill();
}

void Journal::hold(FileState& s, std::uint64_t off, const unsigned char* bytes, std::size_t len) {
    auto& held = s.held;
    const std::uint64_t end = off + len;
    auto next = held.upper_bound(off);
    // Within the range before, or going on from its end up to short of the next: that
    // range takes it, growing in place (appends, one record after the other).
    if (next != held.begin()) {
        auto prev = std::prev(next);
        std::vector<unsigned char>& b = prev->second;
        const std::uint64_t prevEnd = prev->first + b.size();
        if (off <= prevEnd && (next == held.end() || next->first >= end)) {
            if (off == prevEnd) {
                b.insert(b.end(), bytes, bytes + len);
                held_ += len;
                return;
            }
            if (end > prevEnd) {
                b.resize(static_cast<std::size_t>(end - prev->first));
                held_ += static_cast<std::size_t>(end - prevEnd);
            }
            std::memcpy(b.data() + (off - prev->first), bytes, len);
            return;
        }
    }
    // Else the ranges it overlaps become one with it.
    auto first = next;
    if (first != held.begin() && std::prev(first)->first + std::prev(first)->second.size() > off) --first;
    std::uint64_t start = off, stop = end;
    auto last = first;
    for (; last != held.end() && last->first < end; ++last) {
        start = std::min(start, last->first);
        stop = std::max<std::uint64_t>(stop, last->first + last->second.size());
    }
    std::vector<unsigned char> merged = std::move(spare_);
    spare_ = {};
    merged.assign(static_cast<std::size_t>(stop - start), 0);
    for (auto it = first; it != last; ++it) {
        std::memcpy(merged.data() + (it->first - start), it->second.data(), it->second.size());
        held_ -= it->second.size();
    }
    std::memcpy(merged.data() + (off - start), bytes, len);
    held.erase(first, last);
    held_ += merged.size();
    held.emplace(start, std::move(merged));
}

void Journal::patchHeld(const std::string& file, std::uint64_t off, void* buf, std::size_t len) const {
    const FileState* s = find(file);
    if (!s || s->held.empty()) return;
    auto it = s->held.upper_bound(off);
    if (it != s->held.begin()) --it;
    auto* out = static_cast<unsigned char*>(buf);
    for (; it != s->held.end() && it->first < off + len; ++it) {
        const std::uint64_t from = std::max(off, it->first);
        const std::uint64_t to = std::min<std::uint64_t>(off + len, it->first + it->second.size());
        if (from < to) std::memcpy(out + (from - off), it->second.data() + (from - it->first), to - from);
    }
}

std::uint64_t Journal::heldFrom(const std::string& file, std::uint64_t off) const {
    if (held_ == 0) return UINT64_MAX;
    const FileState* s = find(file);
    if (!s || s->held.empty()) return UINT64_MAX;
    auto it = s->held.upper_bound(off);
    if (it != s->held.begin() && std::prev(it)->first + std::prev(it)->second.size() > off) return off;
    return it == s->held.end() ? UINT64_MAX : it->first;
}

std::size_t Journal::readSome(const std::string& file, const FileHandle& fd, void* buf, std::size_t len,
                             std::uint64_t off) const {
    std::size_t got = fd.preadSome(buf, len, off, file);
    if (held_ == 0) return got;
    const FileState* s = find(file);
    if (!s || s->held.empty()) return got;
    const auto& last = *s->held.rbegin();
    const std::uint64_t end = last.first + last.second.size();
    if (end > off + got) {
        const auto there = static_cast<std::size_t>(std::min<std::uint64_t>(len, end - off));
        std::memset(static_cast<unsigned char*>(buf) + got, 0, there - got);
        got = there;
    }
    patchHeld(file, off, buf, got);
    return got;
}

void Journal::read(const std::string& file, const FileHandle& fd, void* buf, std::size_t len,
                   std::uint64_t off) const {
    if (readSome(file, fd, buf, len, off) != len) throw Error(file, "unexpected end of file");
}

std::uint64_t Journal::sizeOf(const std::string& file, const FileHandle& fd) const {
    std::uint64_t size = fd.size(file);
    if (held_ == 0) return size;
    const FileState* s = find(file);
    if (!s || s->held.empty()) return size;
    const auto& last = *s->held.rbegin();
    return std::max<std::uint64_t>(size, last.first + last.second.size());
}

// The held writes go to the files, each file's from its end to its start: a table's
// record count and an index's header land after what they point at. Readers of an index
// are kept out meanwhile, as a writer of its pages keeps them out.
void Journal::land() {
    for (FileState& s : files_) {
        if (s.held.empty()) continue;
        const std::string where = (fs::path(dir_) / s.name).string();
        const bool lockReaders = shared_ && s.index;
        if (lockReaders) s.own.waitLock(region::ntxUpdate, 1, true);
        struct Unlock {
            const FileState& s;
            bool locked;
            ~Unlock() {
                if (locked) s.own.unlock(region::ntxUpdate, 1);
            }
        } unlock{s, lockReaders};
        for (auto it = s.held.rbegin(); it != s.held.rend(); ++it)
            s.own.pwrite(it->second.data(), it->second.size(), it->first, where);
        for (auto& range : s.held)
            if (range.second.capacity() > spare_.capacity()) spare_.swap(range.second);
        s.held.clear();
    }
    held_ = 0;
}

// A change holding much puts out what it has, one synced frame first, and goes on.
void Journal::spill() {
    write();
    if (direct_ && held_ > 0) landedUnframed_ = true;
    land();
}

void Journal::keepFromFile(const std::string& file, const FileHandle& fd, std::uint64_t off, std::size_t len) {
    if (direct_) return;
    FileState& s = state(file, fd);
    if (off >= s.size) return;
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, s.size - off));
    std::vector<unsigned char> buf(len);
    fd.pread(buf.data(), len, off, file);
    keep(file, fd, off, buf.data(), len);
}

bool Journal::openFile(bool create) {
    if (fd_) return true;
    // Never through a link planted at its name (a write there would land in somebody
    // else's file). A journal this call makes gets the table's access rights where the
    // table is this user's own, else the folder's, taken from the table's open descriptor
    // (os::takeAccessRightsOfReplaced): whoever may change the table writes its journal.
    // Nor waited on: a fifo planted there is refused at once, as a second name of another
    // file is (refusePlanted), instead of being read as a damaged journal.
    // Each open decides by one look at the name (os::openLookedAt): what it refuses is
    // what it looked at, not what came to the name since.
    struct stat seen{};
    const auto lookOrMake = [&] {
        int raw = os::openLookedAt(path_, O_RDWR | O_CLOEXEC | O_NOFOLLOW, seen);
        if (raw < 0 && !create && errno == EACCES)
            raw = os::openLookedAt(path_, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, seen);
        // Made where nothing stands; where something came to the name meanwhile (another
        // program's journal, a colleague's plant), that is looked at, and made anew where
        // it went again before the look: a plant coming and going is met standing or passed.
        for (int round = 0; raw < 0 && create && errno == ENOENT && round < kMakeRounds; ++round) {
            raw = os::createNewFile(path_, O_RDWR | O_CLOEXEC, 0666);
            const os::ReplacedFile table = os::ReplacedFile::heldAs(lockFile_.fd());
            if (const int error = raw >= 0 ? os::takeAccessRightsOfReplaced(raw, table, table_) : 0) {
                // Only the file made here goes, while it still stands at the name.
                struct stat made{};
                if (::fstat(raw, &made) == 0) os::removeSeen(path_, os::Entry::of(made));
                ::close(raw);
                errno = error;
                return -1;
            }
            if (raw < 0 && errno == EEXIST) raw = os::openLookedAt(path_, O_RDWR | O_CLOEXEC | O_NOFOLLOW, seen);
        }
        return raw;
    };
    // A journal that is not its table's own (whoseJournal) is refused at once, whatever
    // the file holds, naming both names; one that went from its name meanwhile is looked
    // for again (the one at the name now, or none).
    FileHandle found;
    int raw = -1;
    for (int look = 0; look < kMakeRounds && !found; ++look) {
        raw = lookOrMake();
        if (raw < 0) break;
        found = FileHandle(raw);
        const Whose whose = whoseJournal(found, path_, table_);
        if (whose.is == Whose::Gone) {
            found.close();
            raw = -1;
            errno = ENOENT;
        } else if (whose.is != Whose::Own) {
            refuseNotOwn(whose, path_);
        }
    }
    if (raw < 0) {
        if (!create && errno == ENOENT) return false;
        const int error = errno;
        // What stands there is told where it is no file (a colleague's fifo, a link).
        if (S_ISLNK(seen.st_mode)) refuseLink(path_);
        if (seen.st_mode != 0 && !S_ISREG(seen.st_mode)) refusePlanted(path_, seen);
        throw Error(path_, std::string("cannot open the journal: ") + std::strerror(error));
    }
    fd_ = std::move(found);
    confirmed_ = locked_;  // opened under the change lock: no remover can be under way
    int mode = ::fcntl(raw, F_GETFL) & O_ACCMODE;
    // The file is made at its full size at once: shorter, it was cut, and what it held
    // may have guarded overwrites already made.
    std::uint64_t size = fd_.size(path_);
    if (size > 0 && size < kMapped) {
        unsigned char head[kHeaderSize] = {};
        const std::size_t got = fd_.preadSome(head, sizeof head, 0, path_);
        if (countsFrames(head, got)) {
            fd_.close();
            refuse(path_, "the file is cut short");
        }
        if (openingOf(head) == Opening::Unknown) {
            fd_.close();
            refuseUnknown(path_, head);
        }
        // Cut before its first sync, it guarded nothing (countsFrames): made anew.
        if (mode == O_RDWR) {
            fd_.truncate(0, path_);
            size = 0;
        }
    }
    // The file only grows while anyone may hold it; only an exclusive opener removes it.
    if (mode == O_RDWR && size == 0) {
        // A journal that could not be made at its full size is not kept open: written
        // into as it is, it would read as cut short at the next opening. The room of the
        // page read through the mapping is taken now: a hole read there on a full disk
        // ends the program.
        try {
            fd_.allocate(kMapped, static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)), path_);
        } catch (...) {
            fd_.close();
            throw;
        }
    }
    if (fd_.size(path_) >= kMapped) {
        void* m = ::mmap(nullptr, kMapped, PROT_READ, MAP_SHARED, raw, 0);
        if (m != MAP_FAILED) map_ = static_cast<unsigned char*>(m);
    }
    return true;
}

void Journal::put(const void* bytes, std::size_t len, std::uint64_t off) { fd_.pwrite(bytes, len, off, path_); }

void Journal::write() {
    if (!putFrame()) return;
    fd_.syncIfDurable(path_);
    makeNamesDurable();
    // Counted once whole on the disk, and the count on the disk before the first
    // overwrite the frame guards; a frame that says what its change leaves is taken
    // whole without its count (uncountedSmallChange), so its count waits for no sync.
    countFrame();
    if (!leavesKnown_) fd_.syncIfDurable(path_);
}

// A frame counts only once every name the change rests on survives a power failure: the
// journal's own (its folder synced once for each time this opener opened the file, since
// one found there may have been made by a process that died before its folder's sync),
// and the names this process made in the folder before (fileops.h: fileMade, nameMade).
void Journal::makeNamesDurable() {
    if (!durable()) return;
    std::set<std::string> keptWhole;
    for (const FileState& s : files_)
        if (s.madeKept) keptWhole.insert(s.name);
    makeNamesSafeIn(dir_, keptWhole, !nameDurable_);
    nameDurable_ = true;
}

// What the change kept since its last frame, as its next frame in the journal file (the
// header before the first): written, neither synced nor counted. Answers whether there
// was anything to write.
bool Journal::putFrame() {
    if (direct_) clearPending();  // no journal file: the originals are never needed
    if (pending_.empty()) return false;
    openFile(true);
    if (end_ == 0 && unmarked_) {  // this opener's last change, whole, still unmarked
        markEmpty();
        fd_.syncIfDurable(path_);
        unmarked_ = false;
    }
    // An exclusive opener's change whose rollback failed left the journal full: no new
    // change may take its place (its originals would be lost) nor build on what the failed
    // one left in the files. The next opener rolls it back.
    if (end_ == 0 && !shared_ && holdsChange())
        throw Error(path_, "a change that failed could not be taken back: the table must be closed and opened "
                           "again, which takes it back");
    const std::size_t room = frameRoom();
    const auto len = static_cast<std::uint32_t>(pending_.size() - room);
    if (end_ == 0) {  // the header, in the zeros addEntry left for it
        first_ = firstFrameAt(kFrameHead + len);
        std::memcpy(pending_.data(), kMagic, sizeof kMagic);
        frame_.clear();
        putSlot(frame_, nonce_, 0, first_);
        for (std::size_t at : kSlotAt) std::memcpy(pending_.data() + at, frame_.data(), kSlotSize);
    }
    unsigned char* head = pending_.data() + room - kFrameHead;
    wr32(head, frames_);
    wr32(head + 4, len);
    wr64(head + 8, frameCheck(nonce_, frames_, len, head + kFrameHead));
    if (end_ == 0) {
        // The header on its own, the frame from the start of the buffer (page-aligned for
        // a write past the page cache) at its place: a change makes as many writes
        // wherever its frame goes.
        std::vector<Entry> first;
        readEntries(pending_.data() + room, len, true, path_, first);
        const std::vector<unsigned char> header =
            headerNaming(pending_.data(), table_, nonce_, tableAsItStood(lockFile_, table_, first));
        put(header.data(), header.size(), 0);
        pending_.erase(pending_.begin(), pending_.begin() + kHeaderSize);
        end_ = first_;
    }
    // Zeros up to the next frame's place: a write past the page cache takes whole pages.
    pending_.resize(static_cast<std::size_t>(aligned(end_ + pending_.size()) - end_), 0);
    putFrameBytes(pending_.data(), pending_.size(), end_);
    end_ += pending_.size();
    ++frames_;
    clearPending();
    return true;
}

// Where the running change's first frame of `len` bytes goes: at the page after the
// header, unless the frame of the change before lies there, its done mark perhaps not yet
// on the disk (its slots still count it: see above); then at the first page after that
// frame.
std::uint64_t Journal::firstFrameAt(std::size_t len) {
    unsigned char head[kHeaderSize] = {};
    if (map_) std::memcpy(head, map_, sizeof head);
    else fd_.preadSome(head, sizeof head, 0, path_);
    const unsigned char* slot = countingSlot(head, sizeof head);
    if (!slot) return kFrameAlign;
    const std::uint64_t before = firstOf(slot);
    if (before >= aligned(kFrameAlign + len)) return kFrameAlign;
    unsigned char frame[kFrameHead] = {};
    fd_.preadSome(frame, sizeof frame, before, path_);
    return aligned(before + kFrameHead + rd32(frame + 4));
}

// The first frame follows the journal's header in the buffer, every frame its head.
std::size_t Journal::frameRoom() const { return (end_ == 0 ? kHeaderSize : 0) + kFrameHead; }

// A frame's bytes beyond the mapped first pages go past the page cache where the file
// system allows it (a local disk): a mapped page must never miss a write, and a network
// share's cache is its own business. Where the file system refuses such a write, the
// journal writes through the page cache from then on.
void Journal::putFrameBytes(const unsigned char* bytes, std::size_t len, std::uint64_t off) {
    const std::size_t cached = off < kMapped ? static_cast<std::size_t>(std::min<std::uint64_t>(len, kMapped - off)) : 0;
    if (cached > 0) put(bytes, cached, off);
    if (len == cached) return;
    bytes += cached;
    len -= cached;
    off += cached;
    if (uncachedOpen()) {
        try {
            uncached_.pwrite(bytes, len, off, path_);
            return;
        } catch (const Error&) {
            uncached_.close();
            uncachedRefused_ = true;  // a real failure fails again just below
        }
    }
    put(bytes, len, off);
}

bool Journal::uncachedOpen() {
    if (uncached_ || uncachedRefused_) return bool(uncached_);
    uncachedRefused_ = true;
    if (!fd_.onLocalFileSystem()) return false;
    uncached_ = fd_.reopen(O_WRONLY | O_DIRECT);
    if (!uncached_) return false;
    uncachedRefused_ = false;
    return true;
}

// The frames written so far counted, in the slot the previous count is not in.
void Journal::countFrame() {
    frame_.clear();
    putSlot(frame_, nonce_, frames_, first_);
    put(frame_.data(), frame_.size(), kSlotAt[frames_ % 2]);
}

// The first half of a commit: what the change kept goes into the journal as one synced
// frame, the held overwrites to the files, and the files are synced at the same time.
// The files' descriptors for this go once they are synced: calling again costs no
// second sync.
void Journal::prepareCommit() {
    if (held_ > 0) {
        if (frames_ == 0 && switches_.empty() && !direct_ && durable()) noteWhatItLeaves();
        write();
    }
    if (end_ == 0 && !direct_) return;
    land();
    landedUnframed_ = false;
    if (!durable()) return;
    std::vector<FileToSync> written;
    for (const FileState& s : files_)
        if (s.own) written.push_back({&s.own, (fs::path(dir_) / s.name).string()});
    syncTogether(written);
    for (FileState& s : files_) s.own = FileHandle();
}

void Journal::commit() {
    // Only a group's marker may decide renames made among other writes: without it a kill
    // after the first rename would leave a switched file beside undone bytes.
    if (!switches_.empty() && !joined_) throw Error(path_, "files switched within a change need the change's group");
    prepareCommit();
    if (!switches_.empty()) makeSwitches();
    if (end_ > 0 && leavesKnown_) {
        // The next change's first sync carries the mark to the disk. The change stands
        // once its files are synced: a mark that can't be written is tried once more as
        // an empty journal, synced; failing again it leaves a journal that a recovery
        // finds whole and keeps, and this opener marks it before its next change.
        try {
            markDone();
        } catch (const Error&) {
            markEmptyOrLeave();
        }
    } else if (end_ > 0) {
        // The overwrites are on the disk before the change is marked done, and the mark
        // before the change counts as done.
        markEmpty();
        fd_.syncIfDurable(path_);
    }
    reset();
    commitDue_ = false;
}

// What the change leaves, in its one frame: the check of each range it writes and each
// written file's size after it. Nothing of the change has reached the files yet.
void Journal::noteWhatItLeaves() {
    for (const FileState& s : files_) {
        if (s.held.empty()) continue;
        std::uint64_t size = s.own.size((fs::path(dir_) / s.name).string());
        for (const auto& [off, bytes] : s.held) {
            unsigned char range[12];
            wr32(range, static_cast<std::uint32_t>(bytes.size()));
            wr64(range + 4, afterCheck(bytes.data(), bytes.size()));
            addEntry(After, s.name, off, range, sizeof range);
            size = std::max<std::uint64_t>(size, off + bytes.size());
        }
        addEntry(SizeAfter, s.name, size, nullptr, 0);
    }
    leavesKnown_ = true;
}

void Journal::commitFlushed() {
    if (depth_ > 0) {
        commitDue_ = true;
        return;
    }
    commitOrUndo();
}

void Journal::takeBack() noexcept {
    if (shared_ || depth_ > 0) return;
    abandon();
}

void Journal::markEmpty() {
    static const unsigned char none[kHeaderSize] = {};
    put(none, sizeof none, 0);
}

void Journal::markEmptyOrLeave() noexcept {
    try {
        markEmpty();
        fd_.syncIfDurable(path_);
    } catch (const Error&) {
        unmarked_ = true;
    }
}

// The magic alone cleared: the slots stay, for the next change to find where the frame
// lies (firstFrameAt).
void Journal::markDone() {
    static const unsigned char none[sizeof kMagic] = {};
    put(none, sizeof none, 0);
}

void Journal::reset() {
    switches_.clear();
    joined_ = false;
    leavesKnown_ = false;
    first_ = 0;
    end_ = 0;
    frames_ = 0;
    clearPending();
    files_.clear();
    held_ = 0;
    spare_ = {};  // no memory kept between changes
    nonce_ = freshNonce();
}

void Journal::switchFiles(const std::vector<std::pair<std::string, std::string>>& renames) {
    switchNoted(renames, true);
}

void Journal::switchFiles(const FieldWritePass&, const std::vector<std::pair<std::string, std::string>>& renames) {
    switchNoted(renames, false);
}

void Journal::switchNoted(const std::vector<std::pair<std::string, std::string>>& renames, bool guard) {
    if (testing::beforeReplace && !renames.empty()) testing::beforeReplace(renames.front().second);
    try {
        noteSwitch(renames, true, guard);
        write();
        makeSwitches();
    } catch (...) {
        switches_.clear();  // the caller removes the work files
        throw;
    }
    commit();
}

void Journal::switchAtCommit(const std::vector<std::pair<std::string, std::string>>& renames) {
    noteSwitch(renames, true, true);
}

// The renames of a switch noted for the change's frame and its commit; `sync`: each work
// file synced first, since it is whole on the disk before the frame naming it may count.
void Journal::noteSwitch(const std::vector<std::pair<std::string, std::string>>& renames, bool sync, bool guard) {
    std::vector<FileHandle> works;
    std::vector<FileToSync> toSync;
    works.reserve(renames.size());
    for (const auto& [work, target] : renames) {
        const std::string w = fs::path(work).filename().string(), t = fs::path(target).filename().string();
        if (w.size() > 255 || t.size() > 255) throw Error(target, "the file name is too long for the journal");
        if (fs::path(work).parent_path() != fs::path(target).parent_path())
            throw Error(work, "a file switched in a change must lie in its target's folder");
        if (guard) requireGuardedFieldsKept(work, target);
        // The work file gets its rights now, from the file opened at the target's name, by
        // the descriptor of its making: the rename at the commit, or a recovery's, moves it
        // as it is.
        if (const int error = os::giveWorkFileRightsOfReplaced(work, os::ReplacedFile::openedAt(target), target))
            throw Error(work, std::string("cannot give the work file the rights of the file it replaces: ") +
                                  std::strerror(error));
        if (!sync || !durable()) continue;
        works.push_back(FileHandle::open(work, false));
        toSync.push_back({&works.back(), work});
    }
    syncTogether(toSync);
    for (const auto& [work, target] : renames) {
        const std::string t = fs::path(target).filename().string();
        addEntry(Rename, fs::path(work).filename().string(), 0, t.data(), t.size());
        switches_.push_back({work, target, os::lookAt(work)});
    }
}

void Journal::stageSwitch(const FieldWritePass&, const std::vector<std::pair<std::string, std::string>>& renames) {
    if (testing::beforeReplace && !renames.empty()) testing::beforeReplace(renames.front().second);
    noteSwitch(renames, false, false);
    putFrame();
}

void Journal::countSwitch() { countFrame(); }

void Journal::renameSwitch() { renameSwitches(); }

void Journal::endSwitch() {
    markEmpty();
    reset();
    removeFile();
}

void Journal::dropStagedSwitch() noexcept {
    dropSwitches();
    try {
        if (end_ > 0) markEmpty();
        reset();
        removeFile();
    } catch (...) {
        reset();  // an uncounted frame: whoever opens next finds no change in it
    }
}

void Journal::dropSwitches() noexcept {
    // Only the work file noted: another a colleague put at its name since stays.
    for (const Switch& sw : switches_) os::removeSeen(sw.work, sw.file);
    switches_.clear();
}

void Journal::makeSwitches() {
    renameSwitches();
    if (durable()) syncFolder(dir_);
}

void Journal::renameSwitches() {
    for (const Switch& sw : switches_) {
        if (testing::beforeWrite) testing::beforeWrite();
        if (os::replaceEntry(sw.work, sw.target) != 0)
            throw Error(sw.target, std::string("cannot put the new file in place: ") + std::strerror(errno));
    }
    switches_.clear();
}

void Journal::joinGroup(const std::string& markerPath) {
    if (markerPath.empty() || markerPath.size() > 4096) throw Error(path_, "no usable marker for the change group");
    if (end_ == 0 && held_ == 0 && switches_.empty()) return;  // nothing written: nothing to decide
    joined_ = true;
    // In the frame of the change's originals (or one after them) before any held write
    // lands, so that no recovery may keep a change it can't tie to its marker.
    addEntry(Group, "group", 0, markerPath.data(), markerPath.size());
    write();
    prepareCommit();
}

void Journal::rollbackRunning() {
    dropSwitches();    // noted for the commit, never made
    drop();            // held, never written
    clearPending();  // kept but not yet written: its overwrite never happened
    commitDue_ = false;
    if (end_ == 0) {
        reset();
        // A work copy's change that put out bytes early has no originals to put back.
        if (landedUnframed_) {
            landedUnframed_ = false;
            spoiled_ = true;
            throw Error(table_, "a change of this work file failed after part of it was written");
        }
        return;
    }
    try {
        rollback(false);
    } catch (...) {
        // Nothing of the change stays here: the journal file, still full, is left for the
        // next opener (write refuses a new change of this one meanwhile).
        reset();
        throw;
    }
}

// --- rolling back ---------------------------------------------------------------------------

bool Journal::holdsChange() {
    if (!fd_ && !openFile(false)) return false;
    // Anything but what holds no change: a journal this program can't read is refused
    // (by the rollback that follows), never ignored.
    if (map_) return openingOf(map_) != Opening::Empty;
    unsigned char head[8];
    return fd_.preadSome(head, sizeof head, 0, path_) == sizeof head && openingOf(head) != Opening::Empty;
}

// `mayKeep`: a change its process left (not one of ours whose commit failed), which is
// kept when the files are as it leaves them (see above).
void Journal::rollback(bool mayKeep) {
    std::vector<unsigned char> f(fd_.size(path_));
    fd_.pread(f.data(), f.size(), 0, path_);
    std::vector<Entry> entries = parse(f, path_, kMapped);
    auto where = [&](const std::string& name) { return (fs::path(dir_) / name).string(); };
    bool grouped = false;
    for (const Entry& e : entries) {
        if (e.kind != Group) continue;
        grouped = true;
        // A member of a change group: its marker existing means the group committed and
        // only the emptying of this journal was left undone.
        fs::path marker(std::string(reinterpret_cast<const char*>(e.bytes), e.len));
        if (marker.is_relative()) marker = fs::path(dir_) / marker;
        struct stat st{};
        if (::stat(marker.c_str(), &st) == 0) {
            completeRenames(entries, dir_, path_);
            markEmpty();
            fd_.syncIfDurable(path_);
            reset();
            return;
        }
    }
    const bool onlyRenames = std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.kind == Rename; });
    if (!grouped && !entries.empty() && onlyRenames) {
        // A switch to new files: the renames not yet done are done now.
        completeRenames(entries, dir_, path_);
        markEmpty();
        fd_.syncIfDurable(path_);
        reset();
        return;
    }
    if (mayKeep) requireTableItWasMadeOn(f, entries, lockFile_, table_, path_);
    // Every file is opened before anything is written back: a journal naming a file that
    // can't be opened leaves every file as it is.
    std::map<std::string, FileHandle> files;
    for (const Entry& e : entries) {
        // Renames among original bytes wait for a group's marker, which is missing: they
        // were never made.
        if (e.kind == Group || e.kind == Rename) continue;
        if (!files.count(e.name)) files.emplace(e.name, FileHandle::open(where(e.name), true));
    }
    if (mayKeep && leftWhole(entries, files, dir_)) {
        syncFiles(files, dir_);
        markEmpty();
        fd_.syncIfDurable(path_);
        unmarked_ = false;
        reset();
        return;
    }
    // Indexes are restored under their update lock: their readers must not see a page
    // half way back.
    std::vector<FileHandle*> locked;
    struct Unlock {
        std::vector<FileHandle*>& l;
        ~Unlock() {
            for (FileHandle* fh : l) fh->unlock(region::ntxUpdate, 1);
        }
    } unlockAll{locked};
    for (const Entry& e : entries) {
        if (e.kind != IndexHeader) continue;
        FileHandle& fh = files.at(e.name);
        if (std::find(locked.begin(), locked.end(), &fh) != locked.end()) continue;
        fh.waitLock(region::ntxUpdate, 1, true);
        locked.push_back(&fh);
    }
    // The earliest entry of a range holds its original: apply the latest first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        if (e.kind != Bytes && e.kind != IndexHeader) continue;
        FileHandle& fh = files.at(e.name);
        if (e.kind == IndexHeader && e.len == std::size_t(ntx::kPageSize)) {
            // Counter and change number move past both the undone and the kept state.
            unsigned char now[ntx::kPageSize] = {};
            fh.preadSome(now, sizeof now, 0, where(e.name));
            ntx::Stamp was = ntx::stampOf(now), before = ntx::stampOf(e.bytes);
            unsigned char page[ntx::kPageSize];
            std::memcpy(page, e.bytes, sizeof page);
            wr16(page + ntx::hdr::counter, std::uint16_t(std::max(was.counter, before.counter) + 1));
            std::uint64_t no = std::max(was.changeNo, before.changeNo) + 1;
            wr32(page + ntx::hdr::changeNo, std::uint32_t(no));
            wr32(page + ntx::hdr::changeNo + 4, std::uint32_t(no >> 32));
            fh.pwrite(page, sizeof page, e.off, where(e.name));
            continue;
        }
        fh.pwrite(e.bytes, e.len, e.off, where(e.name));
    }
    for (const Entry& e : entries) {
        if (e.kind != Size) continue;
        FileHandle& fh = files.at(e.name);
        if (fh.size(where(e.name)) > e.off) fh.truncate(e.off, where(e.name));
    }
    // The files are back on the disk before the journal lets them go; the work files of
    // renames the change never made go with it (this program's own: a gone program's go
    // with the sweep of left work files, which takes them from their maker first).
    syncFiles(files, dir_);
    for (const Entry& e : entries)
        if (e.kind == Rename) {
            if (testing::beforeWrite) testing::beforeWrite();
            os::removeOwnWork(where(e.name));
        }
    markEmpty();
    fd_.syncIfDurable(path_);
    reset();
}

bool Journal::recoverAtOpen(bool exclusive) {
    if (direct_) return false;
    if (exclusive) {
        if (!holdsChange()) return false;
        rollback(true);
        return true;
    }
    return recoverIfHot();
}

bool Journal::recoverIfHot() {
    if (direct_) return false;
    // Our own change, running, is no dead one (an exclusive opener's runs between commits).
    if (!shared_ || depth_ > 0 || end_ > 0) return false;
    if (!holdsChange()) return false;
    // A change is running or its process died: the change lock tells which. The lock is
    // taken on a descriptor of our own, so that a read-only opener can roll back too.
    const std::string& table = table_;
    FileHandle t;
    try {
        t = FileHandle::open(table, true);
    } catch (const Error& e) {
        // What stands at the table's name (a second name, a plant) is told as it is: no
        // write access would let the rollback through it.
        if (refusedForWhatStandsThere(e)) throw;
        throw Error(table, "an interrupted change must be rolled back, which needs write access to the table");
    }
    if (!t.tryLock(region::change, 1, true)) return false;  // it runs
    struct Unlock {
        FileHandle& t;
        ~Unlock() { t.unlock(region::change, 1); }
    } unlock{t};
    if (!holdsChange()) return false;  // its process finished it meanwhile
    rollback(true);
    return true;
}

bool Journal::tryLook() {
    if (locked_ || depth_ > 0) return false;
    // Two lookers may meet the change at once, each holding the lock the other's rollback
    // needs: a few rounds, then the look is left out. A rollback this opener may not make
    // (a table it only reads) leaves it out too: the next read that meets the change
    // tells why.
    for (int round = 0; round < 4; ++round) {
        if (!lockFile_.tryLock(region::change, 1, false)) return false;
        if (direct_ || !holdsChange()) return true;
        lockFile_.unlock(region::change, 1);
        try {
            recoverIfHot();
        } catch (const Error&) {
            return false;
        }
    }
    return false;
}

void Journal::settle(const std::string& tablePath, bool keep) {
    const std::string path = journalPathFor(tablePath);
    if (!os::lookAt(path).exists()) return;
    // One open decides, and only what it opened goes, while it still stands at the name
    // (os::removeSeen): a file that came there since stays.
    os::Entry opened;
    if (keep) {
        // A change a dead process left is rolled back first, through the journal opened
        // as every opener opens it: a plant or a second name at its name is refused.
        FileHandle table = FileHandle::open(tablePath, true);
        Journal j(tablePath, table, false);
        j.recoverAtOpen(true);
        if (!j.fd_ && !j.openFile(false)) return;
        // One this user may only read is left unmarked, as it was (its removal stands).
        if ((::fcntl(j.fd_.fd(), F_GETFL) & O_ACCMODE) == O_RDWR) settleDone(j.fd_, path);
        opened = entryOf(j.fd_, path);
        j.closeFile();
    } else {
        // Only a file of its own is marked done: a fifo or device planted at the name is
        // neither waited on nor written, and a second name (another table's journal) is
        // not written; each only loses this name.
        struct stat seen{};
        const int raw = os::openLookedAt(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, seen);
        if (raw >= 0) {
            const FileHandle journal(raw);
            const Whose whose = whoseJournal(journal, path, tablePath);
            // Another table's journal moved here has no other name: it stays as it is. One
            // gone from its name meanwhile is nothing to settle here.
            if (whose.is == Whose::Another || whose.is == Whose::Gone) return;
            if (whose.is == Whose::Own) settleDone(journal, path);
            opened = entryOf(journal, path);
        } else if (seen.st_mode != 0) {
            opened = os::Entry::of(seen);
        }
    }
    if (!opened.exists()) return;
    if (testing::beforeWrite) testing::beforeWrite();
    os::removeSeen(path, opened);
}

void Journal::holdOpen() {
    try {
        openFile(false);
    } catch (const Error&) {
        // Unreadable: each check tries again, and a change reports it.
    }
}

bool Journal::othersHaveItOpen() const {
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(region::open);
    fl.l_len = 1;
    return ::fcntl(lockFile_.fd(), F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

// A closer that others still have the table open beside is not the last: it leaves
// without queueing for the change lock behind their changes. Only one that may be the
// last looks again under the lock, where no opener can come meanwhile.
void Journal::removeIfLast() {
    if (!shared_ || !fd_ || othersHaveItOpen()) return;
    lock();
    struct Unlock {
        Journal& j;
        ~Unlock() { j.unlock(); }
    } unlock{*this};
    if (othersHaveItOpen()) return;
    removeFile();
}

void Journal::removeFile() {
    if (direct_) return;  // it never had a file
    if (holdsChange()) return;
    if (!fd_) return;
    settleDone(fd_, path_);
    // The file this opener holds goes, and only while it is the one at the name.
    const os::Entry held = entryOf(fd_, path_);
    closeFile();
    if (held.exists()) os::removeSeen(path_, held);
}

}  // namespace dbf
