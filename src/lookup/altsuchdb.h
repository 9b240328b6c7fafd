#pragma once
// The range fields of a copy from another job's document ("Erste einzukopierende
// Zeile", "Letzte einzukopierende Zeile"): a number that names a line of the source
// document (the current table) is taken as typed; otherwise the user chooses the line
// in a pick window over the source.
namespace veq {

// `aposx` 1 is the first-line field (the window opens on the first line and fills
// `apos2df`), 2 the last-line field (it opens on the first line of the range and fills
// `apos3df`). False when the window was cancelled: nothing is written, the source stands
// where it stood and `esca` is set.
bool altsuchdb(double apossuche, int aposx);

}  // namespace veq
