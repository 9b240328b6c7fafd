#!/usr/bin/env python3
"""Fails on a printout or export file named after a customer, a job or a supplier outside
the one namer (common/printoutnames.h). Each such name is made there, with the number
of the record it belongs to in it, and read back there to the number it carries, so that
no print replaces another's paper and the number a paper carries is never given to a new
record (common/numbercarriers.h, jobs/jobnumbercarriers.h ask it). A name built beside it
is one the catalogue does not know.

A name is seen where a line
  - sets the PDF's or the mail attachment's name (ctarget, ctarget2, dokname1) or calls
    setTarget( with text joined by "+",
  - or joins a file extension of a printout or an export (".PDF", ".pdf", ".d8…", ".x8…",
    ".d" or ".x" before the phase) to other text,
and that text names a customer, job or supplier number (a name holding persnr, vordf,
nummerdf, vorgang, job, auftrag, lieferer, kdauf, obnr, gaufnr or kunde, a field "PERSNR"
or "VORGANG" read by its name, or a plain `number` or `key`; one only asked
for its size or emptiness names nothing), unless the line asks the namer
(…PrintoutName(, bidExchangeName().

A name is refused too where a line sets the PDF's or the mail attachment's name with a
stem the namer makes names of a number with ("MB", "Kundenliste", "KA"; read from
src/common/printoutnames.cpp, of two letters or more), with or without text joined to
it: such a name is read back as a record's paper (a material order "MB12" as job 12's),
or, without its number, is one name for the papers of every record.

Not seen: a name put together over several lines or in a helper that returns it; the
namer's tests hold every kind it makes. Names of a document's own number (an invoice
"R10007", an order "Bestellung_12") are no customer's, job's or supplier's and pass.
The check's own cases: tests/scripts/printout_names_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import INCLUDE, code_lines, sources  # noqa: E402

TARGET = re.compile(r"\b(?:ctarget2?|dokname1)\s*=(?!=)|\bsetTarget\s*\(")
EXTENSION = re.compile(r'"\.(?:pdf|PDF|[dxDX](?:8\d)?)"')
NUMBER = re.compile(r"(?i)[a-z_]*(?:persnr|vordf|nummerdf|vorgang|job|auftrag|lieferer|kdauf|obnr|gaufnr|kunde)[a-z_0-9]*|\b(?:number|key)\b")
NAMER = re.compile(r"\b(?:\w*PrintoutName|bidExchangeName)\s*\(")
SKIPPED = ("src/common/printoutnames.cpp",)
NAMER_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "common", "printoutnames.cpp")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def namer_stems():
    """The stems the namer makes names of a number with: the text each kind's case
    returns, of two letters or more. A check that can't read them fails."""
    with open(NAMER_SOURCE, encoding="utf-8") as f:
        stems = set(re.findall(r'case \w+::\w+: return \{?"([^"]{2,})"', f.read()))
    if not stems:
        raise SystemExit(f"{NAMER_SOURCE}: no stem of the namer found")
    return stems


def outside_strings(line):
    """The line with its string literals emptied, so that a name inside one is no name
    (but a field of the number read by its name, "PERSNR" or "VORGANG")."""
    line = re.sub(r'"(?!(?:PERSNR|VORGANG)")(?:[^"\\]|\\.)*"', '""', line)
    return re.sub(r"[\w.>-]+\.(?:size|empty)\(\)", "", line)


def names_past_namer(path, stems):
    found = []
    for number, line in enumerate(code_lines(path), 1):
        if INCLUDE.match(line) or NAMER.search(line):
            continue
        target = TARGET.search(line)
        if target and any(text in stems for text in LITERAL.findall(line[target.start():])):
            found.append((number, line.strip()))
            continue
        names = target or EXTENSION.search(line)
        if "+" in line and names and '"' in line and NUMBER.search(outside_strings(line)):
            found.append((number, line.strip()))
    return found


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    stems = namer_stems()
    for path in sorted(sources(targets)):
        if any(path.startswith(s) for s in SKIPPED):
            continue
        for number, line in names_past_namer(path, stems):
            print(f"{path}:{number}: a printout or export named after a customer, job or supplier outside the "
                  f"namer (common/printoutnames.h): {line}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
