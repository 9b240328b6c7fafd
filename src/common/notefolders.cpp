/*
 * Lists the folders set for customer notes and picks the first where a given table's file exists.
 */
#include "common/notefolders.h"

#include "data/netfunkt.h"
#include "os/filetools.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

std::vector<std::string> customerNoteFolders() {
    const Folders& f = g<Folders>();
    std::vector<std::string> out;
    // Comparing with the front is enough for two folders: if both are the same path, one entry
    // remains.
    for (const std::string& folder : {f.kdpfad, f.stpfad})
        if (!xb::alltrim(folder).empty() && (out.empty() || out.front() != folder)) out.push_back(folder);
    return out;
}

std::optional<std::string> customerNotesFolder(const std::string& marker) {
    for (const std::string& folder : customerNoteFolders())
        if (os::isFile(netpath(marker, folder) + ".DBF")) return folder;
    return std::nullopt;
}

}  // namespace veq
