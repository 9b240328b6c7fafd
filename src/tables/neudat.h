#pragma once
// Creating a new, empty table from a layout.
#include <string_view>

namespace veq {

// Creates the table `datei` in the folder `neupfad` (ending with a backslash) from the
// layout named `datfunkt` (any case), replacing a table of that name, and opens it
// exclusive in the current work area (whatever the area held is closed). With a key
// expression `indfeld` the index file of the table's name is built and controls.
// `netstatus` holds whether the table is open. Answers false only for a name that
// names no layout; a table held by another workstation is left as it was (netstatus
// false), after the retries and the question of the opener.
bool neudat(std::string_view datei, std::string_view neupfad, std::string_view indfeld,
            std::string_view datfunkt);

}  // namespace veq
