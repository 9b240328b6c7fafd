#!/usr/bin/env bash
# Fails where code reaches one of three bookings past the one function that makes it:
#
# An article's stock (ARTIKEL's BESTAND) is written only by its writer
# (src/data/stockbooking.h, bookStockChange), which books a change onto the stock as it
# stands under the article's lock; a stock computed from a value read before the lock and
# written whole would undo what another workstation booked meanwhile. Refused elsewhere:
#   - a field write of BESTAND (fieldPut("BESTAND", …), the name in any case as the
#     engine finds it, or by its position, fieldPos("BESTAND")) on any area
#   - a record buffer's set("BESTAND", …) or ["BESTAND"] = …
#   - a record buffer written into an article's area (`buffer.write(art)`: a name given
#     a value that names area::ARTIKEL on its line, or called art, articles, artikel or
#     article) in a file that does not book the buffer's stock through the writer
#     (bookStockChange): the buffer's write would put a stock typed in a dialog whole.
#
# The accounting program's import table (named by BUCHFIKO's BUCHDATEI in the accounting
# folder) is written only by the print's hand-over (src/print/sorech3.cpp), its record
# appended by buchimportSchreiben in the change that writes the receivable and the
# booking, so that the outside program takes the receivable with them or not at all.
# Refused elsewhere: naming the link (BUCHFIKO, BUCHDATEI) or the record's key field
# (OPNUMMER) in code, without which no path finds the table or fills its record. In the
# hand-over itself: a call of buchimportSchreiben that does not lie between the
# construction of a dbf::ChangeGroup and its commit() in one function.
#
# A DATEV or OPOS run's booking batch (opos.txt, in the run's folder and the local copy)
# reaches its place only through the run (src/finance/uebergabelauf.h): written under
# its work name (UebergabeLauf::arbeitsname), joined to the run by vormerken (which
# refuses a file that still holds a killed run's rows the accountant may not have), and
# put in place by the run after the marks. Refused outside src/finance/uebergabelauf.cpp:
#   - a file written, copied, renamed or deleted (geschrieben, copyToText, os::write…,
#     switchInFile, renameEntry, deleteFile, removeEntry) at a batch's name: a text
#     naming opos.txt, or a name bound on its line to one (or to laufDateien(),
#     oposDatei(), or a name so bound), unless the line writes it under its work name
#   - a work name written in a file that never joins it to the run (vormerken)
#   - a work name put in place (switchInFile, renameEntry)
# The master-data files (oposstam.txt) are not a run's batch: they carry no booking the
# run marks, and the run journal holds none of them.
#
# What it cannot see: a write through a field name held in a variable, an area or a file
# name reached through a variable bound on another line than the value that names it, a
# call spread over lines, and a table or file replaced whole (a restore of the master
# backup, a reorganisation's copy). The rules above hold them for the reader. The
# check's own cases: tests/scripts/bookings_test.py.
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

STOCK_WRITER = "src/data/stockbooking.cpp"
HAND_OVER = "src/print/sorech3.cpp"
RUN = "src/finance/uebergabelauf.cpp"

def is_file(rel, name):
    return rel == name or rel.endswith(os.sep + name)


STOCK = field_name("BESTAND")


NAME_BEFORE = re.compile(r'([A-Za-z_][A-Za-z0-9_]*)\s*$')
KEYWORDS = {"return", "else", "throw", "co_return", "case", "delete", "new", "sizeof"}


def assignments(code):
    """(name, value) of each name given a value on the line: `x = …`, `T x{…}`, `T x(…)`."""
    out = []
    for m in re.finditer(r'([A-Za-z_][A-Za-z0-9_]*)\s*=(?!=)(.*)', code):
        out.append((m.group(1), m.group(2)))
    for m in re.finditer(r'(?<=[A-Za-z0-9_>&*])\s+([A-Za-z_][A-Za-z0-9_]*)\s*[({](.*)', code):
        word = NAME_BEFORE.search(code[:m.start()])
        if word and word.group(1) in KEYWORDS:
            continue
        out.append((m.group(1), m.group(2)))
    return out


def bound(codes, mentions, unless=None):
    """The names given a value that matches `mentions` or names one so bound (and that
    does not match `unless`)."""
    names = set()
    while True:
        found = set(names)
        pattern = mentions if not names else re.compile(
            mentions.pattern + r'|\b(?:' + "|".join(sorted(map(re.escape, names))) + r')\b', mentions.flags)
        for c in codes:
            for name, value in assignments(c):
                if pattern.search(value) and not (unless and unless.search(value)):
                    found.add(name)
        if found == names:
            return names
        names = found


