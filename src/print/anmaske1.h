#pragma once
// The document print walk between the tables, as every document printout and the
// editor's totals run it.
//
//   PassVars c = walkInput();          // the state's print options and firm settings
//   c.vvar = "ANA";                    // analysis: sums and title table, no table written
//   c.lz = ...; c.skzeige = ...;       // the printout's own options
//   anmaske1(c, forms);                // print pass: PDRUCK, header, PSMEMO, report run
//   if (printed) jobTurnover(c)...     // written back only once the output exists
//
// The document is the table open in work area 8 (its line-number order); the job is
// found in VORDAT by `nummerdf` and the customer is the current PERSDAT record.
#include <string>
#include <vector>

#include "print/jobwriteback.h"
#include "print/passvars.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The report forms among which the print pass chooses (cash discount shown, remaining
// payment present, euro), and what the invoice copy needs.
struct PrintPass {
    std::string druckformular, druckformular0, druckformular1, druckformular2, druckformular5, druckformular6,
        druckformular7, druckformular8;
    std::string rkopie = "N", trnrdf, annummer, ctarget2;
    std::string leistdat = "N";
    double netto19 = 0, netto16 = 0;
    bool f8ok = true;             // the job's factors and target sum are read from VORDAT
    bool askOutsideTitles = true; // lines outside every title are named and the user asked
};

// Lines that no title holds (linesOutsideTitles of print/walk.h) are neither printed nor
// summed, and no bid file offers them: the user hears each by its number and says whether
// the output (`output`, the window's title) goes out without them (`question`). True
// where the document has none. One question for the paper and the bid files, so that
// the same answer decides both.
bool outsideTitlesAccepted(const Document& d, const std::string& output, const std::string& question);

// What the walk answered, besides the pass variables.
struct WalkOutcome {
    bool walked = false;   // the walk ran (FIKONST7 could be read, the user did not stop it)
    bool printed = false;  // the print pass made its output: printed or a PDF written
};

// The document of a work area in its controlling order, with its optional fields.
Document readDocument(dbf::WorkArea& area);

// Appends the walk's print lines to the lines table open in `area` (all but the
// deleted ones, in order; the last one carries the end flag).
void writePrintLines(dbf::WorkArea& area, const LineSink& sink);

// The walk's inputs from the program state (print options, firm settings, labels).
PassVars walkInput();
// The inputs a print of the open job's document walks with: walkInput() and the job's
// factors and target sum (VORDAT), as the offer paper reads them (a bid file adds the
// offer's layout and wage answer, offerWalkInput).
PassVars jobWalkInput();

// The form of the print pass: cash discount shown ("J"), remaining payment, euro.
const std::string& chooseForm(const PrintPass& p, const std::string& skzeige, bool rzahlung,
                              const std::string& valutadf);

// The walk over the document of area 8. The analysis pass writes no table. The print
// pass writes the lines (area 111, when open), completes the header (area 112, opened
// from the list folder when free), fills PSMEMO for an instalment list, prints through
// the report printing and prints the invoice copy. It writes nothing back into the job:
// the caller does once the output exists (jobTurnover).
WalkOutcome anmaske1(PassVars& c, const PrintPass& p = {});

// The job's turnover after an invoice's print pass (`c.vor` "R"; no fields for other
// documents): the net sum, and the net sum at the job's factors 1 (netWithoutFactors of
// print/turnover.h, which the pass keeps in `c.oumsatz`), where the fields hold them.
// The job is the one `nummerdf` names.
JobWriteBack jobTurnover(const PassVars& c);

// The walk's state after the last pass: the editor's totals window reads the sums and
// the title table from here.
PassVars& lastWalk();

}  // namespace veq
