#!/usr/bin/env python3
"""scripts/check-typed-readings.py held against small sources of its own: an entry's text
read as a number or a date past the one reading, and a date text read by ctod, are
refused; the one reading, its callers, a stored text and a text literal pass."""
import os
import unittest

import planted

CHECK = planted.script("check-typed-readings.py")

# what, where, source, refused
CASES = [
    ("an entry's text read as a number", "src/masters/x.cpp", "const double p = xb::val(item.buffer).value;\n", True),
    ("a focused entry's text read as a number", "src/print/x.cpp",
     "if (ui::Item* f = d.focus()) rate = xb::val(xb::alltrim(f->buffer)).value;\n", True),
    ("an entry's text read as a date", "src/finance/x.cpp", "m.date = xb::readDate(it.buffer).value_or(xb::Date());\n", True),
    ("an entry's text by the standard library", "src/jobs/x.cpp", "const int n = std::stoi(d.item(\"n\")->buffer);\n", True),
    ("an entry's text by atof", "src/jobs/x.cpp", "const double x = atof(it.buffer.c_str());\n", True),
    ("an entry's text over two lines", "src/jobs/x.cpp",
     "const double x = xb::val(\n    xb::alltrim(it.buffer)).value;\n", True),
    ("a typed date by ctod", "src/print/x.cpp", "const xb::Date d = xb::ctod(typed);\n", True),
    ("a date text by ctod", "src/tables/x.cpp", "out = xb::Value(xb::ctod(xb::alltrim(s.feld2)));\n", True),
    ("the one reading itself", "src/ui/entry.cpp", "const double x = readNumber(it.buffer, numberPlaces(it)).value;\n"
     "return xb::readDate(it.buffer).value_or(xb::Date());\n", False),
    ("the runtime's own ctod", "src/xb/expr.cpp", "return Value(ctod(args[0].text()));\n", False),
    ("a supplier's file's date", "src/exchange/datanormfile.cpp", "return xb::ctod(text);\n", False),
    ("the one reading called", "src/masters/x.cpp", "it.anchor->set(ui::entry::parse(it));\n", False),
    ("a typed date by its reading", "src/print/x.cpp", "const auto d = xb::readDate(typed);\n", False),
    ("a constant day", "src/jobtools/x.cpp", 'return r.datum != xb::ctod("01.01.2001");\n', False),
    ("a stored text read as a number", "src/masters/x.cpp", 'const double n = xb::val(a.fieldGet("PERSNR").text()).value;\n', False),
    ("an entry's text shown", "src/ui/qt/x.cpp", "e->setText(qs(it.buffer));\n", False),
    ("a comment", "src/masters/x.cpp", "// const double p = xb::val(item.buffer).value;\n", False),
]


def check(where, source):
    """The check's exit code and complaint over one source file `where` holding `source`."""
    return planted.outcome_over(CHECK, {where: source})


class TypedReadings(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(where, source), refused, os.path.basename(where) + ":1:")

    def test_the_programs_sources_pass(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
