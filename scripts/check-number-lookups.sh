#!/usr/bin/env bash
# Fails where code takes a record as the record of a number, or walks a range of
# numbers, past the one lookup (src/data/recordofnumber.h) and the one range walk
# (src/data/numberrange.h). A soft seek lands on the next record by key where the number
# is not on file (an invoice would go to the next customer), and a walk that checks only
# one end of its landing takes a record another writer renumbered past the index for
# one of its range.
#
# The engine keeps the gate: the number order of each numbered master (customers,
# suppliers, jobs and their archive tables, as the catalogue marks them) refuses a seek
# that brings no dbf::NumberSeekPass (src/dbf/numberseek.h), however its area is reached
# (by name, ws.current(), a parameter, a helper, an area number in a constant). What
# this check holds is the pass: refused in src/ and app/ (or in the files and folders
# given) are
#   - the pass named anywhere but in the gate's files below (made, declared, taken as a
#     parameter, aliased): a path that had it would seek a number order past the gate;
#     so are its keys' namespace (dbf::seekgate, which alone makes the pass) named,
#     opened, used or aliased;
#   - a walk from a number: positionBrowse() by a number with a skip() on its line or
#     the three after it; NumberRange walks a range;
#   - a seek in a work area named as a customer, supplier or job master by a number
#     (xb::Value(n, 0), numberValue(n)) or a soft one (…, true), exact or not (…, false),
#     the early word of what the engine refuses when the path runs: persdat, pers,
#     person, kunde, kunden, customer(s), apersdat, vordat, jobs, job, avordat, lief,
#     liefdat, supplier(s), or area(area::PERSDAT …) and the like.
#   - a soft seek, in an area of any name, by a number's five-place text (xb::Value(
#     xb::padr(n, 5)), …, true): every order by a master's number, its text order
#     (PERSDAT2, LIEFDAT2) too, refuses it in the engine;
#   - a browse's landing taken as the record: positionBrowse() by a number as a bare
#     statement (its answer, whether the number was met, dropped) followed on its line or
#     the three after it by a read of the same area's fields (fieldText(a, …), text(a, …),
#     a.fieldGet(…)). A landing compared (the answer asked, or the field compared with the
#     number) passes. Not checked, as no text rule can tell it soundly: a read further
#     down, or through another name of the area; the engine does not guard these, since
#     a browse may land anywhere.
#   - a scan or a filter that takes the first record past a number as the one of that
#     number: a loop whose condition walks while a record's PERSNR or VORGANG is below a
#     value (`while (… fieldNumber(a, "VORGANG") < n …)`, the comparison between
#     blanks, as a template's brackets are not), a loop left at the first
#     record whose number reaches a value (`if (… "PERSNR" … >= n) break;`, the break
#     on its line or the next), and a filter from a number on (`persnr >`, `vorgang >=`,
#     no upper bound in it) whose area is put on its first record (goTop) within the
#     three lines after with no skip() on the six after the filter. A loop that compares
#     each record with the number (==) passes, as does a range filter walked whole.
# Lines are read as the compiler reads them (scripts/gatecheck.py): a comment says
# nothing, a line after a text holding "//" or a preprocessor line is code.
# A seek by a text key (a supplier's letters, a name) is not refused: it seeks no number.
#
# The allow-list, each with why it needs what it does:
#   src/dbf/                      the table engine: the pass, its seek, and a relation's
#                                 exact seek (at eof where the key is missing)
#   src/data/recordofnumber.cpp   the lookup of a number and the browse's positioning
#   src/data/numberintable.cpp    the claim's look at a number (numberOnFile, seekNumber)
#   src/data/numberrange.cpp      the range walk
#   src/ui/workarea_source.cpp    a browse's scope: lands at its bound and compares every
#                                 record it shows with the bounds
# Tests and benchmarks are not checked. The check's own cases: tests/scripts/
# number_lookups_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/gatecheck.sh

allowed=(src/data/recordofnumber.cpp src/data/numberintable.cpp src/data/numberrange.cpp src/ui/workarea_source.cpp)

masters='persdat|pers|person|kunde|kunden|customer|customers|apersdat|vordat|jobs|job|avordat|lief|liefdat|supplier|suppliers'
areas='area::(PERSDAT|APERSDAT|VORDAT|AVORDAT|LIEFDAT)[[:space:]]*\)'
seek="(^|[^A-Za-z0-9_])(${masters})[[:space:]]*(\\.|->)[[:space:]]*seek[[:space:]]*\\(|${areas}[[:space:]]*(\\.|->)[[:space:]]*seek[[:space:]]*\\("
byNumber='xb::Value[[:space:]]*\(.*,[[:space:]]*0[[:space:]]*\)|numberValue[[:space:]]*\(|,[[:space:]]*(true|false)[[:space:]]*\)'
walkFrom='positionBrowse[[:space:]]*\(.*xb::Value[[:space:]]*\(.*,[[:space:]]*0[[:space:]]*\)'
pass='(^|[^A-Za-z0-9_])(NumberSeekPass([^A-Za-z0-9_]|$)|seekgate[[:space:]]*(::|[{;,)]|$))|namespace[[:space:]]+([A-Za-z0-9_:[:space:]]*::[[:space:]]*)?seekgate([^A-Za-z0-9_]|$)'
softText='(\\.|->)[[:space:]]*seek[[:space:]]*\\([[:space:]]*xb::Value[[:space:]]*\\([[:space:]]*xb::padr[[:space:]]*\\([[:space:]]*[A-Za-z0-9_.>-]+[[:space:]]*,[[:space:]]*5[[:space:]]*\\)[[:space:]]*\\)[[:space:]]*,[[:space:]]*true[[:space:]]*\\)'
landing='^[[:space:]]*positionBrowse[[:space:]]*\\([[:space:]]*[A-Za-z0-9_]+[[:space:]]*,.*xb::Value[[:space:]]*\\(.*,[[:space:]]*0[[:space:]]*\\)[[:space:]]*\\)[[:space:]]*;'

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

