#pragma once
// The work tables of a DATEV run in the invoicing folder: taken exclusive, so that one
// run at a time uses them, and emptied.
namespace veq {

// Opens the catalogue's table `name` exclusive into `area` (made from its layout when
// the folder lacks it) and empties it. False when another workstation holds it: the
// opener told the user, and a message says that a run goes on elsewhere.
bool exclusiveWorkTable(int area, const char* name);

}  // namespace veq
