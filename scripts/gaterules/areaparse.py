"""What the kinds over a table's areas and fields (the number lookups, the stock's and
the bookings' writes, the booking batches, the printouts' names) read of clang's parse
beside gaterules/parse.py: a field's name folded as the engine takes it, an area bound to
its table, the calls below a cursor, a constant clang evaluates."""

from gaterules.parse import callee, initializer, text_value, unwrapped, written_arguments


def field_text(ci, cursor):
    """A field's name as an expression gives it, as the engine takes it (any case, blanks
    around it): the folded text trimmed and in capitals, or None."""
    text = text_value(ci, cursor)
    return text.strip().upper() if text is not None else None


def area_names(ci, cursor, depth=0):
    """The names a work area is reached by and the table it is bound to: (names, table),
    the names those of the variables, parameters and members the expression and the
    references it was initialised from are called, the table the name of the area
    constant (area::PERSDAT) of a select()/area() call it was taken from, or None."""
    names, table = [], None
    cursor = unwrapped(ci, cursor)
    while cursor is not None and depth < 8:
        depth += 1
        if cursor.kind == ci.CursorKind.UNARY_OPERATOR:
            cursor = unwrapped(ci, next(cursor.get_children(), None))
            continue
        if cursor.kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR):
            names.append(cursor.spelling)
            ref = cursor.referenced
            cursor = unwrapped(ci, initializer(ci, ref)) if ref is not None else None
            continue
        if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling in ("select", "area"):
            args = written_arguments(ci, cursor)
            if len(args) == 1:
                table = area_constant(ci, args[0])
        break
    return names, table


def area_constant(ci, cursor, depth=0):
    """The name of the area constant (veq::area::X) an expression stands for, followed
    through constants initialised with one, or None."""
    cursor = unwrapped(ci, cursor)
    if cursor is None or cursor.kind != ci.CursorKind.DECL_REF_EXPR or depth > 8:
        return None
    ref = cursor.referenced
    if ref is None or ref.kind != ci.CursorKind.VAR_DECL:
        return None
    parent = ref.semantic_parent
    if parent is not None and parent.kind == ci.CursorKind.NAMESPACE and parent.spelling == "area":
        return ref.spelling
    return area_constant(ci, initializer(ci, ref), depth + 1)


def same_declaration(ci, one, other):
    """Whether two expressions name the same variable or parameter."""
    a, b = unwrapped(ci, one), unwrapped(ci, other)
    if a is None or b is None or a.referenced is None or b.referenced is None:
        return False
    return a.referenced.get_usr() == b.referenced.get_usr() and a.referenced.get_usr() != ""


def enclosing_function(ci, ancestors):
    """The body's owner a cursor lies in: the nearest function, method, constructor or
    lambda among its ancestors, or None."""
    kinds = (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR,
             ci.CursorKind.DESTRUCTOR, ci.CursorKind.LAMBDA_EXPR, ci.CursorKind.FUNCTION_TEMPLATE,
             ci.CursorKind.CONVERSION_FUNCTION)
    return next((a for a in ancestors if a.kind in kinds), None)


def calls_of(ci, root, names):
    """The calls below `root` of functions called one of `names` (the function a call
    reaches, through a pointer or a reference too)."""
    for c in root.walk_preorder():
        if c.kind == ci.CursorKind.CALL_EXPR:
            target = callee(ci, c)
            if target is not None and target.spelling in names:
                yield c


_FILE_CALLS = {}


def file_calls(ci, cursor, names):
    """Whether the file `cursor` lies in calls a function called one of `names` anywhere in
    the translation unit's parse (looked up once a unit, file and names)."""
    tu, name = cursor.translation_unit, cursor.location.file.name
    key = (id(tu), name, tuple(sorted(names)))
    if key not in _FILE_CALLS:
        _FILE_CALLS[key] = any(next(calls_of(ci, top, names), None) is not None for top in tu.cursor.get_children()
                               if top.location.file is not None and top.location.file.name == name)
    return _FILE_CALLS[key]


def called_name(ci, call):
    """The name of the function a call reaches, and whether the parse knows that function:
    (name, True) for a call resolved (through a pointer or a reference too), (name,
    False) for a call in a template that its argument resolves (a member's of an object
    whose type it gives, the name read from the call's tokens; a function's whose
    overload it picks), (None, False) where neither is known."""
    target = callee(ci, call)
    if target is not None:
        return target.spelling, True
    member = unwrapped(ci, next(call.get_children(), None))
    if member is not None and member.kind == ci.CursorKind.MEMBER_REF_EXPR:
        tokens = [t.spelling for t in member.get_tokens()]
        if len(tokens) >= 3 and tokens[-2] in (".", "->"):
            return tokens[-1], False
    if member is not None and member.kind == ci.CursorKind.DECL_REF_EXPR and member.referenced is not None \
            and member.referenced.kind == ci.CursorKind.OVERLOADED_DECL_REF:
        return member.referenced.spelling, False  # a function's call the template's argument resolves
    return None, False


