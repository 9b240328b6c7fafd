"""What the gates' kinds share in reading clang's parse, one function a purpose: the text
an expression stands for as the compiler folds it (text_value), a field's name as the
engine takes it (field_name), the expression under clang's wrappers (unwrapped), the
function a call reaches and its name (callee, called_name), a call's arguments as the
source writes them (written_arguments) and as its function's parameters get them
(parameters_given). The checker's walk shows a kind every cursor, those below a part
that lies in no file (a conversion clang made, a default argument) too: no kind walks a
subtree again to find one."""
import ctypes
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
        return _as_spelled(m.group("raw"))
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
    return _as_spelled("".join(out))


def _as_spelled(text):
    """A literal's text as its file spells it: clang gives a character past ASCII as the
    octal escapes of its UTF-8 bytes ("gel\\303\\266scht"), read above a byte a character."""
    try:
        return text.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return text


WRAPPERS = ("UNEXPOSED_EXPR", "PAREN_EXPR", "CSTYLE_CAST_EXPR", "CXX_FUNCTIONAL_CAST_EXPR", "CXX_STATIC_CAST_EXPR",
            "CXX_CONST_CAST_EXPR", "CXX_REINTERPRET_CAST_EXPR")
"""The names of the cursor kinds clang wraps an expression in: casts, parentheses, the
conversions it makes."""


def unwrapped(ci, cursor):
    """The expression under the casts, parentheses and conversions clang wraps it in."""
    while cursor is not None and kind_of(cursor) is not None and cursor.kind.name in WRAPPERS:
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


def _carried(ci, cursor):
    """The expression a text is carried on from where `cursor` only hands it on as a text:
    the std::string a conversion (to the std::string_view a parameter takes), c_str() or
    data() is called on; the one argument the source gives a std::string's or a
    std::string_view's constructor (clang adds the allocator as a default argument, which
    lies in no file); what a functional cast or a braced list holds alone. None for any
    other expression."""
    kind = kind_of(cursor)
    if kind == ci.CursorKind.CALL_EXPR:
        ref = cursor.referenced
        if ((ref is not None and ref.kind == ci.CursorKind.CONVERSION_FUNCTION)
                or cursor.spelling.startswith("operator basic_string") or cursor.spelling in ("c_str", "data")):
            return member_object(ci, cursor)
        if cursor.spelling in ("basic_string", "basic_string_view"):
            given = written_arguments(ci, cursor)
            return given[0] if len(given) == 1 else None
        return None
    if kind in (ci.CursorKind.INIT_LIST_EXPR, ci.CursorKind.CXX_FUNCTIONAL_CAST_EXPR):
        inner = [c for c in cursor.get_children() if c.kind.is_expression()]
        return inner[0] if len(inner) == 1 else None
    return None


def text_value(ci, cursor, depth=0):
    """The text an expression stands for as far as the compiler could fold it: a string
    literal (adjacent ones folded, a character past ASCII as the source spells it), a
    constant or variable initialised with one, a std::string or std::string_view made of
    one (std::string("RN"), a functional cast, a braced list), one converted to the
    std::string_view or the const char* a parameter takes (c_str(), data()), texts joined
    by +. None where the text is made at run time (a variable assigned after its
    declaration counts as what it was initialised with: a rule's field name is no
    variable's)."""
    if cursor is None or depth > 12:
        return None
    cursor = unwrapped(ci, cursor)
    kind = kind_of(cursor)
    if kind == ci.CursorKind.STRING_LITERAL:
        return literal_text(cursor.spelling)
    if kind == ci.CursorKind.DECL_REF_EXPR:
        return text_value(ci, initializer(ci, cursor.referenced), depth + 1)
    if kind == ci.CursorKind.VAR_DECL:
        return text_value(ci, initializer(ci, cursor), depth + 1)
    if kind == ci.CursorKind.CALL_EXPR and cursor.spelling == "operator+":
        values = [text_value(ci, a, depth + 1) for a in written_arguments(ci, cursor)]
        return "".join(values) if len(values) == 2 and None not in values else None
    return text_value(ci, _carried(ci, cursor), depth + 1)


