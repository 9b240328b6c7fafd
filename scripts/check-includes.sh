#!/usr/bin/env bash
# Fails on an #include that reaches against the order of the folders in src/README.md:
# a file may include its own folder and the folders below it, never one above it. A
# folder the order does not name is an error too, so that a new one gets its place. An
# include is read as the compiler reads it: blanks around its #, and a folder of src/ in
# angle brackets too (src/ is on the include path; other folders in angle brackets are
# the system's).
set -euo pipefail
cd "$(dirname "$0")/../src"

# The rank of each folder: the platform layers one each, in their order; the base folders
# share one rank. (A table, not a function: a lookup per include line must not start a
# process.)
declare -A rank=(
    [xb]=0 [os]=1 [dbf]=2 [ui]=3 [report]=4 [wordindex]=5
    [state]=6
    [tables]=7 [data]=7 [common]=7
    [lookup]=8 [print]=9 [editor]=10 [masters]=11 [jobs]=12 [jobtools]=13 [purchasing]=14
    [sales]=15 [finance]=16 [exchange]=17 [maintenance]=18 [frame]=19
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
    while IFS=: read -r file line quote target; do
        [ -n "$file" ] || continue
        other=${rank[$target]:--1}
        [ "$quote" = "<" ] && [ "$other" -lt 0 ] && continue
        if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
            echo "src/$file:$line: includes \"$target/...\" against the order of src/README.md" >&2
            failed=1
        fi
    done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z_]+/' "$folder" |
                 sed -E 's/[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([a-z_]+)\//\1:\2/')
done
exit $failed
