#!/usr/bin/env python3
"""scripts/check-gates.py held against small translation units of its own, each parsed as
the build compiles it (its compile line in a compile database): what a gate of
scripts/gates.txt guards, reached past the gate's files however the code spells it, is
refused, and so is a guarded class defined again; the gates' own files and plain code
pass. A check that could not run fails."""
import json
import os
import tempfile
import unittest

import planted

CHECK = planted.script("check-gates.py")
STEAL = """
template <dbf::FieldWritePass (*F)()>
struct Thief {
    friend dbf::FieldWritePass steal() { return F(); }
};
"""

# what, the file (as the repository would name it), its source, refused, the complaint's words
CASES = [
    ("the engine's key's pass taken by an explicit instantiation, its name pasted in a macro", "src/sales/steal.cpp",
     '#include "dbf/fieldguard.h"\n#define KEY(a, b) dbf::gate::a##b\n' + STEAL
     + "template struct Thief<&KEY(Eng, ine)::pass>;\ndbf::FieldWritePass steal();\n", True, "dbf::gate"),
    ("the same in a file named .CPP", "src/sales/steal.CPP",
     '#include "dbf/fieldguard.h"\n' + STEAL + "template struct Thief<&dbf::gate::Engine::pass>;\n", True,
     "dbf::gate"),
    ("the same in a file named .c++", "src/sales/steal.c++",
     '#include "dbf/fieldguard.h"\n' + STEAL + "template struct Thief<&dbf::gate::Engine::pass>;\n", True,
     "dbf::gate"),
    ("the tests' key's pass defined again in a program's source", "src/finance/mine.cpp",
     '#include "dbf/fieldguard.h"\nauto dbf::gate::Tests::pass() { return FieldWritePass(); }\n', True,
     "dbf::gate"),
    ("the pass's class defined again where no header declares it", "src/finance/mine.cpp",
     "namespace dbf {\nclass FieldWritePass {\npublic:\n    FieldWritePass() = default;\n};\n}\n"
     "dbf::FieldWritePass made() { return {}; }\n", True, "dbf::FieldWritePass"),
    ("the pass's class defined again in a gate's own file", "src/print/sorech3.cpp",
     "namespace dbf {\nclass FieldWritePass {\npublic:\n    FieldWritePass() = default;\n};\n}\n", True,
     "defined again"),
    ("the pass taken as a parameter", "src/print/mine.cpp",
     '#include "dbf/fieldguard.h"\nvoid put(const dbf::FieldWritePass& pass);\n', True, "dbf::FieldWritePass"),
    ("the pass aliased", "src/print/mine.cpp",
     '#include "dbf/fieldguard.h"\nusing Pass = dbf::FieldWritePass;\n', True, "dbf::FieldWritePass"),
    ("the pass as a template argument", "src/print/mine.cpp",
     '#include <vector>\n#include "dbf/fieldguard.h"\nstd::vector<dbf::FieldWritePass>* kept = nullptr;\n', True,
     "dbf::FieldWritePass"),
    ("the keys' namespace used", "src/print/mine.cpp",
     '#include "dbf/fieldguard.h"\nusing namespace dbf::gate;\n', True, "dbf::gate"),
    ("the keys' namespace aliased", "src/print/mine.cpp",
     '#include "dbf/fieldguard.h"\nnamespace keys = dbf::gate;\n', True, "dbf::gate"),
    ("a helper's file naming a key", "src/data/erlmarks.cpp",
     '#include "dbf/fieldguard.h"\nusing Key = dbf::gate::BookingMark;\n', True, "dbf::gate"),
    ("the number orders' pass taken as a parameter", "src/masters/mine.cpp",
     '#include "dbf/numberseek.h"\nvoid seekIt(const dbf::NumberSeekPass& pass);\n', True, "dbf::NumberSeekPass"),
    ("a helper's file taking the pass", "src/data/erlmarks.cpp",
     '#include "dbf/fieldguard.h"\nvoid put(const dbf::FieldWritePass& pass);\n', False, ""),
    ("a gate's file making its pass", "src/data/stockbooking.cpp",
     '#include "dbf/fieldguard.h"\nauto dbf::gate::Stock::pass() { return FieldWritePass(); }\n', False, ""),
    ("words that only look alike", "src/sales/plain.cpp",
     '#include "dbf/fieldguard.h"\nint gate = 0;\nstruct FieldWritePass {};\nFieldWritePass mine;\n'
     'const char* text = "dbf::gate::Stock::pass()";\n// dbf::FieldWritePass in a comment\n', False, ""),
]


def run(relative, source):
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(source)
        database = os.path.join(root, "compile_commands.json")
        include = os.path.join(planted.ROOT, "src")
        lang = [] if relative.endswith(".cpp") else ["-x", "c++"]
        with open(database, "w", encoding="utf-8") as f:
            json.dump([{"directory": root, "file": path,
                        "arguments": ["c++", *lang, "-std=c++20", f"-I{include}", "-c", path, "-o", "x.o"]}], f)
        return planted.outcome([*CHECK, "--root", root, "--jobs", "1", database])


class Gates(unittest.TestCase):
    def test_cases(self):
        for what, relative, source, refused, words in CASES:
            with self.subTest(what):
                code, told = run(relative, source)
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn(relative + ":", told)
                    self.assertIn(words, told)

    def test_no_database_fails(self):
        code, told = planted.outcome([*CHECK, "/nonexistent/compile_commands.json"])
        self.assertEqual(code, 1, told)
        self.assertIn("not checked", told)

    def test_a_unit_whose_parse_stopped_fails(self):
        code, told = run("src/sales/broken.cpp", '#include "dbf/no_such_header.h"\n')
        self.assertEqual(code, 1, told)
        self.assertIn("not checked there", told)


if __name__ == "__main__":
    unittest.main()
