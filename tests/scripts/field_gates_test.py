#!/usr/bin/env python3
"""scripts/check-field-gates.sh held against small sources of its own: the pass of a
guarded field (a job's document numbers, the counters, an article's stock, a booking's
mark, a receivable's open sum, a partial payment's amount) named past the
gates' files is refused however it is made or handed on (the engine refuses the change
without it); the gates' files and the plain writes pass."""
import os
import unittest

import planted

CHECK = planted.script("check-field-gates.sh")
GATE_FILES = ["src/jobs/jobnumberwriter.cpp", "src/print/belegnummer.cpp", "src/data/stockbooking.cpp",
              "src/print/belegdruck.cpp", "src/frame/install.cpp", "src/maintenance/rueber.cpp",
              "src/maintenance/wgartkop.cpp", "src/maintenance/masterset.cpp", "src/finance/gehaltenebuchungen.cpp",
              "src/sales/bvfakt.cpp", "src/print/teilzahl.cpp", "src/jobtools/anzahl.cpp",
              "src/finance/restoredhandovers.cpp", "src/print/sorech3.cpp"]
# The helpers, which write guarded fields with their caller's pass: they name it, and make none.
HELPER_FILES = ["src/data/erlmarks.h", "src/data/erlmarks.cpp", "src/print/teilzahl.h", "src/common/recordbuffer.h",
                "src/print/jobwriteback.h", "src/maintenance/archivmove.h"]

# what a helper's file holds, refused
HELPER_CASES = [
    ("the pass taken from its caller", 'void markBooking(const dbf::FieldWritePass& pass, dbf::WorkArea& debit);\n',
     False),
    ("the field written with it", 'debit.fieldPut(pass, "ERL", xb::Value(mark));\n', False),
    ("a pass made by a gate's key", 'debit.fieldPut(dbf::gate::BookingMark::pass(), "ERL", v);\n', True),
    ("a key's pass defined again", "auto dbf::gate::Instalment::pass() { return FieldWritePass(); }\n", True),
    ("the keys' namespace used", "using namespace dbf::gate;\n", True),
]

# what, source, refused
CASES = [
    ("a job's number written with the pass", 'jobs.fieldPut(dbf::FieldWritePass(), "RNR", xb::Value(nr));\n', True),
    ("the pass in braces through another area's name",
     'a.fieldPut(dbf::FieldWritePass{}, "rnr", xb::Value(std::string()));\n', True),
    ("a stock written with a pass kept aside", "const dbf::FieldWritePass p;\nart.fieldPut(p, \"BESTAND\", v);\n", True),
    ("a helper that hands it out", "dbf::FieldWritePass passOf() { return dbf::FieldWritePass(); }\n", True),
    ("a parameter", "void put(dbf::WorkArea& a, const dbf::FieldWritePass& p);\n", True),
    ("an alias", "using Pass = dbf::FieldWritePass;\n", True),
    ("a record appended whole with the pass", "avordat.appendRecord(dbf::FieldWritePass(), bytes);\n", True),
    ("a record buffer written with the pass", "rec.write(jobs, dbf::FieldWritePass());\n", True),
    ("a record written through the table with the pass",
     "a.table().writeRecord(dbf::FieldWritePass(), 1, rec.data());\n", True),
    ("a work copy switched in with the pass", "a.table().journal().switchFiles(dbf::FieldWritePass(), renames);\n",
     True),
    ("a copy over the table with the pass", "src.copyTo(dbf::FieldWritePass(), live);\n", True),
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
    ("the keys' namespace used", "using namespace dbf::gate;\nwrite(Stock::pass());\n", True),
    ("the keys' namespace aliased", "namespace keys = dbf::gate;\n", True),
    ("the keys' namespace opened", "namespace dbf {\nnamespace gate {\nstruct Mine;\n}\n}\n", True),
    ("the keys' namespace opened at once", "namespace dbf::gate {\nstruct Mine;\n}\n", True),
    ("a key named with blanks", "auto p = dbf::gate :: Stock::pass();\n", True),
    ("the pass named in a comment", "// the writer makes the FieldWritePass\n", False),
    ("the pass named in a comment over lines", "/* the writer makes\n * the FieldWritePass (dbf::gate::Stock)\n */\n", False),
    ("a word gate of its own", "bool gateOpen = openGate(gateway);\n", False),
    ("a plain write of another field", 'jobs.fieldPut("PROJEKT", xb::Value(p));\n', False),
    ("the stock booked through its gate", "bookStockChange(art, -2);\n", False),
    ("a booking marked with its caller's pass", 'markBooking(pass, debit, "J");\n', False),
    ("a partial payment's amount with its caller's pass", "teilzahlungsbetragSetzen(pass, teilzahl, 327.25);\n",
     False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class FieldGates(unittest.TestCase):
    def test_the_gates_files_make_the_pass_and_pass(self):
        for f in GATE_FILES:
            with open(os.path.join(planted.ROOT, f), encoding="utf-8") as source:
                self.assertIn("FieldWritePass", source.read(), f)
        code, told = planted.outcome(CHECK + GATE_FILES)
        self.assertEqual(code, 0, told)

    def test_the_same_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, GATE_FILES[0]), encoding="utf-8") as f:
            code, told = check(f.read())
        self.assertEqual(code, 1, told)
        self.assertIn("the pass of a guarded field", told)

    def test_the_helpers_take_the_pass_and_make_none(self):
        for f in HELPER_FILES:
            with open(os.path.join(planted.ROOT, f), encoding="utf-8") as source:
                self.assertIn("FieldWritePass", source.read(), f)
        for what, source, refused in HELPER_CASES:
            for f in ["src/data/erlmarks.cpp", "src/print/teilzahl.h"]:
                with self.subTest(what, file=f):
                    outcome = planted.outcome_in_tree("check-field-gates.sh", {f: source})
                    planted.expect_outcome(self, outcome, refused, f + ":")

    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")


if __name__ == "__main__":
    unittest.main()
