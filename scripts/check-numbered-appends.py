#!/usr/bin/env python3
"""Fails on an append to a table keyed by a number the program hands out (the customers
PERSDAT, the suppliers LIEFDAT, the jobs VORDAT, and the archive's AVORDAT and APERSDAT)
that does not pass the claim: data/numberintable.h's numberOnFile(), which asks the table
itself where its index may be damaged, called in the same function before the append.
Without it a damaged index lets a second record carry one number, and every document of
the one goes to the other.

An append is seen where a function
  - binds a work area of such a table to a name (`dbf::WorkArea& jobs = ws.select(
    area::VORDAT)`, `...area(area::PERSDAT)`) and appends through that name
    (appendBlank, appendRecord, appendFrom),
  - appends to such an area named where it appends (`ws.area(area::LIEFDAT).appendBlank()`),
  - or selects such an area and then appends to the current one (addrec(),
    current().appendBlank()).
A function here is the code between two lines that close a block at the left margin;
the claim counts where it stands in that code before the append.

Writers it cannot see, each kept by the claim's own callers instead: an area handed in as
a parameter (masters/masterentry.cpp claimInOneChange, jobs/vdaterf.cpp takeNumber,
maintenance/import.cpp writeMaster, maintenance/archivmove.cpp replaceRecords with its
UniqueNumber), whose callers the claim's tests drive with a damaged index. The engine
(src/dbf/) is not checked: it appends what its callers give it. The check's own cases:
tests/scripts/numbered_appends_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import code_lines, sources  # noqa: E402

NUMBERED = r"(?:PERSDAT|VORDAT|LIEFDAT|AVORDAT|APERSDAT)"
BINDING = re.compile(r"(\w+)\s*=\s*[^;]*?\b(?:select|area)\(\s*area::" + NUMBERED + r"\s*\)")
NAMED_APPEND = re.compile(r"\b(?:select|area)\(\s*area::" + NUMBERED + r"\s*\)\s*\.\s*(?:appendBlank|appendRecord|appendFrom)\s*\(")
SELECTS = re.compile(r"\bselect\(\s*area::" + NUMBERED + r"\s*\)")
CURRENT_APPEND = re.compile(r"\baddrec\s*\(\s*\)|\bcurrent\(\)\s*\.\s*(?:appendBlank|appendRecord|appendFrom)\s*\(")
CLAIM = re.compile(r"\bnumberOnFile\s*\(")
SKIPPED = ("src/dbf/", "src/data/numberintable.cpp")


def functions(lines):
    """(first line number, lines) of each stretch between two closings at the margin."""
    start, body = 1, []
    for number, line in enumerate(lines, 1):
        body.append(line)
        if line.startswith("}"):
            yield start, body
            start, body = number + 1, []
    if body:
        yield start, body


def appends_past_claim(path):
    lines = code_lines(path)
    found = []
    for start, body in functions(lines):
        names, selected, claimed = set(), False, False
        for offset, line in enumerate(body):
            names.update(m.group(1) for m in BINDING.finditer(line))
            selected = selected or bool(SELECTS.search(line))
            claimed = claimed or bool(CLAIM.search(line))
            appends = bool(NAMED_APPEND.search(line)) or (selected and bool(CURRENT_APPEND.search(line)))
            for name in names:
                if re.search(r"\b" + re.escape(name) + r"\s*(?:\.|->)\s*(?:appendBlank|appendRecord|appendFrom)\s*\(", line):
                    appends = True
            if appends and not claimed:
                found.append((start + offset, line.strip()))
    return found


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        shown = os.path.relpath(path) if not os.path.isabs(path) else path
        if any(shown.startswith(s) for s in SKIPPED):
            continue
        for number, line in appends_past_claim(path):
            print(f"{shown}:{number}: an append to a numbered table without the claim (data/numberintable.h "
                  f"numberOnFile) before it: {line}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
