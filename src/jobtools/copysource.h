#pragma once
// The source of a copy in work area 85: another job's document, chosen by number or in
// the job browse (numsuch2), or a table of another drive chosen in the file dialog. The
// copy only reads it: lines numbered 0 are passed over, an outside table is opened
// read-only, and its line order is an index in the workstation's local folder.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// The work area of a copy's source.
inline constexpr int kSourceArea = 85;

// The job the source dialog names, and what it shows of it.
struct SourceJob {
    std::string art = "V";  // kind of the source document
    double nummer2df = 0;
    std::string kurzname2df = std::string(15, ' ');
    std::string projekt2df = std::string(30, ' ');
    std::string opened;     // kind and number of the document open in area 85 ("A1234"), empty: none
    bool hasSupplier = false;  // the source has LIEFERER
};

// The message that refuses the current document itself (job `nummerdf`, kind `vor`).
struct SameDocument {
    std::string helpId, text;
};

// The job browse of the source field: takes the typed job when VORDAT has it, otherwise
// the job chosen in the browse (the jobs with a document of the kind `art` for V, A and
// R); refuses the current document itself with `same`; opens the job's document
// exclusive in area 85, in line order. False (after its message, `esca` set) when
// nothing was opened. The folder of the kind (`uverz`) stays as the caller had it.
bool numsuch2(SourceJob& s, double nummerdf, const SameDocument& same);

// The table at `path` (the system's form) opened read-only in area 85 in line order;
// false after the message when it is no table with a field APOS or cannot be read.
bool openImportTable(const std::string& path);

// The source's lines in line order: the index of area 85 built in the local folder.
void orderByLine();

// The line carries the firm's mark (field M).
bool isMarked(const dbf::WorkArea& line);

}  // namespace veq
