#pragma once
// Names in a folder found without regard to case, and the folder changes this process
// makes itself.
//
// A name is looked for by stat first (as given, in upper case, in lower case); only a
// name in none of these forms needs the folder's listing. Listings are cached per
// folder and read again once the folder changed: its modification time (with its device
// and inode) differs from the one the listing was read at. A process that changes a
// folder itself (creates, removes or renames a file in it) does so through
// createEntry, removeEntry and renameEntry: when the folder's time just before the
// change was still the listing's, nobody else changed the folder meanwhile, so the
// listing takes the change and the time the change left, and the next lookup needs no
// new listing. Any other change of the folder (another workstation, another tool)
// moves its time away from the listing's, and the next lookup reads it anew. Another's
// change between the look at the time and the own change is hidden in the time the own
// change leaves: on a file system of this machine alone the kernel reports each change
// of a folder listed (FolderWatch), and a change this process did not announce has the
// listing read anew; on a share, a listing that took an own change is read anew for a
// name it lacks and for its names with a tilde.
//
// A file system that stamps changes with the coarse clock of the kernel can take two
// changes within one tick without a new time. One that gives each change after a look
// at the stamp a stamp of its own shows it through this process's own changes (two in
// one tick, two stamps); until a folder's file system has shown it, a listing read or
// changed in the tick of the folder's time is read again at the first look in a later
// tick. A removal need not move the stamp (tmpfs stamps the folder with the removed
// file's time): a name the listing answers is checked by stat, and a listing whose name
// is gone, and any listing after a few seconds, is read anew whatever the time says.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace os {

// The name on disk of `name` in `folder` (both native): `name` itself when it exists,
// else its upper-case or lower-case form when that exists, else the name the listing
// holds that differs only in case (of several such, the smallest: the answer never
// depends on the order of the listing). Empty when there is none. A folder that may be
// entered but not listed finds only the three forms tried by stat.
std::string nameInFolder(const std::string& folder, std::string_view name);

// The names in `folder` with a tilde in them (the engine's work files), from the cached
// listing, and the listing's generation: a number that changes whenever the listing was
// read anew, that is whenever someone other than this process may have changed the
// folder. Empty for a folder that can't be listed.
std::vector<std::string> namesWithTilde(const std::string& folder, std::uint64_t& generation);

// The names in `folder` (native) that begin with one of `prefixes` without regard to
// case (a name of two such beginnings twice), from the cached listing, kept current as
// nameInFolder's is: the names of a few beginnings without the folder read at each look.
// Empty for a folder that can't be listed.
std::vector<std::string> namesBeginningWith(const std::string& folder, const std::vector<std::string>& prefixes);

// The changes this process makes to a folder, as open(2) with O_CREAT, unlink(2),
// rename(2) and mkdir(2) (same answers, errno as they set it), told to the cached
// listing of the folder changed (of both folders for a rename across folders). A work
// file of this program's whose name goes is let go by its maker (os/workclaim.h).
int createEntry(const std::string& path, int flags, mode_t mode);
int removeEntry(const std::string& path);
int renameEntry(const std::string& from, const std::string& to);
int makeFolderEntry(const std::string& path, mode_t mode);
// An empty folder removed, as rmdir(2).
int removeFolderEntry(const std::string& path);
// The entry `from` given the name `to` of the same folder only where nothing stands at
// `to` (renameat2 with RENAME_NOREPLACE; where the file system can't, a second name made
// by link(2) and the first then removed): -1 with errno EEXIST where anything, a link
// too, is there. Nothing at `to` is ever replaced.
int placeEntry(const std::string& from, const std::string& to);
// The entries `one` and `other` of one folder swapped in one step (renameat2 with
// RENAME_EXCHANGE): each name stands at every moment. -1 with errno where the file system
// can't (EINVAL), where either is missing (ENOENT), or across folders (EXDEV).
int exchangeEntries(const std::string& one, const std::string& other);

// A name folded for comparison without regard to case: ASCII letters and the Latin
// letters of UTF-8 (À..Þ, the German umlauts among them) in lower case.
std::string foldCase(std::string_view s);

// Whether `path` (native) names an entry, a dangling symbolic link too.
bool entryExists(const std::string& path);

// Drops every cached listing.
void forgetListings();

namespace testing {
// Called between the look at a folder's stamp before one of this process's own changes
// and the change: lets a test have another process change the folder just then.
extern std::function<void()> beforeOwnChange;
// Where set, placeEntry goes the way of a file system that can't give a name only where
// none stands: a second name first, the first one then removed.
extern bool withoutNoReplace;
// The clock a listing's age is told by, where set: lets a test pass the seconds after
// which any listing is read anew.
extern std::function<std::chrono::steady_clock::time_point()> listingClock;
}  // namespace testing

}  // namespace os
