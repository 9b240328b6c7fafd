"""A gate over a field's writes: a field its writer alone books (an article's stock) is
written only in the gate's files. A use is

  - a field write of it on any area (dbf::WorkArea::fieldPut by its name, or by its
    position fieldPos(name)), the name as the engine finds it (any case, blanks around
    it) and as the compiler folds it (adjacent literals, a constant, a std::string of a
    text, texts joined by +);
  - a record buffer's set(name, …), or an assignment to an element so named (the
    buffer's ["BESTAND"] = …, its map of fields too);
  - a record buffer written into an area of a table of `buffers` (bound to it by
    select(area::ARTIKEL) or area(area::ARTIKEL), through constants and references, or,
    where the parse binds it to no table, called one of `names`) in a file that calls no
    function of `booking`: the buffer's write would put a value typed in a dialog whole.

A method's call in a template is taken by its name where the template's argument gives
its object. A read, a comparison and an entry field bound to the buffer's element pass.

A row:   fields:  the fields ("BESTAND")
         buffers: the tables whose areas a record buffer is not written into ("ARTIKEL")
         names:   the names of such areas ("art", "artikel" …)
         booking: the functions whose call in a file lets its buffers' writes pass"""
from gaterules import areaparse, parse

KEYS = ("fields", "buffers", "names", "booking")
KINDS = ("CALL_EXPR",)

def prepare(gate):
    gate["fields"] = set(gate.get("fields", "").upper().split())
    gate["buffers"] = set(gate.get("buffers", "").split())
    gate["names"] = set(gate.get("names", "").lower().split())
    gate["booking"] = set(gate.get("booking", "").split())


def _of(ci, call, name, cls):
    """Whether a call is of the method `name` of `cls` (in a template, of a method so named
    of whatever the template's argument is)."""
    called, known = areaparse.called_name(ci, call)
    return called == name and (not known or parse.qualified_name(parse.callee(ci, call).semantic_parent) == cls)


def _named(ci, expr, gate):
    """Whether an expression names a guarded field: its text, or fieldPos() of it."""
    expr = parse.unwrapped(ci, expr)
    if expr is not None and expr.kind == ci.CursorKind.CALL_EXPR and expr.spelling == "fieldPos":
        expr = next(iter(parse.written_arguments(ci, expr)), None)
    return areaparse.field_text(ci, expr) in gate["fields"]


def look(ctx, call, gate):
    ci = ctx.ci
    name = areaparse.called_name(ci, call)[0]
    args = [a for a in parse.written_arguments(ci, call) if "FieldWritePass" not in a.type.get_canonical().spelling]
    why = f"past its writer [{gate['gate']}]: {gate['why']}"
    if _of(ci, call, "fieldPut", "dbf::WorkArea") and args and _named(ci, args[0], gate):
        ctx.note(call, f"writes {areaparse.field_text(ci, args[0]) or 'a guarded field'} {why}")
    elif _of(ci, call, "set", "veq::RecordBuffer") and args and _named(ci, args[0], gate):
        ctx.note(call, f"sets {areaparse.field_text(ci, args[0])} in a record buffer {why}")
    elif name == "operator=" and args:
        element = parse.unwrapped(ci, args[0])
        if element.kind == ci.CursorKind.CALL_EXPR and element.spelling == "operator[]":
            index = parse.written_arguments(ci, element)
            if len(index) == 2 and _named(ci, index[1], gate):
                ctx.note(call, f"puts {areaparse.field_text(ci, index[1])} into a record buffer {why}")
    elif _of(ci, call, "write", "veq::RecordBuffer") and args:
        names, table = areaparse.area_names(ci, args[0])
        if (table in gate["buffers"] or table is None and any(n.lower() in gate["names"] for n in names)) \
                and not areaparse.file_calls(ci, call, gate["booking"]):
            ctx.note(call, f"writes a record buffer into an article's area without booking its stock through "
                           f"{' '.join(sorted(gate['booking']))} [{gate['gate']}]: {gate['why']}")
