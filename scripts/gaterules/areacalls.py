"""A gate over calls on a table's work area: a function called on an area the row binds
(its field written by name, its record deleted, its order chosen by number) only in the
gate's files. The call is found by the function it names, whatever class or namespace
holds it, a member's call through a pointer too; its area is the object of a member
call on a work area, else its first argument. A field named by a text is named however
the compiler folds the text (adjacent literals, a constant, std::string of a literal,
texts joined by +), in any case and with blanks around it, as the engine finds it, or by
its position (fieldPos of its name).

A row:   calls:    the functions, each a regular expression the whole name matches
                   ("fieldPut", "write.*", "operator\\[\\]")
         fields:   the fields (upper case): the call is refused where an argument names
                   one; without it (and without members and orders) every such call is
         members:  data members that hold a field's name (numberField): an argument that
                   reads one names a field, whatever its value
         orders:   whole numbers: the call is refused where an argument stands for one
         areas:    what binds the area (without it, any area is): a constant of the
                   area's number with its value ("veq::area::VORDAT=7", the number in
                   the call that opens the area too), a function giving the area
                   (jobsInNumberOrder()), and a name of a work area's parameter (jobs: a
                   parameter's area is its caller's); a variable initialised from a
                   bound area (a reference or a pointer to it) is bound, and so is a
                   constant whose value names the area's number (kJobNumber{area::VORDAT, …})
         passed:   classes of a pass (dbf::FieldWritePass): a call given one is left to
                   the gates that hold the pass, each of whose files writes its fields
         unless:   functions whose call anywhere in the file the call lies in lets it
                   (auftragssatzErsetzbar: the writer asked first)"""
import re

from gaterules import parse

KEYS = ("calls", "fields", "members", "orders", "areas", "passed", "unless")
KINDS = ("CALL_EXPR",)
OPENERS = ("select", "area")  # the workspace's calls that give an area by its number


def prepare(gate):
    gate["calls"] = re.compile("|".join(f"(?:{c})" for c in gate.get("calls", "").split()))
    fields = gate.get("fields", "").split()
    gate["fields"] = re.compile("|".join(f"(?:{f})" for f in fields)) if fields else None
    gate["members"] = set(gate.get("members", "").split())
    gate["orders"] = {int(n) for n in gate.get("orders", "").split()}
    constants, makers, names = {}, set(), []
    for word in gate.get("areas", "").split():
        if "=" in word:
            name, value = word.split("=")
            constants[name] = int(value)
        elif "::" in word:
            raise SystemExit(f"gate {gate['gate']}: an area's constant needs its value: {word}")
        elif word.endswith("()"):
            makers.add(word[:-2])
        else:
            names.append(word)
    gate["areas"] = (constants, makers, names) if gate.get("areas") else None
    gate["passed"] = gate.get("passed", "").split()
    gate["unless"] = set(gate.get("unless", "").split())


def _is_work_area(cursor):
    return "WorkArea" in cursor.type.get_canonical().spelling


def _names_area_number(ci, cursor, constants, depth):
    """Whether an expression, or the value of a constant it reads, names an area's
    constant (veq::area::VORDAT)."""
    for c in cursor.walk_preorder():
        if c.kind == ci.CursorKind.DECL_REF_EXPR and c.referenced is not None:
            if parse.qualified_name(c.referenced) in constants:
                return True
            init = parse.initializer(ci, c.referenced)
            if init is not None and depth < 4 and _names_area_number(ci, init, constants, depth + 1):
                return True
    return False


def bound(ci, cursor, areas, depth=0):
    """Whether an expression is a work area the row binds, or a constant naming it."""
    constants, makers, names = areas
    cursor = parse.unwrapped(ci, cursor)
    while cursor is not None and cursor.kind == ci.CursorKind.UNARY_OPERATOR:  # *p, &a
        cursor = parse.unwrapped(ci, next(iter(cursor.get_children()), None))
    if cursor is None or depth > 8:
        return False
    if cursor.kind == ci.CursorKind.CALL_EXPR:
        if cursor.spelling in makers:
            return True
        if cursor.spelling in OPENERS and _is_work_area(cursor):
            for a in parse.written_arguments(ci, cursor):
                if parse.int_value(ci, a) in constants.values() or _names_area_number(ci, a, constants, 0):
                    return True
        return False
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR and cursor.referenced is not None:
        ref = cursor.referenced
        if ref.kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.PARM_DECL) and _is_work_area(ref):
            if ref.kind == ci.CursorKind.PARM_DECL and ref.spelling in names:
                return True
            init = parse.initializer(ci, ref)
            return init is not None and bound(ci, init, areas, depth + 1)
        if ref.kind == ci.CursorKind.VAR_DECL:  # a constant naming the area (kJobNumber{area::VORDAT, …})
            init = parse.initializer(ci, ref)
            return init is not None and _names_area_number(ci, init, constants, 0)
    return False


_ASKED = {}


def _file_asks(ctx, cursor, gate):
    """Whether the file the call lies in calls one of the row's `unless` anywhere (the
    import asks the writer in the function that holds the job, before its write)."""
    ci = ctx.ci
    tu = cursor.translation_unit
    here = cursor.location.file.name
    key = (tu.spelling, here, gate["gate"])
    if key not in _ASKED:
        _ASKED[key] = any(c.kind == ci.CursorKind.CALL_EXPR and c.spelling in gate["unless"]
                          for top in tu.cursor.get_children()
                          if top.location.file is not None and top.location.file.name == here
                          for c in top.walk_preorder())
    return _ASKED[key]


def look(ctx, cursor, gate):
    ci = ctx.ci
    if not gate["calls"].fullmatch(cursor.spelling):
        return
    args = parse.written_arguments(ci, cursor)
    if any(p in a.type.get_canonical().spelling for a in args for p in gate["passed"]):
        return
    obj = parse.member_object(ci, cursor)
    if gate["areas"] is not None:
        area = obj if obj is not None and _is_work_area(obj) else (args[0] if args else None)
        if area is None or not bound(ci, area, gate["areas"]):
            return
    named = None
    if gate["fields"] is not None or gate["members"]:
        named = next((n for n in (parse.named_field(ci, a, gate["fields"], gate["members"]) for a in args) if n),
                     None)
        if named is None:
            return
    if gate["orders"] and not any(parse.int_value(ci, a) in gate["orders"] for a in args):
        return
    if gate["unless"] and _file_asks(ctx, cursor, gate):
        return
    what = f"{cursor.spelling}({named})" if named else f"{cursor.spelling}()"
    ctx.note(cursor, f"{what} past its gate's files [{gate['gate']}]: {gate['why']}")
