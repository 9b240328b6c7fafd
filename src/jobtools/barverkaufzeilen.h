#pragma once
// The receipt of a cash sale bills its article and text lines only: a surcharge, a
// discount or a remaining payment would reach the lines table and never the customer's
// paper. Each command that writes such lines (the overhead and project surcharges, the
// discount, the surcharge lines, the remaining payment) asks here first.
#include <string>

namespace veq {

// Whether the open document may take the lines of `was` ("kein Nachlass", "keine
// Zulage" …): false, after a message naming it, in a cash sale.
bool imBarverkaufErlaubt(const std::string& was);

}  // namespace veq
