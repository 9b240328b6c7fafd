"""A gate over code the build's compiler reads and clang does not: a preprocessor
condition on which compiler compiles (`#if __GNUC__ >= 12`, `#ifndef __clang__`) keeps
from clang's parse, which every gate reads, what g++ builds. Such a condition is refused
in a file the gate does not allow (a pragma for one compiler's warnings alone is what a
file may keep so, named in `allowed:` with why).

A row:   macros:  the compilers' names a condition may not ask (__GNUC__ __clang__ …)"""
import re

KEYS = ("macros",)
# Each file of the unit once, where its first directive or definition shows it.
KINDS = ("INCLUSION_DIRECTIVE", "MACRO_DEFINITION", "NAMESPACE", "FUNCTION_DECL", "CLASS_DECL", "STRUCT_DECL")
_SEEN = set()


def prepare(gate):
    names = "|".join(re.escape(m) for m in gate.get("macros", "").split())
    gate["pattern"] = re.compile(rf"^\s*#\s*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b.*\b(?:{names})\b")


def look(ctx, cursor, gate):
    path = cursor.location.file.name if cursor.location.file is not None else None
    if path is None or (gate["gate"], path) in _SEEN:
        return
    _SEEN.add((gate["gate"], path))
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if gate["pattern"].search(line):
                ctx.note_line(number, f"a condition on the compiler, which clang's parse reads otherwise than the "
                                      f"build [{gate['gate']}]: {gate['why']}")
