"""A gate over a run's batch files: a file a run of bookings hands over (a DATEV or OPOS
run's opos.txt, at the run's folder and the local copy) reaches its place only through
the run: written under its work name, joined to the run, put in place by the run after
its marks. A use is a call of a function of `writers` (a file written, copied, renamed
or deleted), through a pointer or a reference too, in a template too, whose arguments
name

  - a work name (a call of `workname`, or a variable initialised from one, followed
    through variables and references): refused where the function is one of `placers`
    (the work file put in place), or where the file calls no function of `joins` (a
    work file never joined to the run);
  - else a batch's name: a text that ends in one of `texts` (in any case, folded as the
    compiler folds it), a call of `namers`, or a variable initialised from one of those.

A text naming a batch in a message passes, as do the master-data files (oposstam.txt):
they carry no booking the run marks.

A row:   texts:    the batch files' names ("opos.txt")
         namers:   the functions that answer a batch's path ("laufDateien", "oposDatei")
         writers:  the functions that write, copy, rename or delete a file (shell
                   patterns: "rename*")
         placers:  those of them that put a file at another's name
         workname: the function that answers a batch's work name
         joins:    the functions that join a work file to its run"""
import fnmatch

from gaterules import areaparse, parse

KEYS = ("texts", "namers", "writers", "placers", "workname", "joins")
KINDS = ("CALL_EXPR",)


def prepare(gate):
    for key in KEYS:
        gate[key] = gate.get(key, "").split()
    gate["texts"] = [t.lower() for t in gate["texts"]]


def _one_of(name, patterns):
    return any(fnmatch.fnmatchcase(name, p) for p in patterns)


def _mentions(ci, cursor, gate, seen):
    """What an expression names: "work" (a work name), "batch" (a batch's name)."""
    found = set()
    stack = [cursor]
    while stack:
        c = stack.pop()
        if c.kind == ci.CursorKind.CALL_EXPR:
            target = parse.callee(ci, c)
            name = target.spelling if target is not None else c.spelling
            if name in gate["workname"]:
                found.add("work")
                continue
            if name in gate["namers"]:
                found.add("batch")
        if c.kind in (ci.CursorKind.STRING_LITERAL, ci.CursorKind.CALL_EXPR):
            text = parse.text_value(ci, c)
            if text is not None and text.lower().endswith(tuple(gate["texts"])):
                found.add("batch")
        if c.kind == ci.CursorKind.DECL_REF_EXPR and c.referenced is not None \
                and c.referenced.kind == ci.CursorKind.VAR_DECL and c.referenced.get_usr() not in seen:
            seen.add(c.referenced.get_usr())
            value = parse.initializer(ci, c.referenced)
            if value is not None:
                found |= _mentions(ci, value, gate, seen)
        stack.extend(c.get_children())
    return found


def look(ctx, call, gate):
    ci = ctx.ci
    writer = areaparse.called_name(ci, call)[0]
    if writer is None or not _one_of(writer, gate["writers"]):
        return
    named = set()
    for arg in parse.written_arguments(ci, call):
        named |= _mentions(ci, arg, gate, set())
    where = f"past the run [{gate['gate']}]: {gate['why']}"
    if "work" in named:
        if _one_of(writer, gate["placers"]):
            ctx.note(call, f"puts a run's work file in place {where}")
        elif not areaparse.file_calls(ci, call, set(gate["joins"])):
            ctx.note(call, f"writes a run's work file that it never joins to the run "
                           f"({' '.join(gate['joins'])}) {where}")
    elif "batch" in named:
        ctx.note(call, f"writes a run's booking batch at its place {where}")
