"""What the gates' kinds share in reading clang's parse: the text an expression stands
for, as the compiler folds it, and the function a call reaches."""
import re

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "a": "\a", "b": "\b",
            "f": "\f", "v": "\v", "?": "?"}
_LITERAL = re.compile(r'^(?:u8|[uUL])?(?:R"(?P<delim>[^(]*)\((?P<raw>.*)\)(?P=delim)"|"(?P<text>.*)")$', re.S)


def literal_text(spelling):
    """The text a string literal's spelling stands for (clang gives adjacent literals as
    one, "RN" "R" as "RNR"), or None for what is no string literal."""
    m = _LITERAL.match(spelling)
    if not m:
        return None
    if m.group("raw") is not None:
        return m.group("raw")
    body, out, i = m.group("text"), [], 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            nxt = body[i + 1]
            if nxt == "x":
                digits = re.match(r"[0-9a-fA-F]+", body[i + 2:])
                if digits:
                    out.append(chr(int(digits.group(0), 16)))
                    i += 2 + len(digits.group(0))
                    continue
            if nxt in "01234567":
                digits = re.match(r"[0-7]{1,3}", body[i + 1:]).group(0)
                out.append(chr(int(digits, 8)))
                i += 1 + len(digits)
                continue
            out.append(_ESCAPES.get(nxt, nxt))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def _unwrapped(ci, cursor):
    """The expression under the casts, parentheses and conversions clang wraps it in."""
    wrappers = (ci.CursorKind.UNEXPOSED_EXPR, ci.CursorKind.PAREN_EXPR, ci.CursorKind.CSTYLE_CAST_EXPR,
                ci.CursorKind.CXX_FUNCTIONAL_CAST_EXPR, ci.CursorKind.CXX_STATIC_CAST_EXPR,
                ci.CursorKind.CXX_CONST_CAST_EXPR)
    while cursor is not None and cursor.kind in wrappers:
        children = [c for c in cursor.get_children() if c.kind not in (ci.CursorKind.TYPE_REF,
                                                                      ci.CursorKind.NAMESPACE_REF,
                                                                      ci.CursorKind.TEMPLATE_REF)]
        if len(children) != 1:
            return cursor
        cursor = children[0]
    return cursor


def initializer(ci, declaration):
    """The expression a variable is initialised with, or None."""
    if declaration is None or declaration.kind != ci.CursorKind.VAR_DECL:
        return None
    children = [c for c in declaration.get_children()
                if c.kind.is_expression() or c.kind == ci.CursorKind.INIT_LIST_EXPR]
    return children[-1] if children else None


def text_value(ci, cursor, depth=0):
    """The text an expression stands for as far as the compiler could fold it: a string
    literal (adjacent ones folded), a constant or variable initialised with one, a
    std::string or std::string_view made of one, texts joined by +. None where the text
    is made at run time (a variable assigned after its declaration counts as what it was
    initialised with: a rule's field name is no variable's)."""
    if cursor is None or depth > 12:
        return None
    cursor = _unwrapped(ci, cursor)
    kind = cursor.kind
    if kind == ci.CursorKind.STRING_LITERAL:
        return literal_text(cursor.spelling)
    if kind == ci.CursorKind.DECL_REF_EXPR:
        ref = cursor.referenced
        return text_value(ci, initializer(ci, ref), depth + 1)
    if kind == ci.CursorKind.VAR_DECL:
        return text_value(ci, initializer(ci, cursor), depth + 1)
    if kind in (ci.CursorKind.CALL_EXPR, ci.CursorKind.INIT_LIST_EXPR):
        args = [c for c in cursor.get_children() if c.kind.is_expression()]
        if kind == ci.CursorKind.CALL_EXPR and cursor.spelling == "operator+":
            parts = [a for a in args if _unwrapped(ci, a).spelling != "operator+"
                     or _unwrapped(ci, a).kind != ci.CursorKind.DECL_REF_EXPR]
            values = [text_value(ci, a, depth + 1) for a in parts]
            return "".join(values) if len(values) == 2 and None not in values else None
        if kind == ci.CursorKind.INIT_LIST_EXPR or cursor.spelling in ("basic_string", "basic_string_view"):
            return text_value(ci, args[0], depth + 1) if len(args) == 1 else None
    return None


def callee(ci, call):
    """The function a call reaches: the function named, or the one a pointer or a
    reference to a function was initialised with. None where the parse names none."""
    ref = call.referenced
    seen = 0
    while ref is not None and ref.kind == ci.CursorKind.VAR_DECL and seen < 8:
        value = _unwrapped(ci, initializer(ci, ref))
        while value is not None and value.kind == ci.CursorKind.UNARY_OPERATOR:
            value = _unwrapped(ci, next(value.get_children(), None))
        ref = value.referenced if value is not None else None
        seen += 1
    return ref


def qualified_name(cursor):
    """A declaration's name with its namespaces and classes ("os::openSharedFile")."""
    parts = []
    while cursor is not None and cursor.kind.name != "TRANSLATION_UNIT":
        if cursor.spelling:
            parts.append(cursor.spelling)
        cursor = cursor.semantic_parent
    return "::".join(reversed(parts))


def folded_integer(ci, cursor):
    """The integer an expression stands for where the compiler folds it to a constant (a
    literal, a constant, flags joined by |), else None: libclang's own evaluation
    (clang_Cursor_Evaluate), which the binding leaves out."""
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
    if cursor is None:
        return None
    result = lib.clang_Cursor_Evaluate(cursor)
    if not result:
        return None
    try:
        return lib.clang_EvalResult_getAsLongLong(result) if lib.clang_EvalResult_getKind(result) == 1 else None
    finally:
        lib.clang_EvalResult_dispose(result)


def argument_text(ci, cursor, depth=0):
    """The text an argument stands for (text_value), with a std::string made of a literal
    however it is made: a parameter's or a temporary's constructor call carries the
    allocator's default argument, which text_value does not take; texts joined by + of
    such parts, and a variable initialised with one, too."""
    text = text_value(ci, cursor)
    if text is not None or cursor is None or depth > 12:
        return text
    node = _unwrapped(ci, cursor)
    if node.kind == ci.CursorKind.DECL_REF_EXPR:
        return argument_text(ci, initializer(ci, node.referenced), depth + 1)
    args = [c for c in node.get_children() if c.kind.is_expression()]
    if node.kind == ci.CursorKind.CALL_EXPR and node.spelling == "operator+":
        parts = [a for a in args if _unwrapped(ci, a).kind != ci.CursorKind.DECL_REF_EXPR
                 or _unwrapped(ci, a).spelling != "operator+"]
        values = [argument_text(ci, a, depth + 1) for a in parts]
        return "".join(values) if len(values) == 2 and None not in values else None
    if node.kind == ci.CursorKind.CALL_EXPR and node.spelling == "basic_string" and args \
            and all("allocator" in a.type.spelling for a in args[1:]):
        return argument_text(ci, args[0], depth + 1)
    return None
