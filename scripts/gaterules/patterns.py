"""A gate over texts: a text of a pattern (the kind word of a title line, the booking
text of a partial invoice's taking back) is used only in the gate's files. A text is
what the compiler folds (gaterules/parse.py, text_value: adjacent literals, a constant,
std::string of a literal, texts joined by +), taken whole: the widest expression that
still folds to a text is matched, in any case, against the pattern over the whole text.
A macro's definition holding such a literal is one as well (its tokens: an expanded
macro is read where it is expanded).

What is refused of a text found (`refuses`):
  uses         every use
  reads        every use but those that only name or write it: a variable or a field
               initialised with it (the variable's uses are read where they are), the
               right side of an assignment, an argument of a call of one of the
               `writers` (a string made of it, converted, either branch of a ?: too), and an
               element of a braced list (a designated member too) that is not asked
               (a list asked is one that is compared or one a comparing call is asked of)
  comparisons  an operand of ==, !=, <, >, <=, >=, <=> or of a call of one of the
               `comparers` (its object or an argument), and an element of a list asked

A row:   texts:      the pattern (a regular expression)
         refuses:    uses, reads or comparisons
         writers:    the names of the calls that write what they are given
         comparers:  the names of the calls that compare what they are given

Beside gaterules/texts.py (a field's name or its pieces, each text on the way up, joined
or sought): here a text is judged whole, by the one place its widest expression goes."""
import re

from gaterules import parse

KEYS = ("texts", "refuses", "writers", "comparers")
KINDS = ("STRING_LITERAL", "DECL_REF_EXPR", "MACRO_DEFINITION")
COMPARING = ("==", "!=", "<", ">", "<=", ">=", "<=>")


def prepare(gate):
    gate["texts"] = re.compile(gate["texts"], re.I | re.S)
    if gate.get("refuses") not in ("uses", "reads", "comparisons"):
        raise SystemExit(f"gate {gate['gate']}: refuses: uses, reads or comparisons")
    gate["writers"] = set(gate.get("writers", "").split())
    gate["comparers"] = set(gate.get("comparers", "").split())


def _macro(ctx, cursor, gate):
    tokens = [t.spelling for t in cursor.get_tokens()][1:]
    texts, run = [], []
    for t in tokens + [""]:
        text = parse.literal_text(t)
        if text is not None:
            run.append(text)
            continue
        if run:
            texts.append("".join(run))
            run = []
    if not any(gate["texts"].fullmatch(t) for t in texts):
        return
    if gate["refuses"] == "comparisons" and not set(tokens) & (set(COMPARING) | gate["comparers"]):
        return
    ctx.note(cursor, f"a text of the gate named in a macro past its files [{gate['gate']}]: {gate['why']}")


def compares(ci, context, gate):
    """Whether `context` compares what lies in it."""
    op = parse.operator_of(ci, context)
    if op in COMPARING:
        return True
    if context.kind == ci.CursorKind.MEMBER_REF_EXPR:
        return context.spelling in gate["comparers"]
    if context.kind == ci.CursorKind.CALL_EXPR and not context.spelling.startswith("operator"):
        return parse.called_name(ci, context) in gate["comparers"]
    return False


_CARRIERS = parse.WRAPPERS + ("INIT_LIST_EXPR",)


def _asked(ci, came, chain, gate):
    """Whether the braced list `came` (with the cursors above it, `chain`) is compared:
    the list, or the object made of it, is asked of by a comparison."""
    for context in chain:
        if compares(ci, context, gate):
            return True
        constructed = (context.kind == ci.CursorKind.CALL_EXPR and context.referenced is not None
                       and context.referenced.kind == ci.CursorKind.CONSTRUCTOR)
        if not (constructed or context.kind.name in _CARRIERS):
            return False
    return False


def _written(ci, context, came, chain, gate):
    kind = context.kind
    if kind in (ci.CursorKind.VAR_DECL, ci.CursorKind.FIELD_DECL):
        return True
    op = parse.operator_of(ci, context)
    if op == "=":
        return parse.operands(ci, context)[-1:] == [came] or list(context.get_children())[-1:] == [came]
    if kind == ci.CursorKind.CALL_EXPR and not context.spelling.startswith("operator"):
        return parse.called_name(ci, context) in gate["writers"]
    if kind == ci.CursorKind.INIT_LIST_EXPR or (kind == ci.CursorKind.UNEXPOSED_EXPR and chain
                                                 and chain[0].kind == ci.CursorKind.INIT_LIST_EXPR):
        return not _asked(ci, context, chain, gate)
    return False


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.MACRO_DEFINITION:
        _macro(ctx, cursor, gate)
        return
    _judge(ctx, cursor, list(ctx.ancestors()), gate)


def _judge(ctx, cursor, chain, gate):
    """The text `cursor` (the cursors above it `chain`) refused where the gate refuses it."""
    ci = ctx.ci
    if cursor.kind == ci.CursorKind.DECL_REF_EXPR:
        ref = cursor.referenced
        if ref is None or ref.kind != ci.CursorKind.VAR_DECL:
            return
    text = parse.text_value(ci, cursor)
    if text is None:
        return
    came, i = cursor, 0
    while i < len(chain):
        context = chain[i]
        wider = parse.text_value(ci, context) if context.kind.is_expression() else None
        converted = context.referenced is not None and context.referenced.kind == ci.CursorKind.CONVERSION_FUNCTION
        carried = (context.kind.name in parse.WRAPPERS or converted
                   or context.spelling in ("basic_string", "basic_string_view")
                   or (context.kind == ci.CursorKind.CONDITIONAL_OPERATOR
                       and list(context.get_children())[:1] != [came]))
        if wider is None and not carried:
            break
        text, came, i = (text if wider is None else wider), context, i + 1
    if not gate["texts"].fullmatch(text):
        return
    context, rest = (chain[i], chain[i + 1:]) if i < len(chain) else (None, [])
    mode = gate["refuses"]
    if mode == "reads" and context is not None and _written(ci, context, came, rest, gate):
        return
    if mode == "comparisons":
        asked = context is not None and (compares(ci, context, gate)
                                         or (context.kind == ci.CursorKind.INIT_LIST_EXPR
                                             and _asked(ci, context, rest, gate)))
        if not asked:
            return
    ctx.note(cursor, f'"{text.strip()}" {"compared" if mode == "comparisons" else "used"} past the gate\'s files '
                     f"[{gate['gate']}]: {gate['why']}")
