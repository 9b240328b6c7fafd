#pragma once
// Records of a shared table that other workstations edit, written by one user action as
// one change: each record locked first, beside the others, then all of them written in
// one change of the table, then every lock released. The locks come before the change,
// so that the question a held record puts to the user never falls inside it.
#include <cstdint>
#include <functional>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// Locks the records `recnos` of `a` (the selected area) one beside the other (a record
// another workstation holds is put to the user; refused, it is left out), reads each
// again under its lock and keeps those that `take` accepts as they stand then (none
// given: all). Then calls `write` with the records kept, inside one change of the table
// (dbf::TableChange): it writes them, and may append records too; an exception out of
// it takes the whole change back and goes on to the caller. Every lock is released at
// the end, on every way out. Answers the records kept.
std::vector<std::uint32_t> changeLockedRecords(dbf::WorkArea& a, const std::vector<std::uint32_t>& recnos,
                                               const std::function<bool(const dbf::WorkArea&)>& take,
                                               const std::function<void(const std::vector<std::uint32_t>& held)>& write);

}  // namespace veq
