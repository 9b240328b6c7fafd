"""A gate over the files open calls name: a call past the gate's files is refused where
its path names a file of the kind the row guards, or wherever it stands in a folder the
row names. A path names it where a text in it, as the compiler folds it (a literal, a
constant, a std::string of one), or a name in it (a variable's, a member's, a function's
called) holds what the row's patterns find, in any case, a variable's initialiser read as
a path too. A call whose flags (the argument after the path) surely hold a flag of the row's `unless` passes (as
openflags.held reads them). A call is one of the function named, a constructor of a
stream among them ("std::basic_ifstream::basic_ifstream"), or through a pointer or a
reference to it.

A row:   calls:    the functions, each with the place of its path after a slash, or
                   the places of its paths joined by commas ("::open/0 ::openat/1
                   ::rename/0,1": a call counts where any of them names it)
         texts:    a Python regular expression for a text in the path (".dbf")
         names:    one for a name in it ("tablePath")
         within:   folders where every call is refused, whatever it opens
         unless:   O_ flags that let a call pass ("O_DIRECTORY")"""
import re

from gaterules.openflags import held
from gaterules.parse import callee, initializer, text_value
from gaterules.symbols import library_name

KEYS = ("calls", "texts", "names", "within", "unless")
KINDS = ("CALL_EXPR",)
_NAMED = ("DECL_REF_EXPR", "MEMBER_REF_EXPR", "CALL_EXPR")


def prepare(gate):
    import os
    calls = {}
    for word in gate.get("calls", "").split():
        name, _, place = word.rpartition("/")
        calls[name] = tuple(int(p) for p in place.split(","))
    gate["calls"] = calls
    gate["texts"] = re.compile(gate.get("texts", "") or "(?!)", re.IGNORECASE)
    gate["names"] = re.compile(gate.get("names", "") or "(?!)", re.IGNORECASE)
    gate["within"] = gate.get("within", "").split()
    gate["unless"] = sum(getattr(os, n) for n in gate.get("unless", "").split())
    gate["seen"] = {}


def _place(gate, function):
    if function is None or function.kind.name == "NO_DECL_FOUND":
        return None, None
    usr = function.get_usr()
    if usr not in gate["seen"]:
        name = library_name(function)
        gate["seen"][usr] = (name, gate["calls"].get(name))
    return gate["seen"][usr]


def _named_in(ci, gate, path, depth=0):
    """What in the path names the guarded kind of file, or None; a variable in it is read
    through its initialiser too (`ford` of `const std::string ford = folder + "FORD.DBF"`)."""
    if path is None or depth > 4:
        return None
    for node in path.walk_preorder():
        kind = node.kind.name
        if kind in ("STRING_LITERAL", "DECL_REF_EXPR"):
            text = text_value(ci, node)
            if text is not None and gate["texts"].search(text):
                return repr(text)
        if kind in _NAMED and node.spelling and gate["names"].search(node.spelling):
            return node.spelling
        if kind == "DECL_REF_EXPR":
            named = _named_in(ci, gate, initializer(ci, node.referenced), depth + 1)
            if named:
                return named
    return None


def look(ctx, cursor, gate):
    ci = ctx.ci
    name, places = _place(gate, callee(ci, cursor))
    if places is None:
        return
    args = list(cursor.get_arguments())
    places = [p for p in places if p < len(args)]
    if not places:
        return
    if any(p + 1 < len(args) and held(ci, args[p + 1])[0] & gate["unless"] for p in places):
        return
    within = any(ctx.relative.startswith(folder) for folder in gate["within"])
    named = next((n for p in places for n in [_named_in(ci, gate, args[p])] if n), None)
    if within or named:
        what = f"of {named}" if named else "in " + next(f for f in gate["within"] if ctx.relative.startswith(f))
        ctx.note(cursor, f"{name} {what} [{gate['gate']}]: {gate['why']}")
