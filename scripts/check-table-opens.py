#!/usr/bin/env python3
"""Fails on a table's, index's or memo's file opened by its path past the engine's handle.
Another user of the shared folder may give such a file a second name (a hard link to a
file of his), put a link or a fifo at its name: the engine's handle (dbf::FileHandle::open
in src/dbf/filelock.cpp) looks at what it opened, refuses a fifo, a device, a link it
would write through and a file with a second name (os::namesOf), and says so. An open
of its own elsewhere would read or write what stands there. So these are refused in src/
and app/ (or in the files and folders given as arguments):
  - an open(2) (::open, ::openat, and their 64 forms anywhere, a bare open( or openat(
    that names an O_ flag on its line: elsewhere a bare open( is one of the program's own
    functions, a work area's, a dialog's), creat(2), fopen, freopen, and a file stream
    (std::ifstream, std::ofstream, std::fstream) given a name,
  - of a table's file: in the engine (src/dbf/) every file it opens; elsewhere one the
    line names by its kind (a text holding ".dbf", ".ntx", ".dbt" or ".cdx", in any case)
    or by a name of the engine's paths (one holding dbf, ntx, dbt, cdx, memo, table or
    index, in any case) in the call.
A folder's open (O_DIRECTORY) opens no file and passes.
The openers that decide what stands at the name themselves, each with why:
  src/dbf/filelock.cpp  the engine's handle on a table, memo or index file, and its
                        reopening through /proc/self/fd of the file it looked at
  src/dbf/journal.cpp   a table's journal beside it, no file of the table's: each open
                        O_NOFOLLOW and O_NONBLOCK, looked at by its descriptor, refused
                        where it is planted or a second name (refusePlanted,
                        refuseSecondName)
  src/os/workfile.cpp   the file tools' opens of a shared file, decided by namesOf
  src/os/filetools.cpp  the source of a copy, decided by namesOf
  src/os/listing.cpp    createEntry, O_CREAT with O_EXCL: it makes the file new
Not seen: a call whose path is built on another line under a name that says nothing of
a table. The check's own cases: tests/scripts/table_opens_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import INCLUDE, code_lines, sources  # noqa: E402

ALLOWED = (
    "src/dbf/filelock.cpp",
    "src/dbf/journal.cpp",
    "src/os/workfile.cpp",
    "src/os/filetools.cpp",
    "src/os/listing.cpp",
)
ENGINE = "src/dbf/"
# Calls that open a file by its name wherever they stand; a bare open( or openat( only
# where the line names an O_ flag.
ANYWHERE = re.compile(
    r"(?:(?<![\w>])::|\bstd::|(?<![\w.>:]))(?:fopen|freopen|creat(?:64)?)\s*\(|(?<![\w>])::open(?:at)?(?:64)?\s*\(|"
    r"\bstd::(?:i|o)?fstream\b\s*\w*\s*[({]")
BARE = re.compile(r"(?<![\w.>:])open(?:at)?(?:64)?\s*\(")
FLAG = re.compile(r"\bO_[A-Z]+\b")
KIND = re.compile(r'"(?:[^"\\]|\\.)*\.(?:dbf|ntx|dbt|cdx)\b(?:[^"\\]|\\.)*"', re.IGNORECASE)
ENGINE_PATH = re.compile(r"\b\w*(?:dbf|ntx|dbt|cdx|memo|table|index)\w*\b", re.IGNORECASE)


def opening(line):
    """Where the line opens a file by its name: the rest of the line from the call, or
    None."""
    found = ANYWHERE.search(line)
    if not found:
        bare = BARE.search(line)
        found = bare if bare and FLAG.search(line) else None
    return line[found.start():] if found else None


def under(path, name):
    """Whether `path` is the repository's file or folder `name` ("src/dbf/"), or one of
    that name in a tree of its own (a check's cases)."""
    path = path.replace(os.sep, "/")
    return path.startswith(name) or ("/" + name) in path if name.endswith("/") else path == name or path.endswith("/" + name)


def table_opens(path):
    """The lines of `path` that open a table's file by its name, with their numbers."""
    in_engine = under(path, ENGINE)
    found = []
    for number, line in enumerate(code_lines(path), 1):
        if INCLUDE.match(line):
            continue
        call = opening(line)
        if call is None or "O_DIRECTORY" in call:
            continue
        if in_engine or KIND.search(call) or ENGINE_PATH.search(call):
            found.append((number, line.strip()))
    return found


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if any(under(path, allowed) for allowed in ALLOWED):
            continue
        for number, line in table_opens(path):
            print(f"{path}:{number}: a table's, index's or memo's file opened past the engine's handle "
                  f"(dbf::FileHandle::open decides what stands at its name): {line}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
