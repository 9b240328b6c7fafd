"""A gate over a name used only within definitions: a function (a predicate private to
its file, in an unnamed namespace there too) is named only inside the definitions the
row names, or in the gate's files. A use is what names.py takes for one (a call, a
pointer or reference to it, a template argument, a macro's expansion) by the qualified
name of the declaration it refers to (an unnamed namespace adds nothing to it), and a
macro's definition holding the name; the function's own declarations are none.

A row:   guards:  the functions (qualified names)
         inside:  the definitions where they are named: each a function's qualified name
                  followed by its file"""
from gaterules import parse

KEYS = ("guards", "inside")
KINDS = ("DECL_REF_EXPR", "OVERLOADED_DECL_REF", "MEMBER_REF_EXPR", "MACRO_DEFINITION")


def prepare(gate):
    gate["guards"] = set(gate["guards"].split())
    gate["inside"] = parse.pairs_of(gate.get("inside", ""))


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.MACRO_DEFINITION:
        tokens = {t.spelling for t in cursor.get_tokens()}
        hit = next((g for g in sorted(gate["guards"]) if g.split("::")[-1] in tokens), None)
    else:
        ref = cursor.referenced
        if cursor.kind == ci.CursorKind.OVERLOADED_DECL_REF:
            lib = ci.conf.lib
            found = [lib.clang_getOverloadedDecl(cursor, i) for i in range(lib.clang_getNumOverloadedDecls(cursor))]
        else:
            found = [ref] if ref is not None else []
        hit = next((parse.qualified_name(d) for d in found if parse.qualified_name(d) in gate["guards"]), None)
    if hit is None or parse.inside_functions(ctx, gate["inside"]):
        return
    ctx.note(cursor, f"{hit} named past its definitions [{gate['gate']}]: {gate['why']}")
