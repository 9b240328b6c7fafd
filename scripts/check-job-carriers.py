#!/usr/bin/env python3
"""Fails where a job's number is written into a table the catalogue of what carries such
numbers (src/common/numbercarriers.cpp, its K::Job rows) does not name. A deleted job's
number would stay there: the job entry would propose it again, the reorganisation give it
to a renumbered job, and the new job meet the old one's records (its payments on account,
its receivables, its fitters' hours).

The job number's fields are the job master's VORGANG and the fields of the catalogue's
job carriers (AUFNR of the notes): a carrier added under a field of its own adds that
field here. Every writer it knows (a
line that writes such a field: fieldPut, putField, putText, putIfThere, putIfField, put,
set, the field named or its position looked up on the line; a note request kept under
the field; the field's position looked up by its name in a file that writes fields by
their position) is a file of WRITERS below with the tables it
writes, and each of those is a job carrier of the catalogue or one of NOT_CARRIERS, with
why. A new writer fails until it is named there; a writer named whose file writes no
more fails too. Not seen: a number written under a field name held in a variable, or a
record copied whole (the archive's move of a job, whose copy AVORDAT is a carrier).
Tests and benchmarks are not checked. The check's own cases:
tests/scripts/job_carriers_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import code_text, field_name, sources  # noqa: E402

CATALOGUE = "src/common/numbercarriers.cpp"
CARRIER = re.compile(r'\{K::Job,\s*"(\w+)",\s*"\w*",\s*"(\w+)"')

# Each writer of a job's number, with the tables it writes it into.
WRITERS = {
    "src/finance/rechueb.cpp": ("PRINT_LINES",),
    "src/finance/rnrliste.cpp": ("PRINT_LINES",),
    "src/frame/smallactions.cpp": ("FREIDAT",),
    "src/jobs/vdaterf.cpp": ("VORDAT",),
    "src/jobs/vdaterf1.cpp": ("VORDAT",),
    "src/jobtools/analyse4.cpp": ("PANALYSE4",),
    "src/jobtools/anzahl.cpp": ("TEILZAHL",),
    "src/jobtools/neupreis.cpp": ("PRINT_LINES",),
    "src/masters/jobnotes.cpp": ("AUFMEMO",),
    "src/masters/kmemodrck.cpp": ("PKDMEMO",),
    "src/print/aufmlist.cpp": ("PRINT_LINES",),
    "src/print/listkopf.cpp": ("PRINT_HEADER",),
    "src/print/sorech3.cpp": ("FORD", "DEBIT"),
    "src/print/stcklist.cpp": ("PRINT_LINES",),
    "src/print/teilzahl.cpp": ("TEILZAHL",),
}

# The tables a job's number is written into that carry none a new job could meet, with why.
NOT_CARRIERS = {
    "VORDAT": "the job master itself, whose record is the job",
    "FREIDAT": "the list of the numbers no job holds, made afresh from the job entry's answer at each run",
    "PRINT_LINES": "a print work table, made afresh for each printout",
    "PRINT_HEADER": "a print work table, made afresh for each printout",
    "PKDMEMO": "a print work table of the notes printout",
    "PANALYSE4": "the work table of the analysis over many jobs, emptied at each run",
}


def carriers(root):
    """The catalogue's job carriers and the fields they hold a job's number in."""
    with open(os.path.join(root, CATALOGUE), encoding="utf-8") as f:
        found = CARRIER.findall(f.read())
    return {table for table, _ in found}, {"VORGANG"} | {field for _, field in found}


def writes_number(path, fields):
    named = field_name(*sorted(fields))
    write = re.compile(r'\b(?:fieldPut|putField|putText|putIfThere|putIfField|put|set)\s*\([^;]*?' + named +
                       r'\s*\)?\s*,')
    note = re.compile(r'\bNoteRequest\s*\w*\s*\{[^;]*?' + named)
    # A field's position looked up by its name, in a file that writes fields by their position.
    position = re.compile(r'\b(?:fieldPos|fieldIndex|fieldIndexOrThrow)\s*\(\s*' + named)
    by_position = re.compile(r'\b(?:fieldPut|putField)\s*\(\s*[^"\s)][^;"]*?,')
    with open(path, encoding="utf-8", errors="replace") as f:
        code = code_text(f.read())
    return bool(write.search(code) or note.search(code) or (position.search(code) and by_position.search(code)))


def unclassed_writers(targets, root):
    """Complaints: a writer not named in WRITERS, a table of a writer neither a carrier nor
    one of NOT_CARRIERS, a writer named that writes no more."""
    known, fields = carriers(root)
    if not known:
        return [f"{CATALOGUE}: names no carrier of a job's number (K::Job): nothing to check against"]
    found = []
    seen = set()
    for path in sorted(sources(targets)):
        name = os.path.relpath(path, root)
        if not writes_number(path, fields):
            continue
        seen.add(name)
        if name not in WRITERS:
            found.append(f"{path}: writes a job's number into a table check-job-carriers.py does not know: "
                         f"name it in WRITERS with the tables it writes")
            continue
        for table in WRITERS[name]:
            if table not in known and table not in NOT_CARRIERS:
                found.append(f"{path}: writes a job's number into {table}, which the catalogue of what carries "
                             f"such numbers ({CATALOGUE}) does not name")
    if targets == ["src", "app"] and root == os.getcwd():
        for name in sorted(set(WRITERS) - seen):
            found.append(f"{name}: named in WRITERS of check-job-carriers.py, but writes no job number any more")
    return found


def main(argv):
    args = argv[1:]
    # --root DIR: the tree the writers' names and the catalogue are read in (its own cases).
    root = None
    if args[:1] == ["--root"]:
        root, args = os.path.abspath(args[1]), args[2:]
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    root = root or os.getcwd()
    targets = args or ["src", "app"]
    complaints = unclassed_writers(targets, root)
    for complaint in complaints:
        print(complaint, file=sys.stderr)
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
