#!/usr/bin/env python3
"""Fails on a price priced, copied or totalled past the price-unit rule. An article's and a
document line's prices (BPREIS, NPREIS, LPREIS, EPREIS and their second prices BPREIS2,
NPREIS2, LPREIS2, EPREIS2) are prices of a price unit (PE, PE2): a price per 100 m of
cable or per 1000 screws keeps its precision until a line's amount is rounded, once. The
one rule reads and writes them: articlePrice, lineSalePrice, lineNetPrice, linePrices,
putLinePrices, linePriceFields, linePriceValues and copiedLinePrices
(src/common/priceunit.h); a line's amount is the print walk's positionAmount
(src/print/walk.h) or documentAmounts (src/print/documentamounts.h). So these are refused
in src/ and app/ (or in the files and folders given as arguments), each within one
statement:
  - a line priced by hand: a price field times a quantity (MENGE) (l.MENGE * l.BPREIS);
  - a price divided by its price unit by hand (NPREIS / PE * MENGE, lpreis / pe2, each also
    read by its name: fieldNumber(doc, "NPREIS") / fieldNumber(doc, "PE"));
  - a price of more units cut to the cent: a price field beside a division by 10, 100,
    1000 or a price unit stored or rounded to two places (xb::Value(preis / 100, 2));
  - prices added up by hand: a price field summed into a total (sum += m.BPREIS), as a
    group's unit summed from its members' prices;
and, within one list of field names (a braced list of texts only), a copy of a line's
prices without their unit: a list naming a quantity (MENGE) and a line's sales or net
price (BPREIS, NPREIS or their second prices) without PE2; and the same copy one field at a
time: within one function's body, a fieldPut of MENGE beside one of BPREIS or NPREIS (or
their second prices) with no unit written there, by a fieldPut of PE2 (of PE, an order
line's unit) or by the rule's writers (putLinePrices, linePriceFields, linePriceValues,
copiedLinePrices). A field's name in a
fieldPut (or putIfField) is read as a text, a variable of that name or a constant holding such a text.
A name is read as the engine and the code take it: a member (l.BPREIS, l->bpreis), a
field's name in a text ("Bpreis", " NPREIS ": any case, blanks around it) or a variable of
that name. Lines are read as the compiler reads them (scripts/gatecheck.py): a comment
says nothing, a line after a text holding "//" or a preprocessor line is code.
Not seen: a price held in a variable of another name first (double p = l.bpreis; ...
p * q); the rule above holds them for the reader.

The allow-list, each with why it reads what it does, in ALLOWED below. The check's own cases: tests/scripts/price_units_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import INCLUDE, code_text, field_name, sources, texts_emptied  # noqa: E402

# Each row: the file, and why it prices past the rule.
ALLOWED = (
    ("src/common/priceunit.cpp", "the rule itself: the prices of a price unit read and written"),
    ("src/print/walk.cpp", "the print walk: positionAmount, the amount of a line of its price unit"),
    ("src/print/documentamounts.cpp", "the amounts gate: a document's amounts summed from positionAmount"),
    ("src/print/linewriter.cpp", "the print walk's line writer: an alternative position's amount in brackets from the "
     "unit price and price unit the walk worked out"),
    ("src/print/anmaske3.cpp", "a remaining payment's line holds the amount paid in BPREIS, no price of a unit"),
    ("src/jobs/vorgang.cpp", "the position list's print table PVORGANG keeps the layout the firm's own forms read "
     "(installed tables of that layout stay in use): the line's fields as other programs read them"),
    ("src/tables/stamsatz.cpp", "the layouts: PVORGANG's fields as the firm's forms read them"),
    ("src/masters/artdruck.cpp", "the article's data sheet states the net price of one piece, as its form prints it "
     "(\"je 1\"): a figure of the master, billed by no line"),
)

PRICE_NAMES = ("BPREIS", "NPREIS", "LPREIS", "EPREIS")
LINE_PRICE_NAMES = ("BPREIS", "NPREIS")


def named(*names):
    """A pattern of one of `names` (upper case) or its second price as the code names it:
    a word in any case, which a member, a variable and a field's name in a text (kept by
    texts_emptied) all are."""
    return r"\b(?i:(?:" + "|".join(names) + r")2?)\b"


PRICE = named(*PRICE_NAMES)
MENGE = r"\b(?i:MENGE\d*)\b"  # a line's quantity, a group member's MENGE1 to MENGE18
UNIT = r"\b(?i:PE2?)\b"
# The texts a statement keeps: a field's name as the engine takes it.
KEPT = re.compile(field_name(*[n + s for n in PRICE_NAMES for s in ("", "2")], r"MENGE\d*", "PE", "PE2"))
# The operators a factor stands between: none of them lies between a product's two names.
NOT_A_FACTOR = r"[^;{}+\-/<>=!?&|]*?"
PRODUCT = re.compile(PRICE + NOT_A_FACTOR + r"\*" + NOT_A_FACTOR + MENGE + "|" + MENGE + NOT_A_FACTOR + r"\*" +
                     NOT_A_FACTOR + PRICE)
# A factor in brackets is one factor, whatever it holds (a discount guarded from 0).
FACTORS = r"(?:[^;{}+\-/<>=!?&|()]|\([^()]*\))*?"
# A price read by its name ends its call: fieldNumber(doc, "NPREIS") / fieldNumber(doc, "PE").
READ_CLOSED = r'(?:"\s*\))?'
# A unit read by its name: a member (a.pe2) or a call (fieldNumber(doc, "PE"), a.fieldGet("PE2")).
UNIT_READ = r'(?:[\w.]+\s*\.\s*|[\w:.]+\s*\(\s*(?:[\w.]+\s*,\s*)?"\s*)?'
BY_UNIT = re.compile(PRICE + READ_CLOSED + FACTORS + r"/" + r"[\s(]*" + UNIT_READ + UNIT)
# A division by a count of units, then two places: a price of more units cut to the cent.
TO_THE_CENT = re.compile(PRICE + NOT_A_FACTOR + r"/\s*(?:(?:10|100|1000|1e[23])(?:\.0*)?(?![\w.])|[\w.]*\b(?i:pe2?|per|divisor)\b)[^;]*?,\s*2\s*\)")
# A sum's operator before a price field; a text put together (a field's name beside
# others in a line of the screen) is no sum of money.
SUMMED = re.compile(r"\+=" + r"[^;]*?" + PRICE)

RULES = (
    (lambda s: PRODUCT.search(s),
     "a line priced past the price-unit rule (positionAmount: src/print/walk.h)"),
    (lambda s: BY_UNIT.search(s),
     "a price divided by its unit past the price-unit rule (articlePrice, lineSalePrice: src/common/priceunit.h)"),
    (lambda s: TO_THE_CENT.search(s),
     "a price of more units cut to the cent past the price-unit rule (linePrices: src/common/priceunit.h)"),
    (lambda s: SUMMED.search(s) and '""' not in s,
     "prices added up past the amounts gate (documentAmounts: src/print/documentamounts.h)"),
)

STATEMENT = re.compile(r"[^;{}]+")
# A braced list of texts only: a list of field names.
NAME_LIST = re.compile(r'\{\s*""(?:\s*,\s*"[^"\n]*")*\s*,?\s*\}|\{\s*"[^"\n]*"(?:\s*,\s*"[^"\n]*")+\s*,?\s*\}')
TEXT = re.compile(r'"([^"\n]*)"')


def code_of(path):
    """The code of `path` as the compiler reads it, its texts emptied but a field's name."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = code_text(f.read())
    return texts_emptied("\n".join("" if INCLUDE.match(line) else line for line in text.split("\n")), KEPT)


