#pragma once
// The one way this program makes a file in a folder other users write too. Names there
// are predictable (a table's name with this program's letters once one of its work
// files was seen, ".new", ".pdf.part", a lock file's fixed name), so anyone may plant a
// link at one before we open it: a write through it would land in a file of the user
// who planted it, with our rights, and a file made through a dangling one would lie
// outside the folder. So nothing here follows a link:
// - a work file is always made new (createWorkFile): a stale entry of the name (this
//   program's own work file an earlier write left, or a planted link: the link goes,
//   never what it points at) is removed first, and the file is then made exclusively;
//   a file made otherwise meanwhile makes the call fail. Another program's work file is
//   never at the name: its letters are its own (ownLetters);
// - a file whose being there says something is made only where nothing is
//   (createNewFile);
// - a file several programs hold open at once and keep (a lock file, a journal, a log)
//   is opened where it is a regular file, and made new as a work file is where it is
//   missing or anything else, with the folder's access rights (openSharedFile), so
//   that every user of the office's group opens what the first of them made;
// - a file goes only where its name still names the file the program opened, made or
//   looked at (removeOpened, removeOwnWork, removeSeen): a colleague's file renamed to
//   the name meanwhile stays.
//
// Every file made here gets the access rights of its folder, not those the umask of
// this process would give (os/folderrights.h): a table, index or printout one user of
// the office makes, the others write too.
//
// A file put in place of another (a table packed, an index rebuilt, a file restored)
// keeps the access rights of the one it replaces where that one is this user's own: its
// permissions, and its group where the user may set it, rather than those this process's
// umask gave the work file, so that the office's group still writes a table one of them
// packed, and nobody else reads it. What anybody else left at the name (a colleague's
// file made writable by every account, a link) says nothing about who may read ours:
// the file then gets its folder's rights. A copy instead takes its source's (the file it
// copies is what says who may read it): a backup of a table only its group reads is read
// by its group only, whatever an older backup of it allowed. Those rights are given to
// the file this program made, by its descriptor, and read from the file it opened at the
// name it replaces (takeAccessRightsOfReplaced): a colleague who puts another file or a
// link at either name meanwhile neither gets his file's rights changed nor gives ours.
#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace os {

// This program's own letters: 16 drawn from the system's random source at the first
// need, and drawn again in a process forked from it. No two programs have the same,
// wherever their names and numbers repeat: two containers made from one image share
// the computer name, the workstation's id and the process number 1, a cloned disk
// image the name and the id.
std::string ownLetters();

// The name of this program's work file beside `path` (native):
// "<path>.<computer>-<own letters><kind>" (kind ".new", ".part" …), so that two
// workstations, or two programs on one, writing the same file at once each write their
// own work file and never remove, take or rename another's. The computer's name only
// tells people whose leftover a work file is; the letters make it this program's. Its
// paths: the whole file written (os::writeWholeSharedFileCode, ".new"), the copy
// (os::copyFileUnsynced, ".veqtmp") and the printout (report::WorkFile, ".part",
// ".fx"); each makes it by createWorkFile, exclusively.
std::string workNameBeside(const std::string& path, std::string_view kind);

// A work file made new at `path` (native) for writing with `flags` (O_CREAT, O_EXCL and
// O_NOFOLLOW added), with the rights createNewFile gives. The descriptor, or -1 with
// errno. A name carrying this program's letters (workNameBeside, dbf::siblingTemp) is
// held as its maker's from its making (here or by createNewFile) until it goes or is
// renamed (os/workclaim.h).
int createWorkFile(const std::string& path, int flags, mode_t mode = 0666);

// A file made at `path` (native) only where no entry of that name is (a lock file whose
// being there says who holds something, a journal whose opener must know it made it):
// exclusively and without following a link, for `flags` (O_CREAT, O_EXCL and O_NOFOLLOW
// added), with the access rights of its folder within `mode`, whatever the umask
// (os/folderrights.h). -1 with errno EEXIST where anything, a link too, is there;
// nothing is removed.
int createNewFile(const std::string& path, int flags, mode_t mode = 0666);

