#!/usr/bin/env python3
"""Fails where a translation unit the build compiles reaches what a gate guards past the
gate's files, as the compiler reads it. The gates are the table scripts/gates.txt (what
each guards, the files allowed, why). Each translation unit of the compile database is
parsed with its own flags by clang (libclang's Python binding, Debian's python3-clang-14),
whatever its file is called, and every use of a guarded name in a source of the program
(src/, app/) is refused outside the gate's files: a call, a pointer or a reference to it,
a template argument, an alias, a using directive or declaration, a definition, a macro's
expansion (its use lies where the macro is expanded), a macro's definition that names it
(the name's tokens: a guarded class by its name, a namespace after "::"). A guarded class defined anywhere but
its one header is refused too, in a gate's file as well (a second definition makes its
constructor anybody's, and nothing else diagnoses it).

Usage: check-gates.py [--root DIR] [--jobs N] [DATABASE]   (DATABASE: the build's
compile_commands.json, build/test's by default; DIR: the tree whose src/ and app/ are
checked, the repository by default). A check that could not run (no libclang, no
database, a translation unit whose parse stopped) fails: it never passes.
The check's own cases: tests/scripts/gates_test.py."""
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


def usr_of(name):
    """The prefix of the compiler's unified symbol names of a qualified name: a namespace
    ("dbf::gate") or a class ("dbf::FieldWritePass") and all declared in it. The last part
    is taken as a class where it begins with a capital letter, else as a namespace."""
    parts = name.split("::")
    head = "".join(f"@N@{p}" for p in parts[:-1])
    last = parts[-1]
    return f"c:{head}@S@{last}" if last[:1].isupper() else f"c:{head}@N@{last}"


def gates(path=TABLE):
    """The table's gates: each a dict of name, guards (USR prefixes with their names),
    classes (USR to its header), allowed (files and folders) and why."""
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
                current = {"gate": value.strip(), "guards": "", "classes": "", "allowed": "", "why": ""}
                found.append(current)
            elif current is None or key not in current:
                raise SystemExit(f"{path}: a line the table does not know: {line}")
            else:
                current[key] = value.strip()
    for g in found:
        g["guards"] = [(usr_of(n), n) for n in g["guards"].split()]
        words = g["classes"].split()
        g["classes"] = {usr_of(words[i]): (words[i], words[i + 1]) for i in range(0, len(words) - 1, 2)}
        g["allowed"] = g["allowed"].split()
    return found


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
    them, or a unity file the build made of them (under a build folder's src/ or app/).
    The tests' units name no file the gates hold."""
    full = os.path.normpath(os.path.join(entry.get("directory", root), entry["file"]))
    rel = os.path.relpath(full, root).replace(os.sep, "/")
    if rel.startswith(("src/", "app/")):
        return True
    parts = rel.split("/")
    return "CMakeFiles" in parts and any(p in ("src", "app") for p in parts[:parts.index("CMakeFiles")])


def allowed(relative, gate):
    return any(relative.startswith(a) if a.endswith("/") else relative == a for a in gate["allowed"])


def uses(job):
    """The findings of one translation unit: (file, line, complaint), and its parse errors."""
    entry, root, table = job
    ci = cindex()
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

    def note(cursor, relative, text):
        found.append((relative, cursor.location.line, text))

    def macro_names(cursor, relative):
        """A macro's definition naming what a gate guards, expanded or not: a guarded class
        by its name, a guarded namespace after "::" or "namespace"."""
        tokens = [t.spelling for t in cursor.get_tokens()][1:]
        for gate in table:
            if allowed(relative, gate):
                continue
            for _, name in gate["guards"]:
                last = name.split("::")[-1]
                capital = last[:1].isupper()
                if any(t == last and (capital or (i > 0 and tokens[i - 1] in ("::", "namespace")))
                       for i, t in enumerate(tokens)):
                    note(cursor, relative, f"{name} named in a macro past its gate's files [{gate['gate']}]: "
                                           f"{gate['why']}")
                    return

    def look(cursor, relative):
        if cursor.kind == ci.CursorKind.MACRO_DEFINITION:
            macro_names(cursor, relative)
            return
        if cursor.kind in (ci.CursorKind.MACRO_INSTANTIATION, ci.CursorKind.INCLUSION_DIRECTIVE):
            return
        names = []
        usr = cursor.get_usr()
        if usr:
            names.append(usr)
        ref = cursor.referenced
        if ref is not None:
            ref_usr = ref.get_usr()
            if ref_usr and ref_usr != usr:
                names.append(ref_usr)
        for gate in table:
            if cursor.is_definition() and usr in gate["classes"]:
                cls, header = gate["classes"][usr]
                if relative != header:
                    note(cursor, relative, f"{cls} defined again (its one definition: {header}) [{gate['gate']}]")
            if allowed(relative, gate):
                continue
            for name in names:
                hit = next((n for p, n in gate["guards"] if name == p or name.startswith(p + "@")
                            or name.startswith(p + "#")), None)
                if hit:
                    note(cursor, relative, f"{hit} named past its gate's files [{gate['gate']}]: {gate['why']}")
                    break

    stack = [c for c in tu.cursor.get_children()]
    while stack:
        cursor = stack.pop()
        relative = relative_of(cursor)
        if relative is None:
            continue
        look(cursor, relative)
        stack.extend(cursor.get_children())
    return found, errors, recovered


def main(argv):
    args = argv[1:]
    root, jobs = ROOT, min(15, os.cpu_count() or 1)
    while args and args[0].startswith("--"):
        if args[0] == "--root":
            root = os.path.abspath(args[1])
        elif args[0] == "--jobs":
            jobs = int(args[1])
        else:
            raise SystemExit(__doc__)
        args = args[2:]
    database = args[0] if args else os.path.join(ROOT, "build", "test", "compile_commands.json")
    cindex()
    table = gates()
    if not os.path.exists(database):
        raise SystemExit(f"check-gates.py: no compile database at {database}: the gates were not checked")
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    if not entries:
        raise SystemExit(f"check-gates.py: {database} names no translation unit: the gates were not checked")
    work = [(e, root, table) for e in entries if of_the_program(e, root)]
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
