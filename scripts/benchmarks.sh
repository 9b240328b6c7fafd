#!/usr/bin/env bash
# Builds every benchmark of the release build and runs each with its own defaults, one
# after the other, so that no two measure each other's load. Prints each benchmark's
# `name value unit` lines with the load average it started at, then every figure held
# against its goal in bench/goals.txt (scripts/bench-goals.py).
#   scripts/benchmarks.sh [OUT]   (OUT: the file the lines go to, ./bench-results.txt unless given)
# With --small each runs once at a small size (a minute or two in all, at the lowest
# priority), as test.sh runs them beside the tests, whose build it takes as it is: the
# figures say nothing then, but a benchmark that fails, crashes or no longer prints a
# figure that bench/goals.txt names fails the run.
#   scripts/benchmarks.sh --small [OUT]
set -euo pipefail
small=false
if [[ ${1:-} == --small ]]; then
  small=true
  shift
fi
out="$(realpath -m "${1:-bench-results.txt}")"
cd "$(dirname "$0")/.."
root="$PWD"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen

$small || cmake -S . -B build/optimised -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
mapfile -t benches < <(ninja -C build/optimised -t targets all |
  sed -n 's|^bench/\([a-z0-9_]*_bench\): CXX_EXECUTABLE_LINKER.*|\1|p' | sort -u)
cmake --build build/optimised -j "$(nproc)" --target "${benches[@]}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The arguments of a benchmark in `args`: for the full run, the sizes of the figures
# they print where a benchmark has no defaults; for the small run, sizes that take a
# second or less.
full_args() {
  case "$1" in
    dbf_bench) args=(1000000 "$scratch/dbf") ;;
    browse_bench) args=(1000000 "$scratch/browse") ;;
    picker_bench) args=(99999 20000) ;;
    print_bench) args=("$scratch/print") ;;
    report_bench) args=(1000 "$scratch/report") ;;
    *) args=() ;;
  esac
}
small_args() {
  case "$1" in
    addresses_bench) args=(500) ;;
    analysis_bench) args=(50) ;;
    archive_bench) args=(50 500) ;;
    article_bench | artlists_bench | datanorm_import_bench | groups_bench | handover_bench) args=(1000) ;;
    lookup_bench | purchasing_bench | repricing_bench | sales_bench | service_bench) args=(1000) ;;
    artsuch_bench) args=(1000 500) ;;
    backup_bench) args=(500 1000 200) ;;
    browse_bench) args=(1000 "$scratch/browse") ;;
    cards_bench | jobbrowse_bench | jobmaster_bench | editor_bench) args=(500) ;;
    datevstam_bench) args=(500 100) ;;
    dbf_bench) args=(1000 "$scratch/dbf") ;;
    documents_bench) args=(200 100) ;;
    finance_bench | receivables_bench | turnover_bench | wordindex_bench | xfinder_bench) args=(2000) ;;
    folder_bench) args=(500 200) ;;
    formcat_bench) args=(100) ;;
    gaeb2000_bounds_bench) args=(4) ;;
    grouparts_bench | reorg_articles_bench) args=(1000 200) ;;
    masters_bench) args=(500 1000) ;;
    notes_bench) args=(500 1000 200) ;;
    office_day_bench) args=(1) ;;
    oposaus_bench) args=(2000 100) ;;
    path_bench) args=(2000) ;;
    picker_bench) args=(500 200) ;;
    print_bench) args=("$scratch/print") ;;
    reorg_bench) args=(500 1000 200 1000) ;;
    report_bench) args=(50 "$scratch/report") ;;
    texts_bench) args=(2000 100) ;;
    transfer_bench) args=(200 2000) ;;
    vortext_bench) args=(200) ;;
    *) args=() ;;
  esac
}

: >"$out"
for bench in "${benches[@]}"; do
  if $small; then small_args "$bench"; else full_args "$bench"; fi
  load="$(cut -d' ' -f1 /proc/loadavg)"
  echo "# $bench (load $load)" | tee -a "$out"
  start=$SECONDS
  if ! (cd "$scratch" && nice -n "$($small && echo 19 || echo 0)" "$root/build/optimised/bench/$bench" "${args[@]}") \
      2>"$scratch/stderr" | tee -a "$out"; then
    echo "# $bench FAILED:" | tee -a "$out"
    tail -5 "$scratch/stderr" | sed 's/^/#   /' | tee -a "$out"
  fi
  echo "# $bench took $((SECONDS - start)) s" | tee -a "$out"
  rm -rf "${scratch:?}"/*
done
if $small; then
  python3 scripts/bench-goals.py --ran bench/goals.txt "$out"
else
  python3 scripts/bench-goals.py bench/goals.txt "$out"
fi
