#pragma once
// A folder's names read whole into one text: the reading a folder's listing rests on.
//
// A large folder of a file system that keeps its names in the order of a hash of each
// (ext4's indexed folders: a reading's position is the hash of the name it stands at,
// and a reading begun at any position gives the names at and after it) is read in a few
// parts at once, each of its own range of positions: the kernel's work for fifty
// thousand names shared among as many cores. Any other folder, and one whose reading in
// parts fails in any part, is read from its beginning as readdir reads it.
#include <cstddef>
#include <string>

namespace os {

// The names in `folder` (native) but "." and "..", each ended by a NUL byte, in no
// order to rely on (a name may stand twice); false where the folder can't be listed.
bool readFolderNames(const std::string& folder, std::string& names);

// How many parts readFolderNames reads `folder` in at once: one where its names are not
// kept in the order of a position a reading may begin at, or the folder is small.
std::size_t folderReadingParts(const std::string& folder);

}  // namespace os
