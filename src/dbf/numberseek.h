#pragma once
// The number order of a master keyed by a number the program hands out (customers,
// suppliers, jobs and their archive tables) is guarded: a seek in it answers the record
// of a number, and taking that record is the one lookup's task (it answers the record or
// none, never the next record by key). The engine marks an order guarded when its index
// file is opened or built (every opener of the table and every index made at run time
// go through openOrder), by the rule the catalogue of the system's tables sets once for
// the process: it decides by the table and the key the index file holds, whatever the
// file is called and whatever condition it carries; a seek or seekLanding of
// a guarded order without a NumberSeekPass throws dbf::Error naming the table, before
// the pointer moves. A relation positions its child by an exact seek (at eof where the
// key is missing) and passes: it takes no other record than the key's.
//
// The pass is made only by the gate functions of the lookup (the record of a number, a
// browse's positioning and a browse's scope, the claim's look at a number, the range
// walk) and by the relation: its constructor is private, open to the work area and to
// the keys below alone, each complete here and its pass() defined, not inline, in its
// gate's file alone, as the keys of guarded fields are (dbf/fieldguard.h: a file without
// that definition can't call it, one that defines it again does not link);
// the gates number-seek-pass and number-seek-keys of scripts/gates.txt fail where code
// names the pass or a key anywhere else.
#include <string_view>

namespace dbf {

class NumberSeekPass;
class WorkArea;

// The keys of the lookup's gates.
namespace seekgate {

// The record of a number and a browse's positioning (data/recordofnumber.cpp).
struct NumberLookup {
    NumberLookup() = delete;
    static auto pass();
};
// The claim's look at a number (data/numberintable.cpp).
struct NumberClaim {
    NumberClaim() = delete;
    static auto pass();
};
// The range walk (data/numberrange.cpp).
struct RangeWalk {
    RangeWalk() = delete;
    static auto pass();
};
// A browse's scope, landing at its bound (ui/workarea_source.cpp).
struct BrowseScope {
    BrowseScope() = delete;
    static auto pass();
};
// The test programs (tests/support/seekpass.cpp), linked into no program.
struct Tests {
    Tests() = delete;
    static auto pass();
};

}  // namespace seekgate

class NumberSeekPass {
public:
    NumberSeekPass(const NumberSeekPass&) = default;

private:
    NumberSeekPass() = default;
    friend class WorkArea;  // a relation's exact seek
    friend struct seekgate::NumberLookup;
    friend struct seekgate::NumberClaim;
    friend struct seekgate::RangeWalk;
    friend struct seekgate::BrowseScope;
    friend struct seekgate::Tests;
};

// Whether an index of the table at `tableFile` (a path, its name without regard to
// case) whose key is `keyExpr` (as its file holds it) is a number order.
using NumberOrderRule = bool (*)(std::string_view tableFile, std::string_view keyExpr);

// Sets the rule for the orders opened from then on; nullptr guards none (the default).
void setNumberOrderRule(NumberOrderRule rule);
NumberOrderRule numberOrderRule();

}  // namespace dbf