// The file at `path` (native) that several programs open and keep, for `flags` (O_RDWR,
// O_WRONLY, O_APPEND; O_CREAT and O_TRUNC are not taken: a lock lies on the file, and a
// journal is cut through its descriptor): the regular file there opened without following
// a link, else (nothing there, a link, anything but a regular file) a file made new
// under a work name with its folder's rights and given the name only where nothing
// stands there; what stood there goes only where it is still the entry looked at (the
// same device and inode), never by its name alone, so that two programs that both met
// the same link never remove each other's new file; in a folder whose file system keeps
// no lock over the folder's names that all workstations see (any share: os::onOneComputer) a plant stays
// and the open fails with errno ELOOP, since a removal by its name could meet another
// program's new file there; a folder at the name stays in any folder (ELOOP too). A
// regular file with a second name is one file all the same:
// while anybody holds a lock on it, it is the file they hold and is opened as it is;
// else it is made new, removed under a lock over all of it, so that no program takes a
// lock in it meanwhile. Only a file made here gets the access rights of its folder,
// whatever the umask (os/folderrights.h), by the descriptor its exclusive making gave; a
// file found at the name keeps its own, this user's too (it may be another file of his a
// colleague renamed there). Another
// program making it at the same moment is met: its file is opened. The descriptor, or -1
// with errno (EACCES: a file of another user that this one may not open so). Whoever
// takes a lock in the file then asks stillAt: a file removed from its name between this
// open and that lock is no longer the one the others lock.
// A file at the name is opened only where the folder rule could have given it its rights
// (os::rightsPastFolderRule): one writable past them (a colleague's made world-writable,
// this user's own too) is nobody's lock or log of the office, and is refused with errno
// kPastFolderRule, never written or locked, with a second name too (whoever holds a lock
// in it); its owner gives it the rule's rights (the refusal names the command).
int openSharedFile(const std::string& path, int flags);
// The errno of openSharedFile for another user's file with rights past the folder rule:
// the system's for what it does not permit (a message tells it by the file's rights).
inline constexpr int kPastFolderRule = EPERM;
// Whether the open regular file `fd` at `path` (native), anybody's, has rights past those
// the folder rule could have given it there (os::rightsPastFolderRule), on a
// file system that keeps the rights given: what openSharedFile refuses with
// kPastFolderRule, whatever other names the file has. Every look at such a file (who
// holds a lock in it, what its notes say: os::LockSlot) decides by it too.
bool pastFolderRule(int fd, const std::string& path);

// What stands at a name, looked at without following a link or opening a fifo: its
// device and inode tell whether what is there later is still the same entry.
struct Entry {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    static Entry of(const struct stat& st);
    bool exists() const { return found; }
    bool regular() const { return found && S_ISREG(mode); }
    // Anything but a regular file: a link, a fifo, a device, a folder.
    bool planted() const { return found && !S_ISREG(mode); }
    bool same(const Entry& o) const { return found && o.found && device == o.device && inode == o.inode; }
};
// The entry at `path` (native); none found where nothing is there or it can't be reached.
Entry lookAt(const std::string& path);

// Whether the open file `fd` is still the entry at `path` (native), reached without
// following a link.
bool stillAt(int fd, const std::string& path);

// The entry at `path` (native) looked at once, and where it is a regular file, that very
// file opened for `flags` through the look: never another that came to the name since,
// never a fifo waited on. A link at the name is followed only where `flags` lacks
// O_NOFOLLOW; O_CREAT, O_EXCL and O_TRUNC are not asked of a file that stands. The
// descriptor; -1 with errno else: `seen` holds what was looked at (st_mode 0 where nothing
// could be, with the look's errno: ENOENT where nothing stands), ELOOP where it is no
// regular file (a link, a fifo, a folder, a device), the open's errno where the file looked
// at refused it. Needs /proc (the look's descriptor is opened again through it).
int openLookedAt(const std::string& path, int flags, struct stat& seen);

