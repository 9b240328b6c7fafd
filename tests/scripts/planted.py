"""The checks of scripts/ run as their tests meet them: over a new folder of planted
sources, or over the repository's own files."""
import json
import os
import re
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def script(name):
    """The command that runs scripts/`name`."""
    return ["bash" if name.endswith(".sh") else "python3", os.path.join(ROOT, "scripts", name)]


def outcome(command):
    """The exit code and complaint of `command`, run in the repository."""
    done = subprocess.run(command, capture_output=True, text=True, check=False, cwd=ROOT)
    return done.returncode, done.stderr


def outcome_in(files, command_for):
    """The exit code and complaint of `command_for(folder)` over a new folder holding
    `files` (each path inside it with its text)."""
    with tempfile.TemporaryDirectory() as folder:
        for relative, text in files.items():
            path = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return outcome(command_for(folder))


def outcome_over(command, files):
    """The exit code and complaint of `command` over a new folder holding `files`, named
    as its last argument."""
    return outcome_in(files, lambda folder: [*command, folder])


def expect_outcome(test, outcome, refused, named):
    """The check's `outcome` as `test` expects it: refused (exit 1, the complaint holding
    `named`) or passed (exit 0)."""
    code, told = outcome
    test.assertEqual(code, 1 if refused else 0, told)
    if refused:
        test.assertIn(named, told)



def gates_outcome(relative, source, gates=(), files=None):
    """The exit code and complaint of scripts/check-gates.py over a tree holding `source`
    at `relative` (src/… as the repository would name it, and `files` beside it: each
    path with its text), compiled as the build compiles a source of the program (the
    repository's src/ on the include path, then the tree's own), and checked against the
    gates named (all of the table where none is)."""
    return gates_outcome_of({relative: source, **(files or {})}, [relative], gates)


def gates_outcome_of(files, units, gates=()):
    """The exit code and complaint of scripts/check-gates.py over a tree holding `files`
    (each path with its text, or a function giving its text from the tree's folder), its
    compile database compiling each of `units` (paths of the tree) as gates_outcome
    compiles one, checked against the gates named (all of the table where none is)."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text(root) if callable(text) else text)
        entries = []
        for relative in units:
            path = os.path.join(root, relative)
            lang = [] if relative.endswith(".cpp") else ["-x", "c++"]
            entries.append({"directory": root, "file": path,
                            "arguments": ["c++", *lang, "-std=c++20", f"-I{os.path.join(root, 'src')}",
                                          f"-I{os.path.join(ROOT, 'src')}", "-c", path, "-o", "x.o"]})
        database = os.path.join(root, "compile_commands.json")
        with open(database, "w", encoding="utf-8") as f:
            json.dump(entries, f)
        only = [arg for name in gates for arg in ("--gate", name)]
        return outcome([*script("check-gates.py"), "--root", root, "--jobs", "1", *only, database])


def gates_findings(relative, head, blocks, tail="", gates=()):
    """scripts/check-gates.py run once over one unit at `relative`: `head`, each of
    `blocks` (each a whole declaration or function, its lines its own) and `tail`. Gives
    the exit code, the complaint and, for each block, the lines of it complained of."""
    text, spans = head, []
    for block in blocks:
        start = text.count("\n") + 1
        text += block
        spans.append((start, text.count("\n")))
    code, told = gates_outcome(relative, text + tail, gates)
    lines = [int(m.group(1)) for m in re.finditer(re.escape(relative) + r":(\d+):", told)]
    return code, told, [[n for n in lines if start <= n <= end] for start, end in spans]


def gates_cases(relative, cases, head, function, end, gates, alone=lambda source: False, unit=None):
    """Each case of `cases` (what, source, refused) held against the gates named, as
    (what, refused, found refused, the complaint): the cases but those `alone` says as one
    unit (`head`, then each case's source in a function of its own, `function` opening
    it and `end` closing it, the macros it defines undefined after it, then the close of
    the head's namespace); each case `alone` as `unit(source)` by itself."""
    together = [c for c in cases if not alone(c[1])]
    blocks = [function.replace("planted(", f"planted{n}(", 1) + source + end
              + "".join(f"#undef {m}\n" for m in re.findall(r"#define (\w+)", source))
              for n, (_, source, _) in enumerate(together)]
    code, told, found = gates_findings(relative, head, blocks, "}\n", gates)
    if "not checked there" in told:
        raise AssertionError(told)
    for (what, _, refused), lines in zip(together, found):
        yield what, refused, bool(lines), told
    for what, source, refused in (c for c in cases if alone(c[1])):
        code, told = gates_outcome(relative, unit(source), gates=gates)
        yield what, refused, code == 1, told
