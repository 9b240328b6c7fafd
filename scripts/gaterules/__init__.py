"""The kinds of gate scripts/check-gates.py holds, one module a kind. A gate of
scripts/gates.txt names its kind (`kind:`, "names" where it names none); the module says
what a row of its kind carries and what it refuses:

    KEYS     the row's keys besides gate, kind, allowed and why
    KINDS    the names of the cursor kinds (clang.cindex.CursorKind) it looks at, or None
             for every cursor
    prepare(gate)              turns the row's texts into what look() reads, once
    look(ctx, cursor, gate)    each cursor of those kinds in a file of the program that
                               the gate does not allow; ctx.note(cursor, text) refuses it

A kind whose gate also holds inside its allowed files (a class defined again) says so by
EVERYWHERE = True; its look() then asks ctx.allowed(gate) itself. What the kinds share
in reading the parse is in gaterules/parse.py."""
