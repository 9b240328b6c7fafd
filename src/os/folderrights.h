#pragma once
// The access rights of what this program makes in a folder other users work in too. They
// are the folder's, whatever the umask of the process that made it: in a folder the
// office's group may write (2770), every member of the group opens, writes and replaces
// what the first of them made, under the usual umask 022 and under 077 too.
//
// Every file and folder this program makes in such a folder is given them here, through
// these makers and the paths that call them:
// - os::createNewFile and os::createWorkFile (os/workfile.h), which make every file the
//   program puts there: the tables and memo files dbf::Table::create and
//   dbf::MemoFile::create make, the indexes dbf's build writes (dbf/ntxbuild.cpp), the
//   change group's marker (dbf/changegroup.cpp), a table's count mended
//   (dbf/recordcount.cpp), a whole shared file (os::writeWholeSharedFileCode), the
//   printouts and exports (report::WorkFile); a file put in place of one of this user's
//   own then takes that one's rights instead (os::takeAccessRightsOfReplaced), a copy its source's;
// - os::openSharedFile, for the files several programs hold open: the lock files
//   (os::LockSlot), the logs and run journals (maintenance/runjournal.cpp, the error log
//   of frame/menuframe.cpp, finance/uebergabelauf.cpp), each given them when it makes
//   one; a file found at the name keeps its rights (it may be another file a colleague
//   renamed there), and one past the rule is refused;
// - the tables' journals (dbf::Journal::openFile): made by os::createNewFile, then given
//   the rights of their table;
// - os::makeFolder and os::makeFolderPath, for the folders the program makes there (a
//   job's, a customer's, the installation's, the archive's, a backup's);
// - the word index (src/wordindex): its folder and its files as each build and each
//   change of the library leaves them.
// One table test walks them (tests/report/maderights_test.cpp); the word index's own
// test plays two users of the group (tests/wordindex/sharedindex_test.cpp).
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace os {

// The file or folder `fd`, which this user made, given the permissions `mode` and the
// group `group` where this user may give it (a group of theirs); where it may not, the
// group's permissions become those `mode` gives everybody else, so that nobody of this
// user's own group gets more than everybody. 0 when done, else the errno of the failure.
// Whatever `mode` asks, everybody outside the group gets no more than the folder rule
// allows in the folder `fd` lies in under this process's umask (folderRightsFor; the
// umask alone where that folder can't be told), a file no set-id bit and no run for
// them; the group's bits stay as asked (a file put in place of one of the group's keeps
// them).
int giveRights(int fd, mode_t mode, gid_t group);


// The permissions the folder of permissions `folder` gives what a user made in it under
// the umask `umask`: the group's follow the folder, everybody else's are the folder's
// within those the umask lets through, so that nothing is ever wider for those outside
// the group than the maker's umask asked. A file gets them without the execute bits, and
// without write for the group and others in a folder everybody may write in and nobody
// may clear of another's files (sticky and writable by all, as /tmp); a sticky folder
// only the office's group writes (3770) keeps the group's write. A folder gets the
// folder's set-group bit, and its sticky bit but in a folder the group writes and
// everybody else does not (groupWritesSticky): a folder made there is one every member
// replaces another's files in, as the start asks of every folder it writes into
// (giveFolderRights gives one made in a folder everybody writes, sticky, the office's
// own rights instead: everybodyWritesSticky).
mode_t folderRightsFor(mode_t folder, bool isFolder, mode_t umask);

// Whether the folder of permissions `folder` is sticky, written by the group and not by
// everybody else (3770, 1770, 1775): there only a file's owner renames over it or
// removes it, so that no member replaces what another made (a table packed, an index
// rebuilt, a printout written anew). The start refuses such a folder
// (frame/stickyordner.h); the program makes none.
bool groupWritesSticky(mode_t folder);

// Whether the folder of permissions `folder` is one everybody may write in and nobody may
// clear of another's files (sticky and writable by all, as /tmp). A folder made there by
// giveFolderRights is the office's own instead of following it: the group's with the
// set-group bit and without the sticky bit (the start refuses a sticky folder the group
// writes), nothing for everybody else, of the office's group where it was told
// (os/officegroup.h) and its maker is a member, else of the folder's group where he is a
// member of that, else of the maker's own.
bool everybodyWritesSticky(mode_t folder);

// The permission bits of the file of stat `file` (anybody's) that the folder rule would
// never have given it in the folder of stat `folder` (wider than folderRightsFor gives a
// file there under any umask: writable by everybody where the folder lets them not,
// writable by the group where everybody writes); 0 where it has none. Only the bits to
// write are asked: a file readable past the rule in a folder that lets nobody else
// through shows nothing more, and refusing it would stop the office until its owner
// mends it; nor are the bits to run it, which open nothing more.
mode_t rightsPastFolderRule(const struct stat& file, const struct stat& folder);

// Whether the file system of the open file `fd` keeps the rights given to what is made
// on it: false on one whose rights stand for the whole mount (an SMB share with fixed
// ones, FAT, NTFS, a FUSE or virtual machine's share), where every file shows the same.
bool keepsGivenRights(int fd);

// The umask of this process.
mode_t processUmask();

// The file or folder `fd`, which this user made in the folder `folder` (native), given
// the rights folderRightsFor gives it there, within `most`, and the folder's group where
// this user may give it (a group of theirs); where it may not, the group's permissions
// become those it gives everybody else. 0 when done, else the errno of the failure.
int giveFolderRights(int fd, const std::string& folder, mode_t most = 07777);

// The entry at `path` (native; a folder's may end in a slash), reached without following
// a link, given the rights of its folder where it is this user's (a folder this user
// made there). 0 when done or
// not this user's, else the errno of the failure.
int giveFolderRightsAt(const std::string& path);

}  // namespace os
