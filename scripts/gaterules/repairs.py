"""A gate over the reorganisation's repairs of a table: a repair of the table's step that
deletes records (its summary says so) made in place, by the step's default deletion,
rather than through the one function that asks before each deletion. The step is a call
naming the table (table("VORDAT", "stpfad", jobRepairs())); its repairs are what its
further arguments hold, and the body of a function they call (jobRepairs). A repair
counts as deleting where a text in it says the row's word ("gelöscht"), and as made
through the function where that text lies inside a call of it (jobDeletion("… gelöscht",
…)).

A row:   steps:    the functions that make a table's step (table)
         tables:   the tables (their names as the step gives them, upper case)
         says:     the word a deleting repair's summary holds
         through:  the function every deleting repair is made by"""
from gaterules import parse

KEYS = ("steps", "tables", "says", "through")
KINDS = ("CALL_EXPR",)


def prepare(gate):
    gate["steps"] = set(gate.get("steps", "").split())
    gate["tables"] = set(gate.get("tables", "").split())
    gate["says"] = gate.get("says", "").strip()
    gate["through"] = set(gate.get("through", "").split())


def _deleting(ci, cursor, gate, inside=False, depth=0):
    """The texts under `cursor` that say a record is deleted, made outside the function."""
    if depth > 200:
        return
    if cursor.kind == ci.CursorKind.CALL_EXPR and cursor.spelling in gate["through"]:
        inside = True
    if cursor.kind == ci.CursorKind.STRING_LITERAL and not inside:
        text = parse.literal_text(cursor.spelling) or ""
        if gate["says"] in text:
            yield cursor, text
    for child in cursor.get_children():
        yield from _deleting(ci, child, gate, inside, depth + 1)


def look(ctx, cursor, gate):
    ci = ctx.ci
    if cursor.spelling not in gate["steps"]:
        return
    args = parse.written_arguments(ci, cursor)
    if not args or parse.field_name(parse.text_value(ci, args[0])) not in gate["tables"]:
        return
    here = cursor.location.file.name
    for arg in args[1:]:
        places = [arg]
        for c in arg.walk_preorder():
            if c.kind == ci.CursorKind.CALL_EXPR and c.referenced is not None:
                body = c.referenced.get_definition()
                if body is not None and body.location.file is not None and body.location.file.name == here:
                    places.append(body)
        for place in places:
            for literal, text in _deleting(ci, place, gate):
                ctx.note(literal, f'a repair "{text}" deletes past {"/".join(sorted(gate["through"]))} '
                                  f"[{gate['gate']}]: {gate['why']}")
