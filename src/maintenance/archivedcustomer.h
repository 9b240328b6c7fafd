#pragma once
// Which customer the archive keeps under a number. The archive keeps one record of each
// customer number, the customer his archived jobs go to: the move replaces it only with
// the same customer (a newer state of his record), and the take-out joins a job only to
// the customer archived with it. Another customer who got the number since (from the job
// import, from before the claim) is never written over him, nor given his jobs.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// Whether the customer record `one` stands on is the customer of `other`'s: the same
// number, short name and name (blanks around and the case aside); the address and the
// terms may have changed since.
bool sameCustomer(const dbf::WorkArea& one, const dbf::WorkArea& other);

// A customer's record as a message names it: "Kunde 12 MUSTER".
std::string customerNamed(const dbf::WorkArea& a);

}  // namespace veq
