#!/usr/bin/env python3
"""Fails where code walks a job's partial invoices as a final invoice takes them back past
the one function that answers it: teilrechnungenDerSchlussrechnung (src/print/sorech3.h),
which the print's check, the paper's deduction lines, the hand-over's plan, the DATEV
run's hold, the OPOS items and R's list ask. A walk of its own would answer otherwise
after a hand-over (a partial invoice taken back by this invoice, or by another invoice of
the job), and a paper would ask the customer for a payment on account again or deduct
one twice. So these are refused in src/ and app/ (or in the files and folders given):
  - a walk of the job's partial-invoice bookings: the predicate teilrechnungsbuchung
    named, or a call of auftragsbuchungen whose arguments (up to its closing parenthesis,
    over up to eight lines) test a booking's kind "TR"; in src/print/sorech3.cpp, where
    both are defined, anywhere but inside teilrechnungenDerSchlussrechnung's body and the
    predicate's own definition
  - the seek of a partial invoice's taking back by its booking's number: a call of
    buchungsnummer that names Buchungsart::Verrechnung, outside src/print/sorech3.cpp
    (the gate's file, which writes the takings back) and src/print/buchungsnummer.cpp
    (the numbers' maker)
  - a taking back's booking text, which names the invoice that took the partial invoice
    back: a text holding "Verrechnet mit Rg." or "Verrechnung Teilrechnung" (in any
    case), or a call of verrechnungstext or verrechnendeRechnung, outside those two files
    and the maker's header src/print/buchungsnummer.h.
  - the job's payments on account typed into R's list read as what an invoice deducts: a
    call of getippteAnzahlungen or getippteAnzahlung anywhere but in their file
    src/print/teilzahl.cpp, the print's check in src/print/sorech3.cpp and R's list in
    src/jobtools/anzahl.cpp, which ask abzuegeDerRechnung (src/print/auftragsabzuege.h)
    whether the invoice deducts them: a second invoice of a job deducts none of them.
Passes: a booking's kind read for a line of a list (rechueb's "*"), the run's test whether
a row is a taking back (buchungVon(…).art), the job's final invoices walked
(auftragsbuchungen with another kind), and the gate's answer walked.
Not seen: a kind held in a variable, a predicate of another name that tests "TR" outside
a call of auftragsbuchungen, a text built from pieces, and TEILZAHL's records, which hold
the partial payments the user keeps and the partial invoices' reservations, not which of
them a final invoice takes back. The check's own cases: tests/scripts/partial_invoices_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import sources  # noqa: E402

GATE_FILE = "src/print/sorech3.cpp"
MAKER = ("src/print/buchungsnummer.cpp", "src/print/buchungsnummer.h")
GATE = "teilrechnungenDerSchlussrechnung"

STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
PREDICATE = re.compile(r"\bteilrechnungsbuchung\b")
PREDICATE_DEFINED = re.compile(r"^bool\s+teilrechnungsbuchung\s*\(")
WALK = re.compile(r"\bauftragsbuchungen\s*\(")
PARTIAL_KIND = re.compile(r'"TR"')
SEEK = re.compile(r"\bbuchungsnummer\s*\(")
TAKING_BACK = re.compile(r"\bBuchungsart::Verrechnung\b")
TEXT = re.compile(r'"[^"]*(?:Verrechnet mit Rg\.|Verrechnung Teilrechnung)', re.IGNORECASE)
TEXT_CALL = re.compile(r"\b(?:verrechnungstext|verrechnendeRechnung)\s*\(")
TYPED = re.compile(r"\bgetippteAnzahlung(?:en)?\s*\(")
TYPED_READERS = ("src/print/teilzahl.cpp", "src/print/teilzahl.h", "src/print/sorech3.cpp", "src/jobtools/anzahl.cpp")


def under(path, name):
    """Whether `path` is the repository's file `name`, or one of that name in a tree of
    its own (a check's cases)."""
    path = path.replace(os.sep, "/")
    return path == name or path.endswith("/" + name)


def code_of(line):
    """The line without its comment, a // inside a text left alone."""
    out, at = [], 0
    for m in STRING.finditer(line):
        cut = line.find("//", at, m.start())
        if cut >= 0:
            return "".join(out) + line[at:cut]
        out.append(line[at:m.end()])
        at = m.end()
    cut = line.find("//", at)
    return "".join(out) + (line[at:cut] if cut >= 0 else line[at:])


def blanked(code):
    """The code with its texts emptied: a name in a message is no call."""
    return STRING.sub('""', code)


def call_text(codes, start, at):
    """The call that opens at column `at` of line `start` (0-based), up to its closing
    parenthesis or eight lines."""
    text, depth = "", 0
    for line in codes[start:start + 8]:
        piece = line[at:] if not text else line
        for i, ch in enumerate(piece):
            if ch == "(":
                depth += 1
            elif ch == ")":
                depth -= 1
                if depth == 0:
                    return text + piece[:i + 1]
        text += piece + "\n"
    return text


def gate_body(codes):
    """The 0-based lines of the gate's definition, from its head to the closing brace at
    the line's start."""
    lines, inside = set(), False
    for n, c in enumerate(codes):
        if not inside and re.match(r"\S", c) and re.search(r"\b" + GATE + r"\s*\(", c) and not c.rstrip().endswith(";"):
            inside = True
        if inside:
            lines.add(n)
            if c.startswith("}"):
                inside = False
    return lines


def findings(path):
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    codes = [code_of(l) for l in lines]
    codes = ["" if re.match(r"\s*(#|\*)", c) else c for c in codes]
    gate_file = under(path, GATE_FILE)
    maker = any(under(path, m) for m in MAKER)
    body = gate_body(codes) if gate_file else set()
    found = []
    for n, c in enumerate(codes):
        bare = blanked(c)
        if n in body:
            continue
        if TYPED.search(bare) and not any(under(path, t) for t in TYPED_READERS):
            found.append((n, "reads the job's typed payments on account as a deduction"))
            continue
        if PREDICATE.search(bare) and not (gate_file and PREDICATE_DEFINED.match(bare)):
            found.append((n, "walks the job's partial-invoice bookings (teilrechnungsbuchung)"))
            continue
        walk = WALK.search(bare)
        if walk and PARTIAL_KIND.search(call_text(codes, n, walk.start())):
            found.append((n, "walks the job's partial-invoice bookings (auftragsbuchungen of kind \"TR\")"))
            continue
        if gate_file or maker:
            continue
        seek = SEEK.search(bare)
        if seek and TAKING_BACK.search(blanked(call_text(codes, n, seek.start()))):
            found.append((n, "seeks a partial invoice's taking back by its number"))
        elif TEXT.search(c) or TEXT_CALL.search(bare):
            found.append((n, "reads or writes the booking text of a partial invoice's taking back"))
    return [(n + 1, why, lines[n].strip()) for n, why in found]


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        for number, why, line in findings(path):
            print(f"{path}:{number}: {why} past the one answer to which partial invoices a final invoice "
                  f"takes back ({GATE}, src/print/sorech3.h): {line}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
