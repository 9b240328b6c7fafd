#!/usr/bin/env python3
"""scripts/check-amounts.py held against small sources of its own: a marker line's
percentage applied by hand, the labour costs summed from the stored wages and a target
sum's difference found by hand are refused outside the amounts gate, in every spelling
the compiler and the engine read alike; the gate's files, its calls and other sums pass."""
import os
import unittest

import planted

CHECK = planted.script("check-amounts.py")

# what, where, source, refused
CASES = [
    # A marker line's percentage applied by itself.
    ("a bid total's percentage by hand", "src/exchange/neu.cpp", "total += total * l.menge / 100;\n", True),
    ("the percentage through a pointer", "src/exchange/neu.cpp", "sum = sum + sum * l->MENGE / 100.0;\n", True),
    ("the percentage read from the field", "src/print/neu.cpp",
     'const double add = net * fieldNumber(doc, " Menge ") * 0.01;\n', True),
    ("the percentage over two lines", "src/print/neu.cpp", "total +=\n    total * line.MENGE\n    / 100;\n", True),
    ("the percentage inside a macro", "src/print/neu.cpp", "#define MARKUP(t, l) ((t) * (l).menge / 100)\n", True),
    ("the percentage after a text holding //", "src/print/neu.cpp",
     'log("http://x"); total += total * l.menge / 100;\n', True),
    # The labour costs summed from the stored wages.
    ("the labour statement by hand", "src/print/neu.cpp", "w += l.LOHN * l.MENGE;\n", True),
    ("the wages the other way round", "src/print/neu.cpp", "wages = wages + l->MENGE * l->LOHN;\n", True),
    ("the wages read from the fields", "src/exchange/neu.cpp",
     'w += fieldNumber(doc, "lohn") * fieldNumber(doc, "MENGE ");\n', True),
    ("the wages summed in a lambda", "src/print/neu.cpp",
     "return std::accumulate(b, e, 0.0, [](double s, const PrintLine& l) { return s + l.LOHN * l.MENGE; });\n", True),
    # A target sum's difference found by hand.
    ("the target difference by hand", "src/print/neu.cpp", "const double diff = c.sumsatz - c.summe;\n", True),
    ("the difference the other way", "src/editor/neu.cpp", "double d = total - job->sumsatz;\n", True),
    ("the difference from the field", "src/editor/neu.cpp", 'double d = fieldNumber(job, "SUMSATZ") - reached;\n', True),
    ("the difference taken off", "src/editor/neu.cpp", "rest -= b.sumsatz;\n", True),
    # Honest code.
    ("the gate's amounts called", "src/exchange/neu.cpp",
     "const DocumentAmounts amounts = documentAmounts(document, *answers);\ntotal = amounts.net;\n", False),
    ("the target difference through the gate", "src/print/neu.cpp", "b.m_diff = targetDifference(b.sumsatz, b.umsatz);\n",
     False),
    ("the billed wages summed", "src/print/neu.cpp", "for (double w : billedWages(d, amounts, in)) stated += w;\n", False),
    ("a quantity in thousandths", "src/editor/neu.cpp", "posten.push_back({name, *menge / 1000});\n", False),
    ("a quantity's sum", "src/editor/neu.cpp", "sum += l.MENGE;\n", False),
    ("a wage set from a group's per unit", "src/print/neu.cpp", "l.LOHN0 = c.grlohn * l.MENGE;\n", False),
    ("a wage and a quantity in one record", "src/jobs/neu.cpp", "double menge = 0, lohn = 0;\n", False),
    ("a target sum set and compared", "src/editor/neu.cpp", "if (t.sumsatz != 0) t.fdf1 = t.fdf2 = 1;\n", False),
    ("a target sum through a pointer", "src/editor/neu.cpp", "c->sumsatz = fieldNumber(job, \"SUMSATZ\");\n", False),
    ("the names in a message", "src/print/neu.cpp", 'say("Menge / 100 und Lohn * Menge + x, Sumsatz - y");\n', False),
    ("the idioms in comments", "src/print/neu.cpp",
     "// total += total * l.menge / 100;\n/* w += l.LOHN * l.MENGE;\n   c.sumsatz - c.summe */\n", False),
    ("the gate's own file", "src/print/documentamounts.cpp", "const double diff = c.sumsatz - c.summe;\n", False),
    ("the billed wages' own file", "src/print/billedwage.cpp", "w += l.LOHN * l.MENGE;\n", False),
]


def check(where, source):
    """The check's exit code and complaint over one source file `where` holding `source`."""
    return planted.outcome_over(CHECK, {where: source})


class Amounts(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(where, source), refused, os.path.basename(where) + ":1:")

    def test_the_programs_sources_pass(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
