"""A gate over figures computed together: a figure of one kind (a line's price or wage)
multiplied or divided by one of another (the job's factors) only in the gate's files.
An operation is *, /, *= or /=; a side reads a figure as gaterules/parse.py's Names say
(a member or variable of the names, a field named by a text a call is given, a local
variable initialised with it: the factors held in a variable and the price multiplied
by it later is the same product).

A row:   names, fields:            the one kind (a regular expression; words)
         with-names, with-fields:  the other"""
from gaterules import parse

KEYS = ("names", "fields", "with-names", "with-fields")
KINDS = ("BINARY_OPERATOR", "COMPOUND_ASSIGNMENT_OPERATOR")


def prepare(gate):
    gate["one"] = parse.Names(gate.get("names", ""), "", gate.get("fields", ""))
    gate["other"] = parse.Names(gate.get("with-names", ""), "", gate.get("with-fields", ""))


def look(ctx, cursor, gate):
    ci = ctx.ci
    if parse.operator_of(ci, cursor) not in ("*", "/", "*=", "/="):
        return
    sides = parse.operands(ci, cursor)
    if len(sides) != 2:
        return
    one = [gate["one"].read_by(ci, s) for s in sides]
    other = [gate["other"].read_by(ci, s) for s in sides]
    if (one[0] and other[1]) or (one[1] and other[0]):
        ctx.note(cursor, f"computed together past the gate's files [{gate['gate']}]: {gate['why']}")
