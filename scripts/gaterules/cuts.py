"""A gate over a value cut: a document number (a variable, parameter or function of the
names the row gives, or a read of one of its fields) cut to a length, by a function
given it (xb::left) or a member called on it (substr, resize, erase), only in the gate's
files. A value is found anywhere in the cut function's first argument
(xb::left(belegschluessel(rnr), 15)); a member's object is the value itself.

A row:   cuts:     the functions whose first argument is cut (left)
         members:  the members that cut their object (substr resize erase)
         names:    the names of what holds the value: variables, parameters, functions
         reads:    the functions that read a field (fieldGet fieldText), and
         fields:   the fields holding the value (upper case, regular expressions the
                   whole name matches, named in any case)"""
import re

from gaterules import parse

KEYS = ("cuts", "members", "names", "reads", "fields")
KINDS = ("CALL_EXPR",)


def prepare(gate):
    for key in ("cuts", "members", "names", "reads"):
        gate[key] = set(gate.get(key, "").split())
    gate["fields"] = re.compile("|".join(f"(?:{f})" for f in gate.get("fields", "").split()))


def _holds(ci, cursor, gate):
    """What in an expression holds the value: a name of the row, or a field read."""
    c = parse.unwrapped(ci, cursor)
    if c.kind == ci.CursorKind.DECL_REF_EXPR and c.spelling in gate["names"]:
        return c.spelling
    if c.kind == ci.CursorKind.CALL_EXPR:
        if c.spelling in gate["names"]:
            return c.spelling + "()"
        return parse.reads_field(ci, c, gate["reads"], gate["fields"])
    return None


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.spelling in gate["cuts"]:
        args = parse.written_arguments(ci, cursor)
        held = next((h for h in (_holds(ci, c, gate) for c in args[0].walk_preorder()) if h), None) if args else None
    elif cursor.spelling in gate["members"]:
        obj = parse.member_object(ci, cursor)
        held = _holds(ci, obj, gate) if obj is not None else None
    else:
        return
    if held:
        ctx.note(cursor, f"{held} cut by {cursor.spelling} past its gate's files [{gate['gate']}]: {gate['why']}")
