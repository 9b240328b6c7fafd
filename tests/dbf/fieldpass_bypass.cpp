// Compiled by the tests alone, never linked: the pass of guarded fields (dbf/fieldguard.h)
// is taken as a parameter anywhere, but made only by a gate's key. With VEQ_BYPASS the
// ways a path past the gates would make one are spelled, and the compiler refuses each.
#include "dbf/fieldguard.h"

void write(const dbf::FieldWritePass& pass);
void handOn(const dbf::FieldWritePass& pass) { write(pass); }

#ifdef VEQ_BYPASS
void madeHere() { write(dbf::FieldWritePass()); }
void bracedHere() { write(dbf::FieldWritePass{}); }
void keptHere() {
    const dbf::FieldWritePass kept;
    write(kept);
}
#endif
