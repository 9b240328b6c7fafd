#pragma once
// The costing of one job document for the analyses: what its material is sold for and
// costs, what its wage brings, its fitting minutes and its pure wage lines, in one walk
// that shows nothing, asks nothing and writes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "common/priceunit.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// What one walk is told: the key words that are no articles (15-character slots), whether
// only marked lines count, and the analysis's own wage cost per hour.
struct CostingRules {
    std::string ausschluss;
    bool markedOnly = false;
    std::string markzeichen;
    double lkfiko = 0;
};

// A line whose sales values went into the sums, and which of them: its material (BPREIS
// with KF), its wage of minutes (LOHN with PMIN) or its wage as a wage line (LOHN).
struct CountedLine {
    enum : unsigned { Material = 1, MinuteWage = 2, WageLine = 4 };
    std::uint32_t recno = 0;
    unsigned what = 0;
};

// The sums of one walk. The factors and the wage cost per hour are the ones it used: the
// job's, where the job has them.
struct CostingSums {
    double fdf1 = 1, fdf2 = 1, lkfiko = 0;
    double matsumme = 0;       // material at sales price, with the job factors
    double matsumme1 = 0;      // material at net price
    double lohnsumme = 0;      // wage of positions
    double minsumme = 0;       // fitting minutes of positions
    double alterminsumme = 0;  // fitting minutes of alternative positions and groups
    double slohnsumme = 0;     // wage of the wage lines
    double sdbl = 0;           // margin of the wage lines
    double sstunden = 0;       // hours of the wage lines
    std::vector<CountedLine> counted;

    // The whole fitting time: the positions' minutes and the wage lines' hours.
    double fittingMinutes() const { return minsumme + sstunden * 60; }
};

// Walks the document (its lines in line-number order) costing the lines against the job
// on which VORDAT stands and the article master; leaves the document at its end.
CostingSums anamask1(dbf::WorkArea& doc, const CostingRules& rules);

// The net price of the document's current line under the walk's factors and wage cost
// per hour, for the line's price unit (common/priceunit.h).
UnitPrice anamask2(const dbf::WorkArea& doc, const CostingSums& sums);

// The key words of a list of 15-character slots, split once for a whole walk.
class KeyWordSlots {
public:
    explicit KeyWordSlots(const std::string& ausschluss);
    // Whether the line's key fills one whole slot (the own-work key "E" never).
    bool excludes(const std::string& artsch) const;

private:
    std::vector<std::string> slots_;
};
bool excludedKey(const std::string& ausschluss, const std::string& artsch);

}  // namespace veq
