#pragma once
// Measured quantities into the lines of a job's document: the document rebuilt from the
// job's job list, each position's quantity taken from its measurements.
#include <string>

namespace veq {

// The values one read-in shares with the sum of a position.
struct ReadIn {
    std::string aposstr;    // position key of the current line (six characters)
    double asumme = 0;      // measured sum of the position
    bool massda = false;    // the position has measurement lines
    std::string gruppmass = "N";  // the current group head is measured
};

// The sum of the measurements of `r.aposstr`: every measurement line of the position, or
// with numbered measurements (`massneu`) only those of the number `lfdnrdf`. A position
// with any measurement line counts as measured. Work area 8 is selected afterwards.
bool massaddi2(ReadIn& r);

// The job's document open in work area 8 rebuilt from the job list V<job>.DBF, with the
// measured quantities: `aufmark1` sums all measurements of a position, `aaufmark1` only
// those of `lfdnrdf` and drops article lines left without a quantity. With `mark2` "J"
// only the measured lines ("A", "X") and the members of measured group articles stay.
// Answers whether the document was rebuilt; a refusal (no document open, no job list,
// a measurement table that cannot be had, the question answered "N") is reported and
// leaves the document as it was.
bool aufmark1();
bool aaufmark1();

}  // namespace veq
