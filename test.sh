#!/usr/bin/env bash
# Installs what is missing, builds the tests with sanitizers and runs them all.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
scripts/check-includes.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEQ_SANITIZE=ON >/dev/null
cmake --build build/test -j "$(nproc)"

export ASAN_OPTIONS=abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
cd build/test
ctest --output-on-failure -j "$(nproc)"
