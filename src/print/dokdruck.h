#pragma once
// The one road of the document printouts (offer, bill of quantities, order confirmation,
// invoice and credit note): the frame and folder of the kind, its settings once per
// call, per document its dialogs and its print run, and the question for another, until
// the user wants no other. The kinds differ by the row of their kind and by their steps;
// the walk's options from the dialogs' answers and the balancing to a target sum are the
// same for every kind.
#include <optional>
#include <string>

#include "print/anmaske30.h"
#include "print/passvars.h"
#include "state/folders.h"

namespace veq {

// What tells the kinds apart on the road itself.
struct PrintoutKind {
    const char* vor;                 // the kind's letter in the document context
    const char* frame1;              // first frame line of the dialogs
    const char* frame2;              // second frame line
    std::string Folders::*folder;    // the folder of the kind's documents
    const char* hproc;               // the hand-over's procedure ("AR", "AG"); nullptr: none
    bool customerKey;                // F9 shows the customer while the dialogs run
    double demoJob;                  // the job proposed to the demonstration firm; 0: none
    const char* question;            // "Noch ein Angebot J/N" ...
    const char* questionHelp;
    const char* questionTitle;
    double questionColumn;
};

// The steps of a kind. Each answers false when the printout is to end (having said why,
// or the user cancelled).
class PrintoutSteps {
public:
    virtual ~PrintoutSteps() = default;
    // The firm's settings, once per call.
    virtual bool settings() = 0;
    // Per document: the job chosen, its values and the dialogs, confirmed.
    virtual bool dialogs() = 0;
    // The print run of the document, with its write-back when the output exists.
    virtual bool print() = 0;
};

// Runs the printout of `kind` until the user declines another. The document of each
// pass is closed after it, on every way.
void printDocuments(const PrintoutKind& kind, PrintoutSteps& steps);

// The answers of a printout's dialogs that the print walk takes.
struct DocumentOptions {
    std::string kurz = "N", lz = "N", oart = "N", mitlang = "N", seite1 = "J", mfilter = "N", mitust = "N";
    double ustzdf = 0;
    std::string skzeige = "N";       // the cash discount printed
    std::optional<std::string> skgesamt;  // a remaining payment's discount on the whole; none: the firm's
    double skminddf = 0;             // the least amount that gets a discount
    CashDiscount terms;              // the discount steps (printed with `skzeige` "J") and the due date
    xb::Date validity;               // an offer's validity date; empty for every other kind
};

// The walk's options for a printed document of kind `vor` (as the walk names the kinds:
// "A", "L", "B", "R", "G") from the dialogs' answers; the mark filter becomes the frame's.
PassVars documentPass(const char* vor, const DocumentOptions& o);

// With a target sum (`sumsatz` not 0) the balancing check: the balancing line then takes
// up the difference in the print pass. False when the document can't be balanced (the
// check has said why).
bool balanceToTarget(double sumsatz, PassVars& c);

}  // namespace veq
