#pragma once
// The DATANORM import run: the set-up with the article tables held exclusively, one pass
// per file (the warning, the file choice, the volume header, the options, the reading or
// the hand-over to the outside article-data program, the summary), the search-index
// rebuild on request and the tables shared again.
#include <string>

namespace veq {

struct DatanormRun;

// The menu item "Datanorm einlesen": the run, then the reorganisation when the firm asks
// for it after every import, then the master tables shared again.
void d4tein1();
// The same run without the hand-over.
void d4tein2();
// The run of either entry.
void d4tein(DatanormRun& run);

// The source-file choice "Einlesen Datanorm": a name typed is a plain file name in the
// DATANORM folder, a file chosen with the popup is taken as chosen. Sets `lstatus` and
// answers the full name (empty when nothing was chosen).
std::string popfile1();

}  // namespace veq
