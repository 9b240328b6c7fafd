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


class _Below:
    """A kind's context for a cursor the walk of the translation unit does not show: its
    ancestors run through the cursors between it and the one shown."""

    def __init__(self, ctx, chain):
        self.ci, self.relative = ctx.ci, ctx.relative
        self._ctx, self._chain = ctx, chain

    def ancestors(self):
        return iter(self._chain)

    def allowed(self, gate):
        return self._ctx.allowed(gate)

    def note(self, cursor, text):
        self._ctx.note(cursor, text)


def unshown(ctx, cursor, kinds):
    """The cursors of `kinds` below a child of `cursor` that clang gives no location (the
    member reference of an implicit conversion, `operator basic_string_view`, under which
    an argument converted so stands): the walk of the translation unit passes over such a
    child and all below it. Each comes with a context whose ancestors() run through the
    cursors above it up to `cursor` and on as ctx's do."""
    above = [cursor, *ctx.ancestors()]
    stack = [(c, above) for c in cursor.get_children() if c.location.file is None]
    while stack:
        here, chain = stack.pop()
        if here.kind.name in kinds and here.location.file is not None:
            yield here, _Below(ctx, chain)
        stack.extend((c, [here, *chain]) for c in here.get_children())


def _default_allocator(ci, cursor):
    """Whether the argument is the allocator a std::string's constructor is handed by
    default (clang gives it no location)."""
    return cursor.location.file is None and "allocator" in cursor.type.spelling


def folded_text(ci, cursor, depth=0):
    """text_value(), also where a std::string is made of a literal and the parse hands its
    constructor the default allocator beside it (libstdc++'s std::string("PERS"), alone or
    in a join: std::string("PERS") + "NR"), and a std::string converted to the
    std::string_view a parameter takes."""
    value = text_value(ci, cursor)
    if value is not None or cursor is None or depth > 12:
        return value
    cursor = _unwrapped(ci, cursor)
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR:
        return folded_text(ci, initializer(ci, cursor.referenced), depth + 1)
    if cursor.kind != ci.CursorKind.CALL_EXPR:
        return None
    args = [c for c in cursor.get_children() if c.kind.is_expression() and not _default_allocator(ci, c)]
    if cursor.spelling == "operator basic_string_view" and args and args[0].kind == ci.CursorKind.MEMBER_REF_EXPR:
        return folded_text(ci, next(args[0].get_children(), None), depth + 1)
    if cursor.spelling == "operator+":
        parts = [a for a in args if _unwrapped(ci, a).kind != ci.CursorKind.DECL_REF_EXPR
                 or _unwrapped(ci, a).spelling != "operator+"]
        values = [folded_text(ci, a, depth + 1) for a in parts]
        return "".join(values) if len(values) == 2 and None not in values else None
    if cursor.spelling in ("basic_string", "basic_string_view") and len(args) == 1:
        return folded_text(ci, args[0], depth + 1)
    return None


def called_name(ci, call):
    """The name of the function a call calls: its spelling, or, where the callee depends on
    a template's parameters (`a.fieldPut(…)` over an `A& a`, clang naming no function), the
    member or function as the call spells it (the last name before its arguments)."""
    if call.spelling:
        return call.spelling
    callee = next(call.get_children(), None)
    if callee is None:
        return ""
    names = [t.spelling for t in callee.get_tokens() if t.kind.name == "IDENTIFIER"]
    return names[-1] if names else ""


def overloads(ci, call):
    """The functions a call in a template may call where clang names none yet: those its
    callee's name finds (an overloaded name's declarations)."""
    found = []
    for c in call.walk_preorder():
        if c.kind == ci.CursorKind.OVERLOADED_DECL_REF:
            found += [ci.conf.lib.clang_getOverloadedDecl(c, i)
                      for i in range(ci.conf.lib.clang_getNumOverloadedDecls(c))]
            break
    return found
