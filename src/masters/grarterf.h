#pragma once
// The entry and correction of group articles, one after another: the number (an empty
// entry opens the group article list), the group's texts, minutes and unit, then its 18
// component rows. The dialogs edit copies; confirming the component rows writes the
// group's GRUPPART record and then its own article record (number, blank supplier, "J"),
// each in one write. Existing records stay locked while they are edited; a number made
// meanwhile at another workstation is said, never overwritten.
namespace veq {

void grarterf();

}  // namespace veq
