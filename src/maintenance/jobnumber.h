#pragma once
// The job number counter after the job masters are reorganised.
#include <string>

#include "maintenance/tablestep.h"

namespace veq {

// Whether the job master's date orders go by the date of last change: the firm switch
// V850 of FIKONST7 is "U" or blank, or the table has no such field.
bool jobsByUpdate();

// The highest job number given beside the job master: the counter VNR of FIKONST1 and
// the archive's job master; a table that does not open counts 0.
double highestJobGivenBeside();

// What carries job number `number` beside the job master, as the job entry asks it (jobs/
// jobnumbercarriers.h: a payment on account, a receivable, a booking, a note, a fitter's hours, an archived
// job or document, a printout of the job, a document of the number left in its kind's
// folder), read afresh for each number: a renumbered job takes none of them, or its
// final invoice would deduct another job's payment, its offer replace another's printout
// and it would show another job's document. Where a carrying table can't be read, it is named.
// Empty when nothing carries it.
std::string jobNumberCarrier(double number);

// Raises VNR in FIKONST1, under its record lock, to the highest job number of the job
// master and its archive copy; never lowers it (numbers of archived or deleted jobs are
// not given out again).
StepResult raiseJobNumber(RunReport& report);

}  // namespace veq