def statements(code):
    """Each statement of `code` (`->` read as `.`), with the number of the line it begins on."""
    for m in STATEMENT.finditer(code):
        body = m.group(0)
        if not body.strip():
            continue
        start = m.start() + len(body) - len(body.lstrip())
        yield code.count("\n", 0, start) + 1, body.strip().replace("->", ".")


def copies_without_unit(code):
    """Each list of field names naming a quantity and a line's price but not its unit, with
    the number of the line it begins on."""
    for m in NAME_LIST.finditer(code):
        names = {t.strip().upper() for t in TEXT.findall(m.group(0))}
        prices = names & {n + s for n in LINE_PRICE_NAMES for s in ("", "2")}
        if "MENGE" in names and prices and "PE2" not in names:
            yield code.count("\n", 0, m.start()) + 1, m.group(0)


# A field written: area.fieldPut(name, value), or putIfField(area, name, value) where the
# table has it.
FIELD_PUT = re.compile(r"\b(?:fieldPut\s*\(|putIfField\s*\(\s*[^,()]+?\s*,)\s*([^,()]+?)\s*,")
# A constant holding a field's name: kMenge = "MENGE", kPreis{"BPREIS"}, name[] = "PE2".
CONSTANT = re.compile(r'\b(\w+)\s*(?:\[\s*\])?\s*(?:=\s*|\{\s*)("[^"\n]*")')
# The rule's writers of a line's prices: each writes PE2 where the table has it.
RULE_WRITER = re.compile(r"\b(?:putLinePrices|linePriceFields|linePriceValues|copiedLinePrices)\s*\(")
# A block that is no function's body: a namespace's, a class's, a linkage's.
NOT_A_BODY = re.compile(r'\b(?:namespace|class|struct|union|enum)\b|\bextern\s*""\s*$')
LINE_PRICES = {n + s for n in LINE_PRICE_NAMES for s in ("", "2")}


