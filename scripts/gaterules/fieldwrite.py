"""A gate over the writes of a field by its name: a call of a writer (`fieldPut`,
`putField`, …, or an aggregate of a type that keeps records under a field, `NoteRequest`)
one of whose arguments names a guarded field, as the engine takes a field's name (any
case, blanks around it), the name folded as the compiler folds it (parse.text_value:
adjacent literals, a constant, a text joined of literals at run time), is a write. So is
a write by the field's position looked up by its name (`fieldPos("VORGANG")`, on the
write or into a variable the write names), and a write whose field's name is held at run
time (a loop over names, a record copied field by field) where its statement names a
guarded field or one of the row's `mentions` (the master a record is copied from).

The files that write a guarded field are named with the tables each writes it into, and
each such table is a carrier of the catalogue (its rows of the row's kinds) or one the
row names as carrying none; a writer not named is refused where it writes. A table
neither, or a field the catalogue keeps the number in (its rows of the `carried in`
kinds) that the row does not guard, fails the table itself (check_table).

A row:   fields:       the guarded fields ("PERSNR KDNR")
         writers:      the writing functions and aggregates by their own names
         positions:    the functions that look up a field's position by its name
         mentions:     words that make a write of a name held at run time the field's
         writes:       each writing file followed by the tables it writes the field into
         carriers:     the catalogue's file followed by the kinds of its rows ("K::Job")
         carried in:   the kinds of its rows each of whose fields the row guards
         carry none:   the tables written that carry no number a new record could meet
A writing file is allowed as the files of `allowed:` are."""
import os
import re

from gaterules import parse

KEYS = ("fields", "writers", "positions", "mentions", "writes", "carriers", "carried in", "carry none")
KINDS = ("CALL_EXPR", "INIT_LIST_EXPR")
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
_ROW = re.compile(r'\{(K::\w+),\s*"(\w+)",\s*"\w*",\s*"(\w+)"')


def catalogue(text):
    """The catalogue's rows: (kind, table, field) of each."""
    return _ROW.findall(text)


def writes_of(text):
    """`writes:` as {file: [tables]}: a word with a "/" is a file, the words after it its tables."""
    found, current = {}, None
    for word in text.split():
        if "/" in word:
            current = found.setdefault(word, [])
        elif current is not None:
            current.append(word)
        else:
            raise SystemExit(f"scripts/gates.txt: writes: the table {word} follows no file")
    return found


def check_table(gate, rows):
    """Complaints of the row against the catalogue's `rows`: a table written that is
    neither a carrier nor one carrying none, a field a carrier keeps the number in that the
    row does not guard."""
    kinds = set(gate["carriers"][1:])
    carriers = {table for kind, table, _ in rows if kind in kinds}
    complaints = [] if carriers else [f"the catalogue {gate['carriers'][0]} names no row of {' '.join(sorted(kinds))}"]
    for writer, tables in sorted(gate["writes"].items()):
        for table in tables:
            if table not in carriers and table not in gate["carry none"]:
                complaints.append(f"{writer} writes {table}, which the catalogue of carriers "
                                  f"({gate['carriers'][0]}) does not name nor `carry none:`")
    for kind, table, field in rows:
        if kind in gate["carried in"] and field.upper() not in gate["fields"]:
            complaints.append(f"the carrier {table} keeps the number in {field}, which `fields:` does not guard")
    return complaints


def prepare(gate):
    gate["fields"] = {f.upper() for f in gate.get("fields", "").split()}
    gate["field names"] = re.compile("|".join(re.escape(f) for f in sorted(gate["fields"])) or "(?!)")
    gate["writers"] = set(gate.get("writers", "").split())
    gate["positions"] = set(gate.get("positions", "").split())
    gate["mentions"] = {m.upper() for m in gate.get("mentions", "").split()}
    gate["writes"] = writes_of(gate.get("writes", ""))
    gate["carriers"] = gate.get("carriers", "").split()
    gate["carried in"] = set(gate.get("carried in", "").split())
    gate["carry none"] = set(gate.get("carry none", "").split())
    gate["allowed"] = gate["allowed"] + sorted(gate["writes"])
    if gate["carriers"]:
        with open(os.path.join(ROOT, gate["carriers"][0]), encoding="utf-8") as f:
            complaints = check_table(gate, catalogue(f.read()))
        if complaints:
            raise SystemExit(f"scripts/gates.txt: gate {gate['gate']}: " + "; ".join(complaints))


