#pragma once
// The order's supplier handed to the outside programs from the capture windows: his
// address to the office program for a letter, a new mail to him with our customer
// number and the order number in the subject.
namespace veq {

// The supplier of `lkz` to the office program with the template "adresse". True.
bool moffice();
// A new mail to the supplier of `lkz`; without an address, "Keine Email-Adresse erfasst".
// True.
bool mmail();

}  // namespace veq