// What the open regular file `fd`, opened at `path` (native), is among names (namesOf).
enum class Names {
    Sole,    // `path` is its one name
    Second,  // another name shares it (a hard link somebody made), or it is no regular file
    Gone,    // it has no name left: removed since it was opened (its last user taking it away)
};

// The entry at `path` (native) opened by one look (openLookedAt), with what it is among
// names (namesOf, in `names`: Sole or Second): a file that went from its name between the
// look and the count of its names (a colleague removing it at that moment) is looked for
// again, and what stands at the name then is opened, or nothing. -1 with errno as
// openLookedAt answers (ENOENT where the name stays empty), `names` Sole; ENOENT with
// `names` Gone where each file opened there went from it before its names were counted
// (another program replacing the file at the name again and again).
int openNamed(const std::string& path, int flags, struct stat& seen, Names& names);

// The regular file at `path` (native) opened for `flags` without following a link (a fifo
// planted there neither blocks the open nor is taken): the descriptor, with `secondName`
// telling whether another name shares the file; -1 with errno ELOOP for anything but a
// regular file, decided by a look at the entry itself before the file looked at is
// opened (openNamed: no other that came to the name meanwhile, and one that went from it
// meanwhile looked for again), with the open's errno else. Every read of a file in the
// shared folder opens it so.
int openRegular(const std::string& path, int flags, bool& secondName);

// The entry `seen` that was looked at at `path` (native) removed, where it is still what
// stands there (the same device and inode): renamed first to a work name of this
// program's, which nobody else changes, and removed from there once that name is found
// to be the same entry. Anything else that came to the name meanwhile (only a colleague's
// rename can bring it there) is put back where nothing has taken its place; -1 with errno
// EAGAIN then, the errno of the failure else (EPERM: another user's entry in a sticky
// folder). 0 where nothing is at the name.
int removeSeen(const std::string& path, const Entry& seen);
// The file `fd` this program holds open removed from `path` (native) where it still
// stands there (removeSeen): another file that came to the name stays.
int removeOpened(int fd, const std::string& path);
// This program's own work file at `path` (native; a name with its letters) removed where
// the name still names the file it made there and holds as its maker (os/workclaim.h), by
// removeSeen: what a colleague renamed to the name, and a work file this program renamed
// into place already, stay. 0 where nothing of its own stands there.
int removeOwnWork(const std::string& path);

// Whether `st` is a regular file no other name shares. A second name (a hard link a
// colleague made in the shared folder to a file of someone else's, where the file system
// lets them) makes it as foreign as a planted link: writing it, or giving it the folder's
// rights, would reach that file.
bool soleRegularFile(const struct stat& st);

// What the open regular file `fd` at `path` (native) is among names. Where the file system
// can't give a name only where none stands (placeEntry's fallback), a placing gives the
// file its name beside its work name ("<name>.<computer>-<letters>.neu", or ".weg" where a
// removal puts it back; any workstation's) and then removes the work name: while it runs,
// and where it ended in between, the file has both. Such a work name of the same file is
// removed here (removeSeen: only where it is still that file), and the names are counted
// again: whichever takes the work name away first, the placer or this look, the file is
// then Sole, and the next open settles what an ended placing left instead of refusing it
// for ever. Any other second name stays: Second. A file removed from its name since it was
// opened (the last opener of a table taking its journal away at that moment) is Gone,
// never a second name of anything. Every open of a file in the shared folder that must be
// its own (a lock file, a table, its index and memo files, a journal) decides by this.
Names namesOf(int fd, const std::string& path);
// Whether namesOf finds `path` the one name of `fd`.
bool soleName(int fd, const std::string& path);

// Another name of the file `file` in the folder of `path` (native) than `path` itself:
// the first in the order of names where there are several, empty where none is there
// (the other name lies elsewhere, or went meanwhile). A refusal of a file with a second
// name names it, so that whoever reads it knows which two names are one file.
std::string otherNameBeside(const std::string& path, const Entry& file);