def stock(rel, codes):
    found = []
    articles = {"art", "articles", "artikel", "article"} | bound(codes, re.compile(r'area::ARTIKEL\b'))
    write = re.compile(r'(?:\.|->)\s*write\s*\(\s*(?:' + "|".join(sorted(map(re.escape, articles))) + r')\s*\)')
    books = any(re.search(r'\bbookStockChange\s*\(', c) for c in codes)
    for n, c in enumerate(codes, 1):
        if re.search(r'\bfieldPut\s*\(\s*(?:[A-Za-z_][A-Za-z0-9_.>-]*(?:\.|->)\s*)?(?:fieldPos\s*\(\s*)?' + STOCK, c):
            found.append((n, "writes an article's stock"))
        elif re.search(r'(?:\.|->)\s*set\s*\(\s*' + STOCK + r'|\[\s*' + STOCK + r'\s*\]\s*=(?!=)', c):
            found.append((n, "sets an article's stock in a record buffer"))
        elif write.search(c) and not books:
            found.append((n, "writes a record buffer into an article without booking its stock through"))
    return [(n, why + (" " if why.endswith("through") else " past ") + "its writer (src/data/stockbooking.h, bookStockChange)")
            for n, why in found]


def import_table(rel, codes):
    found = []
    if not is_file(rel, HAND_OVER):
        for n, c in enumerate(codes, 1):
            if re.search(r'\b(?:BUCHFIKO|BUCHDATEI|OPNUMMER)\b|"(?i:BUCHFIKO|BUCHDATEI|OPNUMMER)(?:\.DBF)?"', c):
                found.append((n, "reaches the accounting program's import table"))
        return [(n, why + " past the print's hand-over (src/print/sorech3.cpp)") for n, why in found]
    group = None  # the name of the change group running at this line
    for n, c in enumerate(codes, 1):
        if re.match(r'\S', c) and c.startswith("}"):
            group = None
        m = re.search(r'\bChangeGroup\s+([A-Za-z_][A-Za-z0-9_]*)\s*[({]', c)
        if m:
            group = m.group(1)
        elif group and re.search(r'\b' + re.escape(group) + r'\s*\.\s*commit\s*\(', c):
            group = None
        if re.search(r'(?<![A-Za-z0-9_:])buchimportSchreiben\s*\(', c) and not re.match(r'\s*void\b', c) and not group:
            found.append((n, "appends the accounting program's import record outside the change of its receivable"))
    return found


BATCH_TEXT = re.compile(r'"[^"]*opos\.txt"', re.I)
FILE_WRITE = re.compile(r'\b(?:geschrieben|copyToText|write[A-Za-z]*File[A-Za-z]*|switchInFile|renameEntry|'
                        r'rename[A-Za-z]*|deleteFile|removeEntry)\s*\(')
PUT_IN_PLACE = re.compile(r'\b(?:switchInFile|renameEntry|rename[A-Za-z]*)\s*\(')
WORK_NAME = re.compile(r'\barbeitsname\s*\(')


def names_of(names):
    return r'\b(?:' + "|".join(sorted(map(re.escape, names))) + r')\b' if names else r'(?!)'


def batch_files(rel, codes):
    if is_file(rel, RUN):
        return []
    found = []
    work = bound(codes, WORK_NAME)
    names = bound(codes, re.compile(BATCH_TEXT.pattern + r'|\b(?:laufDateien|oposDatei)\s*\(', re.I), WORK_NAME)
    target = re.compile(BATCH_TEXT.pattern + "|" + names_of(names - work), re.I)
    work_name = re.compile(WORK_NAME.pattern + "|" + names_of(work))
    joins = any(re.search(r'\bvormerken\s*\(', c) for c in codes)
    for n, c in enumerate(codes, 1):
        call = FILE_WRITE.search(c)
        if not call:
            continue
        args = c[call.start():]
        if work_name.search(args):
            if PUT_IN_PLACE.search(c):
                found.append((n, "puts a run's work file in place"))
            elif not joins:
                found.append((n, "writes a run's work file that it never joins to the run (vormerken)"))
        elif target.search(args):
            found.append((n, "writes a run's booking batch at its place"))
    return [(n, why + " past the run (src/finance/uebergabelauf.h)") for n, why in found]


KEPT = re.compile(r'" *(?:BESTAND|BUCHFIKO|BUCHDATEI|OPNUMMER)(?:\.DBF)? *"|"[^"]*opos\.txt"', re.I)


def check(path):
    rel = os.path.normpath(path)
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    codes = ["" if INCLUDE.match(c) else texts_emptied(c, KEPT) for c in code_lines(path)]
    found = []
    if not is_file(rel, STOCK_WRITER):
        found += stock(rel, codes)
    found += import_table(rel, codes)
    found += batch_files(rel, codes)
    for n, why in sorted(found):
        print(f"{path}:{n}: {why}: {lines[n - 1].strip()}", file=sys.stderr)
    return bool(found)


failed = False
for f in sources(sys.argv[1:]):
    failed = check(f) or failed
sys.exit(1 if failed else 0)
PY
