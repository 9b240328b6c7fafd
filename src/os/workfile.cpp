#include "os/workfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "os/error.h"
#include "os/folderrights.h"
#include "os/listing.h"
#include "os/mounts.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "os/workclaim.h"

namespace os {

namespace testing {
std::function<void(const std::string&)> beforeNamesCounted, beforeWorkNameLooked;
}  // namespace testing

namespace {

struct Letters {
    std::mutex mutex;
    std::string text;  // none yet, or forgotten in a forked child
};

Letters& letters() {
    static Letters l;
    return l;
}

std::string drawLetters() {
    unsigned char random[16];
    for (std::size_t n = 0; n < sizeof random;) {
        const ssize_t r = ::getrandom(random + n, sizeof random - n, 0);
        if (r < 0 && errno != EINTR) throw Error("getrandom", std::strerror(errno));
        if (r > 0) n += static_cast<std::size_t>(r);
    }
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (const unsigned char c : random) text += kAlphabet[c % (sizeof kAlphabet - 1)];
    return text;
}

}  // namespace

std::string ownLetters() {
    // A child forked after the draw draws its own: the fork handlers make it forget its
    // parent's (and keep the lock from being copied held). Its process number would not
    // tell it where the child is the first process of a namespace of its own, and its
    // parent was the first of another.
    static const bool forgetInChild = [] {
        return ::pthread_atfork([] { letters().mutex.lock(); }, [] { letters().mutex.unlock(); },
                                [] {
                                    letters().text.clear();
                                    letters().mutex.unlock();
                                }) == 0;
    }();
    (void)forgetInChild;
    Letters& l = letters();
    const std::lock_guard<std::mutex> hold(l.mutex);
    if (l.text.empty()) l.text = drawLetters();
    return l.text;
}

std::string workNameBeside(const std::string& path, std::string_view kind) {
    return path + "." + computerName() + "-" + ownLetters() + std::string(kind);
}

namespace {

// How often a work file of this program's is made anew after a sweep removed it before
// its maker held it.
constexpr int kMakeRounds = 64;
// How often a shared file is looked for again after the name changed between a look at
// it and the change made on it.
constexpr int kSharedRounds = 16;
// The kinds of the work names a placing gives a file (placeEntry): one made to be placed,
// and one put aside to be removed or put back.
constexpr std::string_view kPlacingKind = ".neu", kAsideKind = ".weg";
static_assert(kPlacingKind.size() == kAsideKind.size());

}  // namespace

int createNewFile(const std::string& path, int flags, mode_t mode) {
    // A work name of this program's is held as its maker's from its making
    // (os/workclaim.h). A sweep of another program that finds the file before the lock
    // is taken removes it: it is made anew, where the sweep left the name free. Sweeps
    // that run over and over meet the next file in that moment too now and then: each
    // round is another chance, so that a make is refused only where the name is never
    // free of them.
    const bool ownWork = carriesOwnLetters(path);
    for (int round = 0;; ++round) {
        const int fd = createEntry(path, flags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd < 0) return fd;
        // A folder whose file system keeps rights of its own (a share mounted with fixed
        // ones) refuses the change: the file made there stays as it is.
        giveFolderRights(fd, folderOf(path), mode);
        if (!ownWork || holdAsMaker(fd, path)) return fd;
        // Not held for another cause while still at its name: it goes, as it was made.
        struct stat made, named;
        if (::fstat(fd, &made) == 0 && ::lstat(path.c_str(), &named) == 0 && made.st_dev == named.st_dev &&
            made.st_ino == named.st_ino)
            removeEntry(path);
        ::close(fd);
        if (round == kMakeRounds - 1) {
            errno = EBUSY;
            return -1;
        }
    }
}

int createWorkFile(const std::string& path, int flags, mode_t mode) {
    if (const Entry stale = lookAt(path); stale.exists() && removeSeen(path, stale) != 0) return -1;
    return createNewFile(path, flags, mode);
}

int openLookedAt(const std::string& path, int flags, struct stat& seen) {
    // The entry itself is looked at first (a fifo not opened, a link not followed where
    // O_NOFOLLOW asks), and only a regular file is opened: that one, through the look's
    // own descriptor, whatever came to the name meanwhile. A refusal of its rights is then
    // a refusal of the file looked at, never of a plant another program has replaced since.
    seen = {};
    const int entry = ::open(path.c_str(), O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW));
    if (entry < 0) return -1;
    if (::fstat(entry, &seen) != 0 || !S_ISREG(seen.st_mode)) {
        const bool looked = seen.st_mode != 0;
        ::close(entry);
        if (looked) errno = ELOOP;
        return -1;
    }
    const int fd = ::open(("/proc/self/fd/" + std::to_string(entry)).c_str(),
                          (flags & ~(O_NOFOLLOW | O_CREAT | O_EXCL | O_TRUNC)) | O_NONBLOCK);
    const int error = errno;
    ::close(entry);
    if (fd < 0) {
        errno = error;
        return -1;
    }
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int openNamed(const std::string& path, int flags, struct stat& seen, Names& names) {
    for (int round = 0; round < kSharedRounds; ++round) {
        const int fd = openLookedAt(path, flags, seen);
        if (fd < 0) {
            names = Names::Sole;
            return -1;
        }
        names = namesOf(fd, path);
        if (names != Names::Gone) return fd;
        ::close(fd);
    }
    errno = ENOENT;
    return -1;
}

int openRegular(const std::string& path, int flags, bool& secondName) {
    struct stat seen;
    Names names = Names::Sole;
    const int fd = openNamed(path, flags | O_NOFOLLOW, seen, names);
    if (fd >= 0) secondName = names != Names::Sole;
    return fd;
}

namespace {

// How often a taker that finds the folder's changes held by another asks again before it
// gives up (EBUSY): those changes are a few calls each, so only somebody who holds the
// folder on purpose keeps it that long.
constexpr int kFolderRounds = 2000, kFolderYields = 200;

// The changes of the names of the files several programs hold open (os::openSharedFile)
// made one program at a time in a folder: a lock over the folder (flock), held while a
// name is looked at and changed. Inside it, what was looked at is what is changed: no
// other program of the office changes such a name meanwhile, and a colleague can only
// add an entry where the name is missing (a link, a fifo, a second name), never put one
// in place of another but by renaming, which the removal's check below meets. A file
// system that keeps no such locks (a share that refuses flock on a folder, or grants it
// on each workstation for itself: every share counts so) leaves the changes unserialised: there a name is removed only where what stands there is a file
// locked whole by the remover, which no other taker can displace meanwhile. A plant (a
// link, a fifo) is left there and refused: a rename by its name may meet the file another
// taker placed there a moment ago and holds, and take it from its name.
class FolderChanges {
public:
    explicit FolderChanges(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        // On a share a folder's flock may be granted by each workstation for itself (NFS
        // mounted with local_lock=flock): it serialises only the programs of one computer.
        if (!onOneComputer(folder)) {
            unserialised_ = true;
            return;
        }
        for (int round = 0; round < kFolderRounds; ++round) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                unserialised_ = true;
                return;
            }
            // The holder is most likely in the middle of its few calls: yielded to at
            // first, waited for a moment after.
            if (round < kFolderYields)
                ::sched_yield();
            else
                ::usleep(1000);
        }
        ::close(fd_);
        fd_ = -1;
        errno = EBUSY;
    }
    ~FolderChanges() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;
    // Whether the changes may be made: held, or not to be had on this file system.
    bool held() const { return fd_ >= 0 || unserialised_; }
    // Whether no other program of the office changes the folder's names meanwhile.
    bool serialised() const { return fd_ >= 0 && !unserialised_; }

private:
    int fd_ = -1;
    bool unserialised_ = false;
};

}  // namespace

