#pragma once
// The journal of a master restore: every booking and receivable before it, the rows of
// the other tables whose rows it keeps with the job master's records of the jobs they
// are of, what each job's record held, and the document
// counters (UebergabenVorher), kept in
// ruecksicherung.txt in the invoicing folder from before its first table is replaced
// until the restore's end is done. A restore killed between (a DEBIT of the set's day
// in place, its marks open, a receivable printed since gone, a job without its invoice)
// leaves it: whatever next holds the hand-over's lock (the restore called again, a
// DATEV, DATEV-Online or OPOS run, the start of the program) does the restore's end
// (ruecksicherungsEnde) before anything reads DEBIT, keeps the counters from falling
// below where they stood (no number drawn twice), tells what it did, and only then
// removes the journal, so that a kill on the way leaves it for the next one. Every
// workstation can: the journal and the tables lie in the shared folder. The journal is
// written whole and synced before the first table is touched, never through a link;
// one that can't be read (a link or anything but a file at its name, a check sum wrong)
// is put aside under a name that says so and told, nothing marked from it.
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

// The end of a restore, done after its tables are back and again by the settlement of
// its journal: the receivables and bookings kept (uebergabenBehalten), then each job the
// set's job masters brought back without the invoice or credit note a receivable or
// booking carries for it given that number again (auftragsbelegeBehalten). Done again
// over tables it has done, it changes nothing.
struct RuecksicherungsEnde {
    std::vector<std::string> buchungen;  // the summary's lines of the receivables and bookings
    std::vector<std::string> auftraege;  // and of the jobs
    bool ganz = true;                    // false: something could not be done (told); the journal stays
};
RuecksicherungsEnde ruecksicherungsEnde(const UebergabenVorher& vorher);

// "Nummernzähler RNUMMER auf 10001 gehalten (Sicherung: 10000), …": the summary's line
// of a counter a restore kept from falling below where it stood.
std::string zaehlerGehaltenText(const Zaehlerhebung& z);

// At the start of the program: where a journal is there, the hand-over's lock taken and
// what the restore left settled (a hand-over or restore running elsewhere settles it
// itself).
void unterbrocheneRuecksicherungAbschliessen();

}  // namespace veq
