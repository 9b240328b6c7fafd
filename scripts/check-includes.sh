#!/usr/bin/env bash
# Fails on an #include that reaches against the order of the folders in src/README.md:
# a file may include its own folder and the folders below it, never one above it. A
# folder the order does not name is an error too, so that a new one gets its place.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The rank of each folder; the platform layers share the lowest, the base folders one rank.
# (A table, not a function: a lookup per include line must not start a process.)
declare -A rank=(
    [xb]=0 [os]=0 [dbf]=0 [ui]=0 [report]=0 [wordindex]=0
    [state]=1
    [tables]=2 [data]=2 [common]=2
    [lookup]=3 [print]=4 [editor]=5 [masters]=6 [jobs]=7 [jobtools]=8 [purchasing]=9
    [sales]=10 [finance]=11 [exchange]=12 [maintenance]=13 [frame]=14
)

failed=0
for dir in */; do
    folder=${dir%/}
    own=${rank[$folder]:--1}
    if [ "$own" -lt 0 ]; then
        echo "src/$folder: no place in the order of src/README.md" >&2
        failed=1
        continue
    fi
    while IFS=: read -r file line target; do
        [ -n "$file" ] || continue
        other=${rank[$target]:--1}
        # A platform layer includes no folder of the system's own code.
        if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ] || { [ "$own" -eq 0 ] && [ "$other" -gt 0 ]; }; then
            echo "src/$file:$line: includes \"$target/...\" against the order of src/README.md" >&2
            failed=1
        fi
    done < <(grep -rnoE '^#include "[a-z_]+/' "$folder" | sed -E 's/#include "([a-z_]+)\//\1/')
done
exit $failed