def callee(ci, call):
    """The function a call reaches: the function named, or the one a pointer or a
    reference to a function was initialised with. None where the parse names none."""
    ref = call.referenced
    seen = 0
    while ref is not None and ref.kind == ci.CursorKind.VAR_DECL and seen < 8:
        value = unwrapped(ci, initializer(ci, ref))
        while value is not None and value.kind == ci.CursorKind.UNARY_OPERATOR:
            value = unwrapped(ci, next(value.get_children(), None))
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


def written_arguments(ci, call):
    """A call's arguments as the source writes them: without the default arguments clang
    fills in (a std::string's allocator), which lie nowhere in a file."""
    return [a for a in call.get_arguments() if a.location.file is not None]


def field_name(text):
    """A field's or an index's name as the engine finds it: in any case, the blanks around
    it dropped (" rnr ", "Rnr" are RNR)."""
    return text.strip(" ").upper() if text is not None else None


def int_value(ci, cursor, depth=0):
    """The whole number an expression stands for: a literal, a constant or variable
    initialised with one, or None."""
    if cursor is None or depth > 12:
        return None
    cursor = unwrapped(ci, cursor)
    if cursor.kind == ci.CursorKind.INTEGER_LITERAL:
        tokens = [t.spelling for t in cursor.get_tokens()]
        try:
            return int(tokens[0].rstrip("uUlL"), 0) if tokens else None
        except ValueError:
            return None
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR:
        return int_value(ci, initializer(ci, cursor.referenced), depth + 1)
    return None


def member_object(ci, call):
    """The object a member function is called on (a pointer's object for ->), or None for
    a free function's call."""
    first = unwrapped(ci, next(iter(call.get_children()), None))
    if first is not None and first.kind == ci.CursorKind.MEMBER_REF_EXPR:
        return next(iter(first.get_children()), None)
    return None


def _under_conversions(ci, cursor):
    """An expression under what only carries it on as a text (_carried: a text made a
    string_view, a std::string made of it) and the wrappers clang puts around it."""
    for _ in range(8):
        cursor = unwrapped(ci, cursor)
        inner = _carried(ci, cursor)
        if inner is None:
            return cursor
        cursor = inner
    return cursor


def named_field(ci, argument, fields, members=(), positions=("fieldPos",), depth=0):
    """The field an argument names, where it is one of `fields` (a compiled regular
    expression over upper-case names, or None): a text naming it as the engine finds it,
    its position (a call of one of `positions`, fieldPos, given its name), or a variable
    initialised with either; or the member of `members` it reads (a document kind's
    numberField, whatever its value). None where it names none of them."""
    if argument is None or depth > 6:
        return None
    if fields is not None:
        name = field_name(text_value(ci, argument))
        if name is not None and fields.fullmatch(name):
            return name
    value = _under_conversions(ci, argument)
    if value is None:
        return None
    if value.kind == ci.CursorKind.MEMBER_REF_EXPR and value.spelling in members:
        return value.spelling
    if value.kind == ci.CursorKind.CALL_EXPR and called_name(ci, value) in positions:
        return next((n for n in (named_field(ci, a, fields, members, positions, depth + 1)
                                 for a in written_arguments(ci, value)) if n), None)
    if value.kind == ci.CursorKind.DECL_REF_EXPR:
        return named_field(ci, initializer(ci, value.referenced), fields, members, positions, depth + 1)
    return None


def reads_field(ci, call, calls, fields, members=()):
    """The field a call of one of `calls` (fieldGet, fieldText) names in an argument, or None."""
    if call.kind != ci.CursorKind.CALL_EXPR or call.spelling not in calls:
        return None
    return next((n for n in (named_field(ci, a, fields, members) for a in written_arguments(ci, call)) if n), None)


