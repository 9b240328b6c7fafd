"""A gate over comparisons: a thing (a line's kind field, a title's number, a customer's
country) is compared with a mark (an alternative's "A", a country's code) only in the
gate's files. A comparison is ==, != (and their overloads), a call of one of the
`comparers` (its object and its arguments are what it compares, GA.find("A") and
startsWith(GA, "A") alike) and, where the row says `joined: yes`, a + that puts the mark
before or after the thing ("A" + TEIL). The mark is a text as the compiler folds it
(gaterules/parse.py), a character ('A'), or a braced list holding one, the object made of
it too (std::set{"A", "E"}.count(GA)); matched in any case. What reads the thing is
gaterules/parse.py's Names: a member or variable of the names, a call of the calls, a
field named by a text a call is given (and a local variable initialised so, where
the row says `locals: yes`).

A row:   names:      the members and variables (a regular expression over the whole name)
         calls:      the functions whose answer is the thing (a regular expression)
         fields:     the field names of the thing (words)
         marks:      the marks (a regular expression over the whole text)
         comparers:  the names of the comparing calls
         joined:     yes where a mark joined to the thing by + is refused as well
         locals:     yes where a local variable initialised with the thing is the thing
                     (else it is its function's own copy: a line's kind copied, ga == "A")

Beside gaterules/compared.py (a field compared with a value made at run time, a constant
passing) and gaterules/textcompare.py (a field compared as text): here the mark, a
constant, is what makes the comparison refused, and the thing is read by names and calls
as well as by a field's name."""
import re

from gaterules import parse

KEYS = ("names", "calls", "fields", "marks", "comparers", "joined", "locals")
KINDS = ("BINARY_OPERATOR", "CALL_EXPR")


def prepare(gate):
    gate["reads"] = parse.Names(gate.get("names", ""), gate.get("calls", ""), gate.get("fields", ""),
                                gate.get("locals") == "yes")
    gate["marks"] = re.compile(gate["marks"], re.I)
    gate["comparers"] = set(gate.get("comparers", "").split())
    gate["operators"] = {"==", "!="} | ({"+"} if gate.get("joined") == "yes" else set())


def is_mark(ci, cursor, marks, depth=0):
    """Whether the expression is a mark: a text, a character, or a list (or an object made
    of one) holding one."""
    text = parse.text_value(ci, cursor)
    if text is None:
        text = parse.character_text(ci, cursor)
    if text is not None:
        return bool(marks.fullmatch(text))
    if depth > 8:
        return False
    kind = cursor.kind
    constructed = (kind == ci.CursorKind.CALL_EXPR and cursor.referenced is not None
                   and cursor.referenced.kind == ci.CursorKind.CONSTRUCTOR)
    if constructed or kind in (ci.CursorKind.INIT_LIST_EXPR, ci.CursorKind.UNEXPOSED_EXPR,
                               ci.CursorKind.CXX_FUNCTIONAL_CAST_EXPR, ci.CursorKind.PAREN_EXPR):
        return any(is_mark(ci, c, marks, depth + 1) for c in cursor.get_children() if c.kind.is_expression())
    return False


def compared_parts(ci, cursor, operators, comparers):
    """The parts a comparison compares, or none where `cursor` is no comparison."""
    op = parse.operator_of(ci, cursor)
    if op in operators:
        return parse.operands(ci, cursor)
    if cursor.kind == ci.CursorKind.CALL_EXPR and op is None and parse.called_name(ci, cursor) in comparers:
        return parse.operands(ci, cursor)
    return []


def look(ctx, cursor, gate):
    ci = ctx.ci
    parts = compared_parts(ci, cursor, gate["operators"], gate["comparers"])
    if len(parts) < 2:
        return
    marked = [p for p in parts if is_mark(ci, p, gate["marks"])]
    if marked and any(p not in marked and gate["reads"].read_by(ci, p) for p in parts):
        ctx.note(cursor, f"compared with a mark past the gate's files [{gate['gate']}]: {gate['why']}")
