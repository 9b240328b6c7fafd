#pragma once
// The folders at every depth below some folders, each looked at once, never through a
// link and never waiting on what stands at a name (a fifo, a device): breadth first over
// all of them together, so that the folders one below each are looked at before those
// two below, and no more of them than a bound, so that a tree of many thousand folders
// on a share is not read whole where the program waits on it.
#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace os {

// How far a walk may go: the folders whose names it reads, and the names in all.
struct FolderWalkBound {
    std::size_t folders;
    std::size_t names;
};

// Calls `look` with the path (native) and status of every folder below the folders
// `roots` (native; a link among them is followed, as the folder it names is meant),
// once each, also where two roots share it or one root lies below another (a root
// itself is never passed). A folder below is reached by its name in the folder read
// before, without following a link, and read only when it is still the folder looked
// at (the same device and inode). Stops once `bound` is reached: the answer is then
// the first folder whose names were left unread; empty where every folder was read.
std::string walkFoldersBelow(const std::vector<std::string>& roots, FolderWalkBound bound,
                             const std::function<void(const std::string& path, const struct stat& st)>& look);

}  // namespace os
