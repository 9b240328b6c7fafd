#!/usr/bin/env python3
"""Fails where a translation unit the build compiles reaches what a gate guards past the
gate's files, as the compiler reads it. The gates are the table scripts/gates.txt (one
block a gate: its kind, what it guards, the files allowed, why); each kind is a module of
scripts/gaterules/ that says what a use is (names.py: a name used past its files, a
call, a pointer, a reference, a template argument, an alias, a macro's expansion or
definition alike). Each translation unit of the compile database is parsed with its own
flags by clang (libclang's Python binding, Debian's python3-clang-14), whatever its file
is called, and every cursor in a source of the program (src/, app/) is shown to the
gates of its kind.

Usage: check-gates.py --list   (the table as README.md lists it)
       check-gates.py [--root DIR] [--jobs N] [--gate NAME]... [--table PATH] [DATABASE]
(DATABASE: the build's compile_commands.json, build/test's by default; DIR: the tree whose
src/ and app/ are checked, the repository by default; NAME: a gate of the table, each named
checked alone; PATH: another table, for the check's own tests). A table whose allowed
files name one the repository does not hold fails, and so does a check that could not run
(no libclang, no database, a translation unit whose parse stopped): it never passes. The
check's own cases: tests/scripts/gates_test.py and a test of tests/scripts/ for each gate."""
import importlib
import json
import multiprocessing
import os
import shlex
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TABLE = os.path.join(ROOT, "scripts", "gates.txt")
LIBCLANG = ["/usr/lib/llvm-14/lib/libclang-14.so.1", "/usr/lib/llvm-14/lib/libclang.so.1"]


def cindex():
    """libclang's binding, from Debian's package where the interpreter is another's."""
    try:
        import clang.cindex as ci
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import clang.cindex as ci
        except ImportError:
            raise SystemExit("check-gates.py: libclang's Python binding is missing (python3-clang-14): "
                             "the gates were not checked")
    if not ci.Config.loaded:
        for library in LIBCLANG:
            if os.path.exists(library):
                ci.Config.set_library_file(library)
                break
    return ci


def kinds():
    """The kinds' modules by name (scripts/gaterules/*.py but parse)."""
    folder = os.path.join(ROOT, "scripts", "gaterules")
    if folder not in sys.path:
        sys.path.insert(0, os.path.join(ROOT, "scripts"))
    found = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".py") and name not in ("__init__.py", "parse.py"):
            found[name[:-3]] = importlib.import_module(f"gaterules.{name[:-3]}")
    return found


