#pragma once
// The partial sum of the editor (F7): the title or group under the cursor, or the lines
// from the first up to the cursor line.
#include <string>

#include "editor/summzeige.h"

namespace veq {

struct Vormaske;

// Whether the document in area 8 has title blocks.
bool hasTitles(Vormaske& v);

// The range and heading of the partial sum at the cursor line.
struct PartialRange {
    TotalsRange range;
    std::string heading;
};
PartialRange partialRange(Vormaske& v);

bool vteilsumme1(Vormaske& v);

// F10 bound to nothing while a totals window runs, to the editor's placeholder after.
void unbindF10();
void bindF10();

}  // namespace veq
