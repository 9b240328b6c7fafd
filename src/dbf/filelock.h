#pragma once
// File descriptors and open-file-description locks (F_OFD_SETLK). Every lock of the
// engine lies in a region beyond any data, so readers are never blocked by it, and
// every lock answers at once. Two descriptors of one process conflict like two
// processes do, so two work areas on one table see each other's locks.
#include <cstdint>
#include <optional>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace dbf {

class Error;

// Lock regions (offsets far beyond the 2 GB a dBASE file can hold).
namespace region {
constexpr std::uint64_t open = 0x100000000ULL;        // read: shared opener, write: exclusive
constexpr std::uint64_t header = open + 1;             // a memo file's header updates
constexpr std::uint64_t change = open + 2;             // one change of a shared table at a time
constexpr std::uint64_t ntxUpdate = open + 0x1000;     // an index file's pages (see ntximpl.h)
constexpr std::uint64_t records = open + 0x10;         // + record number: record locks
constexpr std::uint64_t recordSpan = 0x100000000ULL;   // the table lock covers all of them
}  // namespace region

namespace testing {
// Called before every write, cut and rename of the engine's files (journal included):
// lets a test end the process at the Nth one.
extern void (*beforeWrite)();

// Sees every write and size change of the engine's files before it is made, and every
// sync once made: lets a test keep what a disk has not yet made safe and throw away
// what a power cut would lose.
class FileWatch {
public:
    virtual ~FileWatch() = default;
    virtual void write(int fd, std::uint64_t off, const void* bytes, std::size_t len) = 0;
    virtual void resize(int fd, std::uint64_t size) = 0;
    virtual void synced(int fd) = 0;
    // The whole file system that holds `fd` was synced (its files and folder entries):
    // a watch that keeps nothing unsynced has nothing to do.
    virtual void syncedAll(int /*fd*/) {}
};
extern FileWatch* watch;

// Whether a test counts or keeps the engine's writes (beforeWrite or watch set): the
// engine then makes them one after another, never from several threads. (Syncs made
// together tell the watch from the threads that make them.)
bool writesWatched();

// What each write path of the engine calls before the write (beforeWrite included).
void noteWrite(int fd, std::uint64_t off, const void* bytes, std::size_t len);
void noteResize(int fd, std::uint64_t size);
}  // namespace testing

// Whether changes reach the disk in the order that survives a power cut: each change's
// original bytes are synced before the files are overwritten, the overwrites before the
// change is marked done. On by default; a firm may turn it off for speed.
void setSyncedChanges(bool on);
bool syncedChanges();

// While it lives, this process's changes go without syncs; the setting before it comes
// back at its end. For files whose loss a crash can't make matter: work tables filled
// afresh, or copies that are brought to the disk together before they count.
class SyncsOff {
public:
    SyncsOff() : was_(syncedChanges()) { setSyncedChanges(false); }
    ~SyncsOff() { setSyncedChanges(was_); }
    SyncsOff(const SyncsOff&) = delete;
    SyncsOff& operator=(const SyncsOff&) = delete;

private:
    bool was_;
};

// The lock tries of this process that another opener refused (a record, the table, a
// change or an open held elsewhere), each retry counted: how often workstations had to
// wait for each other.
std::uint64_t refusedLockTries();

// A dbf::Error naming `path` and what stands there where `opened` (the descriptor's
// stat) is anything but a regular file: a fifo a colleague planted, a device, a folder.
// Nothing where it is a regular file.
void refusePlanted(const std::string& path, const struct stat& opened);
// The dbf::Error for a table's, index's or memo's file at `path` that has a second name
// (os::namesOf): another user may have made it a name of a file of his, or given the
// table's file a name elsewhere, and a write through it would reach that file.
[[noreturn]] void refuseFileWithSecondName(const std::string& path);
// The dbf::Error for a second name of another file found at `path` where a file of the
// program's own is looked for (a hard link to another table's file or journal at a
// journal's name), naming the file's other name `other` where it was found (empty where
// it lies elsewhere).
[[noreturn]] void refuseSecondName(const std::string& path, const std::string& other);
// The dbf::Error for a journal found at `path` that says it is the journal of the table
// `owner` (another table's, moved to this name): nothing was rolled back or written.
[[noreturn]] void refuseJournalOfAnother(const std::string& path, const std::string& owner);
// The dbf::Error for a journal found at `path` whose change was made on another file that
// stood at its table's name before the one there now: nothing was rolled back or written.
[[noreturn]] void refuseJournalOfReplaced(const std::string& path);
// The dbf::Error for a symbolic link at `path`, through which nothing is written.
[[noreturn]] void refuseLink(const std::string& path);
// Whether `e` is one of the refusals above: the file at its name was refused for what
// stands there (a fifo, a device, a link, a second name, another table's journal), not
// found damaged. No reorganisation mends it (it would rebuild over what stands there):
// whoever put it there takes it away.
bool refusedForWhatStandsThere(const Error& e);

