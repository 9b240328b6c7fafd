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


def arguments(ci, call):
    """The arguments a call hands its function, as written: a member call's object and an
    operator call's left side are no argument (a lambda called, `read(x)`, hands x)."""
    args = list(call.get_arguments())
    ref = call.referenced
    if (args and ref is not None and ref.kind == ci.CursorKind.CXX_METHOD
            and len(args) == len(list(ref.get_arguments())) + 1):
        return args[1:]
    return args


def holds(ci, cursor, test, follow=None, depth=0):
    """Whether an expression holds a part `test` accepts: itself or any part of it, or the
    value a variable it names was initialised with (a reference, a pointer, a local copy
    of it: `const std::string& t = it.buffer;`), of each variable `follow` accepts where
    it is given."""
    if cursor is None or depth > 6:
        return False
    todo = [cursor]
    while todo:
        c = todo.pop()
        kind = kind_of(c)
        if kind is None:
            continue
        if test(c):
            return True
        if kind == ci.CursorKind.DECL_REF_EXPR:
            ref = c.referenced
            if (ref is not None and ref.kind == ci.CursorKind.VAR_DECL and (follow is None or follow(ref))
                    and holds(ci, initializer(ci, ref), test, follow, depth + 1)):
                return True
        if kind != ci.CursorKind.LAMBDA_EXPR:
            todo.extend(c.get_children())
    return False


def parameter_index(ci, parameter):
    """The position of a function's or a lambda's parameter, or None."""
    function = parameter.semantic_parent
    if function is None:
        return None
    usr = parameter.get_usr()
    for i, p in enumerate(c for c in function.get_children() if c.kind == ci.CursorKind.PARM_DECL):
        if p.get_usr() == usr:
            return i
    return None


_CALLS = {}


def _place(cursor):
    loc = cursor.location
    return (loc.file.name if loc.file else None, loc.line, loc.column)


def calls_of(ci, function):
    """The calls in its translation unit, outside the system's headers, of a function, a
    template (by its instantiations) or a lambda's operator(), by where the function is
    defined; the unit is read once."""
    tu = function.translation_unit
    key = id(tu)
    if key not in _CALLS:
        _CALLS.clear()
        found = {}
        todo = [c for c in tu.cursor.get_children()
                if c.location.file is not None and not c.location.file.name.startswith("/usr/")]
        while todo:
            c = todo.pop()
            if kind_of(c) == ci.CursorKind.CALL_EXPR:
                ref = c.referenced
                target = ref.get_definition() if ref is not None else None
                if target is not None:
                    found.setdefault(_place(target), []).append(c)
            todo.extend(c.get_children())
        _CALLS[key] = (tu, found)
    definition = function.get_definition() or function
    return _CALLS[key][1].get(_place(definition), [])


def kind_of(cursor):
    """A cursor's kind, or None for one this binding does not know (a construct of a
    later C++ than its own)."""
    try:
        return cursor.kind
    except ValueError:
        return None


def unshown_calls(ci, call):
    """The calls inside a call that the checker's walk does not show: those below a part
    of it that stands nowhere in a file (the member of an implicit conversion,
    `xb::val(fieldText(a, "X"))` converting the text to a std::string_view), whose parts
    it does not enter. A kind that looks at calls looks at these with the call."""
    found = []
    todo = [c for c in call.get_children() if c.location.file is None]
    while todo:
        c = todo.pop()
        if kind_of(c) == ci.CursorKind.CALL_EXPR and c.location.file is not None:
            found.append(c)
        todo.extend(c.get_children())
    return found


def folded_text(ci, cursor, depth=0):
    """text_value, and a text that std::string makes with its default allocator (the
    allocator an argument that stands nowhere): `std::string("RN") + "R"` is "RNR"."""
    if cursor is None or depth > 12:
        return None
    cursor = _unwrapped(ci, cursor)
    kind = kind_of(cursor)
    if kind == ci.CursorKind.DECL_REF_EXPR:
        return folded_text(ci, initializer(ci, cursor.referenced), depth + 1)
    if kind == ci.CursorKind.CALL_EXPR:
        ref = cursor.referenced
        if ref is not None and ref.kind == ci.CursorKind.CONVERSION_FUNCTION:
            member = next(iter(cursor.get_children()), None)  # a std::string taken as a std::string_view
            return folded_text(ci, next(iter(member.get_children()), None) if member is not None else None, depth + 1)
        args = [c for c in cursor.get_children() if c.kind.is_expression() and c.location.file is not None]
        if cursor.spelling == "operator+":
            parts = [a for a in args if not (_unwrapped(ci, a).kind == ci.CursorKind.DECL_REF_EXPR
                                              and _unwrapped(ci, a).spelling == "operator+")]
            values = [folded_text(ci, a, depth + 1) for a in parts]
            return "".join(values) if len(values) == 2 and None not in values else None
        if cursor.spelling in ("basic_string", "basic_string_view") and len(args) == 1:
            return folded_text(ci, args[0], depth + 1)
    return text_value(ci, cursor, depth)


def unwrapped(ci, cursor):
    """The expression under the casts, parentheses and conversions clang wraps it in."""
    return _unwrapped(ci, cursor)
