#pragma once
// An installation on a file system that keeps byte-range locks on each computer (sshfs,
// NFS without locking): there the workstations can't see each other's locks, so the
// program says so and opens the installation for one workstation only, marked by the
// lock file VEQEIN.LCK in the master data folder, which names the workstation holding it.
namespace veq {

// At the start: true where locks are shared, or where this workstation now holds the
// installation; false (after a message) while another workstation holds it.
bool alleinBetrieb();
// At the end: lets go of the installation this start held.
void alleinBetriebEnde();

}  // namespace veq
