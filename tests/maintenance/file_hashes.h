#pragma once
// What a run left on the disk, to compare before and after: the SHA-256 of every
// table, memo and index file below a folder, by path.
#include <filesystem>
#include <map>
#include <string>

#include "support/pdftext.h"
#include "xb/text.h"

namespace testsupport {

// Files below a folder named `leftOut` (a backup set beside the live data) are passed over.
inline std::map<std::string, std::string> tableFileHashes(const std::filesystem::path& root,
                                                          const std::string& leftOut = {}) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        if (!leftOut.empty() && e.path().string().find("/" + leftOut + "/") != std::string::npos) continue;
        const std::string ext = xb::upper(e.path().extension().string());
        if (ext == ".DBF" || ext == ".DBT" || ext == ".NTX")
            out[e.path().string()] = capture("sha256sum < '" + e.path().string() + "'");
    }
    return out;
}

}  // namespace testsupport
