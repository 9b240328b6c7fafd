#pragma once

namespace veq {

// "Wiedereinlesen Lieferersicherung": one supplier's article data put back from the
// supplier's backup set. The set is checked against its manifest first; each live
// table is held exclusively and built anew beside (its other suppliers' records and
// the set's), and only once every table is built are they switched, then reorganised
// with their duplicates removed. Until the switch nothing live changes.
void wgartkop();

}  // namespace veq
