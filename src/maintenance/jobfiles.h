#pragma once
// The document files of the jobs: one document rewritten packed, in line order, with
// its index (`reorgauf`, also for the archive's take-back and the job import), and the
// run's stage that does so for every job of a range with its measurement index.
#include <string>

#include "maintenance/runreport.h"
#include "maintenance/tablestep.h"

namespace veq {

struct RunAnswers;

enum class Rewrite {
    Absent,  // no such document: nothing done
    Done,
    Held,    // another workstation has it open: unchanged
    Failed,  // damaged, or a write failed (a full disk): unchanged, the user told
};

// Rewrites the document `datei` ("R1234") of the folder `uverz` (system form): taken
// exclusively, its lines not marked deleted ("*" lines are ordinary lines) written in
// APOS order into a new file beside, with the index "<datei>.NTX" on "apos" built for
// it, both switched by rename. `why` gets the reason of a failure.
Rewrite reorgauf(const std::string& uverz, const std::string& datei, std::string* why = nullptr);

// The stage: asks for the range of jobs, then rewrites the five documents and the
// measurement index of every job of VORDAT in it. The documents of several jobs (about
// 1,500 records) are switched to their new files together, each whole on its own
// (dbf::RewriteBatch); a job counts as done once its batch is switched. "Abbruch" stops
// between jobs, after switching the batch begun; the jobs done are kept in the run's
// journal, and a resumed run goes on after them. A batch that can't be switched (a
// failed sync or rename) stops the stage.
// Cancelled, or no jobs chosen: nothing is touched, and the run goes on.
StepResult jobFilesStage(const RunAnswers& answers, StepContext& ctx, RunReport& report);

}  // namespace veq
