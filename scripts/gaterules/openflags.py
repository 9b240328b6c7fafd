"""A gate over the flags of open calls (open(2) and its kin, Qt's QFile::open): a call past
the gate's files is refused where its flags, as the compiler folds them (O_ flags joined
by |, a constant), may hold a flag the row forbids or may lack one it needs. A part the
parse can't fold to a constant (a variable, a parameter) may hold any flag and surely
holds none; flags joined by | hold what either part holds, by & what both hold, and a
choice (c ? a : b) surely holds what both sides hold and may hold what either may. So
flags with such a part are refused where the row forbids any flag it may hold, and meet
its needs by what they surely hold (Qt's flags joined by its operator| alike). A call is
one of the function named, or through a pointer or a reference to it; the function named
otherwise (taken as a value, into a template argument or a function object, whose calls
can't be read) is refused as well. An O_ flag's value is this machine's C library's, as
Python's os module has it (<fcntl.h>); another flag is given with its value.

A row:   calls:    the functions, each with the place of its flags after a slash
                   ("::open/1 ::openat/2": the second, the third), and where only one
                   form of it is meant, that form's count of parameters after another
                   ("QFile::open/0/1": the form that takes the mode alone)
         forbids:  flags any of which refuses the call ("O_WRONLY", "WriteOnly=0x2")
         needs:    flags the call must hold, each word one of them; a word of flags
                   joined by | is met by any of them ("O_NOFOLLOW O_NONBLOCK|O_PATH")
         unless:   flags any of which lets the call pass whatever it holds else, and texts
                   beginning with "/" that a path given as a literal beginning so passes with"""
import os
import re

from gaterules.parse import callee, folded_integer, literal_text
from gaterules.symbols import library_name

KEYS = ("calls", "forbids", "needs", "unless")
KINDS = ("CALL_EXPR", "DECL_REF_EXPR")
_WRAPPERS = ("UNEXPOSED_EXPR", "PAREN_EXPR")


def _flag(word):
    """A flag's name and value: "O_RDWR" as the C library has it, "WriteOnly=0x2" as given."""
    name, _, given = word.partition("=")
    value = int(given, 0) if given else getattr(os, name, None)
    if value is None:
        raise SystemExit(f"gates.txt: no flag {name} in this machine's C library")
    return name, value


def prepare(gate):
    calls = {}
    for word in gate.get("calls", "").split():
        name, place, *count = word.split("/")
        calls.setdefault(name, []).append(
            (int(place), int(count[0]) if count else None))
    gate["calls"] = calls
    gate["forbids"] = [_flag(n) for n in gate.get("forbids", "").split()]
    gate["needs"] = [(word, sum(_flag(n)[1] for n in word.split("|"))) for word in gate.get("needs", "").split()]
    unless = gate.get("unless", "").split()
    gate["unless"] = [_flag(n) for n in unless if not n.startswith("/")]
    gate["paths"] = [n for n in unless if n.startswith("/")]
    gate["seen"] = {}


def _call_of(gate, function):
    """The name of a function the gate reads the calls of, with the place of its flags;
    (None, None) for any other."""
    if function is None or function.kind.name == "NO_DECL_FOUND":
        return None, None
    usr = function.get_usr()
    if usr not in gate["seen"]:
        name = library_name(function)
        parameters = len(list(function.get_arguments()))
        place = next((p for p, count in gate["calls"].get(name, []) if count in (None, parameters)), None)
        gate["seen"][usr] = (name if place is not None else None, place)
    return gate["seen"][usr]


def _is_callee(ctx, cursor):
    """Whether the name is the function a call reaches, not a value taken of it."""
    for ancestor in ctx.ancestors():
        if ancestor.kind.name in _WRAPPERS:
            continue
        if ancestor.kind.name != "CALL_EXPR":
            return False
        first = next(ancestor.get_children(), None)
        while first is not None and first.kind.name in _WRAPPERS and first != cursor:
            first = next(first.get_children(), None)
        return first == cursor
    return False


def _path_passes(path, prefixes):
    if path is None or not prefixes:
        return False
    for token in path.get_tokens():
        text = literal_text(token.spelling)
        if text is not None and text.startswith(tuple(prefixes)):
            return True
    return False


_SOURCES = {}


def _operator(left, right):
    """The operator of a binary expression, as its source spells it between its sides but
    for comments (None where they are a macro's)."""
    name = left.extent.end.file.name if left.extent.end.file else None
    if name is None or right.extent.start.file is None or right.extent.start.file.name != name:
        return None
    if name not in _SOURCES:
        with open(name, "rb") as f:
            _SOURCES[name] = f.read()
    between = _SOURCES[name][left.extent.end.offset:right.extent.start.offset].decode("utf-8", "replace")
    return re.sub(r"/\*.*?\*/|//[^\n]*", "", between, flags=re.S).strip() or None


def held(ci, cursor):
    """The flags an expression surely holds, and those it may hold (-1: any)."""
    value = folded_integer(ci, cursor)
    if value is not None:
        return value, value
    children = list(cursor.get_children())
    if cursor.kind.name in _WRAPPERS and len(children) == 1:
        return held(ci, children[0])
    if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling in ("operator|", "QFlags"):
        # Qt's flags: joined by its operator|, or one made into its QFlags
        args = list(cursor.get_arguments())
        if cursor.spelling == "QFlags" and len(args) == 1:
            return held(ci, args[0])
        if len(args) == 2:
            (sa, ma), (sb, mb) = held(ci, args[0]), held(ci, args[1])
            return sa | sb, ma | mb
    if cursor.kind == ci.CursorKind.BINARY_OPERATOR and len(children) == 2:
        operator = _operator(children[0], children[1])
        (sa, ma), (sb, mb) = held(ci, children[0]), held(ci, children[1])
        if operator == "|":
            return sa | sb, ma | mb
        if operator == "&":
            return sa & sb, ma & mb
    if cursor.kind == ci.CursorKind.CONDITIONAL_OPERATOR and len(children) == 3:
        (sa, ma), (sb, mb) = held(ci, children[1]), held(ci, children[2])
        return sa & sb, ma | mb
    return 0, -1


def _refusal(ci, gate, args, index):
    """Why a call with the arguments `args` (its flags at `index`) is refused, or None."""
    if len(args) <= index:
        return "without flags the parse sees"
    surely, maybe = held(ci, args[index])
    path = args[index - 1] if index > 0 else None
    if any(surely & bit for _, bit in gate["unless"]) or _path_passes(path, gate["paths"]):
        return None
    forbidden = [(n, bit) for n, bit in gate["forbids"] if maybe & bit]
    if forbidden and maybe == -1:
        return "with flags the parse can't fold to a constant"
    if forbidden:
        return ("holding " if all(surely & bit for _, bit in forbidden) else "that may hold ") \
            + " ".join(n for n, _ in forbidden)
    missing = [word for word, bits in gate["needs"] if not surely & bits]
    return "lacking " + " ".join(missing) if missing else None


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR:
        name, _ = _call_of(gate, cursor.referenced)
        if name and not _is_callee(ctx, cursor):
            ctx.note(cursor, f"{name} taken as a value, whose calls' flags can't be read [{gate['gate']}]: "
                             f"{gate['why']}")
        return
    name, place = _call_of(gate, callee(ci, cursor))
    if not name:
        return
    why = _refusal(ci, gate, list(cursor.get_arguments()), place)
    if why:
        ctx.note(cursor, f"{name} {why} [{gate['gate']}]: {gate['why']}")
