#!/usr/bin/env python3
"""The gate job-number-writers of scripts/gates.txt held against small translation units
of its own: a write of a job's number (the job master's VORGANG, the notes' AUFNR; the
field's name folded as the compiler and the engine fold it, or its position looked up by
it) in a file not named with the tables it writes is refused; the writers named pass.
Against catalogues of its own: a table written that the catalogue's job carriers miss,
and a field a job carrier keeps the number in that the gate does not guard, fail the
table."""
import os
import sys
import tempfile
import unittest

import planted

sys.path.insert(0, os.path.join(planted.ROOT, "scripts"))
from gaterules import fieldwrite  # noqa: E402

GATE = "job-number-writers"
PRELUDE = ('#include <string>\n#include "common/recordbuffer.h"\n#include "dbf/workspace.h"\n'
           '#include "masters/notes.h"\n#include "print/printkit.h"\n#include "state/areas.h"\n\n'
           "namespace veq {\nvoid log(const char* text);\nvoid putIfThere(dbf::WorkArea& a, std::string_view field, "
           "const xb::Value& v);\n")
SIGNATURE = ("void f(dbf::WorkArea& a, dbf::WorkArea& hours, dbf::WorkArea& h, dbf::WorkArea& t, RecordBuffer& r,\n"
             "       double job, const std::string& vordf, const std::string& key) {\n"
             "    (void)a; (void)hours; (void)h; (void)t; (void)r; (void)job; (void)vordf; (void)key;\n")
PAYMENT = '    a.fieldPut("VORGANG", xb::Value(job, 0));\n'

# what, the file, body of one function, refused
CASES = [
    ("a writer whose table is a carrier", "src/print/teilzahl.cpp", PAYMENT, False),
    ("a writer of a table that carries none", "src/print/listkopf.cpp", '    putField(h, "VORGANG", xb::Value(job, 0));\n',
     False),
    ("the job master itself", "src/jobs/vdaterf1.cpp", '    r.set("VORGANG", vordf);\n', False),
    ("a new writer nobody classed", "src/jobs/neu.cpp", '    hours.fieldPut("VORGANG", xb::Value(job, 0));\n', True),
    ("a new writer through putIfThere", "src/jobs/neu.cpp", '    putIfThere(t, "AUFNR", xb::Value(job, 0));\n', True),
    ("a new writer through a record's set", "src/jobs/neu.cpp", '    r.set("VORGANG", job);\n', True),
    # The field's name as the engine takes it: any case, blanks around it.
    ("a new writer of the notes' field in mixed case", "src/jobs/neu.cpp",
     '    hours.fieldPut("AufNr", xb::Value(job, 0));\n', True),
    ("a new writer of the job's field with blanks", "src/jobs/neu.cpp",
     '    hours.fieldPut(" vorgang ", xb::Value(job, 0));\n', True),
    ("a new writer after a text holding //", "src/jobs/neu.cpp",
     '    log("a//b"); hours.fieldPut("VORGANG", xb::Value(job, 0));\n', True),
    ("a new note kept under the number", "src/masters/neu.cpp",
     '    NoteRequest n{area::AUFMEMO, "AUFNR", key, "Notiz"};\n    (void)n;\n', True),
    ("a number written in a comment only", "src/jobs/neu.cpp",
     '    // a.fieldPut("VORGANG", xb::Value(job, 0)) would carry it\n', False),
    ("another field", "src/jobs/neu.cpp", '    a.fieldPut("KURZNAME", xb::Value(key));\n', False),
    ("a field no carrier keeps the number in", "src/jobs/neu.cpp", '    a.fieldPut("VORNR", xb::Value(job, 0));\n', False),
    ("a new writer by the field's position looked up on its line", "src/jobs/neu.cpp",
     '    hours.fieldPut(hours.fieldPos("VORGANG"), xb::Value(job, 0));\n', True),
    ("a new writer by the field's position looked up before", "src/jobs/neu.cpp",
     '    const int at = hours.fieldPos("VORGANG");\n    hours.fieldPut(at, xb::Value(job, 0));\n', True),
    # What the text check did not see: the name folded as the compiler folds it, a macro
    # that pastes it, a loop over names, a lambda that writes the field it is given.
    ("the name as split literals", "src/jobs/neu.cpp", '    hours.fieldPut("VOR" "GANG", xb::Value(job, 0));\n', True),
    ("the name as a constant", "src/jobs/neu.cpp",
     '    constexpr const char* kF = "AUFNR";\n    hours.fieldPut(kF, xb::Value(job, 0));\n', True),
    ("the name built of literals at run time", "src/jobs/neu.cpp",
     '    hours.fieldPut(std::string("VOR") + "GANG", xb::Value(job, 0));\n', True),
    ("the name pasted by a macro", "src/jobs/neu.cpp",
     '#define PUT(a, b) hours.fieldPut(#a #b, xb::Value(job, 0))\n    PUT(VOR, GANG);\n', True),
    ("a name in a loop over the job's fields", "src/jobs/neu.cpp",
     '    for (const char* f : {"VORGANG", "KURZNAME"}) hours.fieldPut(f, a.fieldGet(f));\n', True),
    ("the name handed to a lambda that writes it", "src/jobs/neu.cpp",
     '    auto put = [&](const char* f) { hours.fieldPut(f, xb::Value(job, 0)); };\n    put("AUFNR");\n', True),
    ("the number read, another field written", "src/jobs/neu.cpp",
     '    hours.fieldPut("KURZNAME", a.fieldGet("VORGANG"));\n', False),
]


