"""A gate over a table's fields: a field of the guarded tables is named to a call of a
field (a read or a write of it, a test for it: fieldNumber, fieldText, fieldGet,
fieldPut, hasField, fieldOf …: a function or member whose name holds "field", in any
case, called by its name or through a pointer or a reference) on a work area that names
one of the tables only in the gate's files. The field's name counts as the engine takes
it (in any case, blanks before and after) and as the compiler folds it (adjacent
literals, a constant, a std::string of a literal, texts joined by +). The work area
names a table where the call (its object or an argument) holds the table's name: its
area's constant (area::FIKONST1), its name as a text ("fikonst1"), a variable or
parameter whose name says it (fikonst1), a variable initialised with one of these, a
parameter of a function or a lambda a call of the unit hands one of these, a parameter
of a lambda handed to a call that names the table. A macro is read as it expands.

A row:   tables: the tables' names ("FIKONST1")
         fields: the guarded fields' names ("PMIN"), of any of the tables"""
import re

from . import parse

KEYS = ("tables", "fields")
KINDS = ("CALL_EXPR",)
DEPTH = 4


def prepare(gate):
    gate["tables"] = {t.upper() for t in gate.get("tables", "").split()}
    gate["fields"] = {f.upper() for f in gate.get("fields", "").split()}
    gate["named"] = re.compile("|".join(re.escape(t) + "(?![0-9])" for t in sorted(gate["tables"])), re.IGNORECASE)


def _field(ci, gate, call):
    """The guarded field a call names, or None."""
    for arg in parse.parameters_given(ci, call):
        name = parse.field_name(parse.text_value(ci, arg))
        if name in gate["fields"]:
            return name
    return None


def _handed(ci, gate, parameter, ancestors, depth):
    """Whether a parameter stands for a table: a call of its function (or lambda) hands it
    an argument that names one, or its lambda is handed to a call that does."""
    index = parse.parameter_index(ci, parameter)
    function = parameter.semantic_parent
    if index is None or function is None:
        return False
    for call in parse.calls_of(ci, function):
        args = parse.parameters_given(ci, call)
        if index < len(args) and _names_table(ci, gate, args[index], ancestors, depth + 1):
            return True
    usr = parameter.get_usr()
    chain = list(ancestors)
    for i, c in enumerate(chain):
        if parse.kind_of(c) == ci.CursorKind.LAMBDA_EXPR and any(p.get_usr() == usr for p in c.get_children()):
            outer = []
            for a in chain[i + 1:]:
                kind = parse.kind_of(a)
                if kind is None or not kind.is_expression():
                    break
                if kind == ci.CursorKind.CALL_EXPR:
                    outer.append(a)
            return any(_names_table(ci, gate, a, (), depth + 1) for call in outer for a in parse.parameters_given(ci, call))
    return False


def _names_table(ci, gate, expression, ancestors, depth=0):
    """Whether an expression names one of the tables, as the module's head says
    (`ancestors`: the cursors the call lies in, for the lambda it may lie in)."""
    if depth > DEPTH:
        return False

    def names(c):
        kind = c.kind
        if kind == ci.CursorKind.STRING_LITERAL:
            return parse.field_name(parse.literal_text(c.spelling)) in gate["tables"]
        if kind != ci.CursorKind.DECL_REF_EXPR or c.referenced is None:
            return False
        ref = c.referenced
        if ref.spelling.upper() in gate["tables"] or (ref.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL)
                                                      and gate["named"].search(ref.spelling)):
            return True
        return ref.kind == ci.CursorKind.PARM_DECL and _handed(ci, gate, ref, ancestors, depth)

    return parse.holds(ci, expression, names)


def look(ctx, cursor, gate):
    ci = ctx.ci
    if "field" not in parse.called_name(ci, cursor).lower():
        return
    field = _field(ci, gate, cursor)
    ancestors = tuple(ctx.ancestors()) if field else ()
    if field and _names_table(ci, gate, cursor, ancestors):
        ctx.note(cursor, f"the field {field} of {'/'.join(sorted(gate['tables']))} named past its gate's files "
                         f"[{gate['gate']}]: {gate['why']}")
