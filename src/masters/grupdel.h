#pragma once
// Deleting group articles one after another, each after its confirmation: the group's
// record in GRUPPART and its own article record (its number with a blank supplier code,
// marked "J") get the deletion mark, whichever of the two exist; another supplier's
// article of the same number stays.
namespace veq {

void grupdel();

}  // namespace veq
