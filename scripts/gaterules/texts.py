"""A gate over texts: a name the program finds a table, a file or a field by (the link
to the accounting program's import table, its record's key) is written only in the
gate's files, as the engine finds such a name: in any case, blanks around it. A use is
a text that stands for one of them as the compiler folds it: a literal (adjacent ones
one text), a constant's value where the constant is used, a std::string of a text,
texts joined by +. A text that only holds the name among other words (a message) passes.

A row:   texts: the names, upper case ("BUCHFIKO", "BUCHFIKO.DBF" …)"""
from gaterules import parse

KEYS = ("texts",)
KINDS = ("STRING_LITERAL", "CALL_EXPR", "DECL_REF_EXPR")


def prepare(gate):
    gate["texts"] = set(gate.get("texts", "").upper().split())


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling != "operator+" \
            and not cursor.spelling.startswith("operator basic_string"):
        # only a join, or a std::string taken as a std::string_view: what that converts lies
        # below a cursor of no place, which the checker's walk does not enter
        return
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR and (cursor.referenced is None
                                                      or cursor.referenced.kind != ci.CursorKind.VAR_DECL):
        return
    text = parse.field_text(ci, cursor)
    if text in gate["texts"]:
        ctx.note(cursor, f"the text {text} past its gate's files [{gate['gate']}]: {gate['why']}")
