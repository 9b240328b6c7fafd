#pragma once
// The words for a file of the shared folders that every workstation opens (a lock file,
// a journal, a log) and this one could not: with the file's name and its owner, so that
// the owner or the administrator can give it the rights the office's group needs.
#include <string>
#include <vector>

namespace dbf {
class Error;
}

namespace veq {

// The lines that say the file at `nativePath` could not be opened for the reason
// `error` (an errno): its name in the system's form and why, then whose it is, or, for a
// file that could not be made, whose its folder is.
std::vector<std::string> unopenedFileLines(const std::string& nativePath, int error);

// The lines that say what stands at the place of the file at `nativePath`, for which it
// was neither read nor written: something other than a file (a link, a fifo, a device, a
// folder), or a file with a second name (a hard link), with that name where it lies in
// the same folder, and whose it is. Empty where a file of one name or nothing stands there.
std::vector<std::string> standingLines(const std::string& nativePath);

// The lines for the engine's refusal `e` of a file for what stands at its name
// (dbf::refusedForWhatStandsThere): standingLines, or, where that went meanwhile, the
// file's name with the refusal's own words.
std::vector<std::string> standingRefusalLines(const dbf::Error& e);

// The lines that say a folder on the way to `nativePath` stands but this user may not
// enter it (os::folderNotEntered): its name, whose it is, its group and rights, and the
// command with which the administrator lets him in (a member of its group). Empty where
// every folder on the way lets him through.
std::vector<std::string> unenteredFolderLines(const std::string& nativePath);

// Those lines and what follows for the action (`consequence`), in the message window
// under the help id `helpId`.
void tellUnopenedFile(const std::string& helpId, const std::string& nativePath, int error,
                      const std::string& consequence);

}  // namespace veq
