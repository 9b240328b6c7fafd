#pragma once
// The access rights of what this program makes in a folder other users work in too: a
// lock file, a log, an index. They are the folder's, whatever the umask of the process
// that made it: in a folder the office's group may write (2770), every member of the
// group opens the lock file the first of them made, under the usual umask 022 too.
#include <string>
#include <sys/types.h>

namespace os {

// The file or folder `fd`, which this user made, given the permissions `mode` and the
// group `group` where this user may give it (a group of theirs); where it may not, the
// group's permissions become those `mode` gives everybody else, so that nobody of this
// user's own group gets more than everybody. 0 when done, else the errno of the failure.
int giveRights(int fd, mode_t mode, gid_t group);

// The file or folder `fd`, which this user made in the folder `folder` (native), given
// the folder's permissions (a file without the execute bits, and without write for the
// group and others in a sticky folder; a folder with its set-group bit) and the folder's group where this user may give it (a group of
// theirs); where it may not, the group's permissions become those the folder gives
// everybody else. 0 when done, else the errno of the failure.
int giveFolderRights(int fd, const std::string& folder);

// The entry at `path` (native; a folder's may end in a slash), reached without following
// a link, given the rights of its folder where it is this user's (a folder this user
// made there). 0 when done or
// not this user's, else the errno of the failure.
int giveFolderRightsAt(const std::string& path);

}  // namespace os
