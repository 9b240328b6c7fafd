#pragma once
// The work file a printout is written to before it is renamed into place.
#include <string>

namespace report {

// Makes `path` (native) empty, as this process's own change of its folder, so that a
// folder of many printouts keeps its cached listing: a writer that opens the file then
// changes the folder no more. A file that can't be made is left to the writer, whose
// open fails with its own message.
void makeWorkFile(const std::string& path);

}  // namespace report
