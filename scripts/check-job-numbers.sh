#!/usr/bin/env bash
# Fails where code past the one writer of a job's document numbers
# (src/jobs/jobnumberwriter.h) writes a job's invoice or credit note number or date, or
# deletes or replaces a job's record. A job holding a number that a document went out
# under, and that no receivable or booking carries, keeps it: that document is booked
# only by its reprint under the number, which needs the job as it is. The writer asks
# for it at every such change; a write elsewhere would lose the number without a word.
#
# What counts as the job's record: a work area bound to the job master, that is a name
# given a value that names area::VORDAT or jobsInNumberOrder() on its line
# (`dbf::WorkArea& jobs = ws.select(area::VORDAT);`, `kJobNumber{area::VORDAT, …}`), a
# work area parameter or variable called jobs, job or vordat, and the job area named in
# place (`area(area::VORDAT).`). On such an area it refuses, in src/ and app/ (or in the
# files and folders given):
#   - a field write (fieldPut) of RNR, RDAT, GNR or GDAT (named in any case, as the
#     engine finds it, or by its position, fieldPos("RNR")), or of a field named by a
#     document kind's number or date field (numberField, dateField, nummerFeld,
#     datumFeld), whatever the kind
#   - deleteRecord, zap and appendFrom (a job's record deleted, or the table filled from
#     elsewhere)
#   - a record written whole into it: putRecord(jobs, …), a function named write… or
#     …replace… given the job's area or a constant naming it (replaceRecord(jobs, …),
#     writeMaster(kJobNumber, …)) and a record buffer's write(jobs), unless the file
#     asks the writer first (auftragssatzErsetzbar), as the import and the take-out from
#     the archive do under the job's lock
# and, in the reorganisation, a repair of the job master's step (the function named in
# `table("VORDAT", "stpfad", jobRepairs())`) made in place whose summary says "gelöscht":
# such a repair deletes its records by the step's default, past the writer, so each is
# made by jobDeletion (src/maintenance/runsteps.cpp), which asks it;
# and anywhere a record buffer's or write-back's set(…) or […] = of RNR, RDAT, GNR,
# GDAT or of a kind's number or date field, and a call of the ledger's answer
# (behaeltUngebuchtenBeleg) but through the writer's auftragHaeltBeleg, so that one
# place asks it.
#
# The allow-list, each with why:
#   src/jobs/jobnumberwriter.cpp  the writer itself
#   src/jobs/unbookednumbers.*    the ledger's answer the writer asks
#   src/print/belegdruck.cpp      the print's draw: the job takes the number drawn under
#                                 the counter's lock, and gets its fields back as they
#                                 were when nothing went out under it; its write-back
#                                 writes that same number with its date. The print lies
#                                 below the job functions and the writer; the draw
#                                 proposes the job's own unbooked number and stops where
#                                 another is drawn over it (eigeneNummerGezogen).
#   src/print/sorech3.cpp         the hand-over's invoice date, written with that number
#   src/print/offerprint.cpp      the write-back of an offer, order confirmation, delivery
#                                 note or bill of quantities: its own number and date
#                                 (ANR, ABNR, LSNR, LNR …), none an invoice's or a credit
#                                 note's
#
# What it cannot see: a write through the area currently selected (`ws.current()`), an
# area reached by a number in a variable bound on another line than the area's name, a
# call spread over lines so that the area is not on the line of the write, and a table
# file replaced whole (a restore of the master backup). The rule above holds them for
# the reader. The check's own cases: tests/scripts/job_numbers_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

exec python3 - "${targets[@]}" <<'PY'
import os
import re
import sys

sys.path.insert(0, "scripts")  # run from the repository's root
from gatecheck import INCLUDE, code_lines, field_name, sources, texts_emptied  # noqa: E402

ALLOWED = {
    "src/jobs/jobnumberwriter.cpp",
    "src/jobs/unbookednumbers.cpp",
    "src/jobs/unbookednumbers.h",
    "src/print/belegdruck.cpp",
    "src/print/sorech3.cpp",
    "src/print/offerprint.cpp",
}
# The engine finds a field by its name in any case, and by its position as fieldPos finds it.
NAME = field_name("RNR", "RDAT", "GNR", "GDAT")
FIELD = (r'(?:' + NAME + r'|[A-Za-z_][A-Za-z0-9_.>-]*(?:\.|->)(?:numberField|dateField|nummerFeld|datumFeld)'
         r'|(?:[A-Za-z_][A-Za-z0-9_.>-]*(?:\.|->)\s*)?fieldPos\s*\(\s*' + NAME + r'\s*\))')
