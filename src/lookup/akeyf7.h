#pragma once
// The read-in and collect keys of the article browse: F7 takes the article under the
// cursor into the open document (or the current order line) at once, F8 notes it in
// the collected list that the line entry's take-over writes after the browse.
namespace veq {

// The names under which the keys reach the functions of the document editor and of the
// order entry.
inline constexpr const char* kVormask4a = "vormask4a";
inline constexpr const char* kMatbestlese = "matbestlese";

// F7: the first press of a browse overwrites the current document line, every further
// press appends one at the next hundred; the same article (supplier and key) pressed
// again only raises the quantity. The browsed table is selected again. True.
bool akeyf7();
// F8: the article under the cursor into the collected list (at most 30 entries; the
// same article again raises its quantity); a full list is said. True.
bool akeyf8();
// Empties the collected list: no entry, every quantity 0.
void clearCollected();

}  // namespace veq
