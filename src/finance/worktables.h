#pragma once
// The work tables of a DATEV run in the invoicing folder: taken exclusive, so that one
// run at a time uses them, and emptied.
namespace veq {

// A run's work tables (DATEV, OPOS1, OPOS, OPOS2, the lists' POPOS and POPSTAM) are written under
// dbf::SyncsOff: nothing but the run itself reads them, it fills them afresh, and a crash
// leaves a table the next run empties at its start. What other stages and programs read
// (the marks in DEBIT, the settings, OPOSCONT, the files) is written outside it, durable
// as every change.
// Opens the catalogue's table `name` exclusive into `area` (made from its layout when
// the folder lacks it) and empties it. False when another workstation holds it: the
// opener told the user, and a message says that a run goes on elsewhere.
bool exclusiveWorkTable(int area, const char* name);

}  // namespace veq
