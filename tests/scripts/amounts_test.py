#!/usr/bin/env python3
"""The amounts gates of scripts/gates.txt (marker-percentage, summed-wages,
target-difference: scripts/gaterules/arithmetic.py) held against small translation units
of their own, each parsed as the build compiles it: a marker line's percentage applied
by hand, the labour costs summed from the stored wages and a target sum's difference
found by hand are refused outside the amounts gate, in every spelling the compiler
reads alike (a member, a field's name as a text however it is folded, a local variable,
a constant, a compound assignment, std's function objects, a lambda, a function of the
file, a macro); the gate's files, its calls and other arithmetic pass."""
import unittest

import planted

GATES = ("marker-percentage", "summed-wages", "target-difference")

HEAD = """#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>
#include "print/billedwage.h"
#include "print/documentamounts.h"
namespace veq {
struct Line {
    double menge = 0, MENGE = 0, LOHN = 0, LOHN0 = 0, MIN = 0, grlohn = 0;
    double sumsatz = 0, summe = 0, umsatz = 0, fdf1 = 0, fdf2 = 0, m_diff = 0;
};
struct Record {};
struct Rows {
    double num(std::string_view field) const;
};
double fieldNumber(const Record& r, std::string_view field);
void say(const std::string& text);
void log(const char* text);
void report(double a, double b);
"""
ARGUMENTS = ("Line l, const Line* p, Line c, Line b, Line t, Line line, const Line* job, Record doc,\n"
             "    Rows rows, double total, double sum, double w, double wages, double rest, double net,\n"
             "    double reached, double stated, const std::vector<Line>& lines, const Document& document,\n"
             "    const WalkInput& in")

