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


# The engine's own handles and the movers of a table's file, reached past the engine.
MOVES_HEAD = ('#include <fcntl.h>\n#include <unistd.h>\n#include <cstdio>\n#include <filesystem>\n#include <string>\n'
              '#include "dbf/fileops.h"\n#include "dbf/filelock.h"\n#include "dbf/journal.h"\n#include "dbf/table.h"\n'
              '#include "dbf/workspace.h"\n#include "os/filetools.h"\n#include "os/workfile.h"\n')
MOVES_BODY = ("int planted(const std::string& folder, const std::string& path, const std::string& changedBytes,\n"
              "            const char* tmp, dbf::WorkArea& debit, dbf::Table& t, const std::string& p, int fd0,\n"
              "            std::uint64_t offset, std::uint64_t off) {\n"
              '    const std::string ford = folder + "/FORD.DBF";\n'
              '    const std::string fordNew = folder + "/FORD.NEW";\n'
              '    const std::string work = os::workNameBeside(ford, ".new");\n'
              '    const std::string note = folder + "/BRIEF.TXT";\n')
HANDLES, MOVES = "table-file-handles", "table-file-moves"

# what, source, gate, refused
MOVE_CASES = [
    ("a table written whole", "os::writeWholeSharedFileCode(folder + \"/FORD.DBF\", changedBytes);\n", MOVES, True),
    ("a copy put over a table", 'os::copyFileUnsynced(folder + "/FORD.NEW", folder + "/FORD.DBF");\n', MOVES, True),
    ("a file renamed over a table by std::rename", 'std::rename(tmp, "FORD.DBF");\n', MOVES, True),
    ("a file renamed over a table by ::rename", '::rename(tmp, "FORD.DBF");\n', MOVES, True),
    ("a file renamed over a table by the file system library", 'std::filesystem::rename(tmp, "FORD.DBF");\n',
     MOVES, True),
    ("a table renamed away in lower case", '::rename("ford.dbf", tmp);\n', MOVES, True),
    ("a table erased and a copy renamed to its name", "dbf::eraseFile(ford);\ndbf::renameFile(fordNew, ford);\n",
     MOVES, True),
    ("a table's work file made and renamed over it",
     "int fd = os::createWorkFile(work, O_WRONLY);\n::write(fd, \"x\", 1);\n::rename(work.c_str(), ford.c_str());\n",
     MOVES, True),
    ("a rename through a pointer", 'auto move = &::rename;\nmove(tmp, "DEBIT.DBF");\n', MOVES, True),
    ("the engine's handle opened at a table's name and written",
     'dbf::FileHandle::open(path, true).pwrite("0000000.00", 10, offset, path);\n', HANDLES, True),
    ("the open table's own handle written",
     'debit.table().file().pwrite("N", 1, offset, "DEBIT.DBF");\n', HANDLES, True),
    ("the journal's raw overwrite of a table's bytes",
     't.journal().keepFromFile(p, t.file(), off, 1);\nt.journal().overwrite(p, t.file(), off, "N", 1, nullptr, 0);\n',
     HANDLES, True),
    ("a handle opened again from a table's", "dbf::FileHandle again = t.file().reopen(O_RDWR);\n", HANDLES, True),
    # Each tool on a file of no table's.
    ("a text file written whole", "os::writeWholeSharedFileCode(note, changedBytes);\n", MOVES, False),
    ("a text file copied", 'os::copyFileUnsynced(note, folder + "/BRIEF.BAK");\n', MOVES, False),
    ("a text file renamed by std::rename", 'std::rename(tmp, "BRIEF.TXT");\n', MOVES, False),
    ("a text file renamed by ::rename", '::rename(tmp, "BRIEF.TXT");\n', MOVES, False),
    ("a text file renamed by the file system library", 'std::filesystem::rename(tmp, "BRIEF.TXT");\n', MOVES,
     False),
    ("a text file erased and renamed by the engine's tools",
     'dbf::eraseFile(note);\ndbf::renameFile(folder + "/BRIEF.NEW", note);\n', MOVES, False),
    ("a text file's work file made", 'int fd = os::createWorkFile(note + ".new", O_WRONLY);\n', MOVES, False),
    ("a handle made of an own descriptor and read",
     "const dbf::FileHandle f(fd0);\nchar c = 0;\n(void)f.preadSome(&c, 1, 0, note);\n", HANDLES, False),
]


def moves_unit(source):
    return MOVES_HEAD + MOVES_BODY + source + "return 0;\n}\n"


class TableFileMoves(unittest.TestCase):
    def test_cases(self):
        for what, source, gate, refused in MOVE_CASES:
            with self.subTest(what):
                code, told = planted.gates_outcome("src/sales/planted.cpp", moves_unit(source), gates=(gate,))
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn(f"[{gate}]", told)

    def test_the_engine_and_the_callers_listed_use_them(self):
        for name, source, gate in [
                ("src/dbf/planted.cpp", 'debit.table().file().pwrite("N", 1, offset, "DEBIT.DBF");\n', HANDLES),
                ("src/common/ordercapturehold.cpp", "(void)t.file().tryLock(1, 1, true);\n", HANDLES),
                ("src/finance/protokolldatei.cpp", 'const dbf::FileHandle f(fd0);\nf.pwrite("x", 1, 0, note);\n',
                 HANDLES),
                ("src/dbf/planted.cpp", "dbf::eraseFile(ford);\ndbf::renameFile(fordNew, ford);\n", MOVES),
                ("src/jobs/jobdocuments.cpp", "dbf::eraseFile(ford);\n", MOVES)]:
            with self.subTest(name):
                code, told = planted.gates_outcome(name, moves_unit(source), gates=(gate,))
                self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
