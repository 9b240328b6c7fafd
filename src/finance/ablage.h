#pragma once
// A file of an accounting export put in its place: written beside it, renamed, read back.
#include <string>

namespace veq {

// True only when the file `name` (a system name) now holds exactly `bytes`.
bool geschrieben(const std::string& name, const std::string& bytes);

}  // namespace veq
