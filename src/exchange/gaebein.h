#pragma once
// The editor's "(4) Gaeb": a bill of quantities of exchange phase 83, a GAEB 90 file or a
// GAEB DA XML one (told by its first bytes), read behind the lines of the open document,
// all of its lines or none.
namespace veq {

struct Vormaske;

void gaebein(Vormaske& v);

namespace testing {
// After how long a read shows its progress window (the first second; tests set 0).
extern int gaebProgressAfterMs;
}

}  // namespace veq
