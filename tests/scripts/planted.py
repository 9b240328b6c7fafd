"""The checks of scripts/ run as their tests meet them: over a new folder of planted
sources, or over the repository's own files."""
import os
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

