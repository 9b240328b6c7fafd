#pragma once
// One document kind of a job made from another: the table copied line for line into a
// new table of the target kind.
#include <string>

namespace veq {

// What the copy works on; the making function fills it in.
struct CopyRequest {
    double job = 0;         // the job number
    std::string vor;        // source kind letter
    std::string vor1;       // target kind letter, also the name of its status field in VORDAT
    std::string neupfad1;   // folder of the target kind
    std::string dateiz;     // target stem: target letter and job number (R1234)
    std::string datei3;     // source: its folder, letter and job number, without extension
    bool datesJob = false;  // the job's date of change is written with the status letter
};

// Refuses job 0, a job not in the job master, a missing source and a source that is the
// target, each with a message; asks before an existing target is replaced (with its own
// question when that document was printed); takes the job's record lock, builds the new
// table beside the old one, takes every line of the source over and puts it in the old
// one's place, then writes "J" into the target's status field (with `datesJob` the
// processing date into the job's date of change too, in the same change) and releases
// the lock.
// Under the minutes rule "L" the copied lines lose minutes and wage. Answers true with
// the new document open exclusive in work area 8 on its first line; false with `esca`
// set and the target, its status letter and every table as they were.
bool COPYUP(const CopyRequest& r);

}  // namespace veq
