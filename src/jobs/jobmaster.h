#pragma once
// The job master table and the job counter as the job master functions open them.
#include <string>
#include <vector>

namespace veq {

// VORDAT's five index files in their order: job number, short name, project, date,
// customer number.
const std::vector<std::string>& jobIndexes();

// Makes sure VORDAT is open in work area 7 (shared from `stpfad` with its five orders)
// and selects it in job-number order. False when it could not be opened.
bool jobMasterOpen(const char* abbart = "A");

// Sets the job counter VNR of FIKONST1 under its record lock (unchanged when the table
// or the lock cannot be had); the table is closed again.
void setJobCounter(double vnr);

// Packs VORDAT when this workstation can have it alone, and opens it shared again; false
// when it could not be reopened. A table others have open stays as it is.
bool packJobMaster();

// The names of documents kept because another workstation had them open, for the
// closing message of a deletion; nothing shown when there are none.
void reportKept(const std::vector<std::string>& kept);

}  // namespace veq
