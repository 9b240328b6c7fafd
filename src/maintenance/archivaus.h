#pragma once
// An archived job back into the working folders: the menu item "~Herausnahme aus
// Archiv ", one job per pass.
#include <string>

#include "maintenance/archivetree.h"
#include "maintenance/archivmove.h"

namespace veq {

// The answers of a take-out.
struct TakeOutAnswers {
    std::string santwort = "N";  // "Auftragsstammdaten übernehmen": the live record replaced
    std::string rantwort = "N";  // "Auftrag im Archiv löschen J/N"
};

void archivaus();

// Takes the archived job `job` back (the caller holds the archive's lock and has both
// archive masters, VORDAT and PERSDAT open): each archived table copied beside its
// working name in line order with its index and renamed into place, a working table
// there already only when the user lets it be overwritten; the job master restored or
// added with the kinds "J" that have a working table now, "N" the others; the job's
// customer back from the archive where the customer master lacks him; the job deleted in
// the archive on request, only the tables verified back and none after a failure.
MoveSummary srueberJob(double job, const TakeOutAnswers& answers, const ArchiveFolders& folders);

}  // namespace veq
