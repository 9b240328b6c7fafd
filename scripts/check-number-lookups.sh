#!/usr/bin/env bash
# Fails where code takes a record as the record of a number, or walks a range of
# numbers, past the one lookup (src/data/recordofnumber.h) and the one range walk
# (src/data/numberrange.h). A soft seek lands on the next record by key where the number
# is not on file (an invoice would go to the next customer), and a walk that checks only
# one end of its landing takes a record another writer renumbered past the index for
# one of its range. Refused in src/ and app/ (or in the files and folders given):
#   - a seek in the work area of a customer, supplier or job master by a number
#     (xb::Value(n, 0), numberValue(n)) or a soft one (…, true), exact or not (…, false):
#     recordOfNumber() answers the record of a number or none, positionBrowse() places a
#     browse. The area is told by its name: persdat, pers, person, kunde, kunden,
#     customer(s), apersdat, vordat, jobs, job, avordat, lief, liefdat, supplier(s), or
#     area(area::PERSDAT …) and the like.
#   - a walk from a number: positionBrowse() by a number with a skip() on its line or
#     the three after it; NumberRange walks a range.
# A seek by a text key (a supplier's letters, a name) is not refused: it seeks no number.
#
# The allow-list, each with why it needs what it does:
#   src/dbf/                      the table engine, whose seek the gates call
#   src/data/recordofnumber.cpp   the lookup and the browse's positioning
#   src/data/numberrange.cpp      the range walk
# Tests and benchmarks are not checked. The check's own cases: tests/scripts/
# number_lookups_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

isAllowed() {
    case "$1" in
    src/dbf/* | src/data/recordofnumber.cpp | src/data/numberrange.cpp) return 0 ;;
    esac
    return 1
}

masters='persdat|pers|person|kunde|kunden|customer|customers|apersdat|vordat|jobs|job|avordat|lief|liefdat|supplier|suppliers'
areas='area::(PERSDAT|APERSDAT|VORDAT|AVORDAT|LIEFDAT)[[:space:]]*\)'
seek="(^|[^A-Za-z0-9_])(${masters})[[:space:]]*(\\.|->)[[:space:]]*seek[[:space:]]*\\(|${areas}[[:space:]]*(\\.|->)[[:space:]]*seek[[:space:]]*\\("
byNumber='xb::Value[[:space:]]*\(.*,[[:space:]]*0[[:space:]]*\)|numberValue[[:space:]]*\(|,[[:space:]]*(true|false)[[:space:]]*\)'
walkFrom='positionBrowse[[:space:]]*\(.*xb::Value[[:space:]]*\(.*,[[:space:]]*0[[:space:]]*\)'

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

failed=0
while IFS= read -r file; do
    isAllowed "$file" && continue
    # Each line with the code of its comments cut, numbered; a walk's skip() looked for
    # on the line of its start and the three after it.
    while IFS=$'\t' read -r lineNo why line; do
        echo "$file:$lineNo: $why: $line" >&2
        failed=1
    done < <(awk -v seek="$seek" -v byNumber="$byNumber" -v walkFrom="$walkFrom" '
        { code = $0; sub(/\/\/.*/, "", code); lines[NR] = code; raw[NR] = $0 }
        END {
            for (n = 1; n <= NR; n++) {
                c = lines[n]
                if (c ~ seek && c ~ byNumber) {
                    t = raw[n]; sub(/^[ \t]+/, "", t)
                    printf "%d\ta seek of a master by a number past recordOfNumber/positionBrowse (src/data/recordofnumber.h)\t%s\n", n, t
                }
                if (c ~ walkFrom) {
                    for (k = n; k <= n + 3 && k <= NR; k++)
                        if (lines[k] ~ /(\.|->)[ \t]*skip[ \t]*\(/) {
                            t = raw[n]; sub(/^[ \t]+/, "", t)
                            printf "%d\ta walk from a number past NumberRange (src/data/numberrange.h)\t%s\n", n, t
                            break
                        }
                }
            }
        }' "$file")
done < <(grep -rlE --include='*.cpp' --include='*.h' 'seek|positionBrowse' "${targets[@]}" | sort)
exit $failed
