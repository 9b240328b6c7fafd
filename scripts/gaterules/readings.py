"""A gate over readings: what a guarded member holds (a dialog item's entry text), or a
text a binder binds to an entry field in the unit (ui::anchor(text): what was typed), is
handed to a reader (a reading of a number or a date) only in the gate's files; a row
without members and binders lets its readers read a text the compiler folds (a literal,
a constant) alone. A reading is a call of a reader, through a pointer or a reference to
it too; a reader named in a call that is handed the value (`std::invoke(xb::val, v)`,
a template argument `apply<&xb::val>(v)`); a call handing the value to a function, a
template or a lambda of the unit whose text parameter reaches a reader so. The value is
held by an expression that names it, or a text variable (a reference, a pointer, a
local copy) initialised with one; a macro is read as it expands. Not seen: a text bound
in another unit (the checker reads each unit alone).

A row:   readers: qualified names of functions ("xb::val", "std::stod", "::strtod" for a
                  function of the C library) and classes, whose constructors read
                  ("std::basic_istringstream")
         members: qualified names of the members whose value the readers may not read
                  ("ui::Item::buffer"); none: the readers read texts the compiler folds
                  alone
         binders: functions that bind a variable to an entry field ("ui::anchor"): a text
                  (std::string, xb::Value) bound by one in the unit holds the entry's text
                  as typed, and is read as the members are
         bound readers: the readers of the row that are the one reading of a text typed
                  (the day of xb::readDate, which the entry's reading calls): they may read
                  a text a binder binds, never a member (the entry's own text is read by
                  the entry)"""
from . import parse

KEYS = ("readers", "members", "binders", "bound readers")
KINDS = ("CALL_EXPR",)
DEPTH = 4


def _plain(name):
    """A qualified name without the library's inline namespaces ("std::__cxx11::stod" is
    "std::stod"), a function of the C library as "::strtod"."""
    parts = [p for p in name.split("::") if p not in ("__cxx11", "__1")]
    return "::" + parts[0] if len(parts) == 1 else "::".join(parts)


def prepare(gate):
    gate["readers"] = set(gate.get("readers", "").split())
    gate["members"] = {_member_usr(m) for m in gate.get("members", "").split()}
    gate["binders"] = set(gate.get("binders", "").split())
    gate["bound readers"] = set(gate.get("bound readers", "").split())
    # What a bound text may not be read by: the readers but the one reading of a typing.
    gate["bound"] = dict(gate, readers=gate["readers"] - gate["bound readers"])


def _member_usr(name):
    parts = name.split("::")
    return "c:" + "".join(f"@N@{p}" for p in parts[:-2]) + f"@S@{parts[-2]}@FI@{parts[-1]}"


def _reader(ci, gate, function):
    """The reader a function is (a constructor by its class), or None."""
    if function is None or parse.kind_of(function) is None:
        return None
    if function.kind == ci.CursorKind.CONSTRUCTOR:
        function = function.semantic_parent
    if function is None:
        return None
    name = _plain(parse.qualified_name(function))
    if name.startswith("std::") and "::" + name[5:] in gate["readers"]:
        name = "::" + name[5:]  # std::strtod declared as the C library's
    return name if name in gate["readers"] else None


def _callee_expression(call):
    """The part of a call that names what it calls (not one of its arguments), or None."""
    children, args = list(call.get_children()), list(call.get_arguments())
    return children[0] if children and (not args or children[0] != args[0]) else None


def _named_readers(ci, gate, call):
    """The readers a call names beside the one it calls: its template arguments and its
    arguments (a reader called inside it is a call of its own)."""
    found = []
    todo = list(call.get_children())
    if _reader(ci, gate, parse.callee(ci, call)):
        head = _callee_expression(call)
        todo = [c for c in todo if head is None or c != head]
    while todo:
        c = todo.pop()
        kind = parse.kind_of(c)
        if kind == ci.CursorKind.DECL_REF_EXPR:
            name = _reader(ci, gate, c.referenced)
            if name:
                found.append(name)
        if kind == ci.CursorKind.CALL_EXPR and _reader(ci, gate, parse.callee(ci, c)):
            head = _callee_expression(c)
            todo.extend(k for k in c.get_children() if head is None or k != head)
            continue
        if kind is not None and kind != ci.CursorKind.LAMBDA_EXPR:
            todo.extend(c.get_children())
    return found


def _parameters(ci, function):
    return [c for c in function.get_children() if parse.kind_of(c) == ci.CursorKind.PARM_DECL]


