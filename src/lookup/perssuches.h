#pragma once
// The search box of the picker browses: one value of the kind of the browse's current
// sort order, sought in that order.

namespace veq {

// Asks the value by `stype` ("N" number, "D" date, "S" date as JJJJMMTT text, "C" text,
// "LT" long-text number, "L1" supplier short name, which switches to order 2 first) in
// a box titled `browsetitel`, and moves the current work area onto the first key at or
// after it. Cancelled: `esca` is set and the area stays on its first record. Always true.
bool perssuches();

}  // namespace veq
