#!/usr/bin/env python3
"""scripts/check-gates.py held against small translation units of its own, each parsed as
the build compiles it (its compile line in a compile database): what a gate of
scripts/gates.txt guards, reached past the gate's files however the code spells it, is
refused, and so is a guarded class defined again; the gates' own files and plain code
pass. A check that could not run fails."""
import os
import subprocess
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


# The field pass's cases as its text check held them, each now a unit of its own: a
# statement in a function given the areas and values it names, a declaration as it stands.
# what, source, refused
FIELD_PASS_CASES = [
    ("a job's number written with the pass", 'jobs.fieldPut(dbf::FieldWritePass(), "RNR", xb::Value(nr));\n', True),
    ("the pass in braces through another area's name",
     'a.fieldPut(dbf::FieldWritePass{}, "rnr", xb::Value(std::string()));\n', True),
    ("a stock written with a pass kept aside", "const dbf::FieldWritePass p;\nart.fieldPut(p, \"BESTAND\", v);\n", True),
    ("a helper that hands it out", "dbf::FieldWritePass passOf() { return dbf::FieldWritePass(); }\n", True),
    ("a parameter", "void put(dbf::WorkArea& a, const dbf::FieldWritePass& p);\n", True),
    ("an alias", "using Pass = dbf::FieldWritePass;\n", True),
    ("a record appended whole with the pass", "avordat.appendRecord(dbf::FieldWritePass(), bytes, false);\n", True),
    ("a record buffer written with the pass", "rec.write(jobs, dbf::FieldWritePass());\n", True),
    ("a record written through the table with the pass",
     "a.table().writeRecord(dbf::FieldWritePass(), 1, bytes);\n", True),
    ("a work copy switched in with the pass", "a.table().journal().switchFiles(dbf::FieldWritePass(), renames);\n",
     True),
    ("a gate's key called", "write(dbf::gate::Stock::pass());\n", True),
    ("a gate's key defined",
     "struct dbf::gate::Stock {\n    static FieldWritePass pass() { return FieldWritePass(); }\n};\n", True),
    ("a booking's mark written with the pass", 'debit.fieldPut(dbf::FieldWritePass(), "ERL", xb::Value(m));\n', True),
    ("a receivable's open sum through the hand-over's key",
     'ford.fieldPut(dbf::gate::HandOver::pass(), "OPSUMME", xb::Value(0.0, 2));\n', True),
    ("a partial payment's amount through its writer's key",
     'teilzahl.fieldPut(dbf::gate::Instalment::pass(), "BETRAG", v);\n', True),
    ("a key defined inside a macro",
     "#define KEY namespace dbf::gate { struct Tests { static auto make() { return 0; } }; }\n", True),
    ("a key called inside a macro", "#define PASS dbf::gate::Stock::pass()\n", True),
    ("the pass on a line after a text holding //",
     'const char* url = "http://veq.example/"; write(dbf::FieldWritePass());\n', True),
    ("a key on a line after a text holding /*", 'const char* glob = "*/*"; auto p = dbf::gate::Draw::pass();\n', True),
    ("the pass on a line that begins with *", "*out =\n    *dbf::FieldWritePass::make();\n", True),
    ("the keys' namespace used", "using namespace dbf::gate;\n", True),
    ("the keys' namespace aliased", "namespace keys = dbf::gate;\n", True),
    ("the keys' namespace opened", "namespace dbf {\nnamespace gate {\nstruct Mine;\n}\n}\n", True),
    ("the keys' namespace opened at once", "namespace dbf::gate {\nstruct Mine;\n}\n", True),
    ("a key named with blanks", "auto p = dbf::gate :: Stock::pass();\n", True),
    ("the pass named in a comment", "// the writer makes the FieldWritePass\n", False),
    ("the pass named in a comment over lines", "/* the writer makes\n * the FieldWritePass (dbf::gate::Stock)\n */\n", False),
    ("a word gate of its own", "bool gateOpen = openGate(gateway);\n", False),
    ("a plain write of another field", 'jobs.fieldPut("PROJEKT", xb::Value(nr));\n', False),
    ("the stock booked through its gate", "bookStockChange(art, -2);\n", False),
    ("a booking marked with its caller's pass", 'markBooking(pass, debit, "J");\n', False),
    ("a partial payment's amount with its caller's pass", "teilzahlungsbetragSetzen(pass, teilzahl, 327.25);\n",
     False),
]
FIELD_PASS_HEAD = ('#include <string>\n#include <vector>\n#include "common/recordbuffer.h"\n#include "dbf/fieldguard.h"\n'
                   '#include "dbf/journal.h"\n#include "dbf/table.h"\n#include "dbf/workspace.h"\n')
