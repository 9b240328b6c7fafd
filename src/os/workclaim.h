#pragma once
// The claim by which a work file tells whether the program that made it still lives.
// A work name carries its maker's letters (os::ownLetters), not its process number: two
// containers made from one image are each process 1, and a process number of another
// container or workstation is nobody's here, so "is that process still running" says
// nothing about a work file in a shared folder. What does: a lock its maker holds on it
// from its making (os::createNewFile, and so os::createWorkFile) until the name goes
// (os::removeEntry) or names something else (os::renameEntry: the file took the place
// of the one it was made for). The system lets the lock go with the program, however
// it ends. A sweep removes a left work file only while it holds that lock itself
// (LeftWorkFile), which no living maker lets it take.
#include <cstdint>
#include <functional>
#include <string>

namespace os {

// Where the maker's lock lies: beyond any byte of a table, index or memo file, apart
// from the engine's own lock regions (dbf/filelock.h).
inline constexpr std::uint64_t kMakerRegion = 0x100000003ULL;

// Whether the last part of `path` carries this program's letters: a work name of its own.
bool carriesOwnLetters(const std::string& path);

// The file `fd` this program has just made new at `path` held as its maker's. False
// where the name meanwhile named nothing or another file: a sweep of another program
// found the file before the lock was taken and removed it (the caller makes it anew).
bool holdAsMaker(int fd, const std::string& path);

// The file at `path` as this program made it, looked up before its name goes or comes
// to name something else (held: this program holds its maker's lock), and that lock let
// go once the change is made.
struct MadeFile {
    std::uint64_t device = 0, inode = 0;
    bool held = false;
    bool sameFile(const MadeFile& o) const { return held && o.held && device == o.device && inode == o.inode; }
};
MadeFile madeHere(const std::string& path);
void forgetMaker(const MadeFile& file);

// `change` run on the maker's descriptor of the file at `path` that this program made and
// holds, and its answer; ESRCH where `path` names no file this program holds so (another
// came to the name). What `change` changes is the file made, wherever its name went.
int changeMadeFile(const std::string& path, const std::function<int(int)>& change);

// Whether anyone holds the maker's lock of the file at `path`: its maker lives. A file
// that can't be looked at so (another user's this one may not read) counts as held;
// a missing one as not.
bool makerLives(const std::string& path);

// A left work file whose maker is gone, taken for its removal: the maker's lock held
// exclusively until this ends. Empty where the maker lives or the file is gone.
class LeftWorkFile {
public:
    static LeftWorkFile take(const std::string& path);
    LeftWorkFile() = default;
    LeftWorkFile(LeftWorkFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    LeftWorkFile& operator=(LeftWorkFile&&) = delete;
    LeftWorkFile(const LeftWorkFile&) = delete;
    ~LeftWorkFile();
    explicit operator bool() const { return fd_ >= 0; }

private:
    explicit LeftWorkFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace os
