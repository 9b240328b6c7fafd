#!/usr/bin/env bash
# Watches the test processes of one CTest run: a test that runs longer than LIMIT
# seconds is written down once, into REPORT, before CTest's timeout ends it: its shard,
# its processes and where each of their threads stands (every thread's stack, read with
# gdb, and the system call it waits in). A test that only waits for something never
# tells why; this tells which test and where. Once CTest has ended such a test, the
# processes the test started and left are ended too.
#   scripts/hangwatch.sh CTEST_PID LIMIT REPORT
set -uo pipefail
ctest_pid=$1 limit=$2 report=$3
declare -A reported=()  # a test written down: the processes it had started

descendants() {
  pstree -p "$1" 2>/dev/null | grep -o '([0-9]\+)' | tr -d '()' | grep -vx "$1"
}

describe() {
  local pid=$1 shard
  shard=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -E '^GTEST_(SHARD_INDEX|TOTAL_SHARDS)=' | tr '\n' ' ')
  echo "=== $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) ${shard}(running $(ps -o etimes= -p "$pid" | tr -d ' ') s)"
  local p
  for p in "$pid" $(descendants "$pid"); do
    [[ -d /proc/$p ]] || continue
    echo "--- process $p: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-120)"
    local t
    for t in /proc/"$p"/task/*; do
      echo "thread ${t##*/}: wchan $(cat "$t/wchan" 2>/dev/null) syscall $(cut -d' ' -f1-2 "$t/syscall" 2>/dev/null)"
    done
    timeout 60 gdb -p "$p" -batch -nx -ex 'set print frame-arguments none' -ex 'thread apply all bt 14' 2>/dev/null |
      grep -E '^(Thread|#)' | sed -E 's/ 0x[0-9a-f]+ in / /; s/ \(\.\.\.\)//'
  done
}

end_left_processes() {
  local pid
  for pid in "${!reported[@]}"; do
    if [[ ! -d /proc/$pid && -n ${reported[$pid]} ]]; then
      kill -9 ${reported[$pid]} 2>/dev/null
      reported[$pid]=""
    fi
  done
}

while kill -0 "$ctest_pid" 2>/dev/null; do
  while read -r pid seconds; do
    [[ -n ${reported[$pid]+x} || $seconds -lt $limit ]] && continue
    reported[$pid]="$(descendants "$pid" | tr '\n' ' ')"
    describe "$pid" >>"$report"
  done < <(ps -o pid=,etimes= --ppid "$ctest_pid" 2>/dev/null)
  end_left_processes
  sleep 10
done
end_left_processes
