#pragma once
// Picking a picture file from the picture folder: the folders to move through, the files
// of the chosen type, and the file name field the choice goes into.
#include <string>

namespace veq {

// `cbildpfade` is the picture folder without its drive. Answers the file name field as
// the window leaves it: the file chosen or typed, else the folder's "*.*".
std::string dirtree(const std::string& cbildpfade);

}  // namespace veq
