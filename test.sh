#!/usr/bin/env bash
# Installs what is missing, builds the tests twice and runs them all against both builds:
# with sanitizers (build/test), and optimised as run.sh builds the program users run
# (build/optimised), so that a fault only optimisation shows fails here too.
# A warning fails either build (VEQ_WERROR).
set -euo pipefail
cd "$(dirname "$0")"
# ccache keys on paths relative to the checkout, so every clone on this machine (CI's
# among them) shares the objects another compiled; without ccache nothing changes.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

scripts/deps.sh
scripts/check-includes.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEQ_SANITIZE=ON -DVEQ_BENCH=OFF -DBUILD_SHARED_LIBS=ON \
  -DVEQ_WERROR=ON >/dev/null
scripts/check-compile-paths.sh build/test
cmake --build build/test -j "$(nproc)"
# The gates as the compiler reads them: every translation unit the build compiled, parsed
# with its flags (the generated sources are there now).
scripts/check-gates.py build/test/compile_commands.json
cmake -S . -B build/optimised -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEQ_WERROR=ON >/dev/null
scripts/check-compile-paths.sh build/optimised
cmake --build build/optimised -j "$(nproc)"
# The benchmarks compile beside the tests at the lowest priority, on the cores the tests
# leave idle, and each runs once at a small size (a minute or two in all): one that does
# not compile, fails, crashes or no longer prints a figure of bench/goals.txt fails the run.
# Their figures here say nothing; scripts/benchmarks.sh measures on a quiet machine.
nice -n 19 scripts/benchmarks.sh --small build/benchmarks-small.txt >build/benchmarks.log 2>&1 &
benchmarks=$!

# The tests' folders (TempDir, under TMPDIR) in memory where the machine has a tmpfs for
# them: the table engine syncs its journal at every change, and on a disk those syncs
# rather than the tests' work set the pace (the sanitizer run took twice as long on disk).
# Each process still makes and counts every sync it made before. Only where it has room
# for them (4 GB; a container's /dev/shm is often 64 MB).
shm_free_kb=$(df --output=avail -k /dev/shm 2>/dev/null | tail -1 || echo 0)
if [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs && -w /dev/shm && ${shm_free_kb:-0} -ge 4194304 ]]; then
  TMPDIR=$(mktemp -d /dev/shm/veq-tests.XXXXXX)
  # Others may pass through (not list or read): the tests that play two users of the
  # office's group run their children as those users inside it.
  chmod 0711 "$TMPDIR"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
export ASAN_OPTIONS=abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
# Both builds' tests in one run: the optimised build's short shards fill the cores that
# the sanitized build's long ones leave.
echo "test.sh: the tests of build/test and build/optimised"
echo 'subdirs("test" "optimised")' > build/CTestTestfile.cmake
# CTest starts the tests that took longest first, by the times it keeps of the runs before;
# a fresh clone has none and takes those of a run kept with the tests.
costs=build/Testing/Temporary/CTestCostData.txt
[[ -f $costs ]] || install -D -m 644 tests/ctest-costs.txt "$costs"
# A test that hangs is stopped after 10 minutes (the longest take under one) and run once
# more; one that runs over 5 minutes is written down with where its threads stand, and
# printed at the end, so that a hang names its test and its place even when the second
# run passes.
status=0
hangs=build/hangs.txt
rm -f "$hangs"
(cd build && exec ctest --output-on-failure --timeout 600 --repeat after-timeout:2 -j "$(nproc)") &
tests=$!
scripts/hangwatch.sh "$tests" 300 "$hangs" &
watch=$!
wait "$tests" || status=$?
wait "$watch" || true
if [[ -s $hangs ]]; then
  echo "test.sh: tests that ran over 5 minutes, and where they stood:"
  cat "$hangs"
fi
if ! wait "$benchmarks"; then
  tail -40 build/benchmarks.log
  echo "test.sh: a benchmark does not compile, failed or printed no figure it should (build/benchmarks.log)" >&2
  status=1
fi
exit "$status"
