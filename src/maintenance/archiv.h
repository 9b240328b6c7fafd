#pragma once
// Finished jobs into the archive: the menu item "~Einlagerung in Archiv " in passes of
// criterion, choice and run, and the move of one job with its documents, measurement
// table, job master record and customer.
#include <string>
#include <vector>

#include "maintenance/archivetree.h"
#include "maintenance/archivmove.h"
#include "xb/date.h"

namespace veq {

// The answers of a pass that the run follows.
struct ArchivingAnswers {
    std::string aufdele = "J";   // "Auftragsstammdaten löschen J/N"
    std::string persdele = "N";  // "Kundenstammdaten löschen J/N"
};

// The menu action: passes while "Noch eine Eingabe J/N" is answered "J".
void ARCHIVERF();

// The jobs of VORDAT (work area 7) a choice takes, in job-number order: a range of
// numbers (both bounds included), one customer's (the number compared whole), or the
// jobs dated within the bounds (an empty bound is open, an undated job never taken).
std::vector<double> jobsInRange(double from, double to);
std::vector<double> jobsOfCustomer(const std::string& persnr);
std::vector<double> jobsDated(xb::Date from, xb::Date to);

// Moves each job into the archive, whole or not at all, under the archive's lock (the
// caller holds it), in batches: its working tables copied into the archive's work
// folder with their index and counted, the batch's copies renamed into place and their
// folders synced, the customers into APERSDAT and the job masters into AVORDAT, the
// kinds marked "A" (or the job master deleted), the working files erased and the
// customer deleted as answered. A job another workstation holds, whose archive folder
// is missing, whose customer can't be read (the customer master closed for damage, its
// index missing him) or whose copy or master failed is skipped and named in the
// summary; one whose customer is on file nowhere goes without him, and the summary says
// so.
MoveSummary archiveJobs(const std::vector<double>& jobs, const ArchivingAnswers& answers,
                        const ArchiveFolders& folders);

}  // namespace veq
