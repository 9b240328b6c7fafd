#pragma once
// The job statistics of the archive menu ("A~uftragsstatistik "): the jobs of every
// customer counted per year over a span of years and printed, and on request the list
// of the customers without a job in the span.
#include <string>

namespace veq {

void archivan();

// The years the statistics and its forms cover.
inline constexpr int kFirstYear = 1991;
inline constexpr int kLastYear = 2030;

// A year entered: within 1991 to 2030, else refused with "Jahr zwischen 1991 und 2030".
bool jahrpruef(double jahrzahl);
// The form named exists in the forms' folder; else its naming scheme is told.
bool avformular(const std::string& formular);

// What the statistics counts and how it lists it.
struct StatisticsSpan {
    int from = 0, to = 0;
    bool byNumber = false;  // customers in number order, else by short name
};
// Fills ARCHIVAN (customers with jobs in the span, their counts per year, 999 at most)
// and ARCHIVAN2 (the others) in the list folder, written anew. False, after a message,
// when a work table could not be made. The job master keeps its orders and filter.
bool fillStatistics(const StatisticsSpan& span);

}  // namespace veq
