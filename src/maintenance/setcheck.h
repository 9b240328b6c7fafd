#pragma once
// The check of a backup set before a restore changes anything: against its manifest,
// or, for an older set without one, each table opened and counted and the user asked
// whether to go on without checksums (proposed "N").
#include <optional>
#include <string>
#include <vector>

#include "maintenance/backupset.h"

namespace veq {

struct SetCheck {
    std::string native;              // the set's folder
    std::string name;                // as the user reads it ("E:\VEQ\SICH")
    // The set's tables ("ART_EI.DBF"), memo files beside; one the manifest names must be
    // there, one it lacks must not.
    std::vector<std::string> files;
    bool wholeFolder = true;         // every file of the folder belongs to the set
    std::string title;               // of the question's window
};

// True when the restore may go on; `written` gets when the set was written (empty for
// an older set). False: the fault has been named (help id "H3121"), or the user said no.
bool setAccepted(const SetCheck& c, std::string& written);
// The same, `accepted` getting the set's manifest (nullopt for an older set).
bool setAccepted(const SetCheck& c, std::optional<Manifest>& accepted);

}  // namespace veq
