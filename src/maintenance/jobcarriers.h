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
#include <map>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "maintenance/repeatednumbers.h"

namespace veq {

struct NumberCarrier;

// Every carrying table there opened alone, for one renumbered job, whose moves are
// written in the change that gives the job its new number (the caller's, over
// areas()). Where a table can't be opened so (another workstation has it open, it is
// damaged), nothing of the job moves: refused() names the table, and the job keeps its
// number.
class JobCarrierMove : public MovedAlong {
public:
    JobCarrierMove();
    std::string refused() const override { return refused_; }
    std::vector<dbf::WorkArea*> areas() override;
    // Moves what is the renumbered job's (the job master's PERSNR of each of the two in
    // `job.customer` and `job.firstCustomer`) and answers what the user is told: his
    // positions to take over, what went along and what stayed.
    std::string move(const Renumbering& job) override;

private:
    struct Opened {
        const NumberCarrier* carrier;
        dbf::WorkArea* area;
    };
    dbf::Workspace ws_;
    std::vector<Opened> opened_;
    std::map<std::string, std::string> invoices_;  // each receivable's invoice number: its customer
    std::string refused_;
};

}  // namespace veq
