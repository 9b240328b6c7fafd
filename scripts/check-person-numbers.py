#!/usr/bin/env python3
"""Fails where a customer or a supplier is given a number past the one check of what
carries it beside its master (common/newpersonnumber.h: freeForNewCustomer,
freeForNewSupplier). The proposal and the claims of masters/masterentry.h
(nextFreeNumber, claimNumber, openOrClaim, findOrClaim) take the check as an argument;
a call that hands over none (an empty {}) gives a new record a number a deleted
customer's or supplier's notes, jobs or printouts still carry, and he inherits them.

Refused in src/ and app/ (or in the files and folders given): a call of one of the four
whose statement (up to its ";") holds neither freeForNewCustomer( nor
freeForNewSupplier( nor a name the file binds to one of them (`const CarriedBeside
beside = freeForNewSupplier();`).

The allow-list: src/masters/masterentry.cpp and .h, where the four are declared and call
one another with the check they were given. Not seen: a check handed through a name
bound in another file or function parameter of another name. Tests and benchmarks are
not checked.

It fails too where a customer's or supplier's number is written into a table the
catalogue of what carries such numbers (src/common/numbercarriers.cpp) does not name: a
deleted customer's number would stay there, be proposed again, and the new customer meet
the old one's records. Every writer it knows (a line that writes the field PERSNR or
KDNR: fieldPut, putField, putText, putIfThere, putIfField, put, rewriteTransferTable; a
note request kept under PERSNR) is a file of WRITERS below with the tables it writes,
and each of those is a carrier of the catalogue or one of NOT_CARRIERS, with why. A new
writer fails until it is named there; a writer named whose file writes no more fails
too. Where a carrier's tables are more than one name (the order lines of each year, the
notes in each folder the notes entry keeps them), the catalogue's namer finds them; the
property tests walk those. A write whose field is a name held in a variable (a loop
over field names, a record copied field by field) counts as a writer where its line names
the field PERSNR or KDNR or the customer's or supplier's master (PERSDAT, LIEFDAT). Not
seen: a number written under another field's name, or through a field name held in a
variable that is bound on another line.

It fails too where a customer's or supplier's number is compared as text: "00001",
"    1" and "1    " are one customer, and a text comparison tells them apart, so that a
record goes to another (the renumbering of a job moved one customer's payment on account
to his other job so). Every such decision asks sameWholeNumber (common/numbercarriers.h).
Refused: a read of the field PERSNR (fieldText, lineText, heldText, trimmed, text, feld,
fieldGet("PERSNR").text(), each bare or in xb::alltrim, rtrim, ltrim, trim, upper) beside
== or !=, or handed to xb::eq or xb::compare; an expression's text (a filter, a key)
comparing persnr, trimmed, by its value (val) or as it stands, with anything: a filter
asks sameWholeNumberFilter. Allowed where TEXT_COMPARED says why.
Not seen: a number read into a variable first and compared on another line. The check's
own cases: tests/scripts/person_numbers_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import code_text, field_name, sources, texts_emptied  # noqa: E402

ALLOWED = ("src/masters/masterentry.cpp", "src/masters/masterentry.h")
CALL = re.compile(r"\b(nextFreeNumber|claimNumber|openOrClaim|findOrClaim)\s*\(")
GATE = r"\bfreeForNew(?:Customer|Supplier)\s*\("
BOUND = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=|\{|\()\s*" + GATE)


def code_of(text):
    """The text as the compiler reads it, its texts emptied, lines kept."""
    return texts_emptied(code_text(text))


def statement(code, start):
    """The statement from `start` to its ";" outside brackets (or the end of the text)."""
    depth = 0
    for i in range(start, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return code[start:i]
        elif c == ";" and depth == 0:
            return code[start:i]
    return code[start:]


def past_gate(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = code_of(f.read())
    names = {m.group(1) for m in BOUND.finditer(code)}
    gate = re.compile(GATE + (r"|\b(?:" + "|".join(sorted(names)) + r")\b" if names else ""))
    found = []
    for m in CALL.finditer(code):
        # The declaration or definition of one of the four is no call.
        before = code[code.rfind("\n", 0, m.start()) + 1:m.start()]
        if re.search(r"\b(?:Claim|double)\s*$", before):
            continue
        if not gate.search(statement(code, m.end())):
            line = code.count("\n", 0, m.start()) + 1
            found.append((line, m.group(1)))
    return found


CATALOGUE = "src/common/numbercarriers.cpp"
CARRIER = re.compile(r'\{K::(?:Customer|Supplier),\s*"(\w+)"')
NUMBER_FIELD = field_name("PERSNR", "KDNR")
WRITE = re.compile(r'\b(?:fieldPut|putField|putText|putIfThere|putIfField|put|rewriteTransferTable)\s*\('
                   r'[^;]*?' + NUMBER_FIELD + r'\s*,')
# A write whose field is no literal: the member's first argument, the free functions' second.
VARIABLE_FIELD = re.compile(r'(?:\.\s*fieldPut\s*\(|\b(?:putField|putText|putIfThere|putIfField|put)\s*\(\s*[^,;()"]+,)'
                            r'\s*(?![\s"])[^,;()]+(?:\([^()]*\))?\s*,')
NAMES_NUMBER = re.compile(NUMBER_FIELD + r'|\b(?i:persdat|liefdat)\b')
NOTE = re.compile(r'\bNoteRequest\s*\w*\s*\{[^;]*?' + field_name("PERSNR"))

# Each writer of a customer's or supplier's number, with the tables it writes it into.
WRITERS = {
    "src/exchange/gaebaus.cpp": ("GAEB84S",),
    "src/finance/datevbuchung.cpp": ("DATEV",),
    "src/finance/oposaus.cpp": ("OPOS1",),
    "src/finance/rechueb.cpp": ("PRINT_LINES",),
    "src/frame/install.cpp": ("LIEFDAT",),
    "src/jobtools/analyse4.cpp": ("JOB_DOCUMENT",),
    "src/lookup/padatsuch.cpp": ("KANFRAGE",),
    "src/maintenance/archivan.cpp": ("ARCHIVAN",),
    "src/maintenance/import.cpp": ("PERSDATX",),
    "src/maintenance/runsteps.cpp": ("DEBIT",),
    "src/masters/jobnotes.cpp": ("AUFMEMO",),
    "src/masters/kmemodrck.cpp": ("PKDMEMO",),
    "src/masters/masterentry.cpp": ("PERSDAT", "LIEFDAT"),
    "src/masters/memozeig.cpp": ("KDMEMO", "LIMEMO"),
    "src/masters/personwords.cpp": ("SEARCH_RESULT",),
    "src/print/listkopf.cpp": ("PRINT_HEADER",),
    "src/print/printkit.cpp": ("PRINT_HEADER",),
    "src/print/liefmask.cpp": ("PRINT_HEADER",),
    "src/print/sorech3.cpp": ("FORD", "DEBIT"),
    "src/purchasing/beingabe.cpp": ("BESTELL",),
    "src/purchasing/bestell1.cpp": ("PRINT_HEADER",),
    "src/purchasing/bestellav.cpp": ("BESTELL",),
    "src/purchasing/kdaufsuch.cpp": ("PERSKD",),
    "src/sales/bvdruck.cpp": ("PRINT_HEADER",),
    "src/sales/bvfakt.cpp": ("DEBIT",),
    "src/sales/bvumsatztable.cpp": ("BVUMSATZ",),
    "src/sales/rapport.cpp": ("RAPPORT",),
}

# The tables a number is written into that carry none a new record could meet, with why.
NOT_CARRIERS = {
    "PERSDAT": "the customer himself",
    "LIEFDAT": "the supplier himself",
    "PERSDATX": "the transfer's copy of the customers, in the root of its drive",
    "DATEV": "a copy handed to the accounting program, which keeps what it was given",
    "OPOS1": "a copy handed to the accounting program, which keeps what it was given",
    "KANFRAGE": "the note pad, printed and not kept",
    "PKDMEMO": "a print work table of the notes printout",
    "ARCHIVAN": "the archive statistics' work table of the list folder, made afresh for each list",
    "GAEB84S": "the head of a bid file written, a work table",
    "PRINT_LINES": "a print work table, made afresh for each printout",
    "PRINT_HEADER": "a print work table, made afresh for each printout",
    "SEARCH_RESULT": "the word search's result table, made afresh for each search",
    "JOB_DOCUMENT": "a job's document table, whose job (VORDAT) keeps the customer while it stands",
}


def writes_number(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = code_text(f.read())
    variable = any(VARIABLE_FIELD.search(line) and NAMES_NUMBER.search(line) for line in code.split("\n"))
    return bool(WRITE.search(code) or NOTE.search(code) or variable)


def carriers(root):
    with open(os.path.join(root, CATALOGUE), encoding="utf-8") as f:
        return set(CARRIER.findall(f.read()))


def unclassed_writers(targets, root):
    """Complaints: a writer not named in WRITERS, a table of a writer neither a carrier nor
    one of NOT_CARRIERS, a writer named that writes no more."""
    known = carriers(root)
    found = []
    seen = set()
    for path in sorted(sources(targets)):
        name = os.path.relpath(path, root)
        if not writes_number(path):
            continue
        seen.add(name)
        if name not in WRITERS:
            found.append(f"{path}: writes a customer's or supplier's number into a table check-person-numbers.py "
                         f"does not know: name it in WRITERS with the tables it writes")
            continue
        for table in WRITERS[name]:
            if table not in known and table not in NOT_CARRIERS:
                found.append(f"{path}: writes a customer's or supplier's number into {table}, which the catalogue "
                             f"of what carries such numbers ({CATALOGUE}) does not name")
    if targets == ["src", "app"] and root == os.getcwd():
        for name in sorted(set(WRITERS) - seen):
            found.append(f"{name}: named in WRITERS of check-person-numbers.py, but writes no number any more")
    return found


# The reads of a customer's or supplier's number as its text.
PERSNR_NAME = re.compile(field_name("PERSNR"))
PERSNR_READ = re.compile(r'\b(?:fieldText|lineText|heldText|trimmed|text|feld)\s*\(\s*(?:[\w.>\-\[\]]+\s*,\s*)?"PERSNR"\s*\)'
                         r'|\bfieldGet\s*\(\s*"PERSNR"\s*\)\s*\.\s*text\s*\(\s*\)')
TEXT_WRAPPERS = re.compile(r'(?:xb::)?(?:alltrim|rtrim|ltrim|trim|upper)\s*\($')
TEXT_COMPARES = re.compile(r'(?:xb::)?(?:eq|compare)\s*\($')
# The record a member read is of ("f.", "dbf::workspace().area(area::FORD).").
RECEIVER = re.compile(r'(?:[\w:]+(?:\([^()]*\))?\s*(?:\.|->)\s*)+$')
# An expression's text comparing the field, as text or by its value, on either side
# ("alltrim(persnr) == '1'", "val(persnr) == " + nr): "2X" reads as 2 by its value, and a
# number's text that is none builds a broken filter. A filter asks sameWholeNumberFilter.
EXPRESSION_READ = r'(?:(?:alltrim|rtrim|ltrim|trim|upper|val)\s*\(\s*)*\bpersnr\b'
EXPRESSION_COMPARE = r'(?:==|!=|<>|=|#|\$)'
EXPRESSION = re.compile(EXPRESSION_READ + r'\s*(?:\)\s*)*' + EXPRESSION_COMPARE + '|' +
                        EXPRESSION_COMPARE + r'\s*' + EXPRESSION_READ, re.I)

# The files that compare the field as text, each with why that is no customer's number.
TEXT_COMPARED = {
    "src/sales/bvumsatztable.cpp": "the marker STORN of a cancelled cash sale, which is no number",
}


def closing(code, start):
    """The index after the ")" that closes the bracket opened just before `start`."""
    depth = 1
    for i in range(start, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i + 1
    return len(code)


def compared_as_text(code, match):
    """Whether the read `match` is compared as text: its text wrappers taken off, an ==
    or != beside it, or it is an argument of a text comparison."""
    begin, end = match.start(), match.end()
    near = max(0, begin - 200)
    receiver = RECEIVER.search(code[near:begin])
    if receiver:
        begin = near + receiver.start()
    while True:
        before = code[:begin].rstrip()
        wrapper = TEXT_WRAPPERS.search(before)
        if not wrapper:
            break
        begin, end = wrapper.start(), closing(code, end)
    before = code[:begin].rstrip()
    after = code[end:].lstrip()
    if after.startswith(("==", "!=")) or before.endswith(("==", "!=")):
        return True
    # An argument: of a text comparison it is compared as text.
    for call in TEXT_COMPARES.finditer(before):
        if call.end() == len(before) or before[call.end():].lstrip().startswith(","):
            return True
    if before.endswith(","):
        opener = before.rfind("(")
        return opener >= 0 and bool(TEXT_COMPARES.search(before[:opener + 1]))
    return False


def text_comparisons(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = code_text(f.read())
    # The field's name as the engine takes it ("persnr", "PERSNR "), its other texts emptied.
    strings_emptied = re.sub(PERSNR_NAME, '"PERSNR"', texts_emptied(text, PERSNR_NAME))
    found = []
    for m in PERSNR_READ.finditer(strings_emptied):
        if compared_as_text(strings_emptied, m):
            found.append(strings_emptied.count("\n", 0, m.start()) + 1)
    for literal in re.finditer(r'"(?:[^"\\\n]|\\.)*"', text):
        if EXPRESSION.search(literal.group(0)[1:-1]):
            found.append(text.count("\n", 0, literal.start()) + 1)
    return sorted(set(found))


def main(argv):
    args = argv[1:]
    # --root DIR: the tree the writers' names and the catalogue are read in (its own cases).
    root = None
    if args[:1] == ["--root"]:
        root, args = os.path.abspath(args[1]), args[2:]
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    root = root or os.getcwd()
    targets = args or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if os.path.normpath(path) in ALLOWED:
            continue
        for line, call in past_gate(path):
            print(f"{path}:{line}: {call}() gives a customer or supplier a number past the check of what carries "
                  f"it (common/newpersonnumber.h: freeForNewCustomer, freeForNewSupplier)", file=sys.stderr)
            failed = True
    for complaint in unclassed_writers(targets, root):
        print(complaint, file=sys.stderr)
        failed = True
    for path in sorted(sources(targets)):
        if os.path.relpath(path, root) in TEXT_COMPARED:
            continue
        for line in text_comparisons(path):
            print(f"{path}:{line}: compares a customer's or supplier's number (PERSNR) as text or by val(): \"00001\" "
                  f"and \"1\" are one customer, \"2X\" is not customer 2; ask sameWholeNumber, in a filter "
                  f"sameWholeNumberFilter (common/numbercarriers.h)", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