# what, the file (as the repository would name it), declarations before the function, the
# function's body, the gate that refuses it (None: it passes)
CASES = [
    # A marker line's percentage applied by itself, as the text check refused it.
    ("a bid total's percentage by hand", "src/exchange/neu.cpp", "", "total += total * l.menge / 100;",
     "marker-percentage"),
    ("the percentage through a pointer", "src/exchange/neu.cpp", "", "sum = sum + sum * p->MENGE / 100.0;",
     "marker-percentage"),
    ("the percentage read from the field", "src/print/neu.cpp", "",
     'const double add = net * fieldNumber(doc, " Menge ") * 0.01;\ntotal += add;', "marker-percentage"),
    ("the percentage over two lines", "src/print/neu.cpp", "", "total +=\n    total * line.MENGE\n    / 100;",
     "marker-percentage"),
    ("the percentage inside a macro", "src/print/neu.cpp", "#define MARKUP(t, l) ((t) * (l).menge / 100)\n",
     "total += MARKUP(total, l);", "marker-percentage"),
    ("the percentage after a text holding //", "src/print/neu.cpp", "",
     'log("http://x"); total += total * l.menge / 100;', "marker-percentage"),
    # ... and as it missed it.
    ("the percentage parenthesised apart", "src/print/neu.cpp", "", "total += total * (l.menge / 100);",
     "marker-percentage"),
    ("the hundredth first", "src/print/neu.cpp", "", "total += 0.01 * l.menge * total;", "marker-percentage"),
    ("the factor a constant", "src/print/neu.cpp", "constexpr double kPercent = 0.01;\n",
     "total += total * l.menge * kPercent;", "marker-percentage"),
    ("the hundred a constant", "src/print/neu.cpp", "constexpr int kHundred = 100;\n",
     "total += total * l.menge / kHundred;", "marker-percentage"),
    ("the hundred a macro", "src/print/neu.cpp", "#define HUNDRED 100\n", "total += total * l.menge / HUNDRED;",
     "marker-percentage"),
    ("the hundred as ten tens", "src/print/neu.cpp", "", "total += total * l.menge / 10 / 10;", "marker-percentage"),
    ("the quantity in a local variable", "src/print/neu.cpp", "", "auto q = l.menge;\ntotal += total * q / 100;",
     "marker-percentage"),
    ("the quantity through a reference", "src/print/neu.cpp", "",
     "const double& q = l.menge;\ntotal += total * q / 100;", "marker-percentage"),
    ("the quantity through a pointer to it", "src/print/neu.cpp", "",
     "const double* q = &l.menge;\ntotal += total * *q / 100;", "marker-percentage"),
    ("the quantity in a conditional", "src/print/neu.cpp", "", "total += total * (rest > 0 ? l.menge : 0) / 100;",
     "marker-percentage"),
    ("the factor in a local variable", "src/print/neu.cpp", "", "double f = 0.01;\ntotal += total * l.menge * f;",
     "marker-percentage"),
    ("the product kept, then divided", "src/print/neu.cpp", "",
     "const double part = total * l.menge;\ntotal += part / 100;", "marker-percentage"),
    ("compound assignments", "src/print/neu.cpp", "", "double x = total;\nx *= l.menge;\nx /= 100;\ntotal += x;",
     "marker-percentage"),
    ("the product assigned to a variable later", "src/print/neu.cpp", "",
     "double x = total;\nx = x * l.menge;\ntotal += x / 100;", "marker-percentage"),
    ("a class's own operators", "src/print/neu.cpp",
     "struct Money {\n    double cents = 0;\n};\n"
     "Money operator*(Money a, double b);\nMoney operator/(Money a, double b);\n",
     "const Money m{total};\nconst Money part = m * l.menge / 100;", "marker-percentage"),
    ("std::multiplies", "src/print/neu.cpp", "", "total += std::multiplies<double>()(l.menge, 0.01) * total;",
     "marker-percentage"),
    ("std::divides", "src/print/neu.cpp", "", "total += std::divides<>()(total * l.menge, 100);", "marker-percentage"),
    ("a lambda", "src/print/neu.cpp", "",
     "auto percent = [](double v) { return v / 100; };\ntotal += total * percent(l.menge);", "marker-percentage"),
    ("a function of the file", "src/print/neu.cpp", "double percentOf(double v) { return v / 100; }\n",
     "total += total * percentOf(l.menge);", "marker-percentage"),
    ("a pointer to that function", "src/print/neu.cpp", "double percentOf(double v) { return v / 100; }\n",
     "double (*f)(double) = percentOf;\ntotal += total * f(l.menge);", "marker-percentage"),
    ("a reference to that function", "src/print/neu.cpp", "double percentOf(double v) { return v / 100; }\n",
     "double (&f)(double) = percentOf;\ntotal += total * f(l.menge);", "marker-percentage"),
    ("a function template", "src/print/neu.cpp", "template <typename T> T percentOf(T v) { return v / 100; }\n",
     "total += total * percentOf(l.menge);", "marker-percentage"),
    ("a generic lambda", "src/print/neu.cpp", "",
     "auto percent = [](auto v) { return v / 100; };\ntotal += total * percent(l.menge);", "marker-percentage"),
    ("the hundred a template argument", "src/print/neu.cpp",
     "template <int N> double part(double v) { return v / N; }\n", "total += total * part<100>(l.menge);",
     "marker-percentage"),
    ("a member function of the file", "src/print/neu.cpp",
     "struct Share {\n    double of(double v) const { return v / 100; }\n};\n",
     "const Share share;\ntotal += total * share.of(l.menge);", "marker-percentage"),
    ("the member's name pasted in a macro", "src/print/neu.cpp", "#define FIELD(a, b) l.a##b\n",
     "total += total * FIELD(men, ge) / 100;", "marker-percentage"),
    ("a macro's parameters on either side of the product", "src/print/neu.cpp", "#define MUL(a, b) a * b\n",
     "total += MUL(total, l.menge) * 0.01;", "marker-percentage"),
    ("a macro's parameters on either side of the quotient", "src/print/neu.cpp", "#define DIV(a, b) a / b\n",
     "total += total * DIV(l.menge, 100);", "marker-percentage"),
    ("the field's name as split literals", "src/print/neu.cpp", "", 'total += fieldNumber(doc, "ME" "NGE") * 0.01;',
     "marker-percentage"),
    ("the field's name a constant", "src/print/neu.cpp", 'constexpr const char* kField = "MENGE";\n',
     "total += total * fieldNumber(doc, kField) / 100;", "marker-percentage"),
    ("the field's name with its blank", "src/print/neu.cpp", "", 'total += total * fieldNumber(doc, "MENGE ") / 100;',
     "marker-percentage"),
    ("the field's name in lower case through a member", "src/print/neu.cpp", "",
     'total += total * rows.num("menge") / 100;', "marker-percentage"),
    ("the field's name built at run time", "src/print/neu.cpp", "",
     'total += total * fieldNumber(doc, std::string("ME") + "NGE") / 100;', "marker-percentage"),
    ("the percentage negated", "src/print/neu.cpp", "", "total -= -l.menge / 100 * total;", "marker-percentage"),
    # The labour costs summed from the stored wages, as the text check refused them.
    ("the labour statement by hand", "src/print/neu.cpp", "", "w += l.LOHN * l.MENGE;", "summed-wages"),
    ("the wages the other way round", "src/print/neu.cpp", "", "wages = wages + p->MENGE * p->LOHN;", "summed-wages"),
    ("the wages read from the fields", "src/exchange/neu.cpp", "",
     'w += fieldNumber(doc, "lohn") * fieldNumber(doc, "MENGE ");', "summed-wages"),
    ("the wages summed in a lambda", "src/print/neu.cpp", "",
     "return std::accumulate(lines.begin(), lines.end(), 0.0,\n"
     "                       [](double s, const Line& x) { return s + x.LOHN * x.MENGE; });", "summed-wages"),
    # ... and as it missed them.
    ("the wage of a line kept, then summed", "src/print/neu.cpp", "",
     "const double each = l.LOHN * l.MENGE;\nsum += each;", "summed-wages"),
    ("the wage scaled by a compound assignment", "src/print/neu.cpp", "",
     "double x = l.LOHN;\nx *= l.MENGE;\nsum += x;", "summed-wages"),
    ("the wage's quantity in a local variable", "src/print/neu.cpp", "",
     "const double q = l.MENGE;\nsum += l.LOHN * q;", "summed-wages"),
    ("std::plus", "src/print/neu.cpp", "", "sum = std::plus<>()(sum, l.LOHN * l.MENGE);", "summed-wages"),
    ("a macro's wage summed", "src/print/neu.cpp", "#define WAGE(x) (x).LOHN * (x).MENGE\n", "sum += WAGE(l);",
     "summed-wages"),
    ("a lambda's wage summed", "src/print/neu.cpp", "",
     "auto wage = [](const Line& x) { return x.LOHN * x.MENGE; };\nsum += wage(l);", "summed-wages"),
    ("the wage's name a constant", "src/print/neu.cpp", 'constexpr const char* kWage = "LO" "HN";\n',
     'w += fieldNumber(doc, kWage) * l.menge;', "summed-wages"),
    # A target sum's difference found by hand, as the text check refused it.
    ("the target difference by hand", "src/print/neu.cpp", "", "const double diff = c.sumsatz - c.summe;\nsum += diff;",
     "target-difference"),
    ("the difference the other way", "src/editor/neu.cpp", "", "double d = total - job->sumsatz;\nsum += d;",
     "target-difference"),
    ("the difference from the field", "src/editor/neu.cpp", "",
     'double d = fieldNumber(doc, "SUMSATZ") - reached;\nsum += d;', "target-difference"),
    ("the difference taken off", "src/editor/neu.cpp", "", "rest -= b.sumsatz;", "target-difference"),
    # ... and as it missed it.
    ("std::minus", "src/editor/neu.cpp", "", "sum += std::minus<>()(c.sumsatz, c.summe);", "target-difference"),
    ("the target in a local variable", "src/editor/neu.cpp", "",
     "const double target = c.sumsatz;\nsum += target - c.summe;", "target-difference"),
    ("the target added negated", "src/editor/neu.cpp", "", "sum += c.summe + -c.sumsatz;", "target-difference"),
    ("the difference in a macro", "src/editor/neu.cpp", "#define DIFF(a) ((a).sumsatz - (a).summe)\n",
     "sum += DIFF(c);", "target-difference"),
    ("the target's name split and a constant", "src/editor/neu.cpp", 'constexpr const char* kTarget = "SUM" "SATZ";\n',
     "sum += fieldNumber(doc, kTarget) - reached;", "target-difference"),
    # Honest code, as the text check passed it.
    ("the gate's amounts called", "src/exchange/neu.cpp", "",
     "const DocumentAmounts amounts = documentAmounts(document, in);\ntotal = amounts.net;", None),
    ("the target difference through the gate", "src/print/neu.cpp", "",
     "b.m_diff = targetDifference(b.sumsatz, b.umsatz);\nsum += targetDifference(c.sumsatz, c.umsatz) - total;",
     None),
    ("the billed wages summed", "src/print/neu.cpp", "",
     "const DocumentAmounts amounts = documentAmounts(document, in);\n"
     "for (double x : billedWages(document, amounts.lines, in)) stated += x;", None),
    ("a quantity in thousandths", "src/editor/neu.cpp", "",
     "std::vector<double> posten;\nposten.push_back(l.menge / 1000);", None),
    ("a quantity's sum", "src/editor/neu.cpp", "", "sum += l.MENGE;", None),
    ("a wage set from a group's per unit", "src/print/neu.cpp", "", "l.LOHN0 = c.grlohn * l.MENGE;", None),
    ("a wage and a quantity in one record", "src/jobs/neu.cpp", "", "double menge = 0, lohn = 0;\nsum += menge + lohn;",
     None),
    ("a target sum set and compared", "src/editor/neu.cpp", "", "if (t.sumsatz != 0) t.fdf1 = t.fdf2 = 1;", None),
    ("a target sum read from the field", "src/editor/neu.cpp", "", 'c.sumsatz = fieldNumber(doc, "SUMSATZ");', None),
    ("the names in a message", "src/print/neu.cpp", "", 'say("Menge / 100 und Lohn * Menge + x, Sumsatz - y");',
     None),
    ("the idioms in comments", "src/print/neu.cpp", "",
     "// total += total * l.menge / 100;\n/* w += l.LOHN * l.MENGE;\n   c.sumsatz - c.summe */", None),
    ("the gate's own file", "src/print/documentamounts.cpp", "",
     "const double diff = c.sumsatz - c.summe;\nsum += diff;",
     None),
    ("the billed wages' own file", "src/print/billedwage.cpp", "", "w += l.LOHN * l.MENGE;", None),
    ("the print walk's title model", "src/print/walk.cpp", "", "w += l.LOHN * l.MENGE;", None),
    # Honest code the text check refused: what lies in one statement is not one term.
    ("a hundredth of another figure beside the quantity", "src/print/neu.cpp", "", "report(l.menge, total / 100);",
     None),
    ("the quantity tested before a hundredth", "src/print/neu.cpp", "", "if (l.menge > 0) total = total / 100;", None),
    ("a quantity added to a hundredth", "src/print/neu.cpp", "", "sum = l.menge + total / 100;", None),
    ("the quantity or a hundredth of another figure", "src/print/neu.cpp", "",
     "sum = rest > 0 ? l.menge : total / 100;", None),
    ("a line's wage handed on beside a sum", "src/print/neu.cpp", "", "report(l.LOHN * l.MENGE, sum + 1);", None),
    ("a line's wage kept, not summed", "src/print/neu.cpp", "", "l.LOHN0 = l.LOHN * l.MENGE;", None),
    ("a target sum negated", "src/editor/neu.cpp", "", "const double credit = -c.sumsatz;\nreport(credit, 0);", None),
    # A target sum taken against another figure is its difference; added to one it is not.
    ("a total less the target sum", "src/editor/neu.cpp", "",
     "const double diff = total - c.sumsatz;\nreport(diff, 0);", "target-difference"),
    ("the target sum less a total", "src/editor/neu.cpp", "", "report(c.sumsatz - total, 0);", "target-difference"),
    ("a total and the target sum added", "src/editor/neu.cpp", "", "report(total + c.sumsatz, 0);", None),
    ("the target sums added up", "src/editor/neu.cpp", "",
     "sum += c.sumsatz;\nsum = sum + b.sumsatz + t.sumsatz;", None),
]


def unit(top, body):
    """A case as a translation unit: the prelude, its declarations and its body inside a
    function given the lines, records and figures it names."""
    return HEAD + top + f"double planted({ARGUMENTS}) {{\n{body}\nreturn 0;\n}}\n}}  // namespace veq\n"


class Amounts(unittest.TestCase):
    def test_cases(self):
        for what, where, top, body, gate in CASES:
            with self.subTest(what):
                code, told = planted.gates_outcome(where, unit(top, body), gates=GATES)
                self.assertEqual(code, 1 if gate else 0, told)
                if gate:
                    self.assertIn(where + ":", told)
                    self.assertIn(f"[{gate}]", told)
                if gate == "target-difference":
                    self.assertIn("SUMSATZ taken against another figure past the gate's files", told)


if __name__ == "__main__":
    unittest.main()
