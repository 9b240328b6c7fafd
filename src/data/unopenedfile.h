#pragma once
// The words for a file of the shared folders that every workstation opens (a lock file,
// a journal, a log) and this one could not: with the file's name and its owner, so that
// the owner or the administrator can give it the rights the office's group needs.
#include <string>
#include <vector>

namespace veq {

// The lines that say the file at `nativePath` could not be opened for the reason
// `error` (an errno): its name in the system's form and why, then whose it is, or, for a
// file that could not be made, whose its folder is.
std::vector<std::string> unopenedFileLines(const std::string& nativePath, int error);

// Those lines and what follows for the action (`consequence`), in the message window
// under the help id `helpId`.
void tellUnopenedFile(const std::string& helpId, const std::string& nativePath, int error,
                      const std::string& consequence);

}  // namespace veq
