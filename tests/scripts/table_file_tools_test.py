#!/usr/bin/env python3
"""The gate table-file-tools of scripts/check-gates.py held against small translation units
of its own: a file tool that writes a file by its name or puts an entry at a name, reached
past the engine and the callers listed, is refused however it is reached (a guarded table
written so needs no pass); the engine's and the listed callers' own uses, and words that
only look alike, pass."""
import unittest

import planted

GATE = "table-file-tools"
HEAD = ('#include <fcntl.h>\n#include <unistd.h>\n#include <string>\n#include <sys/stat.h>\n'
        '#include "os/filetools.h"\n#include "os/listing.h"\n#include "os/path.h"\n#include "os/workfile.h"\n')
BODY = ("int planted(const std::string& folder, const std::string& path, const std::string& work,\n"
        "            const std::string& target, const std::string& ford, long header, long recno, long width,\n"
        "            long opsumme, bool second) {\n")
# A case's source that stands at the file's level, not in a function.
OUTSIDE = ("#define", "using", "int (&", "constexpr", "template", "namespace")

# what, source, refused
CASES = [
    ("a receivable's open sum written at its offset",
     'const int fd = os::openSharedFile(folder + "FORD.DBF", O_RDWR | O_CLOEXEC);\n'
     "::pwrite(fd, \"0.00\", 4, header + (recno - 1) * width + opsumme);\n", True),
    ("a changed copy put over the receivables",
     'os::copyFileUnsynced(ford, work);\nos::replaceEntry(work, os::native(folder + "FORD.DBF"));\n', True),
    ("the table's name built elsewhere", "const int fd = os::openSharedFile(path, O_WRONLY);\n", True),
    ("a copy renamed over a table", "if (os::renameEntry(work, target) != 0) return 0;\n", True),
    ("the tool taken as a pointer", "auto open = &os::openSharedFile;\nconst int fd = open(path, O_RDWR);\n", True),
    ("the tool taken as a pointer without its &", "int (*open)(const std::string&, int) = os::openSharedFile;\n",
     True),
    ("the tool aliased by a using declaration",
     "using os::replaceEntry;\n"
     "int put() { return replaceEntry(\"a\", \"b\"); }\n",
     True),
    ("the tool bound as a reference", "int (&put)(const std::string&, const std::string&) = os::renameEntry;\n", True),
    ("a file opened at its name by the lower tool", "const int fd = os::openRegular(path, O_RDWR, second);\n", True),
    ("a file opened by one look", "struct stat seen{};\nconst int fd = os::openLookedAt(path, O_RDWR, seen);\n", True),
    ("a file opened by one look with its names",
     "struct stat seen{};\nos::Names names{};\nconst int fd = os::openNamed(path, O_RDWR, seen, names);\n", True),
    ("the tool after a text holding //", 'const char* u = "http://x/"; os::replaceEntry(work, target);\n', True),
    ("the tool as a template argument",
     "template <int (*F)(const std::string&, const std::string&)>\nint put() { return F(\"a\", \"b\"); }\n"
     "int (*taken)() = &put<&os::renameEntry>;\n", True),
    ("the tool called in a lambda", "auto put = [&] { return os::replaceEntry(work, target); };\nput();\n", True),
    ("the tool in a macro", "#define PUT(a, b) os::replaceEntry(a, b)\n", True),
    ("the tool's name pasted in a macro",
     "#define TOOL(a, b) os::a##b\nint put() { return TOOL(replace, Entry)(\"a\", \"b\"); }\n", True),
    ("the tools' namespace used and the tool called bare",
     "namespace planted_use {\nusing namespace os;\nint put() { return renameEntry(\"a\", \"b\"); }\n}\n", True),
    ("the tool named in a comment", "// the engine puts its copy in place with os::replaceEntry\n", False),
    ("a text naming the tool", 'const char* said = "os::replaceEntry(work, target)";\n', False),
    ("a file read through the file tools", "const int fd = os::openRegularToRead(path);\n", False),
    ("a name that only begins alike", "bool replaceEntryOk = second;\nint reopenSharedFiles = 0;\n", False),
]


def unit(source):
    """A case's source as a unit: the file tools' headers, and a statement inside a function."""
    if source.startswith(OUTSIDE):
        return HEAD + source
    return HEAD + BODY + source + "return 0;\n}\n"


class TableFileTools(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                code, told = planted.gates_outcome("src/sales/planted.cpp", unit(source), gates=(GATE,))
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("src/sales/planted.cpp:", told)
                    self.assertIn(f"[{GATE}]", told)

    def test_a_source_of_any_ending_is_read(self):
        for name in ["src/sales/planted.CPP", "src/sales/planted.c++", "src/sales/planted.Cc"]:
            with self.subTest(name):
                code, told = planted.gates_outcome(name, unit("os::replaceEntry(work, target);\n"), gates=(GATE,))
                self.assertEqual(code, 1, told)
                self.assertIn(name + ":", told)

    def test_the_engine_and_the_callers_listed_use_them(self):
        for name in ["src/dbf/journal.cpp", "src/os/workfile.cpp", "src/report/workfile.cpp",
                     "src/frame/menuframe.cpp"]:
            with self.subTest(name):
                code, told = planted.gates_outcome(name, unit("os::replaceEntry(work, target);\n"), gates=(GATE,))
                self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
