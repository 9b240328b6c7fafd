#pragma once
// The multiple-start check and the workstation's start counter. Every running start
// holds one slot of the lock file VEQRUN.LCK in the workstation folder for as long as
// it runs; the operating system frees the slot when the process ends in any way, so
// the starts that run are counted exactly. The counter USER of the workstation table
// is written from that count.
namespace veq {

// Takes this start's slot, counts the other running starts and, with the question
// switch XFACH on, asks whether to start once more. False when USER cannot be opened
// (the start ends at once); a refused question ends through quitte.
bool mehrfachstart();
// The end paths: this start's slot is let go and USER set to the starts still running.
void startzaehlerSenken();

// Starts running on this workstation besides this one.
int otherStarts();
// Lets go of this start's slot (tests: a fresh start in the same process).
void releaseStartSlot();

}  // namespace veq