int removeSeen(const std::string& path, const Entry& seen) {
    const std::string aside = workNameBeside(path, kAsideKind);
    if (renameEntry(path, aside) != 0) return errno == ENOENT ? 0 : -1;
    if (lookAt(aside).same(seen)) return removeEntry(aside) == 0 || errno == ENOENT ? 0 : -1;
    // Where something took the name already, what came aside stays there: removing it
    // could remove a colleague's file.
    placeEntry(aside, path);
    errno = EAGAIN;
    return -1;
}

int removeOpened(int fd, const std::string& path) {
    struct stat opened;
    if (::fstat(fd, &opened) != 0) return -1;
    return removeSeen(path, Entry::of(opened));
}

int removeOwnWork(const std::string& path) {
    const MadeFile made = madeHere(path);
    if (!made.held) return 0;
    Entry seen;
    seen.found = true;
    seen.device = static_cast<dev_t>(made.device);
    seen.inode = static_cast<ino_t>(made.inode);
    return removeSeen(path, seen);
}

namespace {

// The file `fd` at `path`, which has a second name, removed from `path` where nobody holds
// a lock on it: under a lock over the whole file, so that no program takes a lock in it
// between the look and the removal (one that opened it before finds it gone from its
// name once it holds its lock: stillAt). False where somebody holds a lock on it: it is
// the file they hold, and stays.
bool removedUnlessHeld(int fd, const std::string& path) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) return false;
    const FolderChanges changes(folderOf(path));
    if (!changes.held()) return false;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !lookAt(path).same(Entry::of(opened))) return true;
    return removeSeen(path, Entry::of(opened)) == 0 || errno == EAGAIN;
}

