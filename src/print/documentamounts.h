#pragma once
// Every amount the paper of a document states, for the answers it is printed with (the
// job's factors and target sum, the copper surcharge, the rounding, the layout and the
// wage answer): each line's (lineAmounts of print/walk.h), the target sum's difference
// the balancing line carries, the overhead, project and discount lines of the end block
// and the net total. It is the print walk's own result (walkDocument), run as the print
// runs it: a target sum is balanced first, by the walk without the difference. The bid
// files take the document's amounts from here; the paper, its carried totals and the
// e-invoice are that same walk.
#include <string>
#include <vector>

#include "print/passvars.h"

namespace veq {

// A line of the end block: an overhead ("INSGEMEIN"), project ("PROJEKT") or discount
// ("NACHLASS") line, its percentage and its amount as the paper states them; `line` the
// document line of its marker.
struct EndBlockLine {
    std::size_t line = 0;
    std::string kind;
    double percent = 0, amount = 0;
};

struct DocumentAmounts {
    // The walk's inputs the amounts are priced with: `answers` and, with a target sum,
    // the difference found in `m_diff` (the balancing run's `sdopp` 2).
    WalkInput pricing;
    std::vector<LineAmount> lines;        // per line, as lineAmounts bills it under `pricing`
    int balancingLines = 0;               // the lines of kind "R": more than one balance nothing
    double difference = 0;                // what the balancing line carries to meet the target
    std::vector<EndBlockLine> endBlock;   // in the order the paper adds them
    double positions = 0;                 // the total before the end block
    double net = 0;                       // the paper's net total
    bool balanced() const { return pricing.sumsatz == 0 || balancingLines <= 1; }
};
DocumentAmounts documentAmounts(const Document& d, const WalkInput& answers);

// The difference a target sum's balancing line carries: the target less the total the
// document reaches without it, to the cent (the print's balancing check asks the same).
double targetDifference(double target, double without);

// The kinds of the lines the end block reads (its markers and their texts, the
// remaining payments, the copper base and a page break): no position of any bid.
bool kindIsEndBlockLine(std::string_view artsch);

}  // namespace veq
