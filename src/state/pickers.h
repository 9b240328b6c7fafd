#pragma once
// What the pickers of lines, suppliers, product groups, text blocks, fitters and objects
// share with the dialogs that call them: the line fields of the copy and move dialogs,
// the alias the open pick window shows, and the choices handed back by name.
#include <string>

#include "state/g.h"

namespace veq {

struct PickerState {
    // The line fields of the dialogs that copy or move lines, and the line browse
    bool tsuche = false;           // the line browse opens even when the line exists
    double aposver1 = 0;           // first line to copy or move
    double aposver2 = 0;           // last line to copy or move
    double aposver3 = 0;           // the line the browse stood on without a window, + 1
    double aposneu = 0;            // first new line number
    double temp = 0;               // the first line last taken, where the last-line browse opens
    double apos2df = 0, apos3df = 0;  // first and last line to copy from another job's document

    // The open pick window
    std::string calias1;           // alias of the table the window shows

    // The customer's service object chosen (OBNR: customer number and object number)
    std::string obauswahl;         // the whole OBNR
    std::string obnrdf;            // its last three characters; while the browse is open the
                                   // object it opened on
    std::string persnrstr;         // the customer number as digits, the object search's key
    std::string objektname;        // the object picked: its description and first address line
};

}  // namespace veq
