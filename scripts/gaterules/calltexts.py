"""A gate over a text given to a function: a call past the gate's files is refused where
the argument named holds a text, as the compiler folds it (adjacent literals, a constant,
a std::string of a literal, texts joined by +: parse.text_value), that the row's pattern
finds. A call is one of the function named (a member by its class: "os::Launcher::start",
a function of the C library as "::setxattr"), or through a pointer or a reference to it; a
text made at run time is not read.

A row:   calls:    the functions, each with the place of the argument read after a slash
                   ("::setxattr/1": the second)
         refuses:  a Python regular expression searched in the text"""
import re

from gaterules.parse import text_value, callee
from gaterules.symbols import library_name

KEYS = ("calls", "refuses")
KINDS = ("CALL_EXPR",)


def prepare(gate):
    calls = {}
    for word in gate.get("calls", "").split():
        name, _, place = word.rpartition("/")
        calls[name] = int(place)
    gate["calls"] = calls
    gate["refuses"] = re.compile(gate.get("refuses", ""))


def look(ctx, cursor, gate):
    function = callee(ctx.ci, cursor)
    if function is None or function.kind.name == "NO_DECL_FOUND":
        return
    name = library_name(function)
    place = gate["calls"].get(name)
    if place is None:
        return
    args = list(cursor.get_arguments())
    text = text_value(ctx.ci, args[place]) if place < len(args) else None
    if text is not None and gate["refuses"].search(text):
        ctx.note(cursor, f"{name} given {text!r} [{gate['gate']}]: {gate['why']}")
