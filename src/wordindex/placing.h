#pragma once
// A word index built anew is put in place of the one at its name in one rename, once it
// is whole. The index lies in a folder every workstation writes: whatever stands at its
// name (the older index, a link someone planted to a colleague's folder, a file) is
// moved aside, into a folder of this process's own, and removed there; nothing is ever
// followed or written through it.
#include <string>

namespace wordindex {

// The index built in the folder `built` (native; this user's own, made by
// os::makeOwnFolder) given the access rights of the folder it goes to, its files too,
// then renamed to `target` (native) in place of what stands there, and the folder's
// new name synced. Empty when done. Else why not: what stood at `target` stands as it
// did and `built` is left to the caller; or, where only the sync failed, the new index
// stands at `target`.
std::string putInPlace(const std::string& built, const std::string& target);

}  // namespace wordindex
