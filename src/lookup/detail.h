#pragma once
// The detail window of a customer (supplier, archived customer) and of the current job.

namespace veq {

// Shows the customer area's current record (`faktart` "L": the suppliers, else the
// area `pselect`) or, unless the document kind `vor` is one of N, B, V, S, R, the
// customer of the job on which VORDAT stands; outside the maintenance dialogs
// (`parentproc` not 1) also the job with its planner and engineering office. "F5 Druck"
// prints the job's detail sheet (the master-data sheet when no job is shown), F5 the
// master-data sheet. The caller's work area and the customer area's order are put back;
// the customer area stays on the record shown. Always true.
bool detail();

}  // namespace veq