def constants(code):
    """The names of `code`'s constants holding a field's name, each with the field (upper case)."""
    return {m.group(1): m.group(2).strip('"').strip().upper() for m in CONSTANT.finditer(code)}


def put_fields(body, held):
    """The fields (upper case) that `body` writes (FIELD_PUT) by a name it can read:
    a text, a constant of `held` or a variable of the field's own name."""
    out = set()
    for m in FIELD_PUT.finditer(body):
        argument = m.group(1).strip()
        if argument.startswith('"'):
            out.add(argument.strip('"').strip().upper())
        elif argument in held:
            out.add(held[argument])
        elif re.fullmatch(r"\w+", argument):
            out.add(argument.upper())
    return out


def bodies(code):
    """Each function's body in `code` (the outermost block that is no namespace's or
    class's), with the offset it begins at."""
    opened = []  # each open block: its start and whether it lies in a body
    found = []
    for m in re.finditer(r"[{}]", code):
        if m.group(0) == "{":
            header = re.split(r"[;{}]", code[:m.start()])[-1]
            in_body = any(inside for _, inside in opened)
            opened.append((m.start(), in_body or not NOT_A_BODY.search(header)))
            if not in_body and opened[-1][1]:
                found.append([m.start(), None])
        elif opened:
            start, inside = opened.pop()
            if found and found[-1][0] == start:
                found[-1][1] = m.end()
    for start, end in found:
        yield start, code[start:end if end is not None else len(code)]


def fields_copied_without_unit(code):
    """Each function's body writing a line's quantity and price one field at a time but not
    its unit, with the number of the line it begins on."""
    held = constants(code)
    for start, body in bodies(code):
        fields = put_fields(body, held)
        if "MENGE" in fields and fields & LINE_PRICES and not fields & {"PE", "PE2"} and not RULE_WRITER.search(body):
            yield code.count("\n", 0, start) + 1, ", ".join(sorted(fields & (LINE_PRICES | {"MENGE"})))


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
        if any(under(path, allowed) for allowed, _ in ALLOWED):
            continue
        code = code_of(path)
        for number, statement in statements(code):
            for rule, why in RULES:
                if rule(statement):
                    print(f"{path}:{number}: {why}: {' '.join(statement.split())}", file=sys.stderr)
                    failed = True
        for number, names in copies_without_unit(code):
            print(f"{path}:{number}: a line's prices copied without their unit PE2 (copiedLinePrices: "
                  f"src/common/priceunit.h): {' '.join(names.split())}", file=sys.stderr)
            failed = True
        for number, names in fields_copied_without_unit(code):
            print(f"{path}:{number}: a line's prices written field by field without their unit PE2 "
                  f"(putLinePrices, linePriceFields: src/common/priceunit.h): {names}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
