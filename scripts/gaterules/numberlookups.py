"""A gate over the ways to a record by its number: a record is taken as the record of a
number only through the one lookup (recordOfNumber), a range of numbers walked only by
the one range walk (NumberRange). A soft seek lands on the next record by key where the
number is not on file, and a walk that checks only one end of its landing takes a record
another writer renumbered past the index. A use is

  - a seek (dbf::WorkArea::seek) of a master's area by a number (xb::Value(n, 0),
    numberValue(n)) or soft or exact said so (…, true / …, false): the area a master's
    bound to a table of `tables` (select(area::PERSDAT) and the like, through constants
    and references) or, where the parse binds it to no table, by a name of `masters` (of
    the variable, parameter or member, or of a reference it was bound from);
  - a soft seek, in an area of any name, by a number's five-place text
    (xb::Value(xb::padr(n, 5)), true: a name padded, not a text made of one);
  - positionBrowse() by a number as a bare statement (its answer dropped) followed, on
    its line or the three after it, by a read of the same area's fields (fieldText,
    text, fieldNumber of it, its fieldGet);
  - positionBrowse() by a number with a skip() on its line or the three after it: a walk
    from a number;
  - a loop whose head compares a read of a field of `fields` (any call given its name,
    folded as the compiler folds it) with < or <=, and an if whose condition compares one
    with > or >= and whose branch is a break: a scan taking the first record past a
    number;
  - a filter (setFilter) whose texts put a field of `fields` above a value (persnr >,
    vorgang >=) with no upper bound, the same area put on its first record (goTop) on the
    three lines after it and walked (skip) on none of the six after.

A method's call in a template is taken by its name where the template's argument gives
its object. A comparison with == passes, as does a range filter walked whole. Not seen: a read of a
landing further down or through another name of the area (the engine guards no browse).

A row:   masters: the names of master areas ("persdat", "kunden", "jobs" …)
         tables:  the area constants of the masters' tables ("PERSDAT", "VORDAT" …)
         fields:  the number fields ("PERSNR", "VORGANG")"""
import re

from gaterules import areaparse, parse

KEYS = ("masters", "tables", "fields")
KINDS = ("CALL_EXPR", "BINARY_OPERATOR")

LOOPS = ("WHILE_STMT", "FOR_STMT", "DO_STMT")
READS = ("fieldText", "text", "fieldNumber")


def prepare(gate):
    gate["masters"] = set(gate.get("masters", "").lower().split())
    gate["tables"] = set(gate.get("tables", "").split())
    gate["fields"] = set(gate.get("fields", "").upper().split())
    words = "|".join(f.lower() for f in gate["fields"]) or "(?!)"
    gate["from"] = re.compile(rf"(?:{words})[ \t)]*>")
    gate["upto"] = re.compile(rf"(?:{words})[ \t)]*<")


def _method(ci, call, name, cls="dbf::WorkArea"):
    """Whether a call is of the work area's method so named (in a template, of a method so
    named of whatever the template's argument is)."""
    called, known = areaparse.called_name(ci, call)
    if called != name:
        return False
    return not known or parse.qualified_name(parse.callee(ci, call).semantic_parent) == cls


def _key(ci, call):
    """The key and the soft flag written of a seek or a positioning (a pass before them
    left out)."""
    args = [a for a in parse.written_arguments(ci, call) if "NumberSeekPass" not in a.type.get_canonical().spelling]
    return (args[0] if args else None), (args[1] if len(args) > 1 else None)


def _by_number(ci, key):
    key = parse.unwrapped(ci, key)
    if key is None or key.kind != ci.CursorKind.CALL_EXPR:
        return False
    if key.spelling == "numberValue":
        return True
    args = parse.written_arguments(ci, key)
    if key.spelling == "Value" and len(args) == 2:
        scale = parse.unwrapped(ci, args[1])
        return scale.kind == ci.CursorKind.INTEGER_LITERAL and parse.folded_integer(ci, scale) == 0
    return False


def _padded_text(ci, key):
    key = parse.unwrapped(ci, key)
    if key is None or key.kind != ci.CursorKind.CALL_EXPR or key.spelling != "Value":
        return False
    args = parse.written_arguments(ci, key)
    inner = parse.unwrapped(ci, args[0]) if len(args) == 1 else None
    if inner is not None and inner.kind == ci.CursorKind.CALL_EXPR and inner.spelling.startswith("basic_string"):
        inner = next((parse.unwrapped(ci, a) for a in parse.written_arguments(ci, inner)), None)
    if inner is None or inner.kind != ci.CursorKind.CALL_EXPR or inner.spelling != "padr":
        return False
    width = parse.written_arguments(ci, inner)
    if len(width) != 2 or parse.folded_integer(ci, width[1]) != 5:
        return False
    padded = parse.unwrapped(ci, width[0])
    if padded.kind == ci.CursorKind.CALL_EXPR and padded.spelling.startswith("operator basic_string"):
        padded = parse.unwrapped(ci, parse.member_object(ci, padded))
    return padded is not None and padded.kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR)


def _true(ci, flag):
    return parse.folded_integer(ci, flag) == 1


def _reads_field(ci, cursor, gate):
    """Whether an expression reads a number field by its name (a call given the name)."""
    for c in cursor.walk_preorder():
        if c.kind == ci.CursorKind.CALL_EXPR and any(areaparse.field_text(ci, a) in gate["fields"]
                                                     for a in parse.written_arguments(ci, c)):
            return True
    return False


