"""A gate over texts: a name the program finds a field, an index or a file by (a begin
field RNUMMERAB, the kept numbers' file SORECH.NR), or a piece of such a name (a
booking number's ending "/S"), written only in the gate's files. A text is what the
compiler folds (adjacent literals, a constant, std::string of a literal, texts joined by
+), read in any case and without the blanks around it, as the engine finds a field.

A row:   texts:     names, each a regular expression the whole text matches: refused
                    wherever a text is one (a literal, a constant's value, texts joined
                    into one)
         joined:    pieces, likewise: refused where one is joined to another text by +,
                    += or append (a name made of its parts: feld + "AB", nr + "/S")
         compared:  pieces, likewise: refused where one is compared (==, !=) or sought
                    in a text (find, rfind, ends_with, starts_with: a text read by its
                    ending)
Comments are no cursors: a name in a comment is none.

Beside gaterules/patterns.py, which takes a text whole (the widest expression that still
folds to one) and judges it by where that whole goes (read, written, compared), this kind
judges each text on the way up and each piece of a name where it is joined or sought: a
piece joined to a text made at run time (feld + "AB") folds into no whole a pattern could
match, and a piece is refused only joined or sought, not wherever it stands."""
import re

from gaterules import parse

KEYS = ("texts", "joined", "compared")
KINDS = ("STRING_LITERAL", "CALL_EXPR", "DECL_REF_EXPR")
JOINS = ("operator+", "operator+=", "append")
COMPARES = ("operator==", "operator!=", "find", "rfind", "ends_with", "starts_with")


def _pattern(words):
    return re.compile("|".join(f"(?:{w})" for w in words.split())) if words.split() else None


def prepare(gate):
    for key in KEYS:
        gate[key] = _pattern(gate.get(key, ""))


def _matched(ci, cursor, pattern):
    name = parse.field_name(parse.text_value(ci, cursor))
    return name if name is not None and pattern.fullmatch(name) else None


def look(ctx, cursor, gate):
    ci = ctx.ci
    if gate["texts"] is not None and (cursor.kind in (ci.CursorKind.STRING_LITERAL, ci.CursorKind.DECL_REF_EXPR)
                                      or cursor.spelling in JOINS):
        name = _matched(ci, cursor, gate["texts"])
        if name:
            ctx.note(cursor, f'"{name}" named past its gate\'s files [{gate["gate"]}]: {gate["why"]}')
            return
    if cursor.kind != ci.CursorKind.CALL_EXPR:
        return
    for key, calls, what in (("joined", JOINS, "joined to a text"), ("compared", COMPARES, "compared")):
        if gate[key] is None or cursor.spelling not in calls:
            continue
        name = next((n for n in (_matched(ci, a, gate[key]) for a in parse.written_arguments(ci, cursor)) if n), None)
        if name:
            ctx.note(cursor, f'"{name}" {what} past its gate\'s files [{gate["gate"]}]: {gate["why"]}')
            return
