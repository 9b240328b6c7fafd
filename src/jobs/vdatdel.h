#pragma once

namespace veq {

// "~Löschungen Auftragsstammdaten": for a range of jobs, asks per job whether it is to be
// deleted with its document tables and its measurement table; after a complete run packs
// the job master and sets the job counter to the highest job left. A table another
// workstation has open is kept with its job, and named at the end. A job holding the
// number of an invoice, a credit note or a partial invoice (its reservation in TEILZAHL)
// that neither a receivable nor a booking carries
// (printed, or begun, and not handed over) is kept, and the user told to print that
// document again under its number first.
void vdatdel();

}  // namespace veq
