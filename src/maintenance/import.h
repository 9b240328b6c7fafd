#pragma once
// "Import/ Export Aufträge": one complete job carried between installations through the
// root folder of a drive both reach. The export writes the job's document tables, its
// job record (VORDATX) and its customer's records (PERSDATX) there, each file beside
// and renamed over an older one, and the folder's manifest; the import checks the
// set against the manifest, shows a job of the same number beside the one it brings
// and asks, and only then puts the documents in place (built beside, switched) and,
// when asked, the job and customer records (in place, under their locks). A job this
// installation lacks, from a set without a job master, is made first through the job
// master dialog. A job keeps its number; the drive's files stay where they are. The job
// and the customer it brings go under his number only where it names here no customer
// or the same one, live or archived (maintenance/archivedcustomer.h).
#include <string>

namespace veq {

void IMPORT();

// The check of the import's job field: whether the drive's root (native) holds the job
// list table of job `vordf`; otherwise the list of the job tables there is shown.
bool aaufsuch(const std::string& root, const std::string& lwziel, double vordf);

// The prompt of the drive field for a direction ("E" export, "I" import).
std::string exlw(const std::string& p_exim);

}  // namespace veq
