#pragma once
// The list folder of this running program. The print and list work tables (the lines
// and header of a printout, its instalments, the firm head's copy, the list tables)
// are emptied and filled by every printout and read back by the report writer; in a
// folder shared by several workstations the second printout would find them held or
// overwritten. Each running program therefore works in a folder of its own below the
// shared list folder: "AP01\", "AP02\" ..., by the slot it holds in the lock file
// "VEQLISTE.LCK" of the shared folder for as long as it runs.
#include <string>

namespace veq {

// The list folder of this program below the shared list folder `shared` (the system's
// form, ending with a backslash), made when missing, with the firm head of the shared
// folder copied in when it has one and the own folder none. The shared folder itself
// when the lock file or the folder cannot be made there (a folder that cannot be
// written can't hold work tables either); a lock file there that cannot be opened
// (another user's, whose rights leave this one out) is named with its owner in the
// message window first.
std::string eigenerListenordner(const std::string& shared);

// Lets go of this program's slot (a test that plays a second program in a forked
// process takes a slot of its own).
void listenordnerFreigeben();

}  // namespace veq
