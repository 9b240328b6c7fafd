#pragma once
// The minute update of one document: every article line and every "E" line gets the
// job's minute price where it carries one of its own, the minutes of its article, and
// its wage from minutes and minute price.
#include "jobtools/repricing.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct MinuteUpdate {
    std::vector<repricing::LineChange> changes;
    int pminakt = 0;  // lines whose own minute price was replaced
    int minakt1 = 0;  // lines whose minutes were replaced by other minutes
};

// The new values of the document's lines (work area 8) at the minute price `pmin`;
// writes nothing.
MinuteUpdate minuteLines(dbf::WorkArea& doc, double pmin);

// The menu action "~Minutenaktualisierung aus Stammdaten".
void neumin();

}  // namespace veq
