// Compiled by the tests alone, never linked into a program: the passes of guarded fields
// (dbf/fieldguard.h) and of number orders (dbf/numberseek.h) are taken as a parameter
// anywhere, but made only by a gate's key. Each VEQ_BYPASS_… spells one way a path past
// the gates would make one; the compiler refuses each (tests/dbf/CMakeLists.txt says with
// what words), except the key's function defined again, which compiles and which the
// linker refuses beside the gate's own definition.
#include "dbf/fieldguard.h"
#include "dbf/numberseek.h"

void write(const dbf::FieldWritePass& pass);
void seek(const dbf::NumberSeekPass& pass);
void handOn(const dbf::FieldWritePass& pass) { write(pass); }
void handOn(const dbf::NumberSeekPass& pass) { seek(pass); }

#ifdef VEQ_BYPASS_MADE
void madeHere() { write(dbf::FieldWritePass()); }  // refused
void bracedHere() { write(dbf::FieldWritePass{}); }  // refused
void keptHere() {
    const dbf::FieldWritePass kept;  // refused
    write(kept);
}
void seekMadeHere() { seek(dbf::NumberSeekPass()); }  // refused
void seekBracedHere() { seek(dbf::NumberSeekPass{}); }  // refused
#endif

#ifdef VEQ_BYPASS_KEY_DEFINED
// A key written anew: it is complete in the header.
namespace dbf::gate {
struct Tests {  // refused
    static dbf::FieldWritePass make() { return dbf::FieldWritePass(); }
};
}  // namespace dbf::gate
#endif

#ifdef VEQ_BYPASS_SEEK_KEY_DEFINED
namespace dbf::seekgate {
struct Tests {  // refused
    static dbf::NumberSeekPass make() { return dbf::NumberSeekPass(); }
};
}  // namespace dbf::seekgate
#endif

#ifdef VEQ_BYPASS_KEY_CALLED
// A gate's key called where its function is not defined.
void stockHere() { write(dbf::gate::Stock::pass()); }  // refused
void lookupHere() { seek(dbf::seekgate::NumberLookup::pass()); }  // refused
#endif

#ifdef VEQ_BYPASS_ENGINE_KEY
// The engine's key, open to the engine's classes alone.
void engineHere() { write(dbf::gate::Engine::pass()); }  // refused
#endif

#ifdef VEQ_BYPASS_NEW_KEY
// A key of one's own: the pass is no friend of it.
namespace dbf::gate {
struct Mine {
    static FieldWritePass pass() { return FieldWritePass(); }  // refused
};
}  // namespace dbf::gate
#endif

#ifdef VEQ_BYPASS_DEFINED_AGAIN
// The tests' key's function defined a second time (tests/support/fieldpass.cpp has it):
// this compiles, and the link beside the first definition fails.
auto dbf::gate::Tests::pass() { return FieldWritePass(); }
void testsHere() { write(dbf::gate::Tests::pass()); }
#endif

#ifdef VEQ_BYPASS_SEEK_DEFINED_AGAIN
auto dbf::seekgate::Tests::pass() { return NumberSeekPass(); }
void seekTestsHere() { seek(dbf::seekgate::Tests::pass()); }
#endif
