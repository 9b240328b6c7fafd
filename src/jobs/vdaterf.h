#pragma once
// The job master entry "~Korrektur/Erfassung Auftragsstamm": the job number (proposed,
// typed or picked), the new job's record and the job counter VNR of FIKONST1.
#include <functional>
#include <optional>
#include <string>

#include "ui/dialog.h"

namespace veq {

// The entry with the job-list folder as the folder of the kind.
void vdaterf9();
void vdaterf();

// The check of the job number field: a number of 10000 or more opens that job (its
// record locked) or reserves it as a new job (its record appended under the counter's
// lock, the counter raised to it); a smaller one opens the job browse. Always true.
bool aufsuche();

// Job `vordf`, which the job master lacks, made under that number through the job master
// dialog as a new job (its record appended under the counter's lock, the counter left as
// it is; the job list made when missing, then closed). False when the dialog was
// cancelled (no record of the job stays), the number is taken or the job master could not
// be opened; `esca` is set then. The job's own document tables in their kinds' folders
// carry no number here: they are this job's, whose documents the caller brings.
bool enterJobWithNumber(double vordf);

// Gives the counter back for job `vnrdf1`: VNR becomes vnrdf1 - 1 while it still equals
// vnrdf1 (with `immer`, VNR drops by one whatever it holds). Always true.
bool vnrzurueck(double vnrdf1, bool immer);

// Hands `each`, in order, every number from `start` to `last` that neither a visible job
// of VORDAT (work area 7) holds nor anything else carries (JobNumberCarriers: an
// archived job among them), while `each` answers true: the one answer of which number a
// new job may take, for the proposal and for the list of free numbers. False when a
// table that carries job numbers could not be read (the user was told why:
// carriersReadOrTold).
bool eachFreeJobNumber(double start, double last, const std::function<bool(double)>& each);

// The first such number from `start` on; 0 when every number up to 99999 is taken;
// nothing when the carriers could not be read.
std::optional<double> firstFreeJobNumber(double start);

// Enter confirms and Esc cancels a picker's dialog.
int MyHandlerVt(const ui::Event& e, ui::Dialog& d, ui::Item* browse);

}  // namespace veq