def _body_calls(ci, function):
    todo, found = list(function.get_children()), []
    while todo:
        c = todo.pop()
        kind = parse.kind_of(c)
        if kind == ci.CursorKind.CALL_EXPR:
            found.append(c)
        if kind is not None:
            todo.extend(c.get_children())
    return found


def _text(variable):
    """Whether a variable holds a text, or refers or points to one (a copy of an entry's
    text does; a work area chosen by it does not)."""
    spelling = variable.type.get_canonical().spelling
    return any(t in spelling for t in ("basic_string", "char", "xb::Value"))


def reading(ci, gate, call, test, depth=0):
    """The reader through which `call` reads a value `test` accepts a part of, or None."""
    if depth > DEPTH:
        return None
    function = parse.callee(ci, call)
    args = parse.parameters_given(ci, call)
    held = [i for i, a in enumerate(args) if parse.holds(ci, a, test, _text)]
    if not held:
        return None
    name = _reader(ci, gate, function)
    if name:
        return name
    named = _named_readers(ci, gate, call)
    if named:
        return named[0]
    definition = function.get_definition() if function is not None else None
    if definition is None or definition.location.file is None or definition.location.file.name.startswith("/usr/"):
        return None
    parameters = _parameters(ci, definition)
    for i in held:
        if i >= len(parameters) or not _text(parameters[i]):
            continue  # a record or a list handed on is no text read
        usr = parameters[i].get_usr()
        reached = (lambda c, usr=usr: c.kind == ci.CursorKind.DECL_REF_EXPR and c.referenced is not None
                   and c.referenced.get_usr() == usr)
        for inner in _body_calls(ci, definition):
            found = reading(ci, gate, inner, reached, depth + 1)
            if found:
                return found
    return None


def _unfolded(ci, gate, call):
    """Whether a call of a reader, or one naming it, hands it what is no folded text."""
    named = _reader(ci, gate, parse.callee(ci, call)) or (_named_readers(ci, gate, call) or [None])[0]
    if not named:
        return None
    args = [a for a in parse.parameters_given(ci, call)
            if not (parse.kind_of(a) == ci.CursorKind.DECL_REF_EXPR and _reader(ci, gate, a.referenced))]
    return named if any(parse.text_value(ci, a) is None for a in args) else None


_BOUND = {}


def _bound(ci, gate, tu):
    """The variables and members of the unit a binder binds as a text: their unified
    names. The unit is read once."""
    if not gate["binders"]:
        return set()
    if _BOUND.get("unit") is not tu:
        _BOUND.clear()
        _BOUND["unit"] = tu
    if gate["gate"] not in _BOUND:
        found = set()
        todo = [c for c in tu.cursor.get_children()
                if c.location.file is not None and not c.location.file.name.startswith("/usr/")]
        while todo:
            c = todo.pop()
            kind = parse.kind_of(c)
            if kind is None:
                continue
            if kind == ci.CursorKind.CALL_EXPR:
                function = parse.callee(ci, c)
                args = parse.parameters_given(ci, c)
                if (function is not None and args and parse.qualified_name(function) in gate["binders"]
                        and any(t in args[0].type.get_canonical().spelling for t in ("basic_string", "xb::Value"))):
                    held = parse.unwrapped(ci, args[0])
                    if held.referenced is not None and held.kind in (ci.CursorKind.MEMBER_REF_EXPR,
                                                                    ci.CursorKind.DECL_REF_EXPR):
                        found.add(held.referenced.get_usr())
            todo.extend(c.get_children())
        _BOUND[gate["gate"]] = found
    return _BOUND[gate["gate"]]


def look(ctx, cursor, gate):
    ci = ctx.ci
    members = gate["members"]
    bound = _bound(ci, gate, cursor.translation_unit)

    def named(c):
        return c.kind in (ci.CursorKind.MEMBER_REF_EXPR, ci.CursorKind.DECL_REF_EXPR) and c.referenced is not None

    def member(c):
        return named(c) and c.kind == ci.CursorKind.MEMBER_REF_EXPR and c.referenced.get_usr() in members

    def bound_text(c):
        return named(c) and c.referenced.get_usr() in bound

    if members or gate["binders"]:
        name = (reading(ci, gate, cursor, member) if members else None) or (
            reading(ci, gate["bound"], cursor, bound_text) if bound else None)
        if name:
            ctx.note(cursor, f"an entry's text read by {name} past its gate's files [{gate['gate']}]: {gate['why']}")
        return
    name = _unfolded(ci, gate, cursor)
    if name:
        ctx.note(cursor, f"{name} handed what is no text literal [{gate['gate']}]: {gate['why']}")
