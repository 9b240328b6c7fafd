#!/usr/bin/env python3
"""scripts/check-job-carriers.py held against small trees of its own: a writer of a job's
number into a table the catalogue's job carriers miss, a writer nobody classed, and one
of a field a new carrier holds the number in are refused; a writer of a carrier or of a
table that carries none passes; the program's own writers all pass."""
import os
import unittest

import planted

CHECK = planted.script("check-job-carriers.py")

WITH = '{K::Job, "TEILZAHL", "veqpfad", "VORGANG"},\n{K::Job, "AUFMEMO", "stpfad", "AUFNR"},\n'
WITHOUT = '{K::Job, "AUFMEMO", "stpfad", "AUFNR"},\n{K::Customer, "TEILZAHL", "veqpfad", "VORGANG"},\n'
WITH_VORNR = WITH + '{K::Job, "MONTDAT", "montpfad", "VORNR"},\n'
PAYMENT = 'a.fieldPut("VORGANG", xb::Value(wholeNumberRounded(t.vorgang)));\n'
# what, the catalogue's carriers, {file: source}, refused
CASES = [
    ("a writer whose table is a carrier", WITH, {"src/print/teilzahl.cpp": PAYMENT}, False),
    ("a writer whose table the catalogue misses", WITHOUT, {"src/print/teilzahl.cpp": PAYMENT}, True),
    ("a writer of a table that carries none", WITHOUT,
     {"src/print/listkopf.cpp": 'putField(h, "VORGANG", xb::Value(nr));\n'}, False),
    ("the job master itself", WITH, {"src/jobs/vdaterf1.cpp": 'r.set("VORGANG", vordf);\n'}, False),
    ("a new writer nobody classed", WITH, {"src/jobs/neu.cpp": 'hours.fieldPut("VORGANG", xb::Value(job));\n'}, True),
    ("a new writer through putIfThere", WITH, {"src/jobs/neu.cpp": 'putIfThere(t, "AUFNR", xb::Value(job));\n'}, True),
    # The field's name as the engine takes it: any case, blanks around it.
    ("a new writer of the notes' field in mixed case", WITH,
     {"src/jobs/neu.cpp": 'hours.fieldPut("AufNr", xb::Value(job));\n'}, True),
    ("a new writer of the job's field with blanks", WITH,
     {"src/jobs/neu.cpp": 'hours.fieldPut(" vorgang ", xb::Value(job));\n'}, True),
    ("a new writer after a text holding //", WITH,
     {"src/jobs/neu.cpp": 'log("a//b"); hours.fieldPut("VORGANG", xb::Value(job));\n'}, True),
    ("a new note kept under the number", WITH,
     {"src/masters/neu.cpp": 'NoteRequest r{area::AUFMEMO, "AUFNR", key, title};\n'}, True),
    ("a field a new carrier holds the number in", WITH_VORNR,
     {"src/jobs/neu.cpp": 'a.fieldPut("VORNR", xb::Value(job));\n'}, True),
    ("that field without the carrier", WITH, {"src/jobs/neu.cpp": 'a.fieldPut("VORNR", xb::Value(job));\n'}, False),
    ("a number written in a comment only", WITH,
     {"src/jobs/neu.cpp": '// a.fieldPut("VORGANG", xb::Value(nr)) would carry it\n'}, False),
    ("another field", WITH, {"src/jobs/neu.cpp": 'a.fieldPut("KURZNAME", xb::Value(k));\n'}, False),
    ("a new writer by the field's position looked up on its line", WITH,
     {"src/jobs/neu.cpp": 'hours.fieldPut(hours.fieldPos("VORGANG"), xb::Value(job));\n'}, True),
    ("a new writer by the field's position looked up before", WITH,
     {"src/jobs/neu.cpp": 'const int at = hours.fieldPos("VORGANG");\nhours.fieldPut(at, xb::Value(job));\n'}, True),
]


def check_tree(catalogue, files):
    """The check's exit code and complaint over a tree of its own: the catalogue and the files."""
    return planted.outcome_in({"src/common/numbercarriers.cpp": catalogue, **files},
                              lambda root: [*CHECK, "--root", root, *(os.path.join(root, name) for name in files)])


class JobCarriers(unittest.TestCase):
    def test_cases(self):
        for what, catalogue, files, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check_tree(catalogue, files), refused, next(iter(files)))

    def test_a_catalogue_without_job_carriers_fails(self):
        code, told = check_tree('{K::Customer, "FORD", "faktpfad", "PERSNR"},\n', {"src/jobs/neu.cpp": PAYMENT})
        self.assertEqual(code, 1, told)

    def test_the_programs_writers_are_classed(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
