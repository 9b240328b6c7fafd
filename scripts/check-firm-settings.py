#!/usr/bin/env python3
"""Fails where a money setting of the firm is read from its table past its one reader.
The firm constants and switches that decide what a document bills and how it is numbered
(the rounding, the VAT rate, the factors, the minute price and the wage cost, the copper
quotation, the payment and cash-discount terms, the invoice circle and the switches that
propose a number) are read by the readers of src/common/firmsettings.cpp alone: the start,
the dialogs that save them and the menu frame before each action call them, and a function
that needs a constant as it is stored now takes it from storedFirmConstants(). A read of
its own would keep a value the firm changed meanwhile at another workstation, or read it
by a rule of its own (a copper quotation below 100, a text width under 40). So refused in
src/ and app/ (or in the files and folders given as arguments) is a text naming one of
these fields as the engine takes a field's name (in any case, blanks before and after):
  FIKONST1  PMIN R2 USTZ KG ZU INS CUPREIS FZ SK1 SZ1 SK2 SZ2 SKMIND LPZ
  FIKONST2  RUND CU SK RN BN GN
as an argument of a call of a field (a read or a write of it, a test for it: fieldNumber,
fieldText, fieldGet, fieldPut, hasField, fieldOf …) on a line that
names the table (FIKONST1 or FIKONST2 in any case: its work area area::FIKONST1, its name
"FIKONST1") or within the ten lines after one that does: the reach of an open and its
read, which ends at a line that closes the table there (zuneu, close). Lines are read as the compiler reads them
(scripts/gatecheck.py): a comment says nothing.
The files that may name them, each with why:
  src/common/firmsettings.cpp  the readers themselves
  src/frame/fikoerf.cpp        the firm constants editor: its page loaded from the record
                               and written back to it, then read by the reader
  src/frame/fikosch.cpp        the switch settings editor, the same for its switches
  src/frame/install.cpp        a new installation's record with its start values
  src/print/anfikon.cpp        the offer settings editor: the offer-binding days (SK2)
                               shown and written back
  src/tables/                  the layouts that declare the fields
Not seen: a read whose table was opened more than ten lines before under a name that says
nothing of it. The check's own cases: tests/scripts/firm_settings_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import code_lines, field_name, sources  # noqa: E402

ALLOWED = (
    "src/common/firmsettings.cpp",
    "src/frame/fikoerf.cpp",
    "src/frame/fikosch.cpp",
    "src/frame/install.cpp",
    "src/print/anfikon.cpp",
    "src/tables/",
)
TABLE = re.compile(r"fikonst[12](?![0-9])", re.IGNORECASE)
MONEY = re.compile(r"\b\w*(?i:field)\w*\s*\([^;]*?" + field_name("PMIN", "R2", "USTZ", "KG", "ZU", "INS", "CUPREIS", "FZ", "SK1",
                                                     "SZ1", "SK2", "SZ2", "SKMIND", "LPZ", "RUND", "CU", "SK", "RN",
                                                     "BN", "GN"))
CLOSE = re.compile(r"\bzuneu\s*\(|\.\s*close\s*\(")
REACH = 10


def under(path, name):
    """Whether `path` is the repository's file or folder `name` ("src/tables/"), or one of
    that name in a tree of its own (a check's cases)."""
    path = path.replace(os.sep, "/")
    if name.endswith("/"):
        return path.startswith(name) or ("/" + name) in path
    return path == name or path.endswith("/" + name)


def money_reads(path):
    """The lines of `path` that name a money field of the firm tables within the reach of
    a line naming the table, with their numbers."""
    found = []
    last_table = None
    for number, line in enumerate(code_lines(path), 1):
        names_table = TABLE.search(line)
        if names_table:
            last_table = number
        if last_table is not None and number - last_table <= REACH and MONEY.search(line):
            found.append((number, line.strip()))
        if names_table and CLOSE.search(line):
            last_table = None
    return found


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if any(under(path, allowed) for allowed in ALLOWED):
            continue
        for number, line in money_reads(path):
            print(f"{path}:{number}: a money setting of the firm read from its table past its reader "
                  f"(src/common/firmsettings.h: readFirmSettings, storedFirmConstants): {line}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
