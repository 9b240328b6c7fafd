"""A gate over calls given a thing: a call of one of the functions (the job's bookings
walked, a booking's number made) whose arguments hold a text of a pattern (a booking's
kind "TR") or name a declaration (Buchungsart::Verrechnung) is made only in the gate's
files, or inside the definitions the row names. The function is reached by its name,
a pointer or a reference to it, or as a template argument of the function called
(gaterules/parse.py, calls_one_of). The arguments are the call's as clang parses them,
whatever lines they span: a lambda's body is in them, and so is the body of a function
given by name where the unit defines it, and what a local constant they name was
initialised with.

A row:   calls:   the functions (qualified names)
         texts:   the pattern of a text held (a regular expression over the whole text,
                  as the compiler folds it)
         names:   the declarations named (qualified names)
         inside:  the definitions where the call is the gate's own: each a function's
                  qualified name followed by its file"""
import re

from gaterules import parse

KEYS = ("calls", "texts", "names", "inside")
KINDS = ("CALL_EXPR",)


def prepare(gate):
    gate["calls"] = set(gate["calls"].split())
    gate["texts"] = re.compile(gate["texts"]) if gate.get("texts") else None
    gate["names"] = set(gate.get("names", "").split())
    gate["inside"] = parse.pairs_of(gate.get("inside", ""))


def holds(ci, cursor, gate, depth=0):
    """Whether the expression holds the text or names the declaration."""
    for here in cursor.walk_preorder():
        if gate["texts"] is not None and here.kind == ci.CursorKind.STRING_LITERAL:
            if gate["texts"].fullmatch(parse.literal_text(here.spelling) or ""):
                return True
        if here.kind != ci.CursorKind.DECL_REF_EXPR or here.referenced is None:
            continue
        ref = here.referenced
        if parse.qualified_name(ref) in gate["names"]:
            return True
        if depth < 3:
            if ref.kind == ci.CursorKind.VAR_DECL:
                value = parse.initializer(ci, ref)
                if value is not None and holds(ci, value, gate, depth + 1):
                    return True
                text = parse.text_value(ci, here)
                if text is not None and gate["texts"] is not None and gate["texts"].fullmatch(text):
                    return True
            elif ref.kind == ci.CursorKind.FUNCTION_DECL:
                body = ref.get_definition()
                if body is not None and holds(ci, body, gate, depth + 1):
                    return True
    return False


def look(ctx, cursor, gate):
    ci = ctx.ci
    if not parse.calls_one_of(ci, cursor, gate["calls"]):
        return
    if gate["inside"] and parse.inside_functions(ctx, gate["inside"]):
        return
    arguments = [a for a in cursor.get_arguments() if a.location.file is not None]
    if any(holds(ci, a, gate) for a in arguments):
        ctx.note(cursor, f"{parse.called_name(ci, cursor)} called so past the gate's files "
                         f"[{gate['gate']}]: {gate['why']}")
