#pragma once
// A shared folder with the sticky bit that the office's group writes (3770): there only
// the owner of a file (or of the folder) renames over it or removes it, and the program
// replaces a table packed, zapped or reindexed, an index, a whole file and a printout by
// a rename: one user would never pack, reindex or zap what another made, nor replace the
// other's printouts. The start says so before anything is done, naming every such folder
// and the command that sets it right (the set-group bit instead), and ends. A folder
// everybody writes (sticky, as /tmp) keeps the group from writing each other's files
// (os/folderrights.h): there each user writes only the tables and files he made; the
// start tells so, naming each and the command that makes it the office's, and goes on.
// The folders looked at are the shared folders and the customers' folder of the firm's
// scheme (masters/customerfolder.h), wherever that lies; one this workstation does not
// reach by the network name it is saved under (common/ordnerhier.h) is told once as not
// looked at, and the start goes on. The program itself makes no
// sticky folder (os::groupWritesSticky): the folders at every depth below them are
// looked at for sticky ones the group writes, made by hand or by an older version; a
// folder everybody writes is told among the folders the program makes in them, one
// below (os/madefolders.h: a customer's, a job's), and not deeper down, where the
// program writes nothing. The walk goes up to a bound the start names where it is
// reached.
namespace veq {

// At the start: true where no shared folder (frame/geteilteordner.h), nor the customers'
// folder, nor any folder below one is a sticky folder the group writes; else false after
// a message naming each. The folders everybody writes are told before, in a message of
// their own.
bool ordnerOhneStickyBit();

}  // namespace veq
