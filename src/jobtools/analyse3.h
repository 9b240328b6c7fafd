#pragma once
// The contribution-margin analysis of one job document: the job dialog, the costing of
// its lines, the result screen with margins and percentages, the printout over form
// "analyse", and passes over further jobs until the user ends it.
#include <string>

#include "dbf/structure.h"
#include "jobtools/anamask.h"

namespace veq {

// The figures of the result screen, from the sums of one costing walk.
struct AnalysisFigures {
    double minuten = 0;        // fitting minutes of the positions
    double stunde = 0;         // whole hours of the total fitting time (positions and wage lines)
    double minute1 = 0;        // the minutes beyond them
    double dbm = 0, dbmp = 0;  // material margin and its percentage of the material cost
    double snetto = 0;         // own cost of the wage lines
    double lohnsumme1 = 0;     // own wage cost
    double dbl = 0, dblp = 0;  // wage margin and its percentage of the own wage cost
    double dbg = 0, dbgp = 0;  // total margin and its percentage of the total cost
    double astunde = 0, aminute1 = 0;  // fitting time of the alternatives
};
AnalysisFigures analysisFigures(const CostingSums& s);

// A margin as a percentage of its base, to one decimal; 0 on a base of 0.
double marginPercent(double margin, double base);
// Minutes as whole hours and the minutes beyond them, the minutes first rounded to six
// places, so that the whole minutes cut from them are those the figures add up to.
void splitMinutes(double minutes, double& hours, double& rest);

// The 17 key words the analysis leaves out, each in a 15-character slot.
std::string analysisExclusions();

// The layout of the print table PANALYSE.
dbf::Structure panalysestruct();

// The menu action of the job list's, offer's and invoice's "Analyse" items.
void analyse3();

}  // namespace veq
