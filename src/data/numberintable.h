#pragma once
// A number that must name one record at most (a customer's, a supplier's, a job's), looked
// up in the table itself: the index that finds records by it may be damaged (restored
// from another day, or written by a program that opened the table without it), and a
// number it does not find may still be on file.
#include <cstdint>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// The first record, of those the area shows, whose field `field` holds `number` (a
// character field read as its number); 0 when none does. One pass over the table in its
// own order (block reads); the area's order and record are put back.
std::uint32_t recordWithNumber(dbf::WorkArea& a, const std::string& field, double number);

// Tells the user that `what` ("Die Kundennummer 6") is on file in the table of `a` while its index
// (the area's order 1) does not find it: the index is damaged, the number is not given
// again, and the reorganisation mends the index.
void tellIndexLacksNumber(dbf::WorkArea& a, const std::string& what, const std::string& helpId);

}  // namespace veq
