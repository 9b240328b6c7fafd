#pragma once
// Bringing one master table back from a backup set: the user's answer ("J" overwrite,
// "A" append, "N" leave it), the new table built beside the live one (the backup's
// copy, or the live records with the backup's appended and the duplicates removed),
// counted, its index files built anew from the catalogue over the new records beside the
// live ones, and table and indexes switched over the live files in one change of the
// table engine: a kill leaves the old table with its old indexes or the new one with its
// new. Until the switch the live table is untouched and held exclusively.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "maintenance/masterset.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// Of neighbours in the controlling order with the same value of `schluessel`, the
// earlier is marked deleted, so the last of each key survives. Texts are the same
// apart from trailing blanks.
void doppel(dbf::WorkArea& a, const std::string& schluessel);

struct RestoreOutcome {
    enum class Kind { Restored, Skipped, Cancelled } kind = Kind::Skipped;
    std::string answer;         // "J" or "A" as carried out
    std::uint32_t records = 0;  // records of the live table afterwards
    std::string why;            // for a skipped table
    // For a table restored from a copy the set kept from an earlier backup, what the
    // summary says of it ("Kopie der Sicherung vom ..."); empty otherwise.
    std::string olderCopy;
};

struct RestoreStep {
    const MasterTable& table;
    std::string backupFolder;   // native
    std::string backupName;     // the set's folder in the system's form, for the dialog
    std::string backupWritten;  // when the set was written ("19.12.2026 20:15:03"), may be empty
    std::string lwziel;
    // Files that come back with the table, switched in with it in one change, so that a
    // kill leaves both old or both new: made once the table's records are built, each as
    // (its work file beside its live name, the live name); none where it makes none.
    std::function<std::vector<std::pair<std::string, std::string>>()> beside;
    // When the set's copy of the table was written where the backup of the set could not
    // replace an older copy and kept it (keptCopyWritten); empty: written with the set.
    std::string copyWritten;
};

RestoreOutcome rueber(const RestoreStep& step);

}  // namespace veq
