#pragma once
// The search for articles over many jobs: the lines of one document kind of the jobs of
// a customer (or of all) in a range of job-list dates, gathered into PANALYSE4 with a
// word index over their article numbers and texts, and the lines the search words find
// in the result table xpanalysee.
#include <string>
#include <vector>

#include "dbf/structure.h"
#include "xb/date.h"

namespace veq {

// What the dialog asks: a customer (blank or 0: all), the job-list dates (both
// included) and the kind of document ("V", "A", "R", "G", "L").
struct JobSelection {
    std::string persnr;
    xb::Date from, to;
    std::string kind = "R";
};

// A chosen job: its number, customer and job-list date.
struct ChosenJob {
    double vorgang = 0;
    std::string persnr;
    xb::Date vdat;
};

// The jobs of the job master the selection chooses, in record order.
std::vector<ChosenJob> chosenJobs(const JobSelection& s);

// Gathers the lines of each chosen job's document of the kind into PANALYSE4 (in the
// list folder, made from its layout when missing) with the job's number, customer and
// date, and builds its word index anew. The number of lines gathered; -1 when the work
// table could not be taken or the index not built (said in the message window).
long gatherLines(const std::vector<ChosenJob>& jobs, const std::string& kind);

// Asks for the search words and copies the gathered lines they find into xpanalysee,
// in article-number order. False when nothing was found or the user left.
bool xanasuche();

// The menu action "Auftragsanalyse 2": dialog, gathering, search and the hits shown.
void analyse4();

dbf::Structure panalyse4struct();
dbf::Structure xpanalyseestruct();

}  // namespace veq
