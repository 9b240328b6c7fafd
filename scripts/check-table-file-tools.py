#!/usr/bin/env python3
"""Fails where a file tool that writes into a file by its name or puts an entry at a name
is reached outside the engine and the callers below. The engine refuses a change of a
guarded field without its gate's pass (src/dbf/fieldguard.h), but only where the change
goes through the engine: a table's file opened by the file tools and written at a field's
offset, or a changed copy renamed over it, writes DEBIT.ERL or FORD.OPSUMME with no pass
at all. So each of these is refused in src/ and app/ (or in the files and folders given
as arguments) wherever it is named, called or not (a pointer to it, an alias, a using
declaration are the same tool), since the name it is given may be built anywhere:
  os::openSharedFile, os::openRegular, os::openNamed, os::openLookedAt (a file opened
  at its name, for writing as its flags say), os::replaceEntry, os::renameEntry (an
  entry put at a name).
The engine (src/dbf/) and the file tools themselves (src/os/) use them on the tables'
files. The callers, each with the files it opens or places, none a table's:
  src/frame/menuframe.cpp          the menu's log of its actions
  src/frame/alleinbetrieb.cpp      the lock file of a start that runs alone
  src/wordindex/indexview.cpp      the word index's lock file
  src/wordindex/placing.cpp        the word index's folder built and put in place
  src/data/arbeitsplatzkennung.cpp the workstation's lock file
  src/maintenance/runjournal.cpp   a maintenance run's journal of its steps
  src/maintenance/archivetree.cpp  the archive's folder looked at (read only)
  src/common/ordercapturehold.cpp  the order capture's mark looked at (read only)
  src/report/workfile.*            a printout's or an export's work file put at its name
  src/finance/uebergabelauf.cpp    a hand-over run's file moved to its folder
  src/finance/ruecksicherungsprotokoll.cpp  the restore's record moved to its folder
A name written by token pasting in a macro is not seen. The check's own cases:
tests/scripts/table_file_tools_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import INCLUDE, code_lines, sources  # noqa: E402

ALLOWED = (
    "src/dbf/",
    "src/os/",
    "src/frame/menuframe.cpp",
    "src/frame/alleinbetrieb.cpp",
    "src/wordindex/indexview.cpp",
    "src/wordindex/placing.cpp",
    "src/data/arbeitsplatzkennung.cpp",
    "src/maintenance/runjournal.cpp",
    "src/maintenance/archivetree.cpp",
    "src/common/ordercapturehold.cpp",
    "src/report/workfile.h",
    "src/report/workfile.cpp",
    "src/finance/uebergabelauf.cpp",
    "src/finance/ruecksicherungsprotokoll.cpp",
)
TOOLS = re.compile(r"(?<![\w])(openSharedFile|openRegular|openNamed|openLookedAt|replaceEntry|renameEntry)(?![\w])")


def under(path, name):
    """Whether `path` is the repository's file or folder `name` ("src/dbf/"), or one of
    that name in a tree of its own (a check's cases)."""
    path = path.replace(os.sep, "/")
    if name.endswith("/"):
        return path.startswith(name) or ("/" + name) in path
    return path == name or path.endswith("/" + name)


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if any(under(path, allowed) for allowed in ALLOWED):
            continue
        for number, line in enumerate(code_lines(path), 1):
            if INCLUDE.match(line):
                continue
            found = TOOLS.search(line)
            if found:
                print(f"{path}:{number}: os::{found.group(1)} outside the engine and its callers, which may write a "
                      f"table's file past its guarded fields (src/dbf/fieldguard.h): {line.strip()}", file=sys.stderr)
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
