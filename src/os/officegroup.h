#pragma once
// The office's group: the group through which every member of the office works in the
// shared folders. A folder made where everybody writes and nobody clears another's files
// (1777, as /tmp) says nothing about it where the folder is root's: there a folder one
// member makes is given the office's group (os::giveFolderRights), once it is told.
// The start tells it: the group of the master data folder (frame/buerogruppe.h).
#include <optional>
#include <string>
#include <sys/types.h>

namespace os {

// The office's group, where it was told.
std::optional<gid_t> officeGroup();

// Whether this process is a member of `group`: its own group or one of its others.
bool memberOfGroup(gid_t group);

// Whether `group` is this user's own group and nobody else's, as a system that gives every
// user a group of his own has it: his primary group while he is of others besides (the
// office's group among them), which no other account has for its primary group or lists
// as a member. A folder of that group lets no colleague in.
bool ownGroupOfNobodyElse(gid_t group);

// The office's group taken from the folder `folder` (native; a link to it is followed,
// as the folder's path table names it): its group, where this user is a member of it.
// False, and the group told before kept, where the folder can't be looked at or this user
// is no member of its group.
bool takeOfficeGroupOf(const std::string& folder);

}  // namespace os
