#pragma once
// Where tests and benchmarks find the files of the checkout and of its build. The paths
// live in one source that the build generates (cmake/sourcepaths.cpp.in), not in every
// compile line, so that ccache serves the objects of one clone to every other; the build
// includes this header in every test and benchmark source.
namespace testsupport {
extern const char* const kSourceDir;  // the checkout's root
extern const char* const kFixtures;   // tests/fixtures of the checkout
extern const char* const kBuildDir;   // the root of this build
}  // namespace testsupport

#define VEQ_SOURCE_DIR ::testsupport::kSourceDir
#define VEQ_FIXTURES ::testsupport::kFixtures
#define VEQ_BUILD_DIR ::testsupport::kBuildDir
