#pragma once
// The form fields of the dialogs that reach the form picker and the older form and bank
// lookups by name: the typed or chosen form name, the status and description texts the
// picker's answer is placed in, and the codes of the older lookups.
#include <string>

#include "state/g.h"

namespace veq {

// The codes the older form and bank lookups look up and hand back.
struct OlderLookup {
    std::string formuldf;          // the form code looked up; the chosen one afterwards
    std::string bankdf = "     ";  // the bank code looked up; the chosen one afterwards
    double offen = 0;              // with a blank bank code, 0 makes banksuch answer at once
};

struct FormFields {
    std::string kd_formular = std::string(10, ' ');  // the form field of the service forms and the catalogue
    std::string formular = std::string(10, ' ');     // the form field of the archive analysis
    std::string formexist;                           // "Bearbeitung" or "Neuerfassung"
    std::string formularname;                        // description of the form taken
    std::string wformularname, sformularname, rformularname, rwformularname;  // of the fields named in descriptionVariable
    std::string formname1;                           // FORMULAR of the form taken, as stored
    std::string formname33 = std::string(8, ' ');    // the own form printed last
    OlderLookup older;
};

}  // namespace veq
