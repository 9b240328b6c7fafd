#pragma once
// The records of a table that carry a number another record carries too: a customer's,
// a supplier's or a job's number names one record alone, and only a damaged index lets a
// second record take it. The run keeps both (each has its own work on it) and names
// them, the later one to be renumbered; the run is then not reported as done.
#include <functional>
#include <string>

#include "maintenance/runreport.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// For a table step's `after`: the records of the table open in `a` whose field `field`
// holds the number of an earlier record, each named in `rep` with that earlier one.
// `noun` says what the number is ("Kundennummer").
std::function<void(dbf::WorkArea&, TableReport&)> nameRepeatedNumbers(std::string field, std::string noun);

}  // namespace veq
