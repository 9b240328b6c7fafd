#pragma once
// The test programs' pass of guarded fields (dbf/fieldguard.h): a fixture sets a job's
// numbers, a counter, an article's stock, a booking's mark, a receivable's open sum or a
// partial payment's amount as the case has them, past the gates. Made in fieldpass.cpp,
// which the test support alone compiles: no program links it.
#include "dbf/fieldguard.h"

namespace testsupport {

dbf::FieldWritePass fieldPass();

}  // namespace testsupport
