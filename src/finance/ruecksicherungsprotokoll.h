#pragma once
// The journal of a master restore: the bookings handed over to the accounting before it,
// the corrections of documents printed again and their receivables, and the document
// counters (UebergabenVorher), kept in ruecksicherung.txt in the invoicing
// folder from before its first table is replaced until it has marked them handed over
// again. A restore killed between (a DEBIT of the set's day in place, its marks open)
// leaves it: whatever next holds the hand-over's lock (the restore called again, a
// DATEV, DATEV-Online or OPOS run, the start of the program) puts the bookings back as
// they went before anything reads DEBIT, keeps the counters from falling below where
// they stood (no number drawn twice), tells what it did, and only then removes the
// journal, so that a kill on the way leaves it for the next one. Every workstation can:
// the journal and the tables lie in the shared folder. The journal is written whole and
// synced before the first table is touched, never through a link; one that can't be read
// (a link or anything but a file at its name, a check sum wrong) is put aside under a
// name that says so and told, nothing marked from it.
#include "finance/restoredhandovers.h"
#include "print/ruecksicherungsmarke.h"

namespace veq {

// `vorher` written as the journal, on the disk when the call ends (none written where
// it names nothing). Throws dbf::Error when it can't be: the restore must not go.
void ruecksicherungVormerken(const UebergabenVorher& vorher);

// The restore put its bookings back and kept its counters: the journal removed.
void ruecksicherungErledigt();

// What a restore killed on the way left, settled and told (help id `wnr`); call holding
// the hand-over's lock, before DEBIT is read. False where its bookings could not all be
// marked again (told; the journal stays): nothing may hand DEBIT's rows over now.
bool ruecksicherungNachholen(const char* wnr);

// "Nummernzähler RNUMMER auf 10001 gehalten (Sicherung: 10000), …": the summary's line
// of a counter a restore kept from falling below where it stood.
std::string zaehlerGehaltenText(const Zaehlerhebung& z);

// At the start of the program: where a journal is there, the hand-over's lock taken and
// what the restore left settled (a hand-over or restore running elsewhere settles it
// itself).
void unterbrocheneRuecksicherungAbschliessen();

}  // namespace veq
