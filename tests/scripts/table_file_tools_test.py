#!/usr/bin/env python3
"""scripts/check-table-file-tools.py held against small sources of its own: a file tool
that writes a file by its name or puts an entry at a name, reached past the engine and
the callers listed, is refused however it is reached (a guarded table written so needs no
pass); the engine's and the listed callers' own uses, and words that only look alike,
pass."""
import unittest

import planted

CHECK = planted.script("check-table-file-tools.py")

# what, source, refused
CASES = [
    ("a receivable's open sum written at its offset",
     'const int fd = os::openSharedFile(folder + "FORD.DBF", O_RDWR | O_CLOEXEC);\n'
     "::pwrite(fd, \"0.00\", 4, header + (recno - 1) * width + opsumme);\n", True),
    ("a changed copy put over the receivables",
     'os::copyFileUnsynced(ford, work);\nos::replaceEntry(work, os::native(netpath("FORD", ordner) + ".DBF"));\n', True),
    ("the table's name built elsewhere", "const int fd = os::openSharedFile(path, O_WRONLY);\n", True),
    ("a copy renamed over a table", "if (os::renameEntry(work, target) != 0) return false;\n", True),
    ("the tool taken as a pointer", "auto open = &os::openSharedFile;\nconst int fd = open(p, O_RDWR);\n", True),
    ("the tool aliased by a using declaration", "using os::replaceEntry;\nreplaceEntry(a, b);\n", True),
    ("the tool bound as a reference", "int (&put)(const std::string&, const std::string&) = os::renameEntry;\n", True),
    ("a file opened at its name by the lower tool", "const int fd = os::openRegular(p, O_RDWR, second);\n", True),
    ("the tool after a text holding //", 'const char* u = "http://x/"; os::replaceEntry(w, t);\n', True),
    ("the tool named in a comment", "// the engine puts its copy in place with os::replaceEntry\n", False),
    ("a table written through the engine", 'ford.fieldPut(pass, "OPSUMME", xb::Value(0.0, 2));\n', False),
    ("a name that only begins alike", "bool replaceEntryOk = reopenSharedFiles();\n", False),
]


class TableFileTools(unittest.TestCase):
    def test_the_repository_passes(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)

    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                outcome = planted.outcome_over(CHECK, {"snippet.cpp": source})
                planted.expect_outcome(self, outcome, refused, "snippet.cpp:")

    def test_a_source_of_any_ending_is_read(self):
        for name in ["src/sales/snippet.CPP", "src/sales/snippet.c++", "src/sales/snippet.Cc"]:
            with self.subTest(name):
                outcome = planted.outcome_over(CHECK, {name: "os::replaceEntry(work, target);\n"})
                planted.expect_outcome(self, outcome, True, name)

    def test_the_engine_and_the_callers_listed_use_them(self):
        for name in ["src/dbf/journal.cpp", "src/os/workfile.cpp", "src/report/workfile.cpp",
                     "src/frame/menuframe.cpp"]:
            with self.subTest(name):
                outcome = planted.outcome_over(CHECK, {name: "os::replaceEntry(work, target);\n"})
                planted.expect_outcome(self, outcome, False, name)


if __name__ == "__main__":
    unittest.main()
