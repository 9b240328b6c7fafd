"""A gate over the names of printouts and export files: a name after a customer, a job or
a supplier is made only by the one namer (common/printoutnames.h), with the number of the
record it belongs to in it, and read back there to the number it carries, so that no
print replaces another's paper and the number a paper carries is never given to a new
record. A use is an expression that

  - is given to a printout's name (assigned to a member or variable of `targets`, or the
    first argument of a call of `setters`: the mail's subject after it names no file), or is a join (+) of texts that holds a printout's
    or an export's file extension (a text of `extensions`, a regular expression, in any
    case), and
  - joins a text with something that names a customer's, job's or supplier's number: a
    name (of a variable, member or function) matching `numbers`, a regular expression in
    any case, or a field of `fields` read by its name (folded as the compiler folds it);
    one only asked for its size or emptiness names nothing;

unless the expression, or another argument of the same call, asks the namer (a call of a
function whose name matches `namers`).
A name given to a printout is refused too where it holds a stem the namer makes names of
a number with (read from the namer's source `stems`: the text each kind's case returns,
of two letters or more), with or without text joined to it: such a name is read back as
a record's paper, or, without its number, is one name for the papers of every record.
Names of a document's own number (an invoice "R10007") are no customer's, job's or
supplier's and pass.

A row:   targets:    the members that name a printout ("ctarget", "dokname1" …)
         setters:    the functions that name one ("setTarget")
         extensions: the file extensions (a regular expression of the whole text)
         numbers:    the words of a number's name (a regular expression)
         fields:     the number fields ("PERSNR", "VORGANG")
         namers:     the namer's functions (a regular expression of the whole name)
         stems:      the namer's source, from the repository's root"""
import os
import re

from gaterules import areaparse, parse

KEYS = ("targets", "setters", "extensions", "numbers", "fields", "namers", "stems")
KINDS = ("CALL_EXPR", "BINARY_OPERATOR")
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def _stems(source):
    """The stems the namer makes names of a number with; a check that can't read them fails."""
    path = os.path.join(ROOT, source)
    with open(path, encoding="utf-8") as f:
        stems = set(re.findall(r'case \w+::\w+: return \{?"([^"]{2,})"', f.read()))
    if not stems:
        raise SystemExit(f"{path}: no stem of the namer found")
    return stems


def prepare(gate):
    gate["targets"] = set(gate.get("targets", "").split())
    gate["setters"] = set(gate.get("setters", "").split())
    gate["extensions"] = re.compile(gate.get("extensions", "(?!)"), re.I)
    gate["numbers"] = re.compile(gate.get("numbers", "(?!)"), re.I)
    gate["fields"] = set(gate.get("fields", "").upper().split())
    gate["namers"] = re.compile(gate.get("namers", "(?!)"))
    gate["stems"] = _stems(gate["stems"]) if gate.get("stems") else set()


def _plus(ci, cursor):
    cursor = parse.unwrapped(ci, cursor)
    return cursor is not None and (cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling == "operator+"
                                   or cursor.kind == ci.CursorKind.BINARY_OPERATOR
                                   and parse.operator_of(ci, cursor) == "+")


def _parts(ci, cursor, gate):
    """What an expression holds: its texts, whether it joins (+), whether it names a
    number, whether it asks the namer."""
    texts, joins, number, namer = [], False, False, False
    stack = [cursor]
    while stack:
        c = stack.pop()
        kind = c.kind
        if kind == ci.CursorKind.STRING_LITERAL:
            texts.append(parse.literal_text(c.spelling) or "")
            continue
        if kind == ci.CursorKind.CALL_EXPR:
            if c.spelling in ("size", "empty", "length"):
                continue
            if c.spelling == "operator+":
                joins = True
            target = parse.callee(ci, c)
            if target is not None and gate["namers"].fullmatch(target.spelling):
                namer = True
            if any(areaparse.field_text(ci, a) in gate["fields"] for a in parse.written_arguments(ci, c)):
                number = True
        if kind == ci.CursorKind.BINARY_OPERATOR and parse.operator_of(ci, c) == "+":
            joins = True
        if kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR) and gate["numbers"].search(c.spelling):
            number = True
        stack.extend(c.get_children())
    return texts, joins, number, namer


def _refuse(ctx, cursor, gate, why):
    ctx.note(cursor, f"a printout or export named {why} outside the namer (common/printoutnames.h) "
                     f"[{gate['gate']}]: {gate['why']}")


def _named(ctx, cursor, values, gate, target, first=False):
    """Refuses the name `values` give (with `first`, a setter's arguments: the name the
    first, the mail's subject after it)."""
    ci = ctx.ci
    parts = [_parts(ci, value, gate) for value in values]
    if any(namer for _, _, _, namer in parts):
        return  # the namer's name, its subject beside it
    for texts, joins, number, _ in parts[:1] if first else parts:
        if target and any(t in gate["stems"] for t in texts):
            _refuse(ctx, cursor, gate, "with a stem of the namer's")
            return
        if joins and texts and number:
            _refuse(ctx, cursor, gate, "after a customer, job or supplier")
            return


def _target(ci, cursor, gate):
    """Whether an expression is a printout's name (a member of a template's argument named by
    its last token)."""
    cursor = parse.unwrapped(ci, cursor)
    if cursor is None or cursor.kind not in (ci.CursorKind.MEMBER_REF_EXPR, ci.CursorKind.DECL_REF_EXPR):
        return False
    name = cursor.spelling or next((t.spelling for t in reversed(list(cursor.get_tokens()))), "")
    return name in gate["targets"]


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.BINARY_OPERATOR:
        op = parse.operator_of(ci, cursor)
        if op == "+":
            _join(ctx, cursor, gate)
        elif op == "=":  # in a template, of what its argument gives
            sides = list(cursor.get_children())
            if _target(ci, sides[0], gate):
                _named(ctx, cursor, sides[1:], gate, True)
        return
    if cursor.spelling == "operator=":
        args = parse.written_arguments(ci, cursor)
        if len(args) == 2 and _target(ci, args[0], gate):
            _named(ctx, cursor, args[1:], gate, True)
        return
    if cursor.spelling == "operator+":
        _join(ctx, cursor, gate)
        return
    target = parse.callee(ci, cursor)
    if target is not None and target.spelling in gate["setters"]:
        _named(ctx, cursor, parse.written_arguments(ci, cursor), gate, True, first=True)


def _join(ctx, cursor, gate):
    """A join of texts that holds a file extension, looked at whole once: from its topmost +."""
    ci = ctx.ci
    for a in ctx.ancestors():
        if a.kind in (ci.CursorKind.UNEXPOSED_EXPR, ci.CursorKind.PAREN_EXPR):
            continue
        if _plus(ci, a):
            return
        break
    texts = [parse.literal_text(c.spelling) or "" for c in cursor.walk_preorder() if c.kind == ci.CursorKind.STRING_LITERAL]
    if any(gate["extensions"].fullmatch(t) for t in texts):
        _named(ctx, cursor, [cursor], gate, False)