// While one stands, a file below `folder` (a backup set's, which the program only reads
// and whose bytes the set's manifest vouches for) is read also where it has a second
// name, as a set kept in versions by hard links on the backup drive has. A write there,
// and every file elsewhere, is decided as ever (refuseFileWithSecondName).
class SecondNamesReadBelow {
public:
    explicit SecondNamesReadBelow(const std::string& folder);
    ~SecondNamesReadBelow();
    SecondNamesReadBelow(const SecondNamesReadBelow&) = delete;
    SecondNamesReadBelow& operator=(const SecondNamesReadBelow&) = delete;
};

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FileHandle& operator=(FileHandle&& o) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens for reading, or reading and writing. Throws dbf::Error naming `path`, for
    // writing also where a symbolic link stands at its name (never followed for a write;
    // the folders above may be links).
    // What stands at the name is looked at through the open descriptor, never waited on:
    // a fifo, a device or anything else but a regular file is refused at once
    // (refusePlanted), and so is a file with a second name (refuseFileWithSecondName).
    static FileHandle open(const std::string& path, bool write);
    // Another open file description of the same file, whatever its name now holds
    // (`flags` as for open(2)); an empty handle where the system refuses it. It shares
    // none of this one's locks: a mapping made through it keeps no lock alive. (The kernel
    // lets a dead process's mappings go when it frees the process's memory, which for a
    // process of several threads may come well after the process was reaped.)
    FileHandle reopen(int flags) const;
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void close();

    // Non-blocking; false when another opener's lock conflicts.
    bool tryLock(std::uint64_t start, std::uint64_t len, bool exclusive) const;
    // Whether another opener holds a lock in the region, without taking one: a look that
    // no other opener can meet as a lock.
    bool lockedElsewhere(std::uint64_t start, std::uint64_t len) const;
    // The region [first, last] of one lock another opener holds that meets the region
    // (the kernel names one, whichever it meets first), by the same look.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> lockElsewhere(std::uint64_t start,
                                                                         std::uint64_t len) const;
    // Waits; for the engine's own short holds (header updates).
    void waitLock(std::uint64_t start, std::uint64_t len, bool exclusive) const;
    void unlock(std::uint64_t start, std::uint64_t len) const;

    // Whole reads and writes at an offset; throw dbf::Error naming `path` on failure.
    // preadSome answers the bytes read (short at the end of the file).
    std::size_t preadSome(void* buf, std::size_t len, std::uint64_t off, const std::string& path) const;
    void pread(void* buf, std::size_t len, std::uint64_t off, const std::string& path) const;
    void pwrite(const void* buf, std::size_t len, std::uint64_t off, const std::string& path) const;
    void truncate(std::uint64_t size, const std::string& path) const;
    // Grows an empty file to `size` at once, its first `room` bytes taken on the disk
    // before, so that a full disk fails here and never later in a read of a mapped page
    // of them (a file system without the call just sizes it).
    void allocate(std::uint64_t size, std::uint64_t room, const std::string& path) const;
    std::uint64_t size(const std::string& path) const;
    void sync(const std::string& path) const;
    // sync() only while synced changes are on.
    void syncIfDurable(const std::string& path) const;
    // Syncs every file and folder of the file system that holds this file: one sync for
    // many files just written, cheaper than one each.
    void syncFileSystem(const std::string& path) const;
    // Whether every process that sees the file shares one page cache (a local disk, no
    // network share): only then can a mapping of it be read without a lock.
    bool onLocalFileSystem() const;

private:
    int fd_ = -1;
};

// Syncs each file of one change at the same time (os::together): a disk takes several
// together in less time than one after another. Returns once every sync has finished;
// then throws the failure of the first that failed, naming its file. `wholeFileSystem`:
// syncFileSystem() instead of sync() for each.
struct FileToSync {
    const FileHandle* file;
    std::string path;
};
void syncTogether(const std::vector<FileToSync>& files, bool wholeFileSystem = false);

// Holds a file open with a lock on its open region: shared for a user of the file,
// exclusive for one about to erase, rename or replace it.
class OpenClaim {
public:
    OpenClaim() = default;
    // Answers an empty claim when the lock is refused; throws for a missing file.
    static OpenClaim tryClaim(const std::string& path, bool exclusive);
    explicit operator bool() const { return static_cast<bool>(fd_); }
    void release() { fd_.close(); }
private:
    FileHandle fd_;
};

}  // namespace dbf
