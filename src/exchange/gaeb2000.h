#pragma once
// The editor's "(6) Gaeb 2000": a bill of quantities in the text form of GAEB DA 2000 read
// into the open document, behind its lines or in place of them, all of its lines or none.
namespace veq {

struct Vormaske;

void gaeb2000(Vormaske& v);

}  // namespace veq
