#pragma once
// The editor's "(4) Gaeb": a GAEB 90 bill of quantities of exchange phase 83 ("*.d83")
// read behind the lines of the open document, all of its lines or none.
namespace veq {

struct Vormaske;

void gaebein(Vormaske& v);

}  // namespace veq
