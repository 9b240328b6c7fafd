#pragma once
// The archive of finished jobs: the folder tree below `archpfad` (one folder per
// document kind, one for the measurement tables, STAMM for the archive masters), the
// opening of the masters AVORDAT (work area 160) and APERSDAT (161), and the lock that
// keeps two workstations from moving jobs into or out of the archive at once.
#include <string>
#include <string_view>

#include "os/lockslot.h"
#include "os/workfile.h"

namespace veq {

// The folders of the tree, each ending with a backslash, as every archive action
// derives them from `archpfad`.
struct ArchiveFolders {
    std::string vor, ang, rec, lvz, gut, mass, stamm;
    std::string work;  // where copies into the archive are written before their rename


    static ArchiveFolders of(const std::string& archpfad);
    static ArchiveFolders current();  // of the installation's `archpfad`
    // The archive folder of a document kind ("V", "A", "R", "G", "L", "M"); empty for
    // any other letter.
    std::string ofKind(std::string_view kind) const;
    // The folder the copies for `kind` are written in: `work`, made when missing, where
    // it lies on the disk of the kind's folder (a rename can take them over); empty
    // (beside their targets) else.
    std::string workFor(std::string_view kind) const;
};

// The working folder of a document kind's tables ("V", "A", "R", "G", "L"; "M" the
// measurement tables'); empty for any other letter.
std::string workingFolder(const std::string& kind);

// The archive folder of the kind `vor`, or `uvverz` unchanged for a letter that names
// no archived kind.
std::string uvverzlese(const ArchiveFolders& folders, std::string_view vor, const std::string& uvverz);

// Opens the catalogue's table `name` of `folder` shared in `areaNo` with its orders,
// unless the area holds a table already. False, after a message, when the table is
// missing or could not be opened.
bool openShared(const char* name, int areaNo, const std::string& folder);

// Opens AVORDAT shared in work area 160 with its five orders and APERSDAT shared in
// 161 with its nine, each unless its area holds it already; APERSDAT is set to order 1
// and area 161 stays selected. False, after a message, when a master is missing or
// could not be opened (work area 160 or 161 selected).
bool archivstart();

// The one lock of the archive for an archiving or a take-out: taken or, after a message
// naming the workstation that holds it (or the lock file and its owner, where the file
// cannot be opened), refused. Released at scope end.
class ArchiveLock {
public:
    explicit ArchiveLock(const ArchiveFolders& folders);
    ~ArchiveLock();
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;
    bool held() const { return slot_.held(); }

private:
    os::LockSlot slot_;
    std::string holderFile_;
    os::Entry written_;  // the holder's file as this workstation wrote it
};

}  // namespace veq
