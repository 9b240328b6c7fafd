#pragma once
// Whether this user may enter the folders on the way to a file: a folder he may not
// search (its group one he is not of, as a tree one member made in a folder of root's
// everybody writes gets the maker's own group) hides every file in it. What can't be
// reached is then told as that folder, not as a file missing.
#include <string>
#include <sys/types.h>

namespace os {

// The first folder on the way to `nativePath` (an absolute or relative native path; the
// path itself where it is a folder) that stands but this user may not enter: empty where
// every folder on the way lets him through, or where the way ends at a folder missing.
std::string folderNotEntered(const std::string& nativePath);

// The permission bits `mode` as chmod takes them ("2770"), for a message that names them.
std::string rightsText(mode_t mode);

// The name of the group `group`, its number where the system knows no name for it.
std::string groupName(gid_t group);

}  // namespace os
