"""What the kinds over a table's areas and fields (the number lookups, the stock's and
the bookings' writes, the booking batches, the printouts' names) read of clang's parse
beside gaterules/parse.py: a field's name folded as the engine takes it, an area bound to
its table, the calls below a cursor, a constant clang evaluates."""

from gaterules.parse import _unwrapped, callee, initializer, text_value


def folded_text(ci, cursor, depth=0):
    """text_value, with a std::string made of a text where the parse gives its allocator as
    an argument (std::string("RN")), a std::string taken as a std::string_view, and the
    texts of a + joined however they are made."""
    cursor = _unwrapped(ci, cursor)
    if cursor is None or depth > 12:
        return None
    if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling == "operator+":
        values = [folded_text(ci, a, depth + 1) for a in cursor.get_arguments()]
        return "".join(values) if len(values) == 2 and None not in values else None
    if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling in ("basic_string", "basic_string_view"):
        args = arguments(ci, cursor)
        return folded_text(ci, args[0], depth + 1) if len(args) == 1 else None
    if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling.startswith("operator basic_string"):
        return folded_text(ci, member_object(ci, cursor), depth + 1)
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR and cursor.referenced is not None \
            and cursor.referenced.kind == ci.CursorKind.VAR_DECL:
        return folded_text(ci, initializer(ci, cursor.referenced), depth + 1)
    return text_value(ci, cursor, depth)


def field_text(ci, cursor):
    """A field's name as an expression gives it, as the engine takes it (any case, blanks
    around it): the folded text trimmed and in capitals, or None."""
    text = folded_text(ci, cursor)
    return text.strip().upper() if text is not None else None


def subtree(cursor):
    """The cursor and every cursor below it."""
    stack = [cursor]
    while stack:
        c = stack.pop()
        yield c
        stack.extend(c.get_children())


def arguments(ci, call):
    """A call's arguments as written (a default argument left out), the object of an
    operator's call first."""
    return [a for a in call.get_arguments() if a.location.line != 0]


def constant(ci, cursor):
    """The value of a constant expression (an integer, a bool as 0 or 1), or None: asked of
    clang, so that a literal from a macro's expansion is read too."""
    import ctypes
    lib = ci.conf.lib
    if not getattr(lib, "_veq_evaluate", False):
        lib.clang_Cursor_Evaluate.argtypes = [ci.Cursor]
        lib.clang_Cursor_Evaluate.restype = ctypes.c_void_p
        lib.clang_EvalResult_getKind.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getKind.restype = ctypes.c_int
        lib.clang_EvalResult_getAsLongLong.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getAsLongLong.restype = ctypes.c_longlong
        lib.clang_EvalResult_dispose.argtypes = [ctypes.c_void_p]
        lib._veq_evaluate = True
    cursor = _unwrapped(ci, cursor)
    if cursor is None or not cursor.kind.is_expression():
        return None
    result = lib.clang_Cursor_Evaluate(cursor)
    if not result:
        return None
    try:
        return lib.clang_EvalResult_getAsLongLong(result) if lib.clang_EvalResult_getKind(result) == 1 else None
    finally:
        lib.clang_EvalResult_dispose(result)


def member_object(ci, call):
    """The object a member function is called on (`a` of `a.seek(…)`, `p` of `p->seek(…)`),
    or None."""
    first = next(call.get_children(), None)
    first = _unwrapped(ci, first)
    if first is None or first.kind != ci.CursorKind.MEMBER_REF_EXPR:
        return None
    return next(first.get_children(), None)


def area_names(ci, cursor, depth=0):
    """The names a work area is reached by and the table it is bound to: (names, table),
    the names those of the variables, parameters and members the expression and the
    references it was initialised from are called, the table the name of the area
    constant (area::PERSDAT) of a select()/area() call it was taken from, or None."""
    names, table = [], None
    cursor = _unwrapped(ci, cursor)
    while cursor is not None and depth < 8:
        depth += 1
        if cursor.kind == ci.CursorKind.UNARY_OPERATOR:
            cursor = _unwrapped(ci, next(cursor.get_children(), None))
            continue
        if cursor.kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR):
            names.append(cursor.spelling)
            ref = cursor.referenced
            cursor = _unwrapped(ci, initializer(ci, ref)) if ref is not None else None
            continue
        if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling in ("select", "area"):
            args = arguments(ci, cursor)
            if len(args) == 1:
                table = area_constant(ci, args[0])
        break
    return names, table


def area_constant(ci, cursor, depth=0):
    """The name of the area constant (veq::area::X) an expression stands for, followed
    through constants initialised with one, or None."""
    cursor = _unwrapped(ci, cursor)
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
    a, b = _unwrapped(ci, one), _unwrapped(ci, other)
    if a is None or b is None or a.referenced is None or b.referenced is None:
        return False
    return a.referenced.get_usr() == b.referenced.get_usr() and a.referenced.get_usr() != ""


def binary_operator(cursor):
    """The operator of a binary expression ("<", ">=", "+")."""
    children = list(cursor.get_children())
    if len(children) != 2:
        return None
    end = children[0].extent.end.offset
    for t in cursor.get_tokens():
        if t.extent.start.offset >= end:
            return t.spelling
    return None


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
    for c in subtree(root):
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
    member = _unwrapped(ci, next(call.get_children(), None))
    if member is not None and member.kind == ci.CursorKind.MEMBER_REF_EXPR:
        tokens = [t.spelling for t in member.get_tokens()]
        if len(tokens) >= 3 and tokens[-2] in (".", "->"):
            return tokens[-1], False
    if member is not None and member.kind == ci.CursorKind.DECL_REF_EXPR and member.referenced is not None \
            and member.referenced.kind == ci.CursorKind.OVERLOADED_DECL_REF:
        return member.referenced.spelling, False  # a function's call the template's argument resolves
    return None, False


def unwrapped(ci, cursor):
    """The expression under the casts, parentheses and conversions clang wraps it in (for
    the kinds' modules)."""
    return _unwrapped(ci, cursor)
