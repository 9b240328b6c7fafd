#!/usr/bin/env bash
# Fails where code names the pass of a guarded field (dbf::FieldWritePass,
# src/dbf/fieldguard.h) past the gates that decide those fields. The engine refuses a
# change of a job's invoice and credit note number and date (RNR, RDAT, GNR, GDAT of
# VORDAT and AVORDAT), of an invoice circle's or the credit notes' counter of FIKONST1
# (and where its drawing began), of an article's stock (ARTIKEL's BESTAND), of a
# booking's mark (DEBIT's ERL), a receivable's open sum (FORD's OPSUMME) and a partial
# payment's amount (TEILZAHL's BETRAG) without the pass, however the area or the table is reached, the
# field spelled or the table's file replaced: a path that had the pass would change them
# past their gate. Refused in src/
# and app/ (or in the files and folders given) is the pass named anywhere but in the
# gates' files below: made, declared, taken as a parameter or aliased (a helper's file
# below may take it as a parameter). So is a gate's key
# (dbf::gate::…, which alone makes the pass: its constructor is private, so that a pass
# made anywhere else does not compile) and its namespace however it is reached: called,
# defined again, the namespace opened, used or aliased (using namespace dbf::gate,
# namespace g = dbf::gate), in a macro's definition too. Lines are read as the compiler
# reads them (scripts/gatecheck.py): a comment says nothing, a line after a text holding
# "//" or a preprocessor line is code.
#
# The gates' files, each with why it makes the pass (by its key, whose pass() it alone
# defines):
#   src/dbf/                      the table engine: the pass and its refusal
#   src/jobs/jobnumberwriter.cpp  the one writer of a job's numbers
#   src/print/belegdruck.cpp      the print's draw: the number the counter gave and its
#                                 date into the job, or its fields back as they were
#   src/print/sorech3.cpp         the hand-over's invoice date, written with that number,
#                                 its receivable's open sum, its booking's mark and its
#                                 partial payment's amount
#   src/print/belegnummer.cpp     the numbering: the counters and their ranges
#   src/frame/install.cpp         a new installation's counters at their start values
#   src/data/stockbooking.cpp     the one writer of an article's stock
#   src/finance/gehaltenebuchungen.cpp  the export run's marks of the bookings: held, then
#                                 handed over or let go
#   src/sales/bvfakt.cpp          the cash sales' month posted, its bookings marked as never
#                                 to be handed over
#   src/print/teilzahl.cpp        a partial invoice's reservation and its record written
#                                 alone, with their amount
#   src/jobtools/anzahl.cpp       the payments on account typed for a job, their amounts
#   src/finance/restoredhandovers.cpp  the restore's bookings and receivables handed over
#                                 since the set, put back whole as they stood
#   src/maintenance/archiv.cpp    the archive: a job's record moved whole with its
#                                 numbers, after the writer let it go
#   src/maintenance/archivaus.cpp the take-out: a job's or customer's record moved back
#                                 whole, after the writer let it go
#   src/maintenance/import.cpp    the import of jobs: a record taken whole from the drive,
#                                 replacing one only after the writer let it
#   src/maintenance/rueber.cpp    the master restore: the set's table switched in over the
#                                 live one, its numbers, counters and stock as the set holds
#                                 them
#   src/maintenance/wgartkop.cpp  the restore of a supplier's articles: the set's articles
#                                 switched in with their stock
#   src/maintenance/masterset.cpp the backup: a table copied whole over the set's older copy
#                                 of it, its fields as the table holds them
# The helpers, which write guarded fields with the pass their caller gives and never make
# one: they may name the pass, never a key.
#   src/common/recordbuffer.*     a record buffer written whole
#   src/print/jobwriteback.*      the print's write-back, its number and date
#   src/maintenance/archivmove.*  the archive's and the take-out's copy of a record
#   src/data/erlmarks.*           a booking's mark (DEBIT's ERL)
#   src/print/teilzahl.h          a partial payment's amount and its record (TEILZAHL's
#                                 BETRAG)
# Tests and benchmarks are not checked. The check's own cases: tests/scripts/
# field_gates_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/gatecheck.sh

allowed=(src/jobs/jobnumberwriter.cpp src/print/belegdruck.cpp src/print/sorech3.cpp src/print/belegnummer.cpp
         src/frame/install.cpp src/data/stockbooking.cpp src/finance/gehaltenebuchungen.cpp src/sales/bvfakt.cpp
         src/print/teilzahl.cpp src/jobtools/anzahl.cpp src/finance/restoredhandovers.cpp
         src/maintenance/archiv.cpp src/maintenance/archivaus.cpp src/maintenance/import.cpp
         src/maintenance/rueber.cpp src/maintenance/wgartkop.cpp src/maintenance/masterset.cpp)
helpers=(src/common/recordbuffer.h src/common/recordbuffer.cpp src/print/jobwriteback.h src/print/jobwriteback.cpp
         src/maintenance/archivmove.h src/maintenance/archivmove.cpp src/data/erlmarks.h src/data/erlmarks.cpp
         src/print/teilzahl.h)

isHelper() {
    local f
    for f in "${helpers[@]}"; do [ "$1" = "$f" ] && return 0; done
    return 1
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

# The namespace of the keys named: followed by ::, opened, used or aliased.
keys='(^|[^A-Za-z0-9_])gate[[:space:]]*(::|\{|;|,|\)|$)|namespace[[:space:]]+([A-Za-z0-9_:[:space:]]*::[[:space:]]*)?gate([^A-Za-z0-9_]|$)'

passNamed() {
    [[ $code =~ $keys ]] && why="a gate's key to the pass of a guarded field"
    isHelper "$file" && return 0
    [[ $code =~ (^|[^A-Za-z0-9_])FieldWritePass([^A-Za-z0-9_]|$) ]] && why="the pass of a guarded field"
    return 0
}

{ codeLines "${targets[@]}" | grep -E 'FieldWritePass|gate' || true; } |
    { grep -v '^src/dbf/' || true; } |
    refuseHits passNamed "past its gate (src/dbf/fieldguard.h)"
