#pragma once
// The editor's totals window: the job total with the working time of a range of the open
// document, or the composition of its titles, from the print walk's analysis pass.
#include <cstdint>
#include <optional>
#include <string>

#include "print/passvars.h"

namespace veq {

struct Vormaske;

// The range and options of one total.
struct TotalsRange {
    std::uint32_t startRecord = 0;  // first line taken (0: the first line of the document)
    double aposmax = 0;             // last line number taken; 0 to the end
    std::optional<double> faktor1, faktor2;  // factors to walk with instead of the job's
    std::string lz = "J";           // "N": the wage of every line counts 0
    bool group = false;             // a group head and its members: the members always count
};

// The analysis pass over the range of the document in area 8. A range ending inside a
// title closes that title at its end, so that its lines count.
PassVars analysisWalk(const TotalsRange& range);

// The working time of `minutes` as the window shows it.
struct WorkingTime {
    long stunde = 0, minute1 = 0, dezminute1 = 0;
};
WorkingTime workingTime(double minutes);
// Positions and fitter hours added, one carry of an hour.
WorkingTime addTimes(const WorkingTime& a, const WorkingTime& b);

// An amount as the totals windows show it: currency, two places, six integer places.
std::string sumAmount(double v);

// The minute price of the job: the job's, else the customer's, else the firm's.
double jobMinutePrice();

// What one window shows.
struct TotalsCall {
    std::string fx = "f6";   // "f6", "f7", "f8"; "xx" computes only
    bool mittitel = false;   // the document has titles: their composition is shown
    bool group = false;      // F7 on a group head: the group's price and working time
};

// Asks the wage question when `lzabfrage` asks for it, walks the range and shows the
// window; false when the question was cancelled.
bool summzeige(Vormaske& v, const TotalsCall& call, TotalsRange range);

// Shows the window for a walk already made (`fx` "f8": the target sum is shown).
void showTotals(Vormaske& v, const TotalsCall& call, const PassVars& walk, const std::string& lzantwort);

}  // namespace veq
