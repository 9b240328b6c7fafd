#pragma once
// The lookups of the archive's dialogs: the archived job typed into a job field (its
// number or a customer's short name) or chosen in the browse of AVORDAT, and the
// archived customer typed into a customer field or chosen in the customer browse over
// APERSDAT. They read only.
#include <string>

#include "maintenance/archivetree.h"

namespace veq {

// What an archive dialog's job field settled, and the folders it looks in. The dialog
// owns it and hands it to the lookups.
struct ArchivePick {
    ArchiveFolders folders = ArchiveFolders::current();
    std::string vor = "V";     // the document kind whose archived table the browse checks
    std::string cnummerdf;     // the field's entry; a settled job's number without blanks
    std::string qnummerdf;     // the same number, set by the archive lookups only
    double nummerdf = 0;       // the settled job's number
    std::string cauftrag;      // its customer's short name
    std::string persnrsuch;    // its customer number
    bool nummerex = false;     // the typed entry settled the job: no browse
    bool settled = false;      // a job was settled (typed or chosen)
    bool abbruch = false;      // the browse was left without a choice
    bool documentMissing = false;  // the settled job has no archived table of kind `vor`

    // The archived table of kind `vor` (or another kind) of the settled job, without
    // extension: "C:\VEQ\ARCHIV\ANG\A123".
    std::string documentStem(const std::string& kind) const;
    std::string documentStem() const { return documentStem(vor); }
};

// Looks the entry up in AVORDAT (opened shared in area 160 when free): a number above 0
// of an archived job settles it; a number not archived leaves AVORDAT on the next job
// in number order, a text on the first short name at or after it; then the browse
// opens there. Area 160 stays selected.
void avcnumsuch(ArchivePick& pick, const std::string& entry);

// Unless the lookup settled the job: the browse of AVORDAT; a job chosen there is
// settled and its number put into the field. A cancelled browse, or an empty archive
// ("Keine Aufträge im Archiv"), settles nothing and leaves the field's entry. Then the
// settled job's archived table of kind `vor` is checked ("Datei … existiert nicht",
// `esca`), APERSDAT is positioned on its customer and AVORDAT left on it in order 1.
void avcaufsuch(ArchivePick& pick);

// The job field's rule of the archive dialogs: both lookups, then the dialog refreshed.
// Always accepts the field.
bool archivedJobField(ArchivePick& pick);

// F10 of the browse: the job's detail window with its archived customer, else the live
// customer of the same number, saying which.
void archivedJobDetail();

// What the customer field of the archived customer card settled.
struct ArchivedCustomer {
    std::string persnrsuch;   // the field: the customer's number once found
    std::string kundenname;   // the name shown beside it
    bool found = false;
};

// A number is sought in APERSDAT (order 1): not archived gives "Kunde … nicht im Archiv"
// and takes nothing; any other entry opens the customer browse over the archive in
// short-name order at the entry. APERSDAT is left in order 1 on the customer taken; the
// caller's area is selected again.
void avkdsuchn(ArchivedCustomer& c, const std::string& entry);

}  // namespace veq
