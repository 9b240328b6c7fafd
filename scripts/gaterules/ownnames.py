"""A gate over a source file's own names: a function, a class or a variable of a source
file's own (in an anonymous namespace, or static: what the language keeps to its file)
named by another file. Only the unity build (sources compiled eight to a unit) lets a
file see its neighbours' own names, and there a gate's own helper that makes or hands
on a pass would serve any file after it in the unit: so nothing of a source's own is
named past its file, in any gate's file or other. Headers' own names (a static inline
helper, a constant) are every includer's and pass.

A row carries nothing but its why."""
import os

KEYS = ()
KINDS = ("DECL_REF_EXPR", "TYPE_REF", "TEMPLATE_REF", "MEMBER_REF_EXPR")
SOURCES = (".cpp", ".cc", ".cxx", ".c++", ".c")


def prepare(gate):
    pass


def look(ctx, cursor, gate):
    ref = cursor.referenced
    if ref is None or ref.linkage != ctx.ci.LinkageKind.INTERNAL or ref.location.file is None:
        return
    home = ref.location.file.name
    if not home.lower().endswith(SOURCES) or os.path.normpath(home).endswith("/" + ctx.relative):
        return
    ctx.note(cursor, f"{ref.spelling}, {os.path.basename(home)}'s own, named past its file [{gate['gate']}]: "
                     f"{gate['why']}")
