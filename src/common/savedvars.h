#pragma once
// Saved-variable files (unc.xbm, MASKTEXT.XBM, LISTE.XBM, veqnet.xbm): named globals
// with their type and value, one a line. A file restores only the names its reader
// admits; a name outside the table of run-time names, a foreign type or a damaged line
// is skipped, never applied.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veq {

struct RestoreResult {
    bool read = false;                  // the file exists and is a saved-variable file
    std::vector<std::string> restored;  // names that took the file's value
    std::vector<std::string> skipped;   // names the reader did not admit, or damaged lines
};

// Restores from `file` (a name in the system's form) every variable whose name
// `admit` accepts (names in lower case).
RestoreResult restoreVariables(const std::string& file, const std::function<bool(std::string_view)>& admit);

// Saves every run-time name that begins with `prefix` to `file`, replacing it whole
// (a new file renamed over the old one). False when it cannot be written.
bool saveVariables(const std::string& file, std::string_view prefix);

// Admission rules of the four files.
bool uncName(std::string_view name);        // unc, uncs, uncl
bool masktextName(std::string_view name);   // masktex*
bool listeName(std::string_view name);      // sliste
bool veqnetName(std::string_view name);     // netz, netdf, locktime

}  // namespace veq
