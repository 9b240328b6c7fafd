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
not checked. The check's own cases: tests/scripts/person_numbers_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import sources  # noqa: E402

ALLOWED = ("src/masters/masterentry.cpp", "src/masters/masterentry.h")
CALL = re.compile(r"\b(nextFreeNumber|claimNumber|openOrClaim|findOrClaim)\s*\(")
GATE = r"\bfreeForNew(?:Customer|Supplier)\s*\("
BOUND = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=|\{|\()\s*" + GATE)


def code_of(text):
    """The text with its comments and string literals emptied, lines kept."""
    text = re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', text)
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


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


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if os.path.normpath(path) in ALLOWED:
            continue
        for line, call in past_gate(path):
            print(f"{path}:{line}: {call}() gives a customer or supplier a number past the check of what carries "
                  f"it (common/newpersonnumber.h: freeForNewCustomer, freeForNewSupplier)", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