// What this program opened of the file a work file of its own is to take the place of at
// a name: a descriptor of the entry itself (a link not followed, a fifo not opened),
// looked at once, or one the caller holds already (a table it took exclusively). The
// work file's rights are taken from it alone (takeAccessRightsOfReplaced), whatever a
// colleague puts at the name afterwards.
class ReplacedFile {
public:
    // The entry at `target` (native) opened now; none where nothing can be opened there.
    static ReplacedFile openedAt(const std::string& target);
    // The open file `fd` the caller holds (-1: nothing stands there); not closed here.
    static ReplacedFile heldAs(int fd) { return ReplacedFile(fd, false); }
    ReplacedFile(ReplacedFile&& o) noexcept : fd_(o.fd_), owned_(o.owned_) { o.fd_ = -1; }
    ReplacedFile& operator=(ReplacedFile&&) = delete;
    ReplacedFile(const ReplacedFile&) = delete;
    ~ReplacedFile();
    int fd() const { return fd_; }

private:
    ReplacedFile(int fd, bool owned) : fd_(fd), owned_(owned) {}
    int fd_ = -1;
    bool owned_ = false;
};

// The one rule of the rights a file put in place of another gets. The file `made`, which
// this program has just made itself (its descriptor from createWorkFile or createNewFile,
// or the maker's descriptor of it, os/workclaim.h), given the permissions of `replaced`
// (the descriptor this program opened of the file it replaces at `target`, native) where
// that is a regular file of this user's own, and its group where this user may give it (a
// group of theirs); where it may not, the group's permissions become those `replaced`
// gives everybody else, so that nobody reads the file who could not read the one it
// replaces. Anything else (another user's file, a link, a folder) gives the folder's
// rights instead: the folder's permissions without the right to run, and its group as
// above. Nothing is looked up or changed by a name: no file but the one made changes its
// rights, and what stands at `target` after the open says nothing. 0 when done or nothing
// was opened (the file keeps the rights it was made with: its folder's), else the errno of
// the failure. Every path that puts a file in place of another passes here (a table
// packed or switched in, a count mended, a journal made, a whole file or a printout
// written); no file's rights are changed by its name (the gate file-rights of
// scripts/gates.txt).
int takeAccessRightsOfReplaced(int made, const ReplacedFile& replaced, const std::string& target);

// The work file `work` (native) that this program made and holds as its maker's
// (os/workclaim.h) given its rights by takeAccessRightsOfReplaced, through the maker's
// descriptor: where `work` no longer names the file this program made there (a colleague
// renamed another one there), no file's rights change. 0, else the errno of the failure.
int giveWorkFileRightsOfReplaced(const std::string& work, const ReplacedFile& replaced, const std::string& target);

// Whose access rights a work file put in place of another has, where its caller names the
// choice (dbf::switchInFile).
enum class Rights {
    OfReplaced,  // those of the file opened at the name it replaces (takeAccessRightsOfReplaced)
    AsMade,      // those the work file has (a copy: its source's, given by takeAccessRightsOfSource)
};

// The work file `work` renamed over `target` (both native; renameEntry), first given the
// rights of `replaced` (giveWorkFileRightsOfReplaced); without `replaced` it is renamed as
// it is and keeps the rights it was given (a copy its source's). A link at the target's
// name is replaced, never followed. 0, else -1 with errno.
int replaceEntry(const std::string& work, const std::string& target, const ReplacedFile& replaced);
int replaceEntry(const std::string& work, const std::string& target);

// The file `fd`, which this process made as a copy of the open file `source`, given the
// source's permissions and group: the file read, however it was reached.
int takeAccessRightsOfSource(int fd, int source);

namespace testing {
// Called in namesOf with the file's path before each count of its names, and between the
// count that finds a second name and the look for a placing's work name beside it: lets a
// test have another process remove or place the file just then.
extern std::function<void(const std::string&)> beforeNamesCounted, beforeWorkNameLooked;
}  // namespace testing

}  // namespace os
