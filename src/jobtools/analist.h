#pragma once
// The job analysis list: for one document, what each line's material and wage cost and
// bring before the job factors, shown on screen under a fixed header.
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// What the list costs against: the job's factors as the header shows them, the wage
// cost per minute (the job's, else the firm's) and the firm's minute rate.
struct AnalistRates {
    double fdf1 = 1, fdf2 = 1;
    double minprdf = 0;  // wage cost per minute
    bool jobsOwn = false;  // minprdf is the job's
    double pminfiko = 0;  // charged minute rate
};
// The rates of the job on which VORDAT stands.
AnalistRates analistRates();

// The header block, row by row from row 3 (the title row, factors, minute price, kinds
// legend, column heads and the rule).
std::vector<std::string> anatit(const AnalistRates& r, const std::string& vor, double job);

// The row of every line from the current one to the end, in the document's order: the
// row text, or empty for a line that is not shown. Leaves the document at its end.
std::vector<std::string> analistRows(dbf::WorkArea& doc, const AnalistRates& r);

// The list of the document in work area 8 of job `nummerdf`, kind `vor`.
void analist();

}  // namespace veq
