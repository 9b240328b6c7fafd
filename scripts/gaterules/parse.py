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


def children(cursor):
    """The cursors right under `cursor`, in their order."""
    return list(cursor.get_children())


def descendants(cursor):
    """The cursors under `cursor`, itself first."""
    stack = [cursor]
    while stack:
        here = stack.pop()
        yield here
        stack.extend(here.get_children())


def operator_of(ci, cursor):
    """The operator of a binary operation ("==", "*", "="; for an overloaded one the
    operator its call names), or None."""
    if cursor.kind == ci.CursorKind.CALL_EXPR:
        return cursor.spelling[8:] if cursor.spelling.startswith("operator") else None
    if cursor.kind not in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR):
        return None
    parts = children(cursor)
    if len(parts) != 2:
        return None
    between = ci.SourceRange.from_locations(parts[0].extent.end, parts[1].extent.start)
    end = parts[0].extent.end.offset
    for token in cursor.translation_unit.get_tokens(extent=between):
        if token.extent.start.offset >= end:
            return token.spelling
    return None


def operands(ci, cursor):
    """What an operation or a call works on as written: a binary operation's two sides, a
    call's object (a member call's) and its arguments, without the defaults the parse
    adds (those name no place in the source)."""
    if cursor.kind in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR):
        return children(cursor)
    if cursor.kind != ci.CursorKind.CALL_EXPR:
        return []
    out = []
    first = next(cursor.get_children(), None)
    if first is not None and first.kind == ci.CursorKind.MEMBER_REF_EXPR:
        out += [c for c in first.get_children() if c.kind.is_expression()]
    out += [a for a in cursor.get_arguments() if a.location.file is not None]
    return out


def name_of_call(ci, call):
    """The name of the function a call reaches (through a pointer or reference too)."""
    target = callee(ci, call)
    return target.spelling if target is not None else call.spelling


def character_text(ci, cursor):
    """The character a character literal (or a constant initialised with one) stands
    for, as a text, or None."""
    cursor = _unwrapped(ci, cursor)
    if cursor is not None and cursor.kind == ci.CursorKind.DECL_REF_EXPR:
        cursor = _unwrapped(ci, initializer(ci, cursor.referenced))
    if cursor is None or cursor.kind != ci.CursorKind.CHARACTER_LITERAL:
        return None
    spelling = "".join(t.spelling for t in cursor.get_tokens())
    m = re.match(r"^(?:u8|[uUL])?'(.*)'$", spelling, re.S)
    return literal_text('"' + m.group(1) + '"') if m else None


class Names:
    """What a gate takes for reading a thing: a member or a variable of one of the names
    (a regular expression over the whole name), a call of a function so named, or a
    field named by a text a call is given (the engine's field names in any case). A
    local variable reads what its initialiser reads, where `through` says so (else a
    local copy is its function's own)."""

    def __init__(self, names="", calls="", fields="", through=True):
        self.through = through
        self.names = re.compile(names) if names else None
        self.calls = re.compile(calls) if calls else None
        self.fields = {f.upper() for f in fields.split()}

    def read_by(self, ci, cursor, skip_calls=(), depth=0):
        """Whether the expression reads one (not within a call of a function named in
        `skip_calls`, whose arguments are that function's to read)."""
        stack = [cursor]
        while stack:
            here = stack.pop()
            kind = here.kind
            if kind in (ci.CursorKind.MEMBER_REF_EXPR, ci.CursorKind.DECL_REF_EXPR):
                if self.names and self.names.fullmatch(here.spelling):
                    return True
                ref = here.referenced
                if (kind == ci.CursorKind.DECL_REF_EXPR and self.through and depth < 4 and ref is not None
                        and ref.kind == ci.CursorKind.VAR_DECL and ref.semantic_parent is not None
                        and ref.semantic_parent.kind in function_kinds(ci)):
                    value = initializer(ci, ref)
                    if value is not None and self.read_by(ci, value, skip_calls, depth + 1):
                        return True
            elif kind == ci.CursorKind.CALL_EXPR:
                name = name_of_call(ci, here)
                if name in skip_calls:
                    continue
                if self.calls and self.calls.fullmatch(name):
                    return True
                if self.fields and any((text_of(ci, a) or "").strip().upper() in self.fields
                                       for a in here.get_arguments()):
                    return True
            stack.extend(here.get_children())
        return False


def function_kinds(ci):
    """The kinds of cursor that are a function's body's owner."""
    return (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR,
            ci.CursorKind.DESTRUCTOR, ci.CursorKind.FUNCTION_TEMPLATE, ci.CursorKind.CONVERSION_FUNCTION,
            ci.CursorKind.LAMBDA_EXPR)


def inside_functions(ctx, pairs):
    """Whether the cursor ctx is at lies in the definition of one of `pairs` (a function's
    qualified name, the file that defines it)."""
    for cursor in ctx.ancestors():
        if cursor.kind in function_kinds(ctx.ci) and cursor.is_definition():
            if (qualified_name(cursor), ctx.relative) in pairs:
                return True
    return False


def pairs_of(text):
    """The pairs of a row's value of words given two by two."""
    words = text.split()
    return {(words[i], words[i + 1]) for i in range(0, len(words) - 1, 2)}


def unwrapped(ci, cursor):
    """The expression under its casts, parentheses and conversions."""
    return _unwrapped(ci, cursor)


def calls_one_of(ci, call, names):
    """Whether a call reaches a function of `names` (qualified names): the function
    named, one a pointer or a reference to it was initialised with, or one given as the
    template argument of the function called."""
    target = callee(ci, call)
    if target is not None and qualified_name(target) in names:
        return True
    head = next(call.get_children(), None)
    if head is None or head.kind == ci.CursorKind.MEMBER_REF_EXPR or not head.kind.is_expression():
        return False
    return any(c.kind == ci.CursorKind.DECL_REF_EXPR and c.referenced is not None
               and qualified_name(c.referenced) in names for c in descendants(head) if c != head)


def text_of(ci, cursor, depth=0):
    """The text an expression stands for, as text_value folds it, and a std::string made
    of a text where clang adds the allocator as a default argument of its constructor
    (std::string("RN"), std::string("RN") + "R"): what the source gives is all that
    counts of a call's arguments."""
    if cursor is None or depth > 12:
        return None
    cursor = _unwrapped(ci, cursor)
    kind = cursor.kind
    if kind == ci.CursorKind.DECL_REF_EXPR:
        return text_of(ci, initializer(ci, cursor.referenced), depth + 1)
    if kind == ci.CursorKind.VAR_DECL:
        return text_of(ci, initializer(ci, cursor), depth + 1)
    if kind == ci.CursorKind.CALL_EXPR:
        args = [c for c in cursor.get_children() if c.kind.is_expression() and c.location.file is not None]
        if cursor.spelling == "operator+":
            parts = [a for a in args if not (_unwrapped(ci, a).kind == ci.CursorKind.DECL_REF_EXPR
                                             and _unwrapped(ci, a).spelling == "operator+")]
            values = [text_of(ci, a, depth + 1) for a in parts]
            return "".join(values) if len(values) == 2 and None not in values else None
        if cursor.spelling in ("basic_string", "basic_string_view") and len(args) == 1:
            return text_of(ci, args[0], depth + 1)
    return text_value(ci, cursor, depth)