// The shared file at `path` made where the name is missing or holds what is not a
// regular file (a link, a fifo planted there), for `flags`: made under a work name of
// this program's with its folder's rights (createNewFile), and given the name only where
// nothing stands there, so that it has the rights the others open it with from its first
// moment at the name, and never replaces a file somebody made meanwhile. The descriptor;
// -1 with errno EAGAIN where the name came to hold a regular file meanwhile (it is opened
// in the next round), with ELOOP where a folder stands at the name or a plant in a
// folder whose changes can't be serialised, with the errno of the failure else.
int placeShared(const std::string& path, int flags) {
    const FolderChanges changes(folderOf(path));
    if (!changes.held()) return -1;
    const Entry seen = lookAt(path);
    if (seen.regular()) {
        errno = EAGAIN;
        return -1;
    }
    // A folder there is never taken away: whatever it holds stays where its owner put it.
    if (seen.planted() && (!changes.serialised() || S_ISDIR(seen.mode))) {
        errno = ELOOP;
        return -1;
    }
    if (seen.exists() && removeSeen(path, seen) != 0) return -1;
    const std::string work = workNameBeside(path, kPlacingKind);
    const int fd = createNewFile(work, flags);
    if (fd < 0) return -1;
    if (placeEntry(work, path) != 0) {
        const int error = errno;
        if (stillAt(fd, work)) removeEntry(work);
        ::close(fd);
        errno = error == EEXIST ? EAGAIN : error;
        return -1;
    }
    return fd;
}

}  // namespace

Entry Entry::of(const struct stat& st) { return {true, st.st_dev, st.st_ino, st.st_mode}; }

Entry lookAt(const std::string& path) {
    // A descriptor of the entry itself: a link is not followed, a fifo not opened.
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    const bool looked = ::fstat(fd, &st) == 0;
    ::close(fd);
    return looked ? Entry::of(st) : Entry{};
}

bool pastFolderRule(int fd, const std::string& path) {
    struct stat st, folder;
    return ::fstat(fd, &st) == 0 && ::stat(folderOf(path).c_str(), &folder) == 0 &&
           rightsPastFolderRule(st, folder) != 0 && keepsGivenRights(fd);
}

bool soleRegularFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }

namespace {

// Whether `name` is the work name a placing of the file named `base` gives it
// (workNameBeside): "<base>.<computer>-<letters><kind>" of any workstation, for a file
// made to be placed (placeShared) or one put back (removeSeen).
bool placingWorkName(const std::string& name, const std::string& base) {
    const std::size_t letters = ownLetters().size(), tail = kPlacingKind.size();
    if (name.size() < base.size() + 2 + letters + 1 + tail || name.compare(0, base.size() + 1, base + ".") != 0 ||
        (name.compare(name.size() - tail, tail, kPlacingKind) != 0 &&
         name.compare(name.size() - tail, tail, kAsideKind) != 0))
        return false;
    const std::size_t from = name.size() - tail - letters;
    if (name[from - 1] != '-') return false;
    for (std::size_t i = from; i < from + letters; ++i)
        if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= '0' && name[i] <= '9'))) return false;
    return true;
}

