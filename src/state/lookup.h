#pragma once
// The lookup of customers and suppliers: what it hands to its callers and to the
// dialogs it opens beside the session's numbers and the job context's names: the chosen
// number in its further forms, the list's saved name switch and the customer area of
// the detail window and the printouts.
#include <cstdint>
#include <functional>
#include <string>

#include "state/g.h"

namespace veq {

struct LookupState {
    // The calling dialog's side of kdsuchn.
    std::string foart = "K";     // "L" looks up suppliers, anything else customers
    double rpersnrdf = 0;        // the number taken, as the invoice printouts read it
    double persnrdf1 = 0;        // the number taken, as the line copy reads it

    // The list (perssuch) and what it hands back.
    std::string cpersnrdf;       // PERSNR of the record taken
    double p_persnrdf = 0;       // the number answered without a window
    double p_persnr = 0;         // the number of a confirmed pick
    bool carchiv = false;        // the list shows the archived customers
    std::string persalias;       // alias of the list's table
    std::string mitname1;        // the name switch as it was before the list
    std::string svoffice;        // "S": the letter-template hand-over comes from the list
    double suchorder = 1;        // sort order chosen last in the list

    // The detail window and the printouts.
    double perskenn = 9;         // customer area: 9, 10 or 161

    // The one-off note's entry (padatsuch).
    std::string cfaktart = "K";  // "K" customer, otherwise supplier

    // A group made from its picker's "~Neu": the code typed before the picker opened
    // (the dialog's proposal), and whether the group's record dialog appended it (the
    // code then as stored).
    std::string neucode;
    bool neuangelegt = false;

    // A line copy from another job runs: its line browses hand the line under the cursor
    // to it with Y (empty: no copy runs), and show the lines taken so far as marked.
    std::function<void()> takeLine;
    std::function<bool(std::uint32_t recno)> lineTaken;
};

}  // namespace veq
