#!/usr/bin/env python3
"""scripts/check-person-numbers.py held against small sources of its own: each proposal
or claim of a customer's or supplier's number that hands over no check of what carries
it is refused; calls that hand one over, directly or through a name bound to it, pass.
A customer's number compared as text is refused; compared as a number it passes.
A writer of such a number into a table the catalogue of carriers misses, or a writer
nobody classed, is refused; the program's own writers all pass."""
import os
import unittest

import planted

CHECK = planted.script("check-person-numbers.py")

# what, source, refused
CASES = [
    ("a proposal without the check", "const double next = nextFreeNumber(lief);\n", True),
    ("a proposal with an empty check", "const double next = nextFreeNumber(lief, {});\n", True),
    ("a claim of a typed number", 'claimNumber(pers, n, false, "Kundennummer", {}, {});\n', True),
    ("a claim over lines with a fill", 'openOrClaim(\n    lief, n, asProposed, "Lieferernummer",\n'
     '    [&e](dbf::WorkArea& a) { a.fieldPut("ANREDE", xb::Value(e.anrededf)); });\n', True),
    ("a find or claim", 'findOrClaim(lief, ownSupplier, number, "Lieferernummer", fill, {});\n', True),
    ("the check named in a comment only", "nextFreeNumber(lief);  // freeForNewSupplier()\n", True),
    ("a name bound to something else", "const auto beside = other();\nnextFreeNumber(lief, beside);\n", True),
    ("the customer's proposal", "const double next = nextFreeNumber(pers, freeForNewCustomer());\n", False),
    ("the supplier's claim over lines", 'openOrClaim(\n    lief, n, asProposed, "Lieferernummer",\n'
     '    [&e](dbf::WorkArea& a) { a.fieldPut("ANREDE", xb::Value(e.anrededf)); }, freeForNewSupplier());\n', False),
    ("a check bound to a name", "const CarriedBeside beside = freeForNewSupplier();\n"
     "double number = nextFreeNumber(lief, beside);\nfindOrClaim(lief, own, number, \"L\", fill, beside);\n", False),
    ("a declaration", "double nextFreeNumber(dbf::WorkArea& a, const CarriedBeside& beside);\n", False),
    ("a comment", "// nextFreeNumber(lief) would give a carried number\n", False),
    # A customer's number compared as text tells "00001" and "1" apart.
    ("a customer compared as text", 'if (xb::alltrim(fieldText(a, "PERSNR")) == kunde) return;\n', True),
    ("a member read compared as text", 'if (xb::alltrim(f.fieldGet("PERSNR").text()) != persstr) continue;\n', True),
    ("two records' customers compared as text", 'return fieldText(live, "PERSNR") == fieldText(archived, "PERSNR");\n',
     True),
    ("the text on the left", 'if (nummer == xb::rtrim(lineText(links, "PERSNR"))) return;\n', True),
    ("the text handed to a text comparison", 'if (xb::eq(fieldText(a, "PERSNR"), kunde)) return;\n', True),
    ("a filter comparing the text", 'a.setFilter("alltrim(persnr) == \'" + nr + "\'");\n', True),
    ("compared as a number", 'if (sameWholeNumber(fieldText(a, "PERSNR"), kunde)) return;\n', False),
    ("read as a number", 'if (wholeNumberIn(fieldText(a, "PERSNR")) == wanted) return;\n', False),
    # By its value "2X" is customer 2, and a number's text that is none breaks the filter.
    ("a filter by the value", 'a.setFilter("val(persnr) == " + nr);\n', True),
    ("a browse's filter by the value", 'auto s = std::make_shared<ui::WorkAreaSource>(o, -1, scope, "val(persnr) == " + k);\n',
     True),
    ("a filter with the number on the left", 'a.setFilter(nr + " == val(persnr)");\n', True),
    ("a filter comparing the bare field", 'a.setFilter("persnr = \'" + nr + "\'");\n', True),
    ("a filter through the one comparison", 'a.setFilter(sameWholeNumberFilter("persnr", nr));\n', False),
    ("the field named for a read", 'const std::string k = fieldText(a, "persnr");\n', False),
    ("a filter over another field whose name holds it", 'a.setFilter("xpersnr == " + nr);\n', False),
    ("the field named beside another comparison", 'if (x == "J" && tableHasField("DEBIT", "PERSNR")) return;\n', False),
    ("a text compared in a comment", '// fieldText(a, "PERSNR") == kunde would tell them apart\n', False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


# The writers' cases: what, the catalogue's carriers, {file: source}, refused.
CATALOGUE_WITH = '{K::Customer, "VORDAT", "stpfad", "PERSNR"},\n{K::Customer, "RAPPORT", "kdpfad", "PERSNR"},\n'
CATALOGUE_WITHOUT = '{K::Customer, "VORDAT", "stpfad", "PERSNR"},\n{K::Job, "RAPPORT", "kdpfad", "VORGANG"},\n'
RAPPORT = 'if (a.hasField("PERSNR")) a.fieldPut("PERSNR", xb::Value(lauf.xpersnr));\n'
WRITER_CASES = [
    ("a writer whose table is a carrier", CATALOGUE_WITH, {"src/sales/rapport.cpp": RAPPORT}, False),
    ("a writer whose table the catalogue misses", CATALOGUE_WITHOUT, {"src/sales/rapport.cpp": RAPPORT}, True),
    ("a writer of a table that carries none", CATALOGUE_WITHOUT,
     {"src/print/listkopf.cpp": 'putField(h, "KDNR", xb::Value(nr));\n'}, False),
    ("a new writer nobody classed", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'lines.fieldPut("PERSNR", xb::Value(job.persnr));\n'}, True),
    ("a new note kept under the number", CATALOGUE_WITH,
     {"src/masters/neu.cpp": 'NoteRequest r{area::KDMEMO, "PERSNR", key, title};\n'}, True),
    ("a number written in a comment only", CATALOGUE_WITH,
     {"src/sales/neu.cpp": '// a.fieldPut("PERSNR", xb::Value(nr)) would carry it\n'}, False),
    ("another field", CATALOGUE_WITH, {"src/sales/neu.cpp": 'a.fieldPut("KURZNAME", xb::Value(k));\n'}, False),
    # The field's name as the engine takes it: any case, blanks around it.
    ("a new writer of the name in lower case", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'lines.fieldPut("persnr", xb::Value(job.persnr));\n'}, True),
    ("a new writer of the name with a blank", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'lines.fieldPut("PERSNR ", xb::Value(job.persnr));\n'}, True),
    ("a new writer of the supplier's field in mixed case", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'putField(h, " KdNr", xb::Value(nr));\n'}, True),
    ("a new writer after a text holding //", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'note("http://x"); lines.fieldPut("PERSNR", xb::Value(nr));\n'}, True),
    ("a new writer inside a macro", CATALOGUE_WITH,
     {"src/sales/neu.cpp": '#define PUT(a) a.fieldPut("PERSNR", xb::Value(nr))\n'}, True),
    ("a new writer naming the field in a loop", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'for (const char* f : {"PERSNR", "KURZNAME"}) t.fieldPut(f, customer.fieldGet(f));\n'}, True),
    ("a new writer copying the customer's record field by field", CATALOGUE_WITH,
     {"src/sales/neu.cpp": 'for (const dbf::FieldDef& f : persdat.structure()) copy.fieldPut(f.name, persdat.fieldGet(f.name));\n'},
     True),
]


def check_tree(catalogue, files):
    """The check's exit code and complaint over a tree of its own: the catalogue and the files."""
    return planted.outcome_in({"src/common/numbercarriers.cpp": catalogue, **files},
                              lambda root: [*CHECK, "--root", root, *(os.path.join(root, name) for name in files)])


class Writers(unittest.TestCase):
    def test_cases(self):
        for what, catalogue, files, refused in WRITER_CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check_tree(catalogue, files), refused, next(iter(files)))

    def test_the_programs_writers_are_classed(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


class PersonNumbers(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")


if __name__ == "__main__":
    unittest.main()
