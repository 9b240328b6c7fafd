"""A gate over a field compared as text: a read of the field (a call of a reader one of
whose arguments names it, its name folded as the compiler folds it and as the engine
takes it: any case, blanks around it), passed on through the text wrappers (a trim, a
case change, `.text()` of its value), that is an operand of == or != or an argument of
a text comparison (xb::eq, xb::compare); and an expression's text for the engine (a
filter, a key: each string literal, and each text joined of literals) that compares the
field, bare or in one of the expression's wrappers, with anything.

A row:   fields:       the fields ("PERSNR")
         reads:        the readers of a field's text or value by the field's name
         wrappers:     the calls that pass a text on as the same text
         compares:     the calls that compare their arguments as texts
         expression:   the expression's functions around the field that compare it as text
                       or by its value (alltrim, val)

Beside gaterules/compared.py (a field's value compared with one made at run time, under
any call): here any comparison of the field as text is refused, a constant's too, but only
through the row's wrappers (a number made of the text compares no text); and the engine's
own expressions, texts the program hands it, are read as well."""
import re

from gaterules import parse

KEYS = ("fields", "reads", "wrappers", "compares", "expression")
KINDS = ("CALL_EXPR", "STRING_LITERAL")
_COMPARE = r"(?:==|!=|<>|=|#|\$)"
_PASSING = ("UNEXPOSED_EXPR", "PAREN_EXPR", "MEMBER_REF_EXPR", "CXX_FUNCTIONAL_CAST_EXPR", "CXX_STATIC_CAST_EXPR")


def prepare(gate):
    gate["fields"] = {f.upper() for f in gate.get("fields", "").split()}
    gate["reads"] = set(gate.get("reads", "").split())
    gate["wrappers"] = set(gate.get("wrappers", "").split()) | {"basic_string", "basic_string_view",
                                                               "operator basic_string_view"}
    gate["compares"] = set(gate.get("compares", "").split())
    wrapped = "|".join(gate.get("expression", "").split()) or "(?!)"
    fields = "|".join(sorted(gate["fields"]))
    read = rf"(?:(?:{wrapped})\s*\(\s*)*\b(?:{fields})\b"
    gate["expression"] = re.compile(read + r"\s*(?:\)\s*)*" + _COMPARE + "|" + _COMPARE + r"\s*" + read, re.I)


def _compared(ctx, cursor, gate):
    """Whether the read, passed on through its wrappers, is compared as text."""
    ci = ctx.ci
    for above in ctx.ancestors():
        name = above.kind.name
        if name in _PASSING:
            continue
        if above.kind == ci.CursorKind.CALL_EXPR:
            name = parse.called_name(ci, above)
            if name in gate["wrappers"]:
                continue
            return name in gate["compares"] or name in ("operator==", "operator!=")
        if above.kind == ci.CursorKind.BINARY_OPERATOR:
            return parse.operator_of(ci, above) in ("==", "!=")
        return False
    return False


def _names_field(ci, cursor, gate):
    return parse.field_name(parse.text_value(ci, cursor)) in gate["fields"]


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.STRING_LITERAL or cursor.spelling == "operator+":
        text = parse.text_value(ci, cursor)
        if text is not None and gate["expression"].search(text):
            ctx.note(cursor, f"an expression's text compares {'/'.join(sorted(gate['fields']))} as text or by its "
                             f"value: {text.strip()} [{gate['gate']}]: {gate['why']}")
        return
    name = parse.called_name(ci, cursor)
    if name not in gate["reads"]:
        return
    if any(_names_field(ci, a, gate) for a in cursor.get_arguments()) and _compared(ctx, cursor, gate):
        ctx.note(cursor, f"{'/'.join(sorted(gate['fields']))} read by {name} and compared as text "
                         f"[{gate['gate']}]: {gate['why']}")
