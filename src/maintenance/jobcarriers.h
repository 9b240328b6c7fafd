#pragma once
// The records that carry a job's number beside its job master, where the reorganisation
// gave the later of two jobs under one number a new one: the partial invoices
// (TEILZAHL), the receivables (FORD), their payments (FORDZAHL), the bookings (DEBIT),
// the job notes (AUFMEMO) and the fitters' hours (MONTEUR, which name no customer).
// A record whose customer is the renumbered job's, and not the other job's, goes with
// it to its new number; one of another customer stays. Where both jobs are one
// customer's, or a record names no customer, the program can't tell whose it is: it
// stays and is named (no dialog of the program gives a booking another job).
// A partial invoice names its customer through its receivable, the FORD record of its
// invoice number RNR.
//
// Not carried here: the document tables, which stay under the old number with the job
// that kept it (the renumbered job takes its lines over, "Übernahme aus anderen
// Aufträgen"); the order lines, which name a job only in the text KOMMISSION; the
// archive's and the accounting programs' copies, which keep what they were given.
#include <string>

namespace veq {

// The two jobs that carried number `was`, each by its customer (PERSNR as the job master
// holds it), the later now under `now`.
struct RenumberedJob {
    std::string was, now;
    std::string customer, firstCustomer;
};

// Moves what is the renumbered job's to its new number, each table as one change, and
// answers what the user is told: his positions to take over, what went along and what
// stayed. A table held by another program, or damaged, is named and keeps its records.
std::string moveJobCarriers(const RenumberedJob& job);

}  // namespace veq
