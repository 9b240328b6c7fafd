#!/usr/bin/env bash
# Builds every benchmark of the release build and runs each with its own defaults, one
# after the other, so that no two measure each other's load. Prints each benchmark's
# `name value unit` lines with the load average it started at, then every figure held
# against its goal in bench/goals.txt (scripts/bench-goals.py).
#   scripts/benchmarks.sh [OUT]   (OUT: the file the lines go to, ./bench-results.txt unless given)
set -euo pipefail
out="$(realpath -m "${1:-bench-results.txt}")"
cd "$(dirname "$0")/.."
root="$PWD"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/optimised -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
mapfile -t benches < <(ninja -C build/optimised -t targets all |
  sed -n 's|^bench/\([a-z0-9_]*_bench\): CXX_EXECUTABLE_LINKER.*|\1|p' | sort -u)
cmake --build build/optimised -j "$(nproc)" --target "${benches[@]}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
: >"$out"
for bench in "${benches[@]}"; do
  # The benchmarks that have no defaults get the sizes of the figures they print.
  case "$bench" in
    dbf_bench) args=(1000000 "$scratch/dbf") ;;
    browse_bench) args=(1000000 "$scratch/browse") ;;
    picker_bench) args=(99999 20000) ;;
    print_bench) args=("$scratch/print") ;;
    report_bench) args=(1000 "$scratch/report") ;;
    *) args=() ;;
  esac
  load="$(cut -d' ' -f1 /proc/loadavg)"
  echo "# $bench (load $load)" | tee -a "$out"
  start=$SECONDS
  if ! (cd "$scratch" && "$root/build/optimised/bench/$bench" "${args[@]}") 2>"$scratch/stderr" | tee -a "$out"; then
    echo "# $bench FAILED:" | tee -a "$out"
    tail -5 "$scratch/stderr" | sed 's/^/#   /' | tee -a "$out"
  fi
  echo "# $bench took $((SECONDS - start)) s" | tee -a "$out"
  rm -rf "${scratch:?}"/*
done
python3 scripts/bench-goals.py bench/goals.txt "$out"