def check(relative, body):
    source = PRELUDE + SIGNATURE + body + "}\n}  // namespace veq\n"
    return planted.gates_outcome(relative, source, gates=(GATE,))


def prepared(catalogue):
    """The gate's row prepared over a catalogue of its own; SystemExit where it fails the table."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "numbercarriers.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(catalogue)
        fieldwrite.prepare({"gate": GATE, "allowed": [], "fields": "VORGANG AUFNR", "carriers": f"{path} K::Job",
                            "carried in": "K::Job", "writes": "src/print/teilzahl.cpp TEILZAHL",
                            "carry none": "VORDAT"})


WITH = '{K::Job, "TEILZAHL", "veqpfad", "VORGANG"},\n{K::Job, "AUFMEMO", "stpfad", "AUFNR"},\n'
WITHOUT = '{K::Job, "AUFMEMO", "stpfad", "AUFNR"},\n{K::Customer, "TEILZAHL", "veqpfad", "VORGANG"},\n'
WITH_VORNR = WITH + '{K::Job, "MONTDAT", "montpfad", "VORNR"},\n'


class JobCarriers(unittest.TestCase):
    def test_cases(self):
        for what, relative, body, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(relative, body), refused, f"[{GATE}]")

    def test_in_a_template(self):
        template = 'template <class A>\nvoid put(A& a, double job) { a.fieldPut("AUFNR", xb::Value(job, 0)); }\n'
        source = PRELUDE + template + SIGNATURE + "}\n}  // namespace veq\n"
        planted.expect_outcome(self, planted.gates_outcome("src/jobs/neu.cpp", source, gates=(GATE,)), True, f"[{GATE}]")

    def test_the_table_against_the_catalogue(self):
        # what, the catalogue, the words of its failure (None: it holds)
        for what, catalogue, words in [
                ("a writer whose table is a carrier", WITH, None),
                ("a writer whose table the catalogue misses", WITHOUT, "TEILZAHL"),
                ("a field a new carrier keeps the number in", WITH_VORNR, "VORNR"),
                ("a catalogue without job carriers", '{K::Customer, "FORD", "faktpfad", "PERSNR"},\n', "names no row")]:
            with self.subTest(what):
                if words is None:
                    prepared(catalogue)
                    continue
                with self.assertRaises(SystemExit) as told:
                    prepared(catalogue)
                self.assertIn(words, str(told.exception))

    def test_the_programs_catalogue_names_every_table_written(self):
        planted.expect_outcome(self, check("src/jobs/neu.cpp", ""), False, "")


if __name__ == "__main__":
    unittest.main()
