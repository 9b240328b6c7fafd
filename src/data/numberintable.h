#pragma once
// A number that must name one record at most (a customer's, a supplier's, a job's), looked
// up in the table itself: the index that finds records by it may be damaged (restored
// from another day, or written by a program that opened the table without it), and a
// number it does not find may still be on file, or one it finds may name a record that
// carries another number.
//
// Every writer that appends a customer, supplier or job record, or gives one a number,
// asks numberOnFile() inside the change that writes the record (its change lock keeps
// the other workstations' appends out meanwhile) and writes only a number that is Free,
// or into the record the index found (Indexed):
//   - the customer and supplier entry (masters/masterentry.cpp, openOrClaim and
//     claimNumber), also as the lookup's list opens it for a new record;
//   - the job entry and a job made under a given number (jobs/vdaterf.cpp, takeNumber),
//     seeking the numbers carried elsewhere first;
//   - the job import "Import/ Export Aufträge", its job master and its customers
//     (maintenance/import.cpp, writeMaster);
//   - the job taken back out of the archive (maintenance/archivaus.cpp, srueberJob);
//   - the archive's move of a job and its customer into AVORDAT and APERSDAT
//     (maintenance/archiv.cpp, BatchMove: hold and writeMasters);
//   - the supplier of the firm's own articles "EI", added at the firm's data where an
//     installation lacks it (frame/adrfiko.cpp), looked for in the same change
//     (masters/masterentry.h, findOrClaim).
// The gate numbered-appends of scripts/gates.txt fails where code appends to one of these
// tables in a function that did not ask numberOnFile() before.
// The installation's first supplier (frame/install.cpp) is written into the table it
// has just made, before any index: no other record can carry its number. A restore of
// a master backup that appends removes the repeated numbers it brings (maintenance/
// rueber.cpp, doppel); the reorganisation names any left (maintenance/repeatednumbers.h).
#include <cstdint>
#include <functional>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// Where a number stands in its table.
enum class NumberOnFile {
    Free,         // no record carries it
    Indexed,      // the index finds the record that carries it: the area stands on it
    BesideIndex,  // a record carries it that the index does not find under it
    UnderOther,   // the index holds it for a record that carries another number
};

// What carries a number beside its table: `carrier` as a message names it ("dem
// gedruckten Beleg KA12.PDF"), empty when nothing does; `held` a table that may carry it
// (native) that another program holds alone this moment, so that nothing can be told of
// the number yet: it is not given, and the asker waits for that table outside any change
// of its own (common/numbercarriers.h, heldCarrierWaitedFor) and asks again.
struct CarriedBy {
    std::string carrier;
    std::string held;
    bool nothing() const { return carrier.empty() && held.empty(); }
};

// What carries `number` beside its table, asked before a new record is given it (a
// proposal, a move-on past a number taken, a number typed, a renumbering): a customer's
// or a supplier's printouts and notes (common/newpersonnumber.h). An empty function: the
// table alone decides, Free is free.
using CarriedBeside = std::function<CarriedBy(double number)>;

// `number` sought through the area's order 1 (its number index, keyed on the number):
// Indexed, UnderOther (the engine names the index damaged), or Free where the index
// holds no entry of it; the table itself is not asked. The area's order is 1 afterwards.
NumberOnFile seekNumber(dbf::WorkArea& a, double number);

// seekNumber() and, where the index holds no entry of it, the table itself: BesideIndex
// where one of its records carries `number` in the field `field`.
NumberOnFile numberOnFile(dbf::WorkArea& a, const std::string& field, double number);

// The first record, of those the area shows, whose field `field` holds `number` (a
// character field read as its number); 0 when none does. One pass over the table in its
// own order (block reads); the area's order and record are put back.
std::uint32_t recordWithNumber(dbf::WorkArea& a, const std::string& field, double number);

// Tells the user that `what` ("Kundennummer 6") can't be given: the index of `a`
// (the area's order 1) does not find it on file (BesideIndex), or holds it for another
// number's record (UnderOther). The index is damaged, what the action leaves undone is
// said (`undone`: the number is not given again), and the reorganisation mends the index.
void tellIndexMissesNumber(dbf::WorkArea& a, const std::string& what, NumberOnFile how, const std::string& helpId,
                           const std::string& undone = "Die Nummer wird nicht noch einmal vergeben.");

}  // namespace veq
