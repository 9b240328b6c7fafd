#pragma once
// Names of files and folders in the system's form ("C:\VEQ\DATEN\PERSDAT.DBF",
// "+:\DATEN\", "\\SERVER\VEQ\DATEN\", "\DATEN\", "DATEN\X.TXT") and their paths on
// this machine. Every file access of the system goes through os::native.
#include <string>
#include <string_view>

#include "os/listing.h"  // forgetListings: the folder listings os::native uses

namespace os {

// The path on this machine of a name in the system's form:
// - a drive letter ("F:\..."), the share ("+:\..." or "+\...") and a UNC name whose
//   beginning is the share's prefix are taken from their folders in the drive map;
//   a name without drive ("\DATEN\") from the current drive's folder; a relative
//   name ("DATEN\X.TXT", also "F:X.TXT" on the current drive) from the current
//   folder; a name beginning with a single "/" is already a path of this machine;
// - backslashes become slashes; blanks around the name and at the end of each
//   part are dropped; ".." never leads above the folder of a drive;
// - each part that exists is found without regard to case ("PERSDAT.DBF" opens
//   an existing "persdat.dbf"); the parts from the first missing one on keep the
//   case the name gives them, so a new file gets the name the system chose;
// - a trailing backslash stays a trailing slash.
// An empty name is the current folder. Throws os::Error for a UNC name outside the
// share.
std::string native(std::string_view name);

// The system's form of a path of this machine (made absolute against the current
// folder): the drive whose folder holds it, the longest such folder winning and
// the current drive among equals ("C:\veq\daten\"); the share as "+:\..." or under
// its UNC prefix when the map has one. A path outside every folder of the map is
// answered unchanged.
std::string systemName(std::string_view nativePath);

// The folder a path of this machine lies in ("." for a name without folder, "/" for a
// name at the root); a folder named with a trailing slash lies in its parent.
std::string folderOf(const std::string& nativePath);

// The current folder of the process (native).
std::string currentFolder();


}  // namespace os
