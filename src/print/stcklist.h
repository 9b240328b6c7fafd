#pragma once
// The parts list of a job's offer or job list ("~Stückliste leer (Aufmaß)"): its
// article lines without prices as an empty measuring sheet, into PSAUFMLI and PSTCKLIS,
// printed with the form "stcklist".
#include <functional>
#include <string>
#include <vector>

#include "print/passvars.h"

namespace veq {

// One line of the parts list (a record of PSTCKLIS).
struct StckLine {
    std::size_t line = 0;  // the document line it lists
    std::string textzeile; // the additional text it carries
    // The paper does not bill the line (the title model's `billed`): an alternative or
    // eventual position, a member of an alternative group, a line or the start of an
    // alternative title. The list marks it as an alternative (ALTART).
    bool alternative = false;
};

// The document's listed lines; with `alletexte` a text line becomes the additional
// text of the lines after it until the next title. `stop` is asked after every line:
// true ends the walk, and the answer is empty.
std::vector<StckLine> stcklistLines(const Document& d, bool alletexte, const std::function<bool()>& stop = {});

// The parts list's own key words of lines that are no articles, in 15-character slots.
std::string stcklistAusschluss();

// Prints parts lists until the user wants no other.
void stcklist();

}  // namespace veq
