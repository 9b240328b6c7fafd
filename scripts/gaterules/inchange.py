"""A gate over calls that belong inside a change: a function whose record must land with
the records of one change (the accounting program's import record with its receivable
and booking) is called, or taken by a pointer or reference, only where a change group
runs: after a dbf::ChangeGroup is made in the same function and before its commit(). A
call after the commit, or in a function that makes none, is refused; the function's own
declaration and definition are no use.

A row:   calls: the functions (by name)"""
from gaterules import areaparse, parse

KEYS = ("calls",)
KINDS = ("DECL_REF_EXPR",)


def prepare(gate):
    gate["calls"] = set(gate.get("calls", "").split())


def _groups(ci, body):
    """The stretches (start, end offsets) of the body in which a change group runs."""
    made, commits = [], {}
    for c in body.walk_preorder():
        if c.kind == ci.CursorKind.VAR_DECL and c.type.get_canonical().spelling == "dbf::ChangeGroup":
            made.append(c)
        elif c.kind == ci.CursorKind.CALL_EXPR and c.spelling == "commit":
            group = parse.unwrapped(ci, parse.member_object(ci, c))
            if group is not None and group.referenced is not None:
                commits.setdefault(group.referenced.get_usr(), []).append(c.extent.start.offset)
    stretches = []
    for group in made:
        start = group.extent.end.offset
        ends = sorted(o for o in commits.get(group.get_usr(), []) if o > start)
        stretches.append((start, ends[0] if ends else body.extent.end.offset))
    return stretches


def look(ctx, cursor, gate):
    ci = ctx.ci
    ref = cursor.referenced
    if ref is None or ref.spelling not in gate["calls"] or ref.kind not in (ci.CursorKind.FUNCTION_DECL,
                                                                           ci.CursorKind.OVERLOADED_DECL_REF):
        return  # (the overloads a template's call picks from)
    body = areaparse.enclosing_function(ci, ctx.ancestors())
    here = cursor.extent.start.offset
    if body is not None and any(start < here < end for start, end in _groups(ci, body)):
        return
    ctx.note(cursor, f"{ref.spelling} called outside the change of its records [{gate['gate']}]: {gate['why']}")
