"""A gate over names: what it guards (a class with its members, a namespace with all
declared in it, a function) is named only in the gate's files. A call, a pointer or a
reference to it, a template argument, an alias, a using directive or declaration, a
definition and a macro's expansion are each a use (clang gives each its referenced
declaration); a macro's definition that names it is one by its tokens (a guarded class
or function by its name, a namespace after "::" or "namespace"). A guarded class defined
anywhere but its one header is refused in a gate's own file as well: a second definition
makes its constructor anybody's, and nothing else diagnoses it.

A row:   guards:  qualified names ("dbf::gate", "dbf::FieldWritePass", "os::replaceEntry",
                  "::chmod" for a function of the C library)
         classes: guarded classes, each followed by the one header that may define it"""

KEYS = ("guards", "classes")
KINDS = None
EVERYWHERE = True


def usr_of(name):
    """The prefix of the compiler's unified symbol names of a qualified name. A last part
    that begins with a capital letter is a class, one after a leading "::" or a namespace
    a function ("::chmod", "os::replaceEntry" where os is the namespace and the name is
    lower case: both a namespace's and a function's prefix are taken)."""
    if name.startswith("::"):
        return [f"c:@F@{name[2:]}"]
    parts = name.split("::")
    head = "".join(f"@N@{p}" for p in parts[:-1])
    last = parts[-1]
    if last[:1].isupper():
        return [f"c:{head}@S@{last}", f"c:{head}@ST>"]  # the class, or a template of it
    return [f"c:{head}@N@{last}", f"c:{head}@F@{last}"]


def prepare(gate):
    gate["guards"] = [(usr, n) for n in gate.get("guards", "").split() for usr in usr_of(n)]
    words = gate.get("classes", "").split()
    gate["classes"] = {usr_of(words[i])[0]: (words[i], words[i + 1]) for i in range(0, len(words) - 1, 2)}


def _matches(usr, prefix, name):
    if prefix.endswith("@ST>"):
        # a class template's USR names its parameters before its name: "…@ST>2#T#T@basic_ofstream"
        return usr.startswith(prefix) and (usr.split("@")[-1] == name.split("::")[-1]
                                           or f"@{name.split('::')[-1]}@" in usr)
    return usr == prefix or usr.startswith((prefix + "@", prefix + "#", prefix + ">"))


def _guarded(gate, usr):
    return next((n for p, n in gate["guards"] if _matches(usr, p, n)), None)


def _macro_names(ctx, cursor, gate):
    tokens = [t.spelling for t in cursor.get_tokens()][1:]
    for _, name in gate["guards"]:
        last = name.split("::")[-1]
        plain = last[:1].isupper() or name.startswith("::")
        if any(t == last and (plain or (i > 0 and tokens[i - 1] in ("::", "namespace")))
               for i, t in enumerate(tokens)):
            ctx.note(cursor, f"{name} named in a macro past its gate's files [{gate['gate']}]: {gate['why']}")
            return


def look(ctx, cursor, gate):
    ci = ctx.ci
    kind = cursor.kind
    allowed = ctx.allowed(gate)
    if kind == ci.CursorKind.MACRO_DEFINITION:
        if not allowed:
            _macro_names(ctx, cursor, gate)
        return
    if kind in (ci.CursorKind.MACRO_INSTANTIATION, ci.CursorKind.INCLUSION_DIRECTIVE):
        return
    usr = cursor.get_usr()
    if gate["classes"] and usr in gate["classes"] and cursor.is_definition():
        cls, header = gate["classes"][usr]
        if ctx.relative != header:
            ctx.note(cursor, f"{cls} defined again (its one definition: {header}) [{gate['gate']}]")
    if allowed:
        return
    names = [usr] if usr else []
    ref = cursor.referenced
    if ref is not None:
        ref_usr = ref.get_usr()
        if ref_usr and ref_usr != usr:
            names.append(ref_usr)
    for name in names:
        hit = _guarded(gate, name)
        if hit:
            ctx.note(cursor, f"{hit} named past its gate's files [{gate['gate']}]: {gate['why']}")
            return
