#!/usr/bin/env python3
"""scripts/check-table-opens.py held against small sources of its own: each open of a
table's, index's or memo's file by its name past the engine's handle is refused; the
engine's handle, the program's own open functions, folders and other files pass."""
import os
import unittest

import planted

CHECK = planted.script("check-table-opens.py")

# what, where, source, refused
CASES = [
    ("a table opened by its name", "src/masters/x.cpp",
     'const int fd = ::open("PERSDAT.DBF", O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n', True),
    ("an index read by a stream", "src/print/x.cpp", 'FILE* f = fopen((folder + "\\\\ARTIKEL.ntx").c_str(), "rb");\n', True),
    ("a memo in a file stream", "src/jobs/x.cpp", "std::ifstream in(memoPath);\n", True),
    ("a bare open of a table's path", "src/data/x.cpp", "int fd = open(tablePath.c_str(), O_RDONLY);\n", True),
    ("an openat of a compound index", "src/data/x.cpp", 'int fd = ::openat(dir, "KUNDEN.CDX", O_RDONLY);\n', True),
    ("a raw open in the engine", "src/dbf/x.cpp", "const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);\n", True),
    ("a file made by creat", "src/data/x.cpp", 'int fd = creat("neu.dbt", 0660);\n', True),
    ("the engine's handle", "src/dbf/filelock.cpp", "const int fd = ::open(path.c_str(), flags | O_CLOEXEC);\n", False),
    ("a copy's source in the file tools", "src/os/filetools.cpp",
     "const int fd = ::open(nativePath.c_str(), O_RDONLY);\n", False),
    ("the engine's handle called", "src/masters/x.cpp", "FileHandle in = FileHandle::open(tablePath, false);\n", False),
    ("a work area's open", "src/masters/x.cpp", 'area.open("PERSDAT.DBF", "PERSDAT", OpenMode::Shared);\n', False),
    ("an index's own open", "src/dbf/x.cpp", "o->index = NtxIndex::open(file, true, false);\n", False),
    ("a folder in the engine", "src/dbf/x.cpp", "const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);\n", False),
    ("a log file", "src/frame/x.cpp", 'const int fd = ::open("QEXERROR.LOG", O_RDONLY | O_NOFOLLOW);\n', False),
    ("a table named in a message", "src/data/x.cpp", 'lines.push_back("Datei PERSDAT.DBF gesichert");\n', False),
    ("a comment", "src/data/x.cpp", '// const int fd = ::open("PERSDAT.DBF", O_RDONLY);\n', False),
]


def check(where, source):
    """The check's exit code and complaint over one source file `where` holding `source`."""
    return planted.outcome_over(CHECK, {where: source})


class TableOpens(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(where, source), refused, os.path.basename(where) + ":1:")

    def test_the_programs_sources_pass(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
