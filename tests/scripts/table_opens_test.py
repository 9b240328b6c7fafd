#!/usr/bin/env python3
"""The gate table-opens of scripts/check-gates.py held against small translation units of
its own: each open of a table's, index's or memo's file by its name past the engine's
handle is refused however the code spells the name or reaches the open; the engine's
handle, the program's own open functions, folders and other files pass."""
import unittest

import planted

GATE = "table-opens"
HEAD = """#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "dbf/filelock.h"
#include "dbf/ntx.h"
#include "dbf/workspace.h"
using namespace dbf;
"""
BODY = """int planted(const std::string& folder, const std::string& memoPath, const std::string& tablePath,
            const std::string& path, const std::string& dir_, const std::string& file, const std::string& logPath,
            dbf::WorkArea& area, int dir, int flags, std::vector<std::string>& lines, int tableCount) {
    struct Order { std::unique_ptr<NtxIndex> index; };
    auto o = std::make_unique<Order>();
"""
# A case's source that stands at the file's level, not in a function.
OUTSIDE = ("#define", "constexpr")

# what, where, source, refused
CASES = [
    ("a table opened by its name", "src/masters/x.cpp",
     'const int fd = ::open("PERSDAT.DBF", O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n', True),
    ("an index read by a stream", "src/print/x.cpp", 'FILE* f = fopen((folder + "\\\\ARTIKEL.ntx").c_str(), "rb");\n',
     True),
    ("a memo in a file stream", "src/jobs/x.cpp", "std::ifstream in(memoPath);\n", True),
    ("a bare open of a table's path", "src/data/x.cpp", "int fd = open(tablePath.c_str(), O_RDONLY);\n", True),
    ("an openat of a compound index", "src/data/x.cpp", 'int fd = ::openat(dir, "KUNDEN.CDX", O_RDONLY);\n', True),
    ("a raw open in the engine", "src/dbf/x.cpp", "const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);\n", True),
    ("a file made by creat", "src/data/x.cpp", 'int fd = creat("neu.dbt", 0660);\n', True),
    ("the engine's handle", "src/dbf/filelock.cpp", "const int fd = ::open(path.c_str(), flags | O_CLOEXEC);\n", False),
    ("a copy's source in the file tools", "src/os/filetools.cpp",
     "const int fd = ::open(path.c_str(), O_RDONLY);\n", False),
    ("the engine's handle called", "src/masters/x.cpp", "FileHandle in = FileHandle::open(tablePath, false);\n", False),
    ("a work area's open", "src/masters/x.cpp", 'area.open("PERSDAT.DBF", "PERSDAT", OpenMode::Shared);\n', False),
    ("an index's own open", "src/dbf/x.cpp", "o->index = NtxIndex::open(file, true, false);\n", False),
    ("a folder in the engine", "src/dbf/x.cpp", "const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);\n",
     False),
    ("a log file", "src/frame/x.cpp", 'const int fd = ::open("QEXERROR.LOG", O_RDONLY | O_NOFOLLOW);\n', False),
    ("a table named in a message", "src/data/x.cpp", 'lines.push_back("Datei PERSDAT.DBF gesichert");\n', False),
    ("a comment", "src/data/x.cpp", '// const int fd = ::open("PERSDAT.DBF", O_RDONLY);\n', False),
    # The spellings the compiler sees and a text check missed.
    ("a table's name as split literals", "src/masters/x.cpp",
     'const int fd = ::open("PERSDAT." "DBF", O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n', True),
    ("a table's name in a constant", "src/masters/x.cpp",
     'constexpr const char* kFile = "PERSDAT.DBF";\nint opened() { return ::open(kFile, O_RDONLY); }\n', True),
    ("a table's name in lower case", "src/masters/x.cpp", 'FILE* f = fopen("persdat.dbf", "rb");\n', True),
    ("a table's name built of literals", "src/masters/x.cpp",
     'const std::string name = std::string("KUNDEN") + ".dbf";\nint fd = ::open(name.c_str(), O_RDONLY);\n', True),
    ("a table opened through a pointer", "src/masters/x.cpp",
     'auto opener = &::open;\nint fd = opener("KUNDEN.DBF", O_RDONLY);\n', True),
    ("a table opened in a lambda", "src/masters/x.cpp",
     'auto opened = [&] { return ::open(tablePath.c_str(), O_RDONLY); };\nopened();\n', True),
    ("a table opened through a macro's pasted name", "src/masters/x.cpp",
     '#define OPEN(a, b) ::a##b\nint opened() { return OPEN(op, en)("KUNDEN.DBF", O_RDONLY); }\n', True),
    ("an index opened later by its stream", "src/masters/x.cpp", "std::ofstream out;\nout.open(tablePath);\n", True),
    ("a memo opened again by freopen", "src/masters/x.cpp", 'freopen(memoPath.c_str(), "rb", stdin);\n', True),
    ("a file of no table's opened on a line that names a table after it", "src/masters/x.cpp",
     "const int fd = ::open(logPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK); tableCount++;\n", False),
    ("a table's name in a text after the open", "src/masters/x.cpp",
     'const int fd = ::open(logPath.c_str(), O_RDONLY); lines.push_back("PERSDAT.DBF");\n', False),
]


def unit(source):
    """A case's source as a unit: the engine's headers, and a statement inside a function."""
    if source.startswith(OUTSIDE):
        return HEAD + source
    return HEAD + BODY + source + "return 0;\n}\n"


class TableOpens(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                code, told = planted.gates_outcome(where, unit(source), gates=(GATE,))
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn(where + ":", told)
                    self.assertIn(f"[{GATE}]", told)


if __name__ == "__main__":
    unittest.main()
