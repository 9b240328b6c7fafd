#pragma once
// The postcode lookup and learning of the job master's two addresses (planner and
// engineering office) over the postcode table PLZ (work area 88): a postcode found there
// brings its town, a new one typed with its town is learned by a small table, and a
// complete postcode list offers its picker.
#include <string>

#include "xb/value.h"

namespace veq {

// One address's postcode as its dialog edits it: the typed entry, the postcode and town
// of the record being edited (a buffer the dialog writes at its end).
struct PostcodeEntry {
    std::string& entry;  // pplzdf, bplzdf
    xb::Value& stored;   // PPLZ, BPLZ
    xb::Value& town;     // PORT, BORT
};

// Leaving the postcode: nothing unless PLZ.DBF exists and the entry differs from the
// stored postcode. A hit takes postcode and town; a miss empties the town (small table)
// or opens the postcode picker "plzwahl" on the nearest entry and takes its record
// (complete list; without a picker the typed postcode stays). Always true.
bool pplzneu(PostcodeEntry e);
inline bool bplzneu(PostcodeEntry e) { return pplzneu(e); }

// Leaving the town: a small table learns a five-character postcode it lacks, with the
// town typed. Always true.
bool pplzerg(const std::string& entry, const xb::Value& town);
inline bool bplzerg(const std::string& entry, const xb::Value& town) { return pplzerg(entry, town); }

}  // namespace veq
