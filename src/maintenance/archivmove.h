#pragma once
// Moving tables between the working folders and the archive without ever leaving one
// half written: a table is copied beside its target with its index on the line number,
// its records counted, and only then renamed into place.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

struct ArchivePick;
struct ArchiveFolders;

// A table copied beside its target (stem in the system's form, without extension).
struct StagedTable {
    std::string target;               // the stem
    std::string table, index;         // the native work files beside it
    std::uint32_t records = 0;
};

// Copies the visible records of `source` (in its controlling order, deleted ones
// dropped) beside `targetStem` and builds the copy's index on `key`; checks that every
// record arrived. Throws std::exception (a full disk, a damaged source) after removing
// what it wrote.
StagedTable stageCopy(dbf::WorkArea& source, const std::string& targetStem, const std::string& key = "apos");
// Renames the copy and its index over the target's files. Throws dbf::Error while the
// target is open elsewhere (a viewer looking at an earlier copy).
void commitStaged(const StagedTable& staged);
// Removes the work files of a copy not put into place.
void dropStaged(const StagedTable& staged) noexcept;

// Copies the fields of the current record of `from` into the current record of `to`,
// by name.
void copyRecord(const dbf::WorkArea& from, dbf::WorkArea& to);

// What one archiving or take-out did, for the closing message.
struct MoveSummary {
    int jobs = 0;                          // jobs moved
    std::map<std::string, int> kinds;      // tables moved per kind letter
    std::vector<std::string> masters;      // masters deleted ("Auftrag 1003", "Kunde 12")
    std::vector<std::string> notes;        // what else the user should know, as it stands
    std::vector<std::string> skipped;      // "Auftrag 1050: …"
    // The lines of the message (at most seven).
    std::vector<std::string> lines(const std::string& verb) const;
};

}  // namespace veq
