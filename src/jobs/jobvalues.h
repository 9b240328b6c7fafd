#pragma once
// The values of a job that the editor and the line entry start from: the minute price of
// new lines, the uniform calculation factor, the material and wage factors and the
// target sum; and the minutes rule "L" applied to a document's lines.
namespace dbf {
class WorkArea;
}

namespace veq {

struct JobValues {
    double pmindf = 0;   // minute price of new lines
    double kg1df = 0;    // the job's uniform calculation factor, 0 when not used
    bool efdf = false;   // the uniform factor is used
    double fdf1 = 1;     // material factor
    double fdf2 = 1;     // wage factor
    double sumsatz = 0;  // target sum
};

// The values of the job on which VORDAT (work area 7) stands. The minute price starts
// at `firmPrice`; the customer's PMIN (when `withCustomer`) and then the job's PMIN
// replace it, a price of 0 never replaces another. The uniform factor KG counts when the
// job's EF is "J" and `uniformFactorAllowed`. A factor of 0, or one the table lacks, is 1.
JobValues jobValues(double firmPrice, bool withCustomer, bool uniformFactorAllowed);
// All the values into the document context (pmindf and pmin1df, kg1df, efdf, fdf1,
// fdf2, sumsatz).
void takeJobValues(const JobValues& v);

// Under the minutes rule "L" every line but wage lines (GA "L") and the surcharge and
// instalment markers ("ZULAGE...", "RESTZAHLUNG...") gets MIN and LOHN 0: those lines
// keep other values in the two fields. Any other rule leaves the lines alone. Ends on
// the first line.
void minutesRule(dbf::WorkArea& doc);

}  // namespace veq
