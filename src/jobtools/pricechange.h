#pragma once
// The what-if factors of the analysis: the figures they give beside the job's own, and
// the factors written into the prices of exactly the lines the costing counted.
#include <string>
#include <vector>

#include "jobtools/anamask.h"
#include "jobtools/repricing.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct AnalysisFigures;

// The figures at a material and a wage factor; the costs stay those of the job.
struct WhatIf {
    double matsumme3 = 0, lohnsumme2 = 0, slohnsumm2 = 0;
    double stunde3 = 0, minute3 = 0;   // the whole fitting time at the wage factor
    double dbm3 = 0, dbmp3 = 0, dbl3 = 0, dblp3 = 0, dbg3 = 0, dbgp3 = 0;
};
WhatIf whatIf(const CostingSums& s, const AnalysisFigures& f, double matfaktor, double lohnfaktor);

// The new prices of the counted lines: material lines' BPREIS and KF by the material
// factor, their LOHN and PMIN by the wage factor, wage lines' LOHN by the wage factor.
// `refused` names the first line whose new value would not fit its field (then no
// change is proposed).
struct PriceChange {
    std::vector<repricing::LineChange> changes;
    std::string refused;
};
PriceChange priceChanges(dbf::WorkArea& doc, const std::vector<CountedLine>& counted, double matfaktor,
                         double lohnfaktor);

}  // namespace veq
