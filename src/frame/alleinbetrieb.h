#pragma once
// An installation any of whose shared folders (the master data folder, the invoices',
// the printouts' …) lies on a file system that keeps byte-range locks on each computer
// or takes none (sshfs and other FUSE mounts, NFS without locking, SMB with "nobrl", 9p,
// virtiofs, vboxsf, glusterfs), or on one of a type the program does not know for either
// until the firm constants' SPERRFS names it (os::lockMountOf): there the workstations
// may not see each other's locks, so the program says so, naming the folder, the type
// and the mount point, and opens the
// installation for one workstation only, marked by the
// lock file VEQEIN.LCK in the master data folder, which names the workstation holding it:
// by its id (data/arbeitsplatzkennung.h) and its computer name together, the process
// namespace and number of the start there, and that start's own letters
// (os::ownLetters). The start holds a lock over all of the file while it runs, which
// this computer's kernel keeps for every process and container on it. Only a lock file
// no start of this computer holds that names this workstation by its id and its name is
// taken over (a start that ended, a container restarted in a new process namespace);
// a clone of this computer (its name, another id), a renamed one that kept the id, and
// a program sharing the id and the name that runs (a container made from the same
// image) find it held, and of starts at one moment one takes it.
namespace veq {

// At the start: true where locks are shared, or where this workstation now holds the
// installation; false (after a message) while another workstation holds it.
bool alleinBetrieb();
// At the end: lets go of the installation this start held.
void alleinBetriebEnde();

}  // namespace veq
