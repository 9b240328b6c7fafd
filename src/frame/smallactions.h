#pragma once
// Small actions of the application frame: the placeholder of modules under revision,
// the maker's web pages, the reorganisation hot key and the list of free job numbers.
namespace veq {

bool dummyproc();
bool proginfo();
bool veqinfo();
// Ctrl+F7 inside any dialog: reorganises the database and leaves the dialog's tables
// as they were (v802 "N") or the master tables open.
bool wreorg();
// Fills FREIDAT with the job numbers 10000 to 99998 a new job may take: those that no job
// holds and nothing else carries (jobs/vdaterf.h, eachFreeJobNumber).
bool frei();

}  // namespace veq
