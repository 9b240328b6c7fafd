"""A gate over what a call is told by a constant: a call of one of the functions whose
argument for the parameter of the row's name is a constant (true, false, a number, or a
variable initialised with one that is never written: a literal) is made only in the
gate's files; that argument is to be asked of the one function that answers it (whether
a document bills work, documentBillsWork). The function is reached as parse.calls_one_of
reaches it; the argument is the one the parse matches to the parameter.

A row:   calls:      the functions (qualified names)
         parameter:  the parameter's name"""
from gaterules import parse

KEYS = ("calls", "parameter")
KINDS = ("CALL_EXPR",)
LITERALS = ("CXX_BOOL_LITERAL_EXPR", "INTEGER_LITERAL")


def prepare(gate):
    gate["calls"] = set(gate["calls"].split())


def constant(ci, cursor, depth=0):
    cursor = parse.unwrapped(ci, cursor)
    if cursor is None or depth > 4:
        return False
    if cursor.kind.name in LITERALS:
        return True
    if cursor.kind == ci.CursorKind.UNARY_OPERATOR:
        return constant(ci, next(cursor.get_children(), None), depth + 1)
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR and cursor.referenced is not None:
        ref = cursor.referenced
        return (ref.kind == ci.CursorKind.VAR_DECL and ref.type.is_const_qualified()
                and constant(ci, parse.initializer(ci, ref), depth + 1))
    return False


def look(ctx, cursor, gate):
    ci = ctx.ci
    if not parse.calls_one_of(ci, cursor, gate["calls"]):
        return
    target = parse.callee(ci, cursor)
    if target is None:
        return
    names = [p.spelling for p in target.get_arguments()]
    if gate["parameter"] not in names:
        return
    at = names.index(gate["parameter"])
    arguments = list(cursor.get_arguments())
    if at < len(arguments) and arguments[at].location.file is not None and constant(ci, arguments[at]):
        ctx.note(cursor, f"{target.spelling} told its {gate['parameter']} by a constant past the gate's files "
                         f"[{gate['gate']}]: {gate['why']}")
