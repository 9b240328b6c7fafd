#pragma once
// A new installation: the path table with every folder it names; every table of the
// catalogue that lies in one of those folders, each with its index files, empty or with
// its start records (the one settings record the start reads, the desktop's outside
// programs, a help row per help id); the help documents; the drive map.
#include <string>
#include <vector>

#include "os/drivemap.h"

namespace veq {

struct TableDef;

struct InstallResult {
    bool ok = false;
    std::string message;              // why it failed
    std::vector<std::string> tables;  // the tables made, in the system's form
    std::vector<std::string> forms;   // an upgrade: the installed forms brought up to date
    std::vector<std::string> formsWithoutNote;  // and the invoice forms it found no place for the note in
};

// Creates the installation in the native folder `dir` (made when missing). Refuses a
// folder that already holds an installation. Leaves the process's drive map on `dir`
// and the folder globals as the path table gives them.
InstallResult createInstallation(const std::string& dir);

// Whether the native folder `dir` holds an installation (its path table).
bool installationExists(const std::string& dir);
// Brings the tables of an existing installation whose layout grew (the order registers)
// to today's layout, each rebuilt in its place with every record and its indexes; a
// table another workstation has open stays as it is and is named in `message`. `tables`
// names the tables widened. Then the installed forms get what today's printouts fill
// in (upgradeInstalledForms), named in `forms`; an invoice form without a place for
// the note of an invoice without VAT is named in `formsWithoutNote`. The articles whose
// prices are stored in the older unit are brought to today's once
// (convertOlderArticlePrices).
InstallResult upgradeInstallation(const std::string& dir);

// What `veq-install --check DIR` says of the journals under the native folder `dir`
// (dbf::settleJournals): a line for each table whose journal it settled (`settled`), and
// one for each it could not (`unsettled`): a table that a workstation holds open with its
// journal in use, whose change a backup taken now may miss or tear, and a journal refused
// (damaged, or of a later version). `ok` only when every journal was settled. Throws when
// the folder can't be read.
struct JournalReport {
    bool ok = false;
    std::vector<std::string> settled, unsettled;
};
JournalReport checkJournals(const std::string& dir);

// Creates the table of the catalogue entry `def` in its folder with its start records and
// every index file of the entry; answers its file in the system's form. Throws when the
// file can't be written.
std::string makeTable(const TableDef& def);

// The default installation: $XDG_DATA_HOME/veq, or ~/.local/share/veq.
std::string defaultInstallationDir();

// The drive map of an installation: every drive letter and the share "+" stand for
// `dir`, unless its settings file maps them elsewhere (a mounted share, say).
os::DriveMap installationDrives(const std::string& dir);
// The name of that settings file inside the installation.
inline constexpr const char* kDriveSettingsFile = "laufwerke.conf";

}  // namespace veq