// The work name beside `path` that a placing of the file `file` left, where one is there.
std::string placingLeftBeside(const std::string& path, const Entry& file) {
    const std::string folder = folderOf(path), base = path.substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return {};
    std::string found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (placingWorkName(name, base) && lookAt(folder + "/" + name).same(file)) {
            found = folder + "/" + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

namespace {

// What the count of names in `st` says of a regular file: Sole, Gone, or Second where it
// has more than one.
Names namesCounted(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return Names::Second;
    return st.st_nlink == 1 ? Names::Sole : st.st_nlink == 0 ? Names::Gone : Names::Second;
}

}  // namespace

Names namesOf(int fd, const std::string& path) {
    struct stat st;
    if (testing::beforeNamesCounted) testing::beforeNamesCounted(path);
    if (::fstat(fd, &st) != 0) return Names::Second;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 2) return namesCounted(st);
    // Its name and one more: a placing's work name beside it, taken away here where it
    // still names this file. Where its placer took it away first, it is gone already.
    if (testing::beforeWorkNameLooked) testing::beforeWorkNameLooked(path);
    if (const std::string work = placingLeftBeside(path, Entry::of(st)); !work.empty()) removeSeen(work, Entry::of(st));
    if (testing::beforeNamesCounted) testing::beforeNamesCounted(path);
    if (::fstat(fd, &st) != 0) return Names::Second;
    return namesCounted(st);
}

bool soleName(int fd, const std::string& path) { return namesOf(fd, path) == Names::Sole; }

std::string otherNameBeside(const std::string& path, const Entry& file) {
    const std::string folder = folderOf(path), base = path.substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return {};
    std::string first;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Each entry looked at itself (what a folder listing says of its inode may be
        // another layer's): this runs only where a refusal is told.
        if (name == base || name == "." || name == "..") continue;
        if ((first.empty() || name < first) && lookAt(folder + "/" + name).same(file)) first = name;
    }
    ::closedir(dir);
    return first.empty() ? first : folder + "/" + first;
}

bool stillAt(int fd, const std::string& path) {
    struct stat opened;
    return ::fstat(fd, &opened) == 0 && lookAt(path).same(Entry::of(opened));
}

int openSharedFile(const std::string& path, int flags) {
    flags &= ~(O_CREAT | O_TRUNC | O_EXCL);
    // A few rounds meet other programs that make or replace the file meanwhile, and a
    // colleague who plants at the name again and again.
    for (int round = 0; round < kSharedRounds; ++round) {
        bool secondName = false;
        const int fd = openRegular(path, flags, secondName);
        // A file wider than the folder rule is nobody's lock or log of the office, under
        // however many names: refused, never written or locked.
        if (fd >= 0 && pastFolderRule(fd, path)) {
            ::close(fd);
            errno = kPastFolderRule;
            return -1;
        }
        // A file found at the name keeps its rights, this user's own too: what was opened
        // may be another file of his that a colleague renamed there a moment ago (a table
        // only the group reads), and no look that it still stands there holds until the
        // change. Rights are given only to a file made here (placeShared).
        if (fd >= 0 && !secondName) return fd;
        // A file with a second name (a colleague's file linked here, a snapshot's name):
        // where somebody holds a lock on it, it stays, and it is not opened: it may be the
        // lock file its holder holds, or a table or any other file of the office that a
        // workstation holds open, and nothing is written into it (EBUSY); else it goes and
        // is made anew.
        if (fd >= 0) {
            const bool removed = removedUnlessHeld(fd, path);
            ::close(fd);
            if (!removed) {
                errno = EBUSY;
                return -1;
            }
            continue;
        }
        if (errno != ENOENT && errno != ELOOP) return -1;
        const int made = placeShared(path, flags);
        if (made >= 0) return made;
        if (errno != EAGAIN) return -1;
    }
    errno = EEXIST;
    return -1;
}

ReplacedFile ReplacedFile::openedAt(const std::string& target) {
    return ReplacedFile(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC), true);
}

ReplacedFile::~ReplacedFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

int takeAccessRightsOfReplaced(int made, const ReplacedFile& replaced, const std::string& target) {
    if (replaced.fd() < 0) return 0;
    struct stat was;
    if (::fstat(replaced.fd(), &was) != 0) return errno;
    if (S_ISREG(was.st_mode) && was.st_uid == ::geteuid()) return giveRights(made, was.st_mode & 0777, was.st_gid);
    return giveFolderRights(made, folderOf(target));
}

int giveWorkFileRightsOfReplaced(const std::string& work, const ReplacedFile& replaced, const std::string& target) {
    const int error =
        changeMadeFile(work, [&](int made) { return takeAccessRightsOfReplaced(made, replaced, target); });
    return error == ESRCH ? 0 : error;
}

int replaceEntry(const std::string& work, const std::string& target, const ReplacedFile& replaced) {
    if (const int error = giveWorkFileRightsOfReplaced(work, replaced, target)) {
        errno = error;
        return -1;
    }
    return replaceEntry(work, target);
}

int replaceEntry(const std::string& work, const std::string& target) { return renameEntry(work, target); }

int takeAccessRightsOfSource(int fd, int source) {
    struct stat was;
    if (::fstat(source, &was) != 0) return errno;
    return S_ISREG(was.st_mode) ? giveRights(fd, was.st_mode & 0777, was.st_gid) : 0;
}

}  // namespace os