FIELD_PASS_AREAS = ("void planted(dbf::WorkArea& jobs, dbf::WorkArea& a, dbf::WorkArea& art, dbf::WorkArea& debit,\n"
                    "             dbf::WorkArea& ford, dbf::WorkArea& teilzahl, dbf::Table& avordat, veq::RecordBuffer& rec,\n"
                    "             xb::Value v, std::string nr, std::string m, const char* bytes, int* out,\n"
                    "             std::vector<std::pair<std::string, std::string>> renames) {\n")
DECLARATIONS = ("using", "namespace", "struct", "dbf::FieldWritePass passOf", "void put", "#define", "//", "/*")


def field_pass_unit(source):
    """A case's source as a unit: its includes, and a statement inside a function."""
    if source.startswith(DECLARATIONS):
        return FIELD_PASS_HEAD + source
    return FIELD_PASS_HEAD + FIELD_PASS_AREAS + source + "}\n"


def compiler_refusal(source):
    """What g++ says where it refuses `source` as the build would compile it, else None."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "unit.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(source)
        done = subprocess.run(["g++", "-std=c++20", "-fsyntax-only", f"-I{os.path.join(planted.ROOT, 'src')}", path],
                              capture_output=True, text=True, check=False)
        return done.stderr if done.returncode != 0 else None


def run(relative, source):
    return planted.gates_outcome(relative, source)


class Gates(unittest.TestCase):
    def test_cases(self):
        for what, relative, source, refused, words in CASES:
            with self.subTest(what):
                code, told = run(relative, source)
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn(relative + ":", told)
                    self.assertIn(words, told)

    def test_the_field_pass_cases(self):
        # A key's pass() called past its gate's file does not compile (its return type is
        # deduced from a definition only that file holds), nor does a member the pass lacks:
        # the compiler refuses those, and the check sees no expression to read.
        for what, source, refused in FIELD_PASS_CASES:
            with self.subTest(what):
                unit = field_pass_unit(source)
                code, told = run("src/sales/planted.cpp", unit)
                if refused and code == 0:
                    said = compiler_refusal(unit) or ""
                    self.assertRegex(said, r"before deduction of|deduced return type|is not a member of", told)
                    continue
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("src/sales/planted.cpp:", told)

    def test_a_gates_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, "src/jobs/jobnumberwriter.cpp"), encoding="utf-8") as f:
            code, told = run("src/sales/planted.cpp", f.read())
        self.assertEqual(code, 1, told)
        self.assertIn("dbf::gate named past its gate's files", told)

    def test_the_field_pass_cases_in_a_gates_file_pass(self):
        for what, source, refused in FIELD_PASS_CASES[:3]:
            with self.subTest(what):
                code, told = run("src/data/stockbooking.cpp", field_pass_unit(source))
                self.assertEqual(code, 0, told)

    def test_a_sources_own_helper_named_by_its_unity_neighbour_is_refused(self):
        # As the unity build compiles them: a gate's file and the file after it in one unit.
        gate = ('#include "dbf/fieldguard.h"\nnamespace {\nint schreiben(int v) { return v; }\n'
                'struct Schreiber { int v = 0; };\n}\nstatic int zuruecksetzen() { return schreiben(0); }\n')
        header = "#pragma once\nstatic inline int offen() { return 1; }\n"
        for what, neighbour, refused in [
                ("its helper called", "int korrektur() { return schreiben(1); }\n", True),
                ("its static function called", "int korrektur() { return zuruecksetzen(); }\n", True),
                ("its class named", "int korrektur() { Schreiber s; return s.v; }\n", True),
                ("a header's own helper", '#include "finance/offen.h"\nint korrektur() { return offen(); }\n',
                 False)]:
            with self.subTest(what):
                code, told = planted.gates_outcome(
                    "src/finance/unity.cpp", '#include "gate.cpp"\n#include "neighbour.cpp"\n', gates=("own-names",),
                    files={"src/finance/gate.cpp": gate, "src/finance/neighbour.cpp": neighbour,
                           "src/finance/offen.h": header})
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("src/finance/neighbour.cpp:", told)
                    self.assertNotIn("src/finance/gate.cpp:", told)

    def test_code_under_a_condition_on_the_compiler_is_refused(self):
        for what, relative, source, refused in [
                ("g++'s version asked", "src/finance/mine.cpp",
                 "#if __GNUC__ >= 12\nvoid f() {}\n#endif\nint g();\n", True),
                ("clang asked after", "src/finance/mine.cpp", "#ifndef __clang__\nvoid f() {}\n#endif\nint g();\n",
                 True),
                ("in a header", "src/finance/mine.cpp", '#include "finance/mine.h"\nint g();\n', True),
                ("a condition of the program's own", "src/finance/mine.cpp",
                 "#ifdef VEQ_TESTS\nvoid f() {}\n#endif\nint g();\n", False),
                ("the line writer's pragma", "src/print/walkroutines.h",
                 "#if defined(__GNUC__) && !defined(__clang__)\n#pragma GCC diagnostic ignored \"-Wshadow\"\n#endif\n"
                 "int g();\n", False)]:
            with self.subTest(what):
                header = "#pragma once\n#if defined(__clang__)\nint h();\n#endif\n"
                code, told = planted.gates_outcome(relative, source, gates=("compiler-conditions",),
                                                   files={"src/finance/mine.h": header})
                self.assertEqual(code, 1 if refused else 0, told)
    def test_a_unity_file_is_read_where_it_includes_a_source_of_the_program(self):
        # The build's unity files stand in the compile database instead of the sources
        # they include; one of the tests' sources alone (here one whose parse would stop)
        # is not read.
        unity = "build/test/CMakeFiles/veq_x.dir/Unity/unity_0_cxx.cxx"
        honest = {"src/sales/honest.cpp": "int honest() { return 0; }\n"}
        for what, included, text, refused in [
                ("a source of the program", "src/sales/planted.cpp",
                 '#include "dbf/fieldguard.h"\nvoid planted(const dbf::FieldWritePass& pass);\n', True),
                ("a source of the tests alone", "tests/x/planted_test.cpp", '#include "dbf/no_such_header.h"\n',
                 False)]:
            with self.subTest(what):
                files = {**honest, included: text,
                         unity: lambda root, i=included: f'/* generated by CMake */\n\n#include "{root}/{i}"\n'}
                code, told = planted.gates_outcome_of(files, ["src/sales/honest.cpp", unity], gates=("field-pass",))
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("src/sales/planted.cpp:", told)
                    self.assertIn("[field-pass]", told)

    def test_no_database_fails(self):
        code, told = planted.outcome([*CHECK, "/nonexistent/compile_commands.json"])
        self.assertEqual(code, 1, told)
        self.assertIn("not checked", told)

    def test_no_libclang_fails(self):
        # a binding that can't be imported, found before Debian's
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "clang"))
            with open(os.path.join(folder, "clang", "__init__.py"), "w", encoding="utf-8") as f:
                f.write("raise ImportError('no libclang here')\n")
            done = subprocess.run([*CHECK, "/nonexistent/compile_commands.json"], capture_output=True, text=True,
                                  check=False, env={**os.environ, "PYTHONPATH": folder})
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("python3-clang-14", done.stderr)

    def test_the_readme_lists_every_gate_of_the_table(self):
        done = subprocess.run([*CHECK, "--list"], capture_output=True, text=True, check=True, cwd=planted.ROOT)
        with open(os.path.join(planted.ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        begin, end = "<!-- gates: scripts/check-gates.py --list -->\n", "<!-- /gates -->"
        self.assertIn(begin, readme)
        listed = readme[readme.index(begin) + len(begin):readme.index(end)]
        self.assertEqual(listed, done.stdout, "README.md's list of gates is not the table's: "
                                               "put `scripts/check-gates.py --list` between its marks")

    def test_a_gate_the_table_does_not_hold_fails(self):
        code, told = planted.outcome([*CHECK, "--gate", "no-such-gate", "/nonexistent/compile_commands.json"])
        self.assertEqual(code, 1, told)
        self.assertIn("no gate no-such-gate", told)

    def test_a_table_allowing_what_the_repository_does_not_hold_fails(self):
        row = "gate: planted-pass\nguards: dbf::FieldWritePass\nallowed: src/dbf/ {}\nwhy: a pass held by its gates\n"
        for what, allowed, refused in [("a file gone", "src/dbf/fieldguard.h src/sales/no_such_file.cpp", True),
                                       ("a folder gone", "src/no_such_folder/", True),
                                       ("a file named as a folder", "src/dbf/fieldguard.h/", True),
                                       ("what it holds", "src/dbf/fieldguard.h src/sales/", False)]:
            with self.subTest(what):
                code, told = planted.outcome_in(
                    {"gates.txt": row.format(allowed)},
                    lambda folder: [*CHECK, "--table", os.path.join(folder, "gates.txt"),
                                    "/nonexistent/compile_commands.json"])
                self.assertEqual(code, 1, told)
                if refused:
                    self.assertIn("gate planted-pass: allowed names what the repository does not hold: "
                                  + allowed.split()[-1], told)
                else:
                    self.assertIn("no compile database", told)

    def test_a_unit_whose_parse_stopped_fails(self):
        code, told = run("src/sales/broken.cpp", '#include "dbf/no_such_header.h"\n')
        self.assertEqual(code, 1, told)
        self.assertIn("not checked there", told)


if __name__ == "__main__":
    unittest.main()
