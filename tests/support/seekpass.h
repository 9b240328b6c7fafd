#pragma once
// The test programs' pass of a number order (dbf/numberseek.h): a case seeks a master's
// number order straight, past the lookup. Made in seekpass.cpp, which the test support
// alone compiles: no program links it.
#include "dbf/numberseek.h"

namespace testsupport {

dbf::NumberSeekPass seekPass();

}  // namespace testsupport
