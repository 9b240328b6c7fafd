#!/usr/bin/env bash
# Fails on an #include that reaches against the order of the folders in src/README.md:
# a file may include its own folder and the folders below it, never one above it. A
# folder the order does not name is an error too, so that a new one gets its place.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The rank of a folder; the platform layers share the lowest, the base folders one rank.
rank() {
    case "$1" in
        xb | os | dbf | ui | report | wordindex) echo 0 ;;
        state) echo 1 ;;
        tables | data | common) echo 2 ;;
        lookup) echo 3 ;;
        print) echo 4 ;;
        editor) echo 5 ;;
        masters) echo 6 ;;
        jobs) echo 7 ;;
        jobtools) echo 8 ;;
        purchasing) echo 9 ;;
        sales) echo 10 ;;
        finance) echo 11 ;;
        exchange) echo 12 ;;
        maintenance) echo 13 ;;
        frame) echo 14 ;;
        *) echo -1 ;;
    esac
}

failed=0
for dir in */; do
    folder=${dir%/}
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        echo "src/$folder: no place in the order of src/README.md" >&2
        failed=1
        continue
    fi
    while IFS=: read -r file line target; do
        [ -n "$file" ] || continue
        other=$(rank "$target")
        # A platform layer includes no folder of the system's own code.
        if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ] || { [ "$own" -eq 0 ] && [ "$other" -gt 0 ]; }; then
            echo "src/$file:$line: includes \"$target/...\" against the order of src/README.md" >&2
            failed=1
        fi
    done < <(grep -rnoE '^#include "[a-z_]+/' "$folder" | sed -E 's/#include "([a-z_]+)\//\1/')
done
exit $failed
