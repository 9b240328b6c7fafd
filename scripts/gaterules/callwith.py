"""A gate over calls that must be handed a check: a call of a guarded function holds among
its arguments a call of one of the checks, or a variable initialised with one (`const
CarriedBeside beside = freeForNewSupplier();` handed on). A call through a pointer or a
reference is the call of the function it was initialised with (parse.callee); the
guarded function named anywhere but as the function a call calls (its address taken, a
reference or an alias bound to it, a template argument) is refused itself, since what is
called through that name escapes the look at its arguments. A macro's expansion is its
calls.

A row:   calls:  qualified names of the guarded functions ("veq::nextFreeNumber")
         with:   qualified names of the checks one of which a call hands over
                 ("veq::freeForNewCustomer")"""
from gaterules import parse

KEYS = ("calls", "with")
KINDS = ("CALL_EXPR", "DECL_REF_EXPR", "MEMBER_REF_EXPR")


def prepare(gate):
    gate["calls"] = set(gate.get("calls", "").split())
    gate["with"] = set(gate.get("with", "").split())


def _name(ci, declaration):
    return parse.qualified_name(declaration) if declaration is not None else None


def _holds(ci, cursor, checks, depth=0):
    """Whether the expression calls one of `checks`, or names a variable initialised so."""
    if cursor is None or depth > 8:
        return False
    kind = cursor.kind
    if kind == ci.CursorKind.CALL_EXPR:
        reached = parse.callee(ci, cursor)
        if any(_name(ci, f) in checks for f in ([reached] if reached is not None else parse.overloads(ci, cursor))):
            return True
    if kind == ci.CursorKind.DECL_REF_EXPR and cursor.referenced is not None \
            and cursor.referenced.kind == ci.CursorKind.VAR_DECL:
        if _holds(ci, parse.initializer(ci, cursor.referenced), checks, depth + 1):
            return True
    return any(_holds(ci, c, checks, depth) for c in cursor.get_children())


def _called_here(ci, ctx, cursor):
    """Whether the name is the function its nearest call calls (through the conversion of
    a function to its pointer, parentheses), not an argument of the call (a constructor's
    of a function object)."""
    below = cursor
    for above in ctx.ancestors():
        if above.kind == ci.CursorKind.CALL_EXPR:
            return above.referenced == cursor.referenced and next(above.get_children(), None) == below
        if above.kind not in (ci.CursorKind.UNEXPOSED_EXPR, ci.CursorKind.PAREN_EXPR):
            return False
        below = above
    return False


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.CALL_EXPR:
        reached = parse.callee(ci, cursor)
        names = [_name(ci, f) for f in ([reached] if reached is not None else parse.overloads(ci, cursor))]
        called = next((n for n in names if n in gate["calls"]), None)
        if called is None:
            return
        arguments = list(cursor.get_arguments())
        if not any(_holds(ci, a, gate["with"]) for a in arguments):
            ctx.note(cursor, f"{called}() called without {' or '.join(sorted(gate['with']))} "
                             f"[{gate['gate']}]: {gate['why']}")
        return
    ref = cursor.referenced
    if ref is None or ref.kind not in (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD):
        return
    named = _name(ci, ref)
    if named in gate["calls"] and not _called_here(ci, ctx, cursor):
        ctx.note(cursor, f"{named} named but not called (a pointer, a reference or an alias to it "
                         f"escapes the look at its check) [{gate['gate']}]: {gate['why']}")
