#pragma once
// The line fields of the dialogs that copy or move lines of the open document: each
// checks the typed line number and lets the user choose in the line browse where the
// number names no line. The first line taken is kept in `temp` for the last-line field;
// a browse left without a choice writes nothing and puts the document back where it
// stood, with `esca` set.
#include <optional>

namespace veq {

// First line to move (`field` is `aposver1`): a number that is missing or 0 (except 100)
// is chosen in the browse; sets `aposver2` to the line + 1 and `temp` to the line. A
// number above 999990 is refused with a message. Nothing happens in an empty document.
void apossuch(double fu_aposdf, double& field);

// First line to copy: a number missing or 0 is chosen in the browse; `temp` is the line
// taken, `aposver2` the line after it (0 after the last). The line, or none when the
// browse was cancelled.
std::optional<double> apossuch2(double apossuche, double& field);

// Last line to copy or move: always chosen in the browse, which opens at `temp`; sets
// `aposneu` to the line + 10. The line, or none when the browse was cancelled.
std::optional<double> apossuch2a(double& field);

// First new line number (`aposneu`): only 0 asks for one, in the browse from the line
// `aposver2` + 2 unless that line exists; the line taken + 2 becomes `aposneu`.
void apossuch3();

}  // namespace veq
