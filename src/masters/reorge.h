#pragma once
// The packs of the article tables after a large deletion: each takes its table
// exclusively, removes the deleted records and rebuilds every index file of the
// catalogue, then closes it; the menu frame opens the master set again. A table another
// workstation holds is left as it is, and the user is told.
namespace veq {

// ARTIKEL, work area 1; the word index is built anew after the pack and ARTIKEL stays
// open shared in its area.
bool artreorge();
bool artbreorge();  // ARTIKELB, work area 13
bool dimreorge();   // DIMTEXT, work area 12
bool langreorge();  // LANGTEXT, work area 11
bool rgreorge();    // RG, work area 5
bool kgreorge();    // KG, work area 4

}  // namespace veq
