"""A gate over a field's value compared: a field read (fieldGet, fieldText of a field the
row names, however the compiler folds its name) that the expression it lies in compares
with a value made at run time, by == or != (a text the compiler folds is no such value:
a field tested against a constant says nothing of whose the value is) or by a function
that compares (xb::eq, xb::compare), only in the gate's files. The read is found where
it lies in the comparison, under any call of its own (xb::alltrim(fieldText(…)) == nr).

A row:   reads:     the functions that read a field (fieldGet fieldText)
         fields:    the fields (upper case, each a regular expression the whole name
                    matches), named in any case and with blanks around them
         compares:  the functions whose call compares its arguments (eq compare)

Beside gaterules/marks.py (a thing compared with one of its constant marks: the constant
is what it refuses) and gaterules/textcompare.py (a field compared as text, with anything,
passed on only through text wrappers): here a comparison with a constant passes, and the
read is found under any call of its own up to its statement."""
import re

from gaterules import parse

KEYS = ("reads", "fields", "compares")
KINDS = ("CALL_EXPR",)
EQUALITY = ("operator==", "operator!=")


def prepare(gate):
    gate["reads"] = set(gate.get("reads", "").split())
    gate["fields"] = re.compile("|".join(f"(?:{f})" for f in gate.get("fields", "").split()))
    gate["compares"] = set(gate.get("compares", "").split())


def _comparison(ci, ancestors, read):
    """The comparison the read lies in, up to its statement, with the other side's folded
    text, or None: ("==", text or None)."""
    for a in ancestors:
        if a.kind.is_statement() or a.kind.is_declaration():
            return None
        if a.kind == ci.CursorKind.CALL_EXPR and a.spelling in EQUALITY:
            others = [x for x in parse.written_arguments(ci, a)
                      if not any(c == read for c in x.walk_preorder())]
            return a.spelling[8:], next((parse.text_value(ci, x) for x in others), None)
        if a.kind == ci.CursorKind.BINARY_OPERATOR and parse.operator_of(ci, a) in ("==", "!="):
            others = [x for x in a.get_children() if not any(c == read for c in x.walk_preorder())]
            return parse.operator_of(ci, a), next((parse.text_value(ci, x) for x in others), None)
    return None


def _compared_by_call(ci, ancestors, compares):
    for a in ancestors:
        if a.kind.is_statement() or a.kind.is_declaration():
            return None
        if a.kind == ci.CursorKind.CALL_EXPR and a.spelling in compares:
            return a.spelling
    return None


def look(ctx, cursor, gate):
    ci = ctx.ci
    field = parse.reads_field(ci, cursor, gate["reads"], gate["fields"])
    if field is None:
        return
    ancestors = list(ctx.ancestors())
    found = _comparison(ci, ancestors, cursor)
    if found is not None and found[1] is None:
        ctx.note(cursor, f"{field} compared by {found[0]} past its gate's files [{gate['gate']}]: {gate['why']}")
        return
    by = _compared_by_call(ci, ancestors, gate["compares"])
    if by:
        ctx.note(cursor, f"{field} compared by {by} past its gate's files [{gate['gate']}]: {gate['why']}")
