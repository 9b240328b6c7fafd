#!/usr/bin/env python3
"""Fails where what a user typed is read as a number or a date past the one reading of a
typed number and date (src/ui/entry.cpp: readNumber, parse and refusal, with
xb::readDate of src/xb/date.cpp). That reading takes the comma as the decimal mark, a
point before three digits as a thousands point, a date with its points and its
four-digit year, and refuses with a message what it can't take as meant; a reader of its
own takes "1.500" as 1,5 or "31.12.2026" as another year, without a word.

Refused in src/ and app/ (or in the files and folders given as arguments):
  - a dialog item's entry text (its `buffer`, as `.buffer` or `->buffer`) handed to a
    reading of a number or a date: xb::val, xb::ctod, xb::readDate, xb::stod, std::stod,
    std::stof, std::stold, std::stoi, std::stol, std::stoll, std::stoul, strtod, strtof,
    strtol, atof, atoi, atol, std::from_chars, an istringstream; the statement of the
    call (up to its ";") holds the buffer;
  - a call of xb::ctod, the old runtime's lenient reading of a date text (it drops what
    it does not understand), on anything but a text literal: a date typed is read by
    xb::readDate, which refuses what is no day.
The readers that may, each with why:
  src/ui/entry.cpp            the one reading itself
  src/xb/                     the runtime, where ctod is defined and its expressions call it
  src/exchange/datanormfile.cpp  the date of a supplier's file, in its fixed form, no typing
Not seen: a buffer copied into a variable of another name on another line and read
there. The check's own cases: tests/scripts/typed_readings_test.py."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gatecheck import code_text, sources  # noqa: E402

ALLOWED = ("src/ui/entry.cpp", "src/xb/", "src/exchange/datanormfile.cpp")
READING = re.compile(
    r"(?:\bxb::(?:val|ctod|readDate|stod)|\bstd::(?:stod|stof|stold|stoi|stol|stoll|stoul|stoull|from_chars)|"
    r"(?<![\w.>:])(?:strtod|strtof|strtol|strtoll|atof|atoi|atol)|\bstd::istringstream)\s*[({]")
BUFFER = re.compile(r"(?:\.|->)\s*buffer\b")
CTOD = re.compile(r"\bctod\s*\(")
LITERAL_ONLY = re.compile(r'\s*"(?:[^"\\\n]|\\.)*"\s*\)')


def under(path, name):
    """Whether `path` is the repository's file or folder `name`, or one of that name in a
    tree of its own (a check's cases)."""
    path = path.replace(os.sep, "/")
    if name.endswith("/"):
        return path.startswith(name) or ("/" + name) in path
    return path == name or path.endswith("/" + name)


def statement(code, start):
    """The statement from `start` to its ";" outside brackets (or the end of the text)."""
    depth = 0
    for i in range(start, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return code[start:i]
        elif c == ";" and depth == 0:
            return code[start:i]
    return code[start:]


def line_of(code, at):
    return code.count("\n", 0, at) + 1


def past_the_reading(path):
    """The lines of `path` that read a typed text past the one reading, with why."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code = code_text(f.read())
    found = []
    for m in READING.finditer(code):
        if BUFFER.search(statement(code, m.start())):
            found.append((line_of(code, m.start()), "an entry's text read as a number or a date"))
    for m in CTOD.finditer(code):
        if not LITERAL_ONLY.match(code, m.end()):
            found.append((line_of(code, m.start()), "a date text read by ctod, which takes what is no day as none"))
    return sorted(set(found))


def main(argv):
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = argv[1:] or ["src", "app"]
    failed = False
    for path in sorted(sources(targets)):
        if any(under(path, allowed) for allowed in ALLOWED):
            continue
        lines = None
        for number, why in past_the_reading(path):
            if lines is None:
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.read().split("\n")
            print(f"{path}:{number}: {why} past the one reading of a typed number and date "
                  f"(ui::entry::parse, ui::entry::readNumber, xb::readDate): {lines[number - 1].strip()}",
                  file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
