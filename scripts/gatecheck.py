"""What the gate checks share, those in Python by import and those in bash through
scripts/gatecheck.sh: the C++ sources a check reads, and their text as the compiler reads
it. A comment is blanked, whatever it holds; what only looks like one is kept: a // or /*
inside a text ("http://…") or a character literal, a text in a raw literal. Preprocessor
lines are code like any other (a #define holds code the compiler reads where the macro is
used). Each line keeps its number: a comment over several lines leaves their breaks.

Run as a program, it prints each line of the sources given (files, or folders walked),
as the compiler reads it, in the form of grep -rnH ("file:line:code"), every line of each
file in turn, the files in the order of their names:
    scripts/gatecheck.py lines TARGET...
"""
import os
import re
import sys

# The names of the files a source includes and the compiler reads: the project's sources
# and headers, and what a file could be included under.
# The endings of the C++ sources and headers, in any case: the compiler takes a file named
# .CPP or .c++ as it takes a .cpp.
EXTENSIONS = (".cpp", ".c++", ".h", ".hpp", ".hh", ".hxx", ".cc", ".cxx", ".c", ".inc", ".inl", ".ipp", ".tcc")

# The tokens that decide what is a comment: a raw text (its delimiter up to 16 characters),
# a text or character literal with its prefix, a number (whose digit separators are no
# character literal), a // comment (going on past a line that ends in a backslash), a /*
# comment (to the end of the file where it is never closed).
_TOKEN = re.compile(r"""
      (?P<raw>(?:\b(?:u8|[uUL]))?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)")
    | (?P<text>(?:\b(?:u8|[uUL]))?"(?:[^"\\\n]|\\.|\\\n)*")
    | (?P<char>(?:\b(?:u8|[uUL]))?'(?:[^'\\\n]|\\.)*')
    | (?P<number>\.?\b\d(?:[\w.]|[eEpP][+-]|'(?=\w))*)
    | (?P<line>//(?:[^\n\\]|\\.|\\\n)*)
    | (?P<block>/\*.*?(?:\*/|\Z))
""", re.S | re.X)


# An #include line: it names a header, which the compiler reads as a file of its own.
INCLUDE = re.compile(r"\s*#\s*include\b")


def code_text(text):
    """The text as the compiler reads it: each comment one blank (and the line breaks it
    held), everything else as it stands."""
    def blank(m):
        if m.lastgroup in ("line", "block"):
            return " " + "\n" * m.group(0).count("\n")
        return m.group(0)
    return _TOKEN.sub(blank, text)


def code_lines(path):
    """The lines of the file `path` as the compiler reads them (code_text), one for each
    line of the file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = code_text(f.read()).split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the break that ends the last line begins none
    return lines


_STRING = re.compile(r'(?:\b(?:u8|[uUL]))?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)"|"(?:[^"\\\n]|\\.)*"')


def texts_emptied(code, kept=None):
    """The code with each text literal emptied to "", but those that `kept` (a compiled
    pattern) matches whole."""
    return _STRING.sub(lambda m: m.group(0) if kept is not None and kept.fullmatch(m.group(0)) else '""', code)


def field_name(*names):
    """A pattern of a text naming one of the fields `names` (upper case) as the engine takes
    a field's name (dbf::Table::fieldIndex): in any case, blanks before and after."""
    return r'" *(?i:' + "|".join(names) + r') *"'


def sources(targets):
    """Every C++ source and header given, or lying under a folder given, each folder's
    files in the order of their names."""
    for target in targets:
        if os.path.isfile(target):
            yield target
            continue
        for folder, dirs, files in os.walk(target):
            dirs.sort()
            for name in sorted(files):
                if name.lower().endswith(EXTENSIONS):
                    yield os.path.join(folder, name)


def main(argv):
    if len(argv) < 2 or argv[1] != "lines":
        print(__doc__, file=sys.stderr)
        return 2
    out = sys.stdout
    for path in sorted(sources(argv[2:] or ["src", "app"])):
        for number, line in enumerate(code_lines(path), 1):
            out.write(f"{path}:{number}:{line}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
