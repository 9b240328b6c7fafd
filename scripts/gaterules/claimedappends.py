"""A gate over appends to the tables keyed by a number the program hands out: an append to
a work area of such a table holds a call of the claim before it in its function (the
outermost function it stands in, a lambda in it included). An area is such a table's
where the work space's select or area call that reaches it names the table's area (its
constant, or a constant or variable initialised with it), where it is a reference or
pointer bound to such an area (through any number of others), where it is what a helper
defined in the translation unit returns, and, for the current area (`current()`, the
free append of the current area), where the function selected such an area before. An
area handed in as a parameter is not seen: the claim's callers hand it.

A row:   appends:   the members that append to an area
         current appends:  the free functions that append to the current area
         current:   the work space's member that gives the current area
         selects:   the work space's members that give an area by its number
         areas:     the constants of the numbered tables' areas ("area::VORDAT")
         claim:     the claim's qualified name ("veq::numberOnFile")"""
from gaterules import parse

KEYS = ("appends", "current appends", "current", "selects", "areas", "claim")
KINDS = ("CALL_EXPR",)
_FUNCTIONS = ("FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "FUNCTION_TEMPLATE", "CONVERSION_FUNCTION")
_WRAPPERS = ("UNEXPOSED_EXPR", "PAREN_EXPR", "UNARY_OPERATOR", "CSTYLE_CAST_EXPR", "CXX_STATIC_CAST_EXPR")


def prepare(gate):
    for key in KEYS:
        gate[key] = set(gate.get(key, "").split())


def _inner(ci, cursor):
    while cursor is not None and cursor.kind.name in _WRAPPERS:
        cursor = next(cursor.get_children(), None)
    return cursor


def _numbered_area(ci, cursor, gate, depth=0):
    """Whether the expression is the area constant of a numbered table."""
    cursor = _inner(ci, cursor)
    if cursor is None or depth > 8 or cursor.kind != ci.CursorKind.DECL_REF_EXPR or cursor.referenced is None:
        return False
    if parse.qualified_name(cursor.referenced) in gate["areas"]:
        return True
    return _numbered_area(ci, parse.initializer(ci, cursor.referenced), gate, depth + 1)


def _returns(ci, function):
    """The expressions a function's definition returns."""
    for c in function.walk_preorder():
        if c.kind == ci.CursorKind.RETURN_STMT:
            value = next(c.get_children(), None)
            if value is not None:
                yield value


def _selects_numbered(ci, call, gate):
    return parse.called_name(ci, call) in gate["selects"] and any(_numbered_area(ci, a, gate) for a in call.get_arguments())


def _numbered(ci, cursor, gate, selected, depth=0):
    """Whether the area expression reaches a numbered table's area."""
    cursor = _inner(ci, cursor)
    if cursor is None or depth > 8:
        return False
    if cursor.kind == ci.CursorKind.CALL_EXPR:
        name = parse.called_name(ci, cursor)
        if name in gate["selects"]:
            return _selects_numbered(ci, cursor, gate)
        if name in gate["current"]:
            return selected
        helper = cursor.referenced.get_definition() if cursor.referenced is not None else None
        return helper is not None and any(_numbered(ci, r, gate, False, depth + 1) for r in _returns(ci, helper))
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR and cursor.referenced is not None:
        return _numbered(ci, parse.initializer(ci, cursor.referenced), gate, selected, depth + 1)
    return False


def _function(ctx):
    outermost = None
    for above in ctx.ancestors():
        if above.kind.name in _FUNCTIONS:
            outermost = above
    return outermost


_SEEN = {}


def _before(ci, function, gate):
    """The offsets of the claim's calls and of the selections of a numbered area in the function."""
    key = (function.location.file.name if function.location.file else "", function.extent.start.offset)
    if key not in _SEEN:
        claims, selections = [], []
        for c in function.walk_preorder():
            if c.kind != ci.CursorKind.CALL_EXPR:
                continue
            if any(parse.qualified_name(f) in gate["claim"]
                   for f in ([c.referenced] if c.referenced is not None else parse.overloads(ci, c))):
                claims.append(c.extent.start.offset)
            elif _selects_numbered(ci, c, gate):
                selections.append(c.extent.start.offset)
        _SEEN[key] = (claims, selections)
    return _SEEN[key]


def look(ctx, cursor, gate):
    ci = ctx.ci
    spelling = parse.called_name(ci, cursor)
    if spelling not in gate["appends"] and spelling not in gate["current appends"]:
        return
    function = _function(ctx)
    if function is None:
        return
    at = cursor.extent.start.offset
    claims, selections = _before(ci, function, gate)
    selected = any(s < at for s in selections)
    if spelling in gate["appends"]:
        member = next(cursor.get_children(), None)
        if member is None or member.kind != ci.CursorKind.MEMBER_REF_EXPR:
            return
        numbered = _numbered(ci, next(member.get_children(), None), gate, selected)
    else:
        numbered = selected and not any(c.kind == ci.CursorKind.MEMBER_REF_EXPR for c in cursor.get_children())
    if numbered and not any(c < at for c in claims):
        ctx.note(cursor, f"{spelling}() appends to a numbered table without {' '.join(sorted(gate['claim']))}() "
                         f"before it in its function [{gate['gate']}]: {gate['why']}")
