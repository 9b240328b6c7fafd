#pragma once
// The test programs' key to the pass of guarded fields (dbf/fieldguard.h): a fixture sets
// a job's numbers, a counter, an article's stock, a booking's mark, a receivable's open
// sum or a partial payment's amount as the case has them, past the gates.
#include "dbf/fieldguard.h"

struct dbf::gate::Tests {
    static FieldWritePass pass() { return FieldWritePass(); }
};

namespace testsupport {

inline dbf::FieldWritePass fieldPass() { return dbf::gate::Tests::pass(); }

}  // namespace testsupport