def _statement_level(ci, ancestors):
    """The compound statement a call stands in as a bare statement, or None."""
    for a in ancestors:
        if a.kind == ci.CursorKind.UNEXPOSED_EXPR:
            continue
        return a if a.kind == ci.CursorKind.COMPOUND_STMT else None
    return None


def _lines(cursor, first, last):
    return first <= cursor.location.line <= last


def _seek(ctx, call, gate):
    ci = ctx.ci
    key, flag = _key(ci, call)
    if flag is not None and _true(ci, flag) and _padded_text(ci, key):
        ctx.note(call, f"a soft seek by a number's text past recordOfNumber/positionBrowse "
                       f"(src/data/recordofnumber.h) [{gate['gate']}]")
        return
    if not (_by_number(ci, key) or flag is not None):
        return
    names, table = areaparse.area_names(ci, parse.member_object(ci, call))
    if table in gate["tables"] or table is None and any(n.lower() in gate["masters"] for n in names):
        ctx.note(call, f"a seek of a master by a number past recordOfNumber/positionBrowse "
                       f"(src/data/recordofnumber.h) [{gate['gate']}]")


def _browse(ctx, call, gate):
    ci = ctx.ci
    args = parse.written_arguments(ci, call)
    if len(args) != 2 or not _by_number(ci, args[1]):
        return
    ancestors = list(ctx.ancestors())
    line = call.location.line
    body = areaparse.enclosing_function(ci, ancestors)
    if body is not None and any(_lines(s, line, line + 3) for s in areaparse.calls_of(ci, body, {"skip"})):
        ctx.note(call, f"a walk from a number past NumberRange (src/data/numberrange.h) [{gate['gate']}]")
    block = _statement_level(ci, ancestors)
    if block is None:
        return
    if any(_reads(ci, c, args[0]) for c in block.walk_preorder() if c.kind == ci.CursorKind.CALL_EXPR
           and _lines(c, line, line + 3) and c.extent.start.offset > call.extent.end.offset):
        ctx.note(call, f"a browse's landing taken as the record of a number past recordOfNumber "
                       f"(src/data/recordofnumber.h) [{gate['gate']}]")


def _reads(ci, call, area):
    """Whether a call reads a field of `area` (fieldText(area, …) and the like, its fieldGet)."""
    if call.spelling in READS:
        args = parse.written_arguments(ci, call)
        return bool(args) and areaparse.same_declaration(ci, args[0], area)
    return call.spelling == "fieldGet" and areaparse.same_declaration(ci, parse.member_object(ci, call), area)


def _filter(ctx, call, gate):
    ci = ctx.ci
    args = parse.written_arguments(ci, call)
    texts = " ".join(parse.literal_text(c.spelling) or "" for a in args for c in a.walk_preorder()
                     if c.kind == ci.CursorKind.STRING_LITERAL).lower()
    if not gate["from"].search(texts) or gate["upto"].search(texts):
        return
    body = areaparse.enclosing_function(ci, ctx.ancestors())
    if body is None:
        return
    area, line = parse.member_object(ci, call), call.location.line

    def on_area(c):
        other = parse.member_object(ci, c)
        return area is None or other is None or areaparse.same_declaration(ci, area, other)

    top = any(_lines(c, line + 1, line + 3) and on_area(c) for c in areaparse.calls_of(ci, body, {"goTop"}))
    walked = any(_lines(c, line + 1, line + 6) and on_area(c) for c in areaparse.calls_of(ci, body, {"skip"}))
    if top and not walked:
        ctx.note(call, f"a filter whose first record past a number is taken past recordOfNumber/NumberRange "
                       f"(src/data/recordofnumber.h) [{gate['gate']}]")


def _comparison(ctx, cursor, gate):
    ci = ctx.ci
    op = parse.operator_of(ci, cursor)
    if op not in ("<", "<=", ">", ">=") or not _reads_field(ci, cursor, gate):
        return
    inner = cursor
    for a in ctx.ancestors():
        if a.kind.name in LOOPS and op in ("<", "<="):
            body = list(a.get_children())[-1]
            if cursor.extent.end.offset <= body.extent.start.offset:
                ctx.note(cursor, f"a scan to the first record past a number past recordOfNumber/NumberRange "
                                 f"(src/data/recordofnumber.h) [{gate['gate']}]")
            return
        if a.kind == ci.CursorKind.IF_STMT and op in (">", ">="):
            children = list(a.get_children())
            if len(children) > 1 and children[0] == inner:
                branch = children[1]
                if branch.kind == ci.CursorKind.COMPOUND_STMT:
                    branch = next(branch.get_children(), None)
                if branch is not None and branch.kind == ci.CursorKind.BREAK_STMT:
                    ctx.note(cursor, f"a scan left at the first record past a number past recordOfNumber/"
                                     f"NumberRange (src/data/recordofnumber.h) [{gate['gate']}]")
            return
        if not a.kind.is_expression():
            return
        inner = a


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.BINARY_OPERATOR:
        _comparison(ctx, cursor, gate)
    elif _method(ci, cursor, "seek"):
        _seek(ctx, cursor, gate)
    elif _method(ci, cursor, "setFilter"):
        _filter(ctx, cursor, gate)
    elif parse.callee(ci, cursor) is not None and parse.qualified_name(parse.callee(ci, cursor)) == "veq::positionBrowse":
        _browse(ctx, cursor, gate)
