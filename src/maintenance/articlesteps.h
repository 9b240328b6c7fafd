#pragma once
// The article stages of a full run, after the master files: the article and match-code
// files (without duplicates when asked), the long and dimension texts, the discount-
// group check and the document files of the jobs; and the closing steps, which write
// the search files of the articles anew.
#include <vector>

#include "maintenance/runsteps.h"

namespace veq {

struct RunAnswers;

void articleSteps(const RunAnswers& answers, std::vector<RunStep>& out);

// artvoll.txt (the full-text file of the articles), the word index ARTIKEL.WRT and the
// article text file artikel.txt, each written beside and renamed; what failed goes to
// the report. ARTIKEL is opened alone for the time.
void writeSearchFiles(StepContext& ctx, RunReport& report);

// artvoll.txt from ARTIKEL open in work area 1 in its first order: 97 characters per
// article, ARTSCH, LIEFERER and the first 40 characters of each text line, upper case.
bool writeArtvoll();

}  // namespace veq
