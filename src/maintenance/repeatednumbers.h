#pragma once
// The records of a table that carry a number another record carries too: a customer's,
// a supplier's or a job's number names one record alone, and only a damaged index (or a
// program that wrote the table without it) lets a second record take it. Every function
// of the program finds a record by its number, so the later of two can neither be opened
// nor deleted: the run, which holds the table alone, gives it the next number nobody was
// given (asked through the claim's look, data/numberintable.h, and what else may carry
// a number) and keeps both records.
// Each is named with its new number and with what the user finishes by the program's
// own functions (the jobs of a customer moved to his new number in the job master); the
// run is then not reported as done. What moves with a record (a job's money) moves in
// the change that gives it its new number.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/numberintable.h"
#include "maintenance/runreport.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// A record given a new number: its old and new number, and where the table names a
// customer beside the number (a job's PERSNR) the customer of the renumbered record and
// of the record that kept the number.
struct Renumbering {
    std::string was, now;
    std::string customer, firstCustomer;
};

// What moves with a renumbered record to its new number (a job's receivables and
// payments), written in the one change that gives the record that number: a kill or a
// failure at any write leaves the record and all of it under the old number, or all
// under the new one.
class MovedAlong {
public:
    virtual ~MovedAlong() = default;
    // Why nothing can move (a table another workstation has open: "TEILZAHL.DBF an einem
    // anderen Arbeitsplatz geöffnet"); the record then keeps its number. Empty: nothing.
    virtual std::string refused() const = 0;
    // The areas the move writes, each open alone, joined to the record's change.
    virtual std::vector<dbf::WorkArea*> areas() = 0;
    // Moves what is the renumbered record's; answers what the user is told.
    virtual std::string move(const Renumbering& r) = 0;
};

struct RepeatedNumbers {
    std::string field;  // "PERSNR", "VORGANG"
    std::string noun;   // "Kundennummer"
    // What the user finishes for the renumbered record ("seine Aufträge ... umstellen"),
    // and what it moves along with it; empty: nothing.
    std::function<std::string(const Renumbering&)> advice;
    // The highest number given beside the table (the counter, the archive's jobs), which
    // no renumbered record takes; empty: none.
    std::function<double()> givenBeside;
    // What else a renumbered record gets (a job: no documents under its new number).
    std::function<void(dbf::WorkArea&)> renumbered;
    // The records keep their number (the archive's copies of a customer, which its
    // archived jobs name): both are named only.
    bool keepsNumbers = false;
    // What carries a number its table holds as free, which a renumbered record then
    // does not take (a customer: a printout of a customer, common/newpersonnumber.h);
    // empty: the table alone decides.
    CarriedBeside freeForNew;
    // What moves with each renumbered record, made afresh for each; empty: nothing.
    std::function<std::unique_ptr<MovedAlong>()> movedAlong = {};
};

// For a table step's `after`: the records of the table open alone in `a` whose field
// holds the number of an earlier record get, one after the other, the first number after
// the highest any record carries or was given beside that `freeForNew` takes, in one
// change of the table; each is
// named in `rep` with that earlier one (with `keepsNumbers` only named).
std::function<void(dbf::WorkArea&, TableReport&)> renumberRepeatedNumbers(RepeatedNumbers r);

}  // namespace veq