failed=0
# Each file's lines as the compiler reads them (codeLines), walked whole once the file
# ends: a walk's skip() looked for on the line of its start and the three after it.
while IFS=$'\t' read -r file lineNo why line; do
    case "$file" in src/dbf/*) continue ;; esac
    isAllowed "$file" && continue
    echo "$file:$lineNo: $why: $line" >&2
    failed=1
done < <(codeLines "${targets[@]}" | awk -v seek="$seek" -v byNumber="$byNumber" -v walkFrom="$walkFrom" -v pass="$pass" \
        -v softText="$softText" -v landing="$landing" '
    function walk(   n, c, t, a, read, k, lc, top, walked) {
        for (n = 1; n <= count; n++) {
            c = lines[n]
            t = c; sub(/^[ \t]+/, "", t)
            if (c ~ pass)
                printf "%s\t%d\tthe pass of a number order past the gate (src/dbf/numberseek.h, src/data/recordofnumber.h)\t%s\n", name, n, t
            if (c ~ seek && c ~ byNumber)
                printf "%s\t%d\ta seek of a master by a number past recordOfNumber/positionBrowse (src/data/recordofnumber.h)\t%s\n", name, n, t
            if (c ~ softText)
                printf "%s\t%d\ta soft seek by a number'"'"'s text past recordOfNumber/positionBrowse (src/data/recordofnumber.h)\t%s\n", name, n, t
            if (c ~ landing) {
                a = c; sub(/^[ \t]*positionBrowse[ \t]*\([ \t]*/, "", a); sub(/[^A-Za-z0-9_].*/, "", a)
                read = "(fieldText|text|fieldNumber)[ \t]*\\([ \t]*" a "[ \t]*,|(^|[^A-Za-z0-9_])" a "[ \t]*(\\.|->)[ \t]*fieldGet[ \t]*\\("
                for (k = n; k <= n + 3 && k <= count; k++)
                    if (lines[k] ~ read) {
                        printf "%s\t%d\ta browse'"'"'s landing taken as the record of a number past recordOfNumber (src/data/recordofnumber.h)\t%s\n", name, n, t
                        break
                    }
            }
            if (c ~ /(^|[^A-Za-z0-9_])(while|for)[ \t]*\(/ && c ~ /"(PERSNR|VORGANG)"/ && c ~ /[ \t]<=?[ \t]/)
                printf "%s\t%d\ta scan to the first record past a number past recordOfNumber/NumberRange (src/data/recordofnumber.h)\t%s\n", name, n, t
            if (c ~ /(^|[^A-Za-z0-9_])if[ \t]*\(/ && c ~ /"(PERSNR|VORGANG)"/ && c ~ /[ \t]>=?[ \t]/ &&
                (c ~ /break[ \t]*;/ || lines[n + 1] ~ /^[ \t]*break[ \t]*;/))
                printf "%s\t%d\ta scan left at the first record past a number past recordOfNumber/NumberRange (src/data/recordofnumber.h)\t%s\n", name, n, t
            lc = tolower(c)
            if (lc ~ /setfilter[ \t]*\(/ && lc ~ /(persnr|vorgang)[ \t)]*>/ && lc !~ /(persnr|vorgang)[ \t)]*</) {
                top = 0; walked = 0
                for (k = n + 1; k <= n + 3 && k <= count; k++) if (lines[k] ~ /goTop[ \t]*\(/) top = 1
                for (k = n + 1; k <= n + 6 && k <= count; k++) if (lines[k] ~ /(\.|->)[ \t]*skip[ \t]*\(/) walked = 1
                if (top && !walked)
                    printf "%s\t%d\ta filter whose first record past a number is taken past recordOfNumber/NumberRange (src/data/recordofnumber.h)\t%s\n", name, n, t
            }
            if (c ~ walkFrom) {
                for (k = n; k <= n + 3 && k <= count; k++)
                    if (lines[k] ~ /(\.|->)[ \t]*skip[ \t]*\(/) {
                        printf "%s\t%d\ta walk from a number past NumberRange (src/data/numberrange.h)\t%s\n", name, n, t
                        break
                    }
            }
        }
        delete lines
        count = 0
    }
    {
        i = index($0, ":"); file = substr($0, 1, i - 1); rest = substr($0, i + 1)
        i = index(rest, ":")
        if (file != name) { if (count) walk(); name = file }
        lines[++count] = substr(rest, i + 1)
    }
    END { if (count) walk() }')
exit $failed
