#!/usr/bin/env python3
"""Fails on a document's amount computed past the amounts gate. What a document's paper
states is the print walk's result: documentAmounts (src/print/documentamounts.h) gives
each line's amount, the end block's lines, the target sum's difference and the net total;
billedWages (src/print/billedwage.h) the wage each line bills, which the statement of the
labour costs sums. A figure computed beside them by hand disagrees with the paper where
the walk knows better (a title's alternative, an eventual position, the firm's rounding, a
group's members, a surcharge's range). So these are refused in src/ and app/ (or in the
files and folders given as arguments), each within one statement:
  - a marker line's percentage applied by itself: a line's quantity (MENGE, where an
    overhead, project or discount line holds its percentage) divided by 100 or taken by
    0.01 (total += total * l.menge / 100);
  - the labour costs summed from the stored wages: a line's wage (LOHN) times its
    quantity (MENGE), added up (w += l.LOHN * l.MENGE);
  - a target sum's difference found by hand: the target sum (SUMSATZ) less a total, or
    a total less it (c.sumsatz - c.summe); targetDifference finds it.
A name is read as the engine and the code take it: a member (l.MENGE, l->menge), a
field's name in a text ("Lohn", " MENGE ": any case, blanks around it) or a variable of
that name. Lines are read as the compiler reads them (scripts/gatecheck.py): a comment
says nothing, a line after a text holding "//" or a preprocessor line is code.
Not seen: a percentage, wage or target held in a variable of another name first (double
p = l.menge; ... total * p / 100); the rule above holds them for the reader.

The allow-list, each with why it computes what it does:
  src/print/documentamounts.cpp  the gate: the document's amounts, the target difference
  src/print/billedwage.cpp       the gate: the wage each line bills
  src/print/walk.cpp             the print walk the gate runs (its title model sums the
                                 wage of the articles priced without one)
  src/jobtools/anamask.cpp       the costing analysis: the job's calculated wage summed
                                 from the wage each line holds, a figure of the screen no
                                 paper states
The check's own cases: tests/scripts/amounts_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import INCLUDE, code_text, field_name, sources, texts_emptied  # noqa: E402

ALLOWED = (
    "src/print/documentamounts.cpp",
    "src/print/billedwage.cpp",
    "src/print/walk.cpp",
    "src/jobtools/anamask.cpp",
)


def named(name):
    """A pattern of `name` (upper case) as the code names it: a word in any case, which a
    member, a variable and a field's name in a text (kept by texts_emptied) all are."""
    return r"\b(?i:" + name + r")\b"


MENGE, LOHN, SUMSATZ = named("MENGE"), named("LOHN"), named("SUMSATZ")
# The texts a statement keeps: a field's name as the engine takes it.
KEPT = re.compile(field_name("MENGE", "LOHN", "SUMSATZ"))
PERCENT = re.compile(r"/\s*(?:100(?:\.0*)?|1e2)(?![\w.])|\*\s*(?:0?\.01|1e-2)(?![\w.])")
# The operators a factor stands between: none of them lies between a product's two names.
NOT_A_FACTOR = r"[^;{}+\-/<>=!?&|]*?"
PRODUCT = re.compile(LOHN + NOT_A_FACTOR + r"\*" + NOT_A_FACTOR + MENGE + "|" + MENGE + NOT_A_FACTOR + r"\*" +
                     NOT_A_FACTOR + LOHN)
SUM = re.compile(r"\+")
DIFFERENCE = re.compile(SUMSATZ + r'\s*"?\s*(?:\)\s*)*(?<!-)-(?!-)|(?<!-)-(?!-)=?' + NOT_A_FACTOR + SUMSATZ)

RULES = (
    (lambda s: re.search(MENGE, s) and PERCENT.search(s),
     "a marker line's percentage applied past the amounts gate (documentAmounts: src/print/documentamounts.h)"),
    (lambda s: PRODUCT.search(s) and SUM.search(s),
     "the labour costs summed from the stored wages past the amounts gate (billedWages: src/print/billedwage.h)"),
    (lambda s: DIFFERENCE.search(s),
     "a target sum's difference found past the amounts gate (targetDifference: src/print/documentamounts.h)"),
)

STATEMENT = re.compile(r"[^;{}]+")


def statements(path):
    """Each statement of `path` as the compiler reads it (its texts emptied but a field's
    name, `->` read as `.`), with the number of the line it begins on."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = code_text(f.read())
    code = texts_emptied("\n".join("" if INCLUDE.match(line) else line for line in text.split("\n")), KEPT)
    for m in STATEMENT.finditer(code):
        body = m.group(0)
        if not body.strip():
            continue
        start = m.start() + len(body) - len(body.lstrip())
        yield code.count("\n", 0, start) + 1, body.strip().replace("->", ".")


def under(path, name):
    """Whether `path` is the repository's file `name`, or one of that name in a tree of
    its own (a check's cases)."""
    path = path.replace(os.sep, "/")
    return path == name or path.endswith("/" + name)


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if any(under(path, allowed) for allowed in ALLOWED):
            continue
        for number, statement in statements(path):
            for rule, why in RULES:
                if rule(statement):
                    print(f"{path}:{number}: {why}: {' '.join(statement.split())}", file=sys.stderr)
                    failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
