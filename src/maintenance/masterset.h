#pragma once
// The tables of a master backup, in the order they are copied and restored, and the
// copy of one live table into a backup folder.
#include <cstdint>
#include <string>
#include <vector>

namespace veq {

struct MasterTable {
    std::string name;     // file name ("PERSDAT")
    std::string title;    // as the user reads it ("Kundenstamm")
    std::string folder;   // folder variable ("stpfad")
    bool article = false; // copied only when the articles are asked for too
    bool append = true;   // a restore may append it ("A"); otherwise "A" overwrites
    std::string doppel;   // the key whose duplicates an append removes; empty: none
};

const std::vector<MasterTable>& masterTables();

// What one copy did: records written, or why nothing was (empty when done).
struct CopyOutcome {
    bool present = true;     // false: no live table of that name
    std::uint32_t records = 0;
    std::string skipped;     // "von einer anderen Anwendung im Netz gesperrt", ...
};

// Copies the live table `name` of the system folder `folder` into the native folder
// `target` as NAME.DBF (and NAME.DBT), through the table opened alone: the copy is
// written beside and renamed over an older one, so a failed copy (a full disk) keeps
// the older. Its records are the visible ones, deleted ones left out.
// `ueber`.
CopyOutcome copyIntoSet(const std::string& name, const std::string& folder, const std::string& target);

}  // namespace veq
