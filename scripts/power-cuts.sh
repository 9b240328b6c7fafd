#!/usr/bin/env bash
# The long run of the simulated power failures: CUTS cuts for each kind of change
# (default 2000), and the kill at every write of the crash tests; the same over a change
# group of two tables.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEQ_SANITIZE=ON >/dev/null
cmake --build build/test --target dbf_tests
VEQ_POWER_CUTS="${1:-2000}" VEQ_CRASH_EVERY=1 build/test/tests/dbf/dbf_tests --gtest_filter='PowerCutFixture.*:CrashFixture.*:ChangeGroupTest.*'