BOUND = re.compile(r'([A-Za-z_][A-Za-z0-9_]*)\s*(?:=|\{|\()[^;]*(?:area::VORDAT\b|jobsInNumberOrder\s*\()')
NAMED = re.compile(r'\b(jobs|job|vordat)\b')
INPLACE = r'(?:area::VORDAT\s*\)\s*)'
ASKS = re.compile(r'\bauftragssatzErsetzbar\s*\(')
STEP = re.compile(r'\btable\s*\(\s*"VORDAT"\s*,[^;]*?,\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(\s*\)')
DELETES = re.compile(r'"[^"]*gelöscht"')


def reorganisation_deletions(lines):
    """The reorganisation's repairs of the job master (the function named in its step,
    `table("VORDAT", "stpfad", jobRepairs())`) that delete a record past the writer: a
    repair made in place whose summary says "gelöscht" deletes by the step's default, so
    each must be made by jobDeletion, which asks the writer."""
    found = []
    for m in (STEP.search(l) for l in lines):
        if not m:
            continue
        start = next((n for n, l in enumerate(lines) if re.match(r'\S.*\b' + re.escape(m.group(1)) + r'\s*\([^;]*\{\s*$', l)), None)
        if start is None:
            continue
        for n in range(start + 1, len(lines)):
            if lines[n].startswith("}"):
                break
            if DELETES.search(lines[n]) and not re.search(r'\bjobDeletion\s*\(\s*"', lines[n]):
                found.append((n + 1, "deletes a job's record in the reorganisation without the writer (jobDeletion)"))
    return found


def check(path):
    lines = code_lines(path)
    codes = [texts_emptied(l, re.compile(NAME)) for l in lines]
    handles = {"jobs", "job", "vordat"}
    for c in codes:
        for m in BOUND.finditer(c):
            handles.add(m.group(1))
    area = "(?:" + "|".join(sorted(re.escape(h) for h in handles)) + r")\s*(?:\.|->)|" + INPLACE + r"(?:\.|->)"
    wholes = "(?:" + "|".join(sorted(re.escape(h) for h in handles)) + r")\b"
    rules = [
        (re.compile(r'(?:^|[^A-Za-z0-9_])(?:' + area + r')\s*fieldPut\s*\(\s*' + FIELD), "writes a job's document number or date"),
        (re.compile(r'(?:^|[^A-Za-z0-9_])(?:' + area + r')\s*(?:deleteRecord|zap|appendFrom)\s*\('), "deletes or fills a job's record"),
        (re.compile(r'(?:\.|->)\s*set\s*\(\s*' + FIELD), "sets a job's document number or date"),
        (re.compile(r'\[\s*' + FIELD + r'\s*\]\s*=(?!=)'), "sets a job's document number or date"),
        (re.compile(r'\bbehaeltUngebuchtenBeleg\s*\('), "asks the ledger of a job's numbers"),
    ]
    replaces = re.compile(r'(?:\b(?:putRecord|[A-Za-z_]*[Rr]eplace[A-Za-z0-9_]*|write[A-Za-z0-9_]*)\s*\(\s*' + wholes + r'\s*[,)]'
                          r'|(?:\.|->)\s*write\s*\(\s*' + wholes + r'\s*\))')
    asks = any(ASKS.search(c) for c in codes)
    found = reorganisation_deletions(lines)
    for n, c in enumerate(codes, 1):
        if INCLUDE.match(c):
            continue
        for rule, why in rules:
            if rule.search(c):
                found.append((n, why))
                break
        else:
            if replaces.search(c) and not asks:
                found.append((n, "replaces a job's record without asking the writer (auftragssatzErsetzbar)"))
    for n, why in found:
        print(f"{path}:{n}: {why} past the writer of a job's numbers (src/jobs/jobnumberwriter.h): "
              f"{lines[n - 1].strip()}", file=sys.stderr)
    return bool(found)


failed = False
for f in sources(sys.argv[1:]):
    rel = os.path.normpath(f)
    if rel in ALLOWED:
        continue
    failed = check(f) or failed
sys.exit(1 if failed else 0)
PY
