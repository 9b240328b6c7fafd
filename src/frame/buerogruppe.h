#pragma once
// The office's group, as the file tools give it to a folder made where everybody writes
// (os/officegroup.h): the group of the master data folder, the folder every member of the
// office writes the firm's and the customers' tables in.
namespace veq {

// At the start: the office's group told to the file tools from the master data folder,
// where this user is a member of its group; else nothing is told to them, and where a
// shared folder (frame/geteilteordner.h) is one everybody writes (1777) of a group this
// user is no member of, whose folders made there would keep their makers' own groups,
// the user is told so once in the message window, with the folder and the commands that
// give the master data folder the office's group. The start goes on.
void bueroGruppeAmStart();

}  // namespace veq