def _names_field(ci, argument, gate):
    """The guarded field the argument names (parse.named_field: by its text, by its
    position looked up by one of the row's `positions`, by a variable holding either)."""
    return parse.named_field(ci, argument, gate["field names"], positions=gate["positions"])


def _statement(ci, ctx, cursor):
    """The statement the expression stands in, a loop with its head."""
    found = cursor
    for above in ctx.ancestors():
        if above.kind == ci.CursorKind.COMPOUND_STMT or above.kind.is_declaration() and \
                above.kind != ci.CursorKind.VAR_DECL:
            return found
        found = above
    return found


def _word(token):
    text = parse.literal_text(token)
    return parse.field_name(text if text is not None else token)


def _naming(ci, arguments, names):
    """The places of the arguments that name one of the declarations `names`."""
    return [i for i, a in enumerate(arguments)
            if any(c.kind == ci.CursorKind.DECL_REF_EXPR and c.referenced in names for c in a.walk_preorder())]


def _handed_on(ci, call, handed, gate, depth=0):
    """Whether the call, whose arguments at the places `handed` carry a guarded field's
    name, reaches a write of the field so: the helper it calls (a function or a lambda
    defined in the unit) writes a field named by the parameter given it, or hands that
    parameter on to another helper that does."""
    called = parse.callee(ci, call)
    definition = called.get_definition() if handed and called is not None and depth < 4 else None
    if definition is None:
        return False
    arguments = list(call.get_arguments())
    parameters = [c for c in definition.get_children() if c.kind == ci.CursorKind.PARM_DECL]
    skipped = len(arguments) - len(parameters)  # a lambda's call hands its object first
    given = [parameters[i - skipped] for i in handed if 0 <= i - skipped < len(parameters)]
    for inner in definition.walk_preorder():
        if inner.kind != ci.CursorKind.CALL_EXPR:
            continue
        inner_arguments = list(inner.get_arguments())
        carrying = _naming(ci, inner_arguments, given)
        if not carrying:
            continue
        if parse.called_name(ci, inner) in gate["writers"]:
            if not any(parse.text_value(ci, a) is not None for a in inner_arguments):
                return True
        elif _handed_on(ci, inner, carrying, gate, depth + 1):
            return True
    return False


def look(ctx, cursor, gate):
    ci = ctx.ci
    fields = "/".join(sorted(gate["fields"]))
    if cursor.kind == ci.CursorKind.INIT_LIST_EXPR:
        name = cursor.type.get_declaration().spelling
        arguments = [c for c in cursor.get_children() if c.kind.is_expression()]
    else:
        name = parse.called_name(ci, cursor)
        arguments = list(cursor.get_arguments())
    if name not in gate["writers"]:
        handed = [i for i, a in enumerate(arguments) if _names_field(ci, a, gate)]
        if cursor.kind == ci.CursorKind.CALL_EXPR and handed and _handed_on(ci, cursor, handed, gate):
            ctx.note(cursor, f"{name} hands {fields} to a helper that writes it, in a file `writes:` does not name "
                             f"[{gate['gate']}]: {gate['why']}")
        return
    if any(_names_field(ci, a, gate) for a in arguments):
        ctx.note(cursor, f"{name} writes {fields} in a file `writes:` does not name [{gate['gate']}]: {gate['why']}")
        return
    if any(parse.text_value(ci, a) is not None for a in arguments):
        return  # the field is named, and is another
    words = {_word(t.spelling) for t in _statement(ci, ctx, cursor).get_tokens()} & (gate["fields"] | gate["mentions"])
    if words:
        ctx.note(cursor, f"{name} writes a field whose name is held at run time beside {'/'.join(sorted(words))}, "
                         f"in a file `writes:` does not name [{gate['gate']}]: {gate['why']}")
