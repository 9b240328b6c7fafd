#pragma once
// A backup that runs says so to the other workstations: while it copies, it holds a slot
// of SICHLAUF.LCK in the master folder, with a note naming the backup and its
// workstation. A workstation that finds a table held alone can then tell the user that
// it is this backup that holds it, and that waiting helps. The slot is let go when the
// backup ends in any way, its program killed included.
#include <string>
#include <vector>

#include "os/lockslot.h"

namespace veq {

class BackupMark {
public:
    // Marks the backup `what` ("Stammdatensicherung") as running at this workstation.
    // A mark file that cannot be opened (another user's, whose rights leave this one
    // out) is named in the message window with its owner: the backup runs, unnamed to
    // the others.
    explicit BackupMark(const std::string& what);
    BackupMark(const BackupMark&) = delete;
    BackupMark& operator=(const BackupMark&) = delete;

private:
    os::LockSlot slot_;
};

// The backups that run at other workstations, each as "Stammdatensicherung an
// Arbeitsplatz PC2"; empty when none does. A mark file that is another user's with
// rights past its folder's rule names none, and is named in the message window with its
// owner and the command that mends it.
std::vector<std::string> runningBackups();

}  // namespace veq
