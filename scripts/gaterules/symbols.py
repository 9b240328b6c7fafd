"""A gate over declarations by the names a reader writes them with, the library's own
included: a function of the C library ("::chmod"), one of a namespace
("std::filesystem::permissions"), a class in lower case and its typedefs
("std::basic_ofstream", "std::ofstream"), a member of a class ("QFile::copy"), a class with
all its members ("QSaveFile"). A use is what clang resolves to one of them: a call, a
pointer or a reference to it, a template argument, a type named (a variable's, a
parameter's, a base's, an alias's), a constructor called, a using declaration, a macro's
expansion; a typedef counts as what it names (std::ofstream as std::basic_ofstream<char>),
a member of a template's specialization as the template's, and the library's inline
namespaces (std::__cxx11) are left out of a name. A macro's definition that names one by
its tokens is one too (a qualified name's last part after "::", a class's own name
anywhere, a function of the C library before "(" or after "&" or "::").

A row:   guards:  qualified names, "::name" for a function of the C library (the
                  program's own global functions of that name are not it); a class
                  guards its members with it"""
KEYS = ("guards",)
KINDS = ("DECL_REF_EXPR", "MEMBER_REF_EXPR", "CALL_EXPR", "TYPE_REF", "TEMPLATE_REF", "OVERLOADED_DECL_REF",
         "USING_DECLARATION", "MACRO_DEFINITION")


def prepare(gate):
    gate["guards"] = gate.get("guards", "").split()
    gate["seen"] = {}


def library_name(cursor):
    """A declaration's qualified name as a reader writes it: without the inline namespaces
    of a library's versions (their names begin with "__"), a specialization by its
    template's name; a function of the C library (declared with its linkage, whose
    compiler's name is its name alone) as "::chmod", a global one of the program's own
    without the "::"."""
    if cursor.kind.name == "FUNCTION_DECL" and cursor.get_usr() == f"c:@F@{cursor.spelling}":
        return "::" + cursor.spelling
    parts = []
    while cursor is not None and cursor.kind.name != "TRANSLATION_UNIT":
        name = cursor.spelling
        if name and not (cursor.kind.name == "NAMESPACE" and name.startswith("__")):
            parts.append(name.split("<")[0])
        cursor = cursor.semantic_parent
    return "::".join(reversed(parts))


_FUNCTIONS = ("FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "FUNCTION_TEMPLATE", "LAMBDA_EXPR",
              "CONVERSION_FUNCTION")


def _local(declaration):
    """Whether a declaration is a function's own (a parameter, a local variable): no
    member of what a gate guards."""
    parent = declaration.semantic_parent
    while parent is not None and parent.kind.name != "TRANSLATION_UNIT":
        if parent.kind.name in _FUNCTIONS:
            return True
        parent = parent.semantic_parent
    return False


def _named(ci, declaration):
    """The names a declaration is reached by: its own, and where it is a typedef or an
    alias, those of what it names; none for a function's own declarations."""
    if _local(declaration):
        return []
    names, seen = [], 0
    while declaration is not None and seen < 8:
        names.append(library_name(declaration))
        if declaration.kind not in (ci.CursorKind.TYPEDEF_DECL, ci.CursorKind.TYPE_ALIAS_DECL):
            break
        declaration = declaration.underlying_typedef_type.get_canonical().get_declaration()
        if declaration.kind == ci.CursorKind.NO_DECL_FOUND:
            break
        seen += 1
    return names


def _guard_of(gate, name):
    return next((g for g in gate["guards"] if name == g or name.startswith(g + "::")), None)


def _hit(ci, gate, declaration):
    usr = declaration.get_usr() or library_name(declaration)
    seen = gate["seen"]
    if usr not in seen:
        seen[usr] = next((g for n in _named(ci, declaration) for g in [_guard_of(gate, n)] if g), None)
    return seen[usr]


def _referenced(ci, cursor):
    if cursor.kind == ci.CursorKind.OVERLOADED_DECL_REF:
        lib = ci.conf.lib
        return [lib.clang_getOverloadedDecl(cursor, i) for i in range(lib.clang_getNumOverloadedDecls(cursor))]
    ref = cursor.referenced
    return [ref] if ref is not None else []


def _macro_names(ctx, cursor, gate):
    tokens = [t.spelling for t in cursor.get_tokens()][1:]
    for guard in gate["guards"]:
        last = guard.split("::")[-1]
        for i, token in enumerate(tokens):
            if token != last:
                continue
            before = tokens[i - 1] if i > 0 else ""
            after = tokens[i + 1] if i + 1 < len(tokens) else ""
            if guard.startswith("::"):
                hit = before not in (".", "->") and (after == "(" or before in ("&", "::"))
            else:
                hit = before == "::" or "::" not in guard
            if hit:
                ctx.note(cursor, f"{guard} named in a macro past its gate's files [{gate['gate']}]: {gate['why']}")
                return


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.MACRO_DEFINITION:
        _macro_names(ctx, cursor, gate)
        return
    for declaration in _referenced(ci, cursor):
        if declaration is None or declaration.kind == ci.CursorKind.NO_DECL_FOUND:
            continue
        guard = _hit(ci, gate, declaration)
        if guard:
            ctx.note(cursor, f"{guard} named past its gate's files [{gate['gate']}]: {gate['why']}")
            return
