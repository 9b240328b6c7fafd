#!/usr/bin/env bash
# Fails where code outside the numbering (src/print/belegnummer.cpp) writes an invoice
# circle's or the credit notes' counter, or reaches the field
# that keeps where an invoice circle's or the credit notes' counter began to draw. Those
# fields decide each counter's range of numbers, and the range decides whose counter a
# number is: the draw refuses a number of another counter's range, the list of numbers
# given out and not booked reads each counter's numbers from its range, the restore holds
# a counter above the numbers put out in it. A reader of its own decides a range the
# numbering does not know. Refused in src/ and app/ (or in the files and folders given
# as arguments):
#   - the begin field's name asked: counterBeginField(
#   - a begin field by its name: "RNUMMERAB", "RNUMMER1AB", "RNUMMER2AB", "GNUMMERAB"
#   - a begin field's name made of its counter's: feld + "AB"
#   - a counter written by its name: fieldPut(…"RNUMMER1"…), putText(…"GNUMMER"…); a
#     counter set by hand goes through belegzaehlerSetzen (src/print/belegnummer.h)
# Comments are not checked. The allow-list, each with why it may:
#   src/print/belegnummer.cpp  the numbering itself: reads the fields, decides the ranges
#   src/tables/startvalues.h   names the field beside each counter
#   src/tables/stamsatz.cpp    FIKONST1's layout holds the fields
#   src/frame/install.cpp      a new installation writes the counters' start values
# Tests and benchmarks are not checked. The check's own cases:
# tests/scripts/number_ranges_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/print/belegnummer.cpp
    src/tables/startvalues.h
    src/tables/stamsatz.cpp
    src/frame/install.cpp
)

. scripts/gatecheck.sh

asked='(^|[^A-Za-z0-9_])counterBeginField[[:space:]]*\('
named='"(RNUMMER|RNUMMER1|RNUMMER2|GNUMMER)AB"'
made='\+[[:space:]]*"AB"'
written='(fieldPut|putText)[[:space:]]*\([^;]*"(RNUMMER|RNUMMER1|RNUMMER2|GNUMMER)"'

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

# Sets `why` for the line `code` of a hit.
classify() {
    if [[ $code =~ $asked ]]; then
        why="the begin field's name asked"
    elif [[ $code =~ $named ]]; then
        why="a begin field named"
    elif [[ $code =~ $made ]]; then
        why="a begin field's name made"
    elif [[ $code =~ $written ]]; then
        why="a counter written"
    fi
}

refuseHits classify "decides a counter's range past the numbering (src/print/belegnummer.h)" < <(
    codeLines "${targets[@]}" | grep -E 'counterBeginField|NUMMER[12]?AB|"AB"|NUMMER[12]?"')