def gates(path=TABLE, only=()):
    """The table's gates (those named in `only` where it names any): each a dict of its
    row's keys (a key's value going on over the indented lines below it), prepared by its
    kind's module, with allowed as a list of files and folders, each of them one the
    repository holds (a folder ending in "/")."""
    modules = kinds()
    found, current, key = [], None, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith(" ") and current is not None and key:
                current[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip()
            if key == "gate":
                current = {"gate": value.strip(), "kind": "names", "allowed": "", "why": ""}
                found.append(current)
            elif current is None or key in current and key != "kind" and current[key]:
                raise SystemExit(f"{path}: a line out of place: {line}")
            else:
                current[key] = value.strip()
    for g in found:
        module = modules.get(g["kind"])
        if module is None:
            raise SystemExit(f"{path}: gate {g['gate']}: no kind {g['kind']} in scripts/gaterules/")
        unknown = set(g) - {"gate", "kind", "allowed", "why"} - set(module.KEYS)
        if unknown:
            raise SystemExit(f"{path}: gate {g['gate']}: keys its kind does not take: {' '.join(sorted(unknown))}")
        g["module"] = module
        g["allowed"] = g["allowed"].split()
        gone = [a for a in g["allowed"]
                if not (os.path.isdir if a.endswith("/") else os.path.isfile)(os.path.join(ROOT, a))]
        if gone:
            raise SystemExit(f"{path}: gate {g['gate']}: allowed names what the repository does not hold: "
                             f"{' '.join(gone)}")
        module.prepare(g)
    names = {g["gate"] for g in found}
    missing = [n for n in only if n not in names]
    if missing:
        raise SystemExit(f"{path}: no gate {' '.join(missing)}")
    return [g for g in found if not only or g["gate"] in only]


def arguments(entry):
    """The compile line's flags for clang's parse: without the compiler, the output, the
    source and the compile-only switch."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for i, arg in enumerate(args):
        if i == 0 or skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", entry["file"]) or arg.startswith(("-fsanitize", "-fno-sanitize")):
            continue
        kept.append(arg)
    return kept + ["-Wno-unknown-warning-option", "-Wno-everything"]


def of_the_program(entry, root):
    """Whether the translation unit compiles sources of the program (src/, app/): one of
    them, or a unity file the build made that includes one (the tests' units include
    none)."""
    full = os.path.normpath(os.path.join(entry.get("directory", root), entry["file"]))
    rel = os.path.relpath(full, root).replace(os.sep, "/")
    if rel.startswith(("src/", "app/")):
        return True
    if "/Unity/" not in "/" + rel:
        return False
    own = tuple(os.path.join(root, folder) + "/" for folder in ("src", "app"))
    with open(full, encoding="utf-8", errors="replace") as f:
        return any(line.startswith("#include") and line.split('"')[1:2] and
                   os.path.normpath(os.path.join(os.path.dirname(full), line.split('"')[1])).startswith(own)
                   for line in f)


def allowed(relative, gate):
    return any(relative.startswith(a) if a.endswith("/") else relative == a for a in gate["allowed"])


class Context:
    """What a kind's look() is given beside its cursor: clang's binding (ci), the file of
    the cursor as the repository names it (relative), the cursors it lies in (ancestors(),
    the nearest first), whether the gate allows the file, and note() to refuse."""

    def __init__(self, ci, found):
        self.ci = ci
        self.relative = None
        self._found = found
        self._link = None

    def ancestors(self):
        link = self._link
        while link is not None:
            yield link[0]
            link = link[1]

    def allowed(self, gate):
        return allowed(self.relative, gate)

    def note_line(self, line, text):
        """Refuses line `line` of the file in hand (what lies in no cursor: a directive)."""
        self._found.append((self.relative, line, text))

    def note(self, cursor, text):
        """Refuses `cursor`, at its line, or its nearest enclosing cursor's where clang
        made it and it lies in no file."""
        located = next((c for c in (cursor, *self.ancestors()) if c.location.file is not None), cursor)
        self._found.append((self.relative, located.location.line, text))


_TABLE = {}


def _table(path, only):
    if (path, only) not in _TABLE:
        _TABLE[(path, only)] = gates(path, only)
    return _TABLE[(path, only)]


def uses(job):
    """The findings of one translation unit: (file, line, complaint), its parse errors
    and the count of expressions clang recovered from."""
    entry, root, only, path = job
    ci = cindex()
    table = _table(path, only)
    index = ci.Index.create()
    os.chdir(entry.get("directory", root))
    try:
        tu = index.parse(entry["file"], args=arguments(entry),
                         options=ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD)
    except ci.TranslationUnitLoadError as e:
        return [], [f"{entry['file']}: clang could not parse it: {e}"], 0
    # A fatal error (a header missing) stops the parse: the unit is not checked, and the
    # check fails. Clang recovers from any other error (a construct of the language its
    # version does not take yet), dropping that expression alone; those are counted.
    errors = [f"{entry['file']}: {d.spelling} ({d.location.file}:{d.location.line})"
              for d in tu.diagnostics if d.severity >= ci.Diagnostic.Fatal]
    recovered = sum(1 for d in tu.diagnostics if d.severity == ci.Diagnostic.Error)
    prefix = root.rstrip("/") + "/"
    own = {}

    def relative_of(cursor):
        f = cursor.location.file
        if f is None:
            return None
        name = f.name
        if name not in own:
            full = os.path.normpath(os.path.join(entry.get("directory", root), name))
            rel = full[len(prefix):] if full.startswith(prefix) else None
            own[name] = rel if rel and rel.startswith(("src/", "app/")) else None
        return own[name]

    found = []
    ctx = Context(ci, found)
    everywhere, by_kind = [], {}
    for gate in table:
        wanted = gate["module"].KINDS
        if wanted is None:
            everywhere.append(gate)
        else:
            for name in wanted:
                by_kind.setdefault(getattr(ci.CursorKind, name), []).append(gate)

    # Declarations of another's file (the system's headers) are left with all below them;
    # what lies in no file (a conversion clang made, a call it added) is walked through,
    # each cursor below it in the file it lies in.
    stack = [(c, None, None) for c in tu.cursor.get_children()]
    while stack:
        cursor, link, outer = stack.pop()
        relative = relative_of(cursor) if cursor.location.file is not None else outer
        if relative is None:
            continue
        ctx.relative, ctx._link = relative, link
        try:
            kind = cursor.kind
        except ValueError:
            kind = None  # a construct newer than the binding's list of kinds: its children are read
        for gate in (everywhere + by_kind.get(kind, [])) if kind is not None else []:
            if getattr(gate["module"], "EVERYWHERE", False) or not allowed(relative, gate):
                gate["module"].look(ctx, cursor, gate)
        here = (cursor, link)
        stack.extend((c, here, relative) for c in cursor.get_children())
    return found, errors, recovered


def listing(table):
    """The table as README.md lists it: a line a gate, its name, its kind and why."""
    return "".join(f"- `{g['gate']}` ({g['kind']}): {g['why']}\n" for g in table)


def main(argv):
    args = argv[1:]
    if args == ["--list"]:
        sys.stdout.write(listing(gates()))
        return 0
    root, jobs, only, path = ROOT, min(15, os.cpu_count() or 1), [], TABLE
    while args and args[0].startswith("--"):
        if args[0] == "--root":
            root = os.path.abspath(args[1])
        elif args[0] == "--jobs":
            jobs = int(args[1])
        elif args[0] == "--gate":
            only.append(args[1])
        elif args[0] == "--table":
            path = os.path.abspath(args[1])
        else:
            raise SystemExit(__doc__)
        args = args[2:]
    database = args[0] if args else os.path.join(ROOT, "build", "test", "compile_commands.json")
    cindex()
    table = gates(path, tuple(only))
    if not os.path.exists(database):
        raise SystemExit(f"check-gates.py: no compile database at {database}: the gates were not checked")
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    if not entries:
        raise SystemExit(f"check-gates.py: {database} names no translation unit: the gates were not checked")
    work = [(e, root, tuple(only), path) for e in entries if of_the_program(e, root)]
    if not work:
        raise SystemExit(f"check-gates.py: {database} compiles no source of src/ or app/: the gates were not checked")
    with multiprocessing.Pool(jobs) as pool:
        results = pool.map(uses, work, chunksize=1)
    findings, errors, recovered = set(), [], 0
    for found, failed, mended in results:
        findings.update(found)
        errors += failed
        recovered += mended
    for relative, line, text in sorted(findings):
        print(f"{relative}:{line}: {text}", file=sys.stderr)
    for error in errors[:20]:
        print(f"check-gates.py: a parse error, the gates not checked there: {error}", file=sys.stderr)
    if not findings and not errors:
        print(f"{len(work)} translation units of the program, {len(table)} gates held"
              + (f" ({recovered} expressions clang could not read left out)" if recovered else ""))
    return 1 if findings or errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
