#pragma once
// A word index built anew is put in place of the one at its name in one rename, once it
// is whole. The index lies in a folder every workstation writes: whatever stands at its
// name (the older index, a link someone planted to a colleague's folder, a file) is
// moved aside, into a folder of this process's own, and removed there; nothing is ever
// followed or written through it. The build's folder is known by the folder held, not by
// its name: one that somebody moved away during the build and replaced by anything else
// is not put in place.
#include <string>

#include "os/workfile.h"
#include "wordindex/heldfolder.h"

namespace wordindex {

// The index built in the folder `built` holds, made at `builtName` (native; this user's
// own, made by os::makeOwnFolder), given the access rights of the folder it goes to, its
// files too, then renamed to `target` (native) in place of what stands there, and the
// folder's new name synced. Empty when done. Else why not: what stood at `target` stands
// as it did and `built` is left to the caller (where it was moved away from
// `builtName`, nothing at that name is renamed); or, where only the sync failed, the new
// index stands at `target`.
std::string putInPlace(const HeldFolder& built, const std::string& builtName, const std::string& target);

// The index `seen` that was looked at at `target` (native) removed, where it is still what
// stands there: moved into a folder of this process's own and removed there, as
// os::removeSeen removes a file. Anything else that came to the name meanwhile goes back
// where nothing has taken its place; -1 with errno EAGAIN then, the errno of the failure
// else. 0 where nothing was looked at or nothing is at the name.
int removeIndex(const std::string& target, const os::Entry& seen);

}  // namespace wordindex
