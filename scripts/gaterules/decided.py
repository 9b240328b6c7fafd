"""A gate over a value decided from a thing: a value (a VAT rate, the VAT charged) is
written from a thing (a customer's country) only in the gate's files. A write is an
assignment (=, a compound one, an overloaded one) to a member, a variable or a subscript
of the value, a variable of the value initialised, or a call given a field name of the
value among its arguments (fieldPut("MWST", …)); it is decided from the thing where its
value reads the thing, or where it lies in a branch of an if (an else too, and each if
it is an else of), of a ?:, a loop or a switch whose condition reads it. Reading the
thing is gaterules/parse.py's Names, or a comparison with one of the thing's own marks
(a country compared with "DE"); not what the arguments of a call of the `asks` read
(the gate's own answer, asked).

A row:   writes:          the value's members and variables (a regular expression,
                          any case)
         fields:          the value's field names
         from-names, from-calls, from-fields:  what reads the thing (parse.Names)
         from-marks:      the thing's own marks (a regular expression over a whole text)
         asks:            the gate's functions a decision may ask"""
import re

from gaterules import marks, parse

KEYS = ("writes", "fields", "from-names", "from-calls", "from-fields", "from-marks", "asks")
KINDS = ("BINARY_OPERATOR", "COMPOUND_ASSIGNMENT_OPERATOR", "CALL_EXPR", "VAR_DECL")


def prepare(gate):
    gate["writes"] = re.compile(gate["writes"], re.I)
    gate["fields"] = {f.upper() for f in gate.get("fields", "").split()}
    gate["from"] = parse.Names(gate.get("from-names", ""), gate.get("from-calls", ""), gate.get("from-fields", ""))
    gate["marks"] = re.compile(gate.get("from-marks", "(?!)"), re.I)
    gate["asks"] = set(gate.get("asks", "").split())


def _field(ci, cursor, gate):
    return parse.field_name(parse.text_value(ci, cursor)) in gate["fields"]


def _names_value(ci, cursor, gate):
    """Whether the expression written to is the value: a member or variable of its names,
    or a subscript by one of its field names."""
    cursor = parse.unwrapped(ci, cursor)
    if cursor.kind in (ci.CursorKind.MEMBER_REF_EXPR, ci.CursorKind.DECL_REF_EXPR):
        return bool(gate["writes"].fullmatch(cursor.spelling))
    if cursor.kind == ci.CursorKind.ARRAY_SUBSCRIPT_EXPR or parse.operator_of(ci, cursor) == "[]":
        return any(_field(ci, p, gate) for p in parse.operands(ci, cursor)[1:] or list(cursor.get_children())[1:])
    return False


def written(ci, cursor, gate):
    """The expressions a write of the value writes it from, or None where `cursor` is no
    write of it."""
    kind = cursor.kind
    if kind == ci.CursorKind.VAR_DECL:
        value = parse.initializer(ci, cursor)
        return [value] if value is not None and gate["writes"].fullmatch(cursor.spelling) else None
    op = parse.operator_of(ci, cursor)
    if op is not None and (op == "=" or (op.endswith("=") and op not in ("==", "!=", "<=", ">="))):
        sides = parse.operands(ci, cursor)
        return sides[1:] if len(sides) == 2 and _names_value(ci, sides[0], gate) else None
    if kind == ci.CursorKind.CALL_EXPR and op is None and gate["fields"]:
        args = [a for a in cursor.get_arguments() if a.location.file is not None]
        if any(_field(ci, a, gate) for a in args):
            return [a for a in args if not _field(ci, a, gate)]
    return None


def reads_thing(ci, cursor, gate):
    if gate["from"].read_by(ci, cursor, gate["asks"]):
        return True
    for here in cursor.walk_preorder():
        if here.kind == ci.CursorKind.CALL_EXPR and parse.called_name(ci, here) in gate["asks"]:
            continue
        parts = marks.compared_parts(ci, here, {"==", "!="}, ())
        if parts and any(marks.is_mark(ci, p, gate["marks"]) for p in parts):
            return True
    return False


def _after_else(ci, statement, branch):
    """Whether `branch` of the if `statement` is its else."""
    between = ci.SourceRange.from_locations(statement.extent.start, branch.extent.start)
    tokens = [t.spelling for t in statement.translation_unit.get_tokens(extent=between)
              if t.extent.start.offset < branch.extent.start.offset]
    return bool(tokens) and tokens[-1] == "else"


def conditions(ci, chain, came):
    """The conditions the branches `came` lies in answer to, up to its function."""
    for context in chain:
        kind = context.kind
        if kind in parse.function_kinds(ci):
            return
        parts = list(context.get_children())
        if kind == ci.CursorKind.IF_STMT and came in parts:
            at = parts.index(came)
            then = at - 1 if _after_else(ci, context, came) else at
            yield from (p for p in parts[:then] if p != came)
        elif kind == ci.CursorKind.CONDITIONAL_OPERATOR and parts[:1] != [came]:
            yield parts[0]
        elif kind in (ci.CursorKind.WHILE_STMT, ci.CursorKind.FOR_STMT, ci.CursorKind.CXX_FOR_RANGE_STMT,
                      ci.CursorKind.DO_STMT, ci.CursorKind.SWITCH_STMT, ci.CursorKind.CASE_STMT):
            yield from (p for p in parts
                        if p != came and (p.kind.is_expression() or p.kind == ci.CursorKind.DECL_STMT))
        came = context


def look(ctx, cursor, gate):
    ci = ctx.ci
    values = written(ci, cursor, gate)
    if values is None:
        return
    decided = any(reads_thing(ci, v, gate) for v in values) or any(
        reads_thing(ci, c, gate) for c in conditions(ci, list(ctx.ancestors()), cursor))
    if decided:
        ctx.note(cursor, f"decided from what the gate guards past its files [{gate['gate']}]: {gate['why']}")
