#pragma once
// The five document kinds that have a table of their own, their folders and status
// fields in VORDAT, the file names of a job's documents and their erasure.
#include <string>
#include <vector>

namespace veq {

struct DocumentKind {
    std::string letter;        // "V", "A", "R", "L", "G": also the status field in VORDAT
    std::string name;          // as the deletion lists it ("Vorgang", "Angebot" …)
    std::string numberField;   // VNR, ANR …
    std::string dateField;     // VDAT, ADAT …
    std::string archiveFolder; // below `archpfad`: "VOR\" …
    std::string folder() const;  // the kind's folder of the path table
};

// V, A, R, L, G: the order in which every job function treats them.
const std::vector<DocumentKind>& documentKinds();

// The stem (folder, letter, job number without blanks) of a job's document in `folder`,
// in the system's form without extension: "F:\ANGEBOT\A1234".
std::string documentStem(const std::string& folder, const DocumentKind& kind, double job);

// A table named after a job in its working folder: a document table of one of the five
// kinds, or the job's measurement table (M<job> in the measurement folder, no kind).
struct JobTable {
    std::string letter;              // its name's stem before the job: "V" … "G", "M"
    std::string name;                // as a question lists it ("Vorgang", "Aufmaß")
    std::string folder;              // its folder, in the system's form
    const DocumentKind* kind = nullptr;  // the document kind; nullptr for the measurement
};
// Every table the catalogue keeps per job, in the order of the kinds, the measurement
// table last.
std::vector<JobTable> jobTables();
inline constexpr const char* kMeasurementLetter = "M";

// The stem of job `job`'s table `t` in its working folder ("F:\AUFMASS\M1234").
std::string tableStem(const JobTable& t, double job);

// The archive's folders below `archpfad` beside the kinds' own: the measurement tables
// and the archive masters.
inline constexpr const char* kArchiveMeasurementFolder = "AUFMASS\\";
inline constexpr const char* kArchiveMasterFolder = "STAMM\\";
// Makes the archive's folders below `archpfad` that are missing.
void makeArchiveTree(const std::string& archpfad);

// Erases a document table and its index file through the engine, which takes them
// exclusively first. False, with both files left, while another workstation (or this
// one) has the table open; true when erased or when there was no table.
bool eraseDocument(const std::string& stem);

}  // namespace veq