def called_name(ci, call):
    """The name of the function a call reaches (callee: through a pointer or a reference to
    it too), else its spelling, or, where the callee depends on a template's parameters
    (`a.fieldPut(…)` over an `A& a`, clang naming no function), the member or function as
    the call spells it (the last name before its arguments)."""
    target = callee(ci, call)
    if target is not None:
        return target.spelling
    if call.spelling:
        return call.spelling
    head = next(call.get_children(), None)
    if head is None:
        return ""
    names = [t.spelling for t in head.get_tokens() if t.kind.name == "IDENTIFIER"]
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


def parameters_given(ci, call):
    """The arguments a call gives its function's parameters, in their order (defaults
    too): a member call's object and a member operator's left side are none (a lambda
    called, `read(x)`, gives x). written_arguments is what the source writes."""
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


def operator_of(ci, cursor):
    """The operator of a binary operation ("==", "*", "="; for an overloaded one the
    operator its call names), or None."""
    if cursor.kind == ci.CursorKind.CALL_EXPR:
        return cursor.spelling[8:] if cursor.spelling.startswith("operator") else None
    if cursor.kind not in (ci.CursorKind.BINARY_OPERATOR, ci.CursorKind.COMPOUND_ASSIGNMENT_OPERATOR):
        return None
    parts = list(cursor.get_children())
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
        return list(cursor.get_children())
    if cursor.kind != ci.CursorKind.CALL_EXPR:
        return []
    out = []
    first = next(cursor.get_children(), None)
    if first is not None and first.kind == ci.CursorKind.MEMBER_REF_EXPR:
        out += [c for c in first.get_children() if c.kind.is_expression()]
    out += [a for a in cursor.get_arguments() if a.location.file is not None]
    return out


def character_text(ci, cursor):
    """The character a character literal (or a constant initialised with one) stands
    for, as a text, or None."""
    cursor = unwrapped(ci, cursor)
    if cursor is not None and cursor.kind == ci.CursorKind.DECL_REF_EXPR:
        cursor = unwrapped(ci, initializer(ci, cursor.referenced))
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
                name = called_name(ci, here)
                if name in skip_calls:
                    continue
                if self.calls and self.calls.fullmatch(name):
                    return True
                if self.fields and any(field_name(text_value(ci, a)) in self.fields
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
               and qualified_name(c.referenced) in names for c in head.walk_preorder() if c != head)


def evaluated(ci, cursor):
    """The number an expression stands for where the compiler folds it to a constant (a
    literal, a constant, flags joined by |): an int, or a float where the constant is one;
    else None. libclang's own evaluation (clang_Cursor_Evaluate), which the binding leaves
    out."""
    lib = ci.conf.lib
    if not getattr(lib, "_veq_evaluate", False):
        lib.clang_Cursor_Evaluate.argtypes = [ci.Cursor]
        lib.clang_Cursor_Evaluate.restype = ctypes.c_void_p
        lib.clang_EvalResult_getKind.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getKind.restype = ctypes.c_int
        lib.clang_EvalResult_getAsLongLong.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getAsLongLong.restype = ctypes.c_longlong
        lib.clang_EvalResult_getAsDouble.argtypes = [ctypes.c_void_p]
        lib.clang_EvalResult_getAsDouble.restype = ctypes.c_double
        lib.clang_EvalResult_dispose.argtypes = [ctypes.c_void_p]
        lib._veq_evaluate = True
    cursor = unwrapped(ci, cursor)
    if cursor is None or not cursor.kind.is_expression():
        return None
    result = lib.clang_Cursor_Evaluate(cursor)
    if not result:
        return None
    try:
        kind = lib.clang_EvalResult_getKind(result)
        if kind == 1:  # CXEval_Int
            return lib.clang_EvalResult_getAsLongLong(result)
        if kind == 2:  # CXEval_Float
            return lib.clang_EvalResult_getAsDouble(result)
        return None
    finally:
        lib.clang_EvalResult_dispose(result)


def folded_integer(ci, cursor):
    """The integer an expression stands for where the compiler folds it to one (evaluated),
    else None."""
    value = evaluated(ci, cursor)
    return value if isinstance(value, int) else None
