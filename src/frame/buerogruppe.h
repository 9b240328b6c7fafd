#pragma once
// The office's group, as the file tools give it to a folder made where everybody writes
// (os/officegroup.h): the group of the master data folder, the folder every member of the
// office writes the firm's and the customers' tables in.
namespace veq {

// At the start: the office's group told to the file tools from the master data folder,
// where this user is a member of its group; else nothing is told.
void bueroGruppeAmStart();

}  // namespace veq
