#!/usr/bin/env python3
"""The gate price-units of scripts/gates.txt held against small translation units, each
parsed as the build compiles it: a line priced by hand, a price divided by its unit, a
price of more units cut to the cent, prices summed by hand (a group's unit from its
members' prices) and a line's prices copied without their unit (by a list of names or one
field at a time) are refused outside the rule, however the compiler reads them (a member,
a field read by its name in any case, split literals and constants, a local variable
holding the price, parentheses, compound assignments, std::multiplies, a lambda, a
function, a macro); the rule's own calls, the allowed files and other arithmetic pass."""
import unittest

import planted

GATE = "price-units"

PRELUDE = """#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "common/priceunit.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "print/walk.h"
#include "purchasing/bestzeile.h"
#include "xb/number.h"
#include "xb/value.h"

namespace veq {
struct Line {
    double MENGE = 0, MENGE1 = 0, BPREIS = 0, NPREIS = 0, LPREIS = 0, EPREIS = 0, PE = 1, PE2 = 0, BPREIS2 = 0;
    double menge = 0, bpreis = 0, npreis = 0, lpreis = 0, pe = 1, pe2 = 0;
};
struct Net { double net = 0; };
void say(const std::string& text);
void row(double price, double count);
"""

# The parameters a planted statement is given: lines, tables, numbers.
PARAMETERS = ("Line& l, Line* lp, Line& d, Line& z, Line& a, Line& m, const std::vector<Line>& lines, "
              "dbf::WorkArea& doc, dbf::WorkArea& art, dbf::WorkArea& g, dbf::WorkArea& to, "
              "const dbf::WorkArea& from, dbf::WorkArea& s, dbf::WorkArea& t, double q, double p, double u, "
              "double e, double n, double rg, double rgsatz, double bpreis, double npreis2, double lpreis, double pe, "
              "double per, double rabatt, Net& r, double& sum, double& total, double& einheit, double& gruppe, "
              "double& priced, int& breite, std::string& zeile, const WalkInput& in, const DocLine& dl, bool c")


def unit(body="", top=""):
    """A translation unit: the prelude, declarations at namespace scope (`top`), and a
    function holding the statements `body`."""
    function = f"void planted({PARAMETERS}) {{\n{body}}}\n" if body else ""
    return f"{PRELUDE}{top}{function}}}  // namespace veq\n"


# what, where, the unit, refused
CASES = [
    # A line priced by hand.
    ("a quantity times the sales price", "src/print/neu.cpp", unit("const double amount = l.MENGE * l.BPREIS;\n"),
     True),
    ("the price first, through a pointer", "src/jobtools/neu.cpp", unit("sum = lp->bpreis * lp->menge;\n"), True),
    ("the fields read by name", "src/purchasing/neu.cpp",
     unit('total = fieldNumber(doc, " Menge ") * fieldNumber(doc, "npreis2");\n'), True),
    ("a product over two lines", "src/print/neu.cpp", unit("double x =\n    d.EPREIS\n    * d.MENGE;\n"), True),
    ("a product in a macro, expanded or not", "src/print/neu.cpp",
     unit(top="#define AMOUNT(l) ((l).MENGE * (l).BPREIS)\n"), True),
    ("a product after a text holding //", "src/print/neu.cpp",
     unit('say("http://x"); total = l.MENGE * l.BPREIS;\n'), True),
    # A price divided by its unit by hand.
    ("the net price over its unit times the quantity", "src/purchasing/neu.cpp",
     unit("const double x = z.NPREIS / z.PE * z.MENGE;\n"), True),
    ("the list price over the second unit", "src/masters/neu.cpp", unit("double one = a.lpreis / a.pe2;\n"), True),
    ("the fields read by name, the unit too", "src/purchasing/neu.cpp",
     unit('total = fieldNumber(doc, "NPREIS") / fieldNumber(doc, "PE") * fieldNumber(doc, "MENGE");\n'), True),
    ("the list price over the second unit read from the record", "src/masters/neu.cpp",
     unit('double one = art.fieldGet("LPREIS").number() / art.fieldGet(" pe2 ").number();\n'), True),
    ("by a discount guarded from 0 over a unit", "src/editor/neu.cpp",
     unit("total = lpreis * (rgsatz != 0 ? rgsatz : 1) / (pe != 0 ? pe : 1);\n"), True),
    ("over a unit guarded from 0", "src/masters/neu.cpp", unit("double one = lpreis * rg / (pe == 0 ? 1 : pe);\n"),
     True),
    # A price of more units cut to the cent.
    ("a price per 100 cut to the cent", "src/editor/neu.cpp",
     unit('doc.fieldPut("BPREIS", xb::Value(bpreis / 100, 2));\n'), True),
    ("a price per 1000 rounded to two places", "src/editor/neu.cpp",
     unit("const double npreis = xb::round(npreis2 / 1000.0, 2);\n"), True),
    # Prices summed by hand.
    ("a group's unit from its members' prices", "src/editor/neu.cpp", unit("einheit += m.BPREIS;\n"), True),
    ("members' prices by their quantities", "src/editor/neu.cpp",
     unit('gruppe += fieldNumber(art, "BPREIS") * fieldNumber(g, "MENGE1");\n'), True),
    # A line's prices copied without their unit.
    ("a line copy without PE2", "src/jobtools/neu.cpp",
     unit('for (const char* f : {"ARTSCH", "MENGE", "BPREIS", "NPREIS", "KF"}) to.fieldPut(f, from.fieldGet(f));\n'),
     True),
    ("a copy's list of names as a table", "src/print/neu.cpp",
     unit(top='constexpr const char* kCopied[] = {"APOS", "menge",\n    "Bpreis2"};\n'), True),
    # A line's prices written one field at a time without their unit.
    ("a line copied field by field", "src/jobtools/neu.cpp",
     unit(top='void copy(dbf::WorkArea& to, const dbf::WorkArea& from) {\n'
          '    to.fieldPut("MENGE", from.fieldGet("MENGE"));\n'
          '    to.fieldPut("BPREIS", from.fieldGet("BPREIS"));\n}\n'),
     True),
    ("the names in any case, in two branches of one body", "src/editor/neu.cpp",
     unit('if (c) {\n    doc.fieldPut(" menge ", xb::Value(q, 2));\n} else {\n'
          '    doc.fieldPut("Npreis2", xb::Value(p, 4));\n}\n'), True),
    ("the names held in constants", "src/editor/neu.cpp",
     unit('doc.fieldPut(kMenge, xb::Value(q, 2));\ndoc.fieldPut(kPreis, xb::Value(p, 2));\n',
          top='constexpr const char* kMenge = "MENGE";\nconstexpr char kPreis[] = "NPREIS";\n'), True),
    ("a member function, the price put where the table has it", "src/purchasing/neu.cpp",
     unit(top='class C {\n    void f(dbf::WorkArea& z, double q, double p) {\n'
          '        z.fieldPut("MENGE", xb::Value(q, 2));\n        putIfField(z, "BPREIS", xb::Value(p, 2));\n'
          '    }\n};\n'), True),
]

# The spellings the compiler reads alike and a reading of the text did not see.
MISSED = [
    ("a price held in a variable of another name", "const double v = l.BPREIS;\ntotal = v * l.MENGE;\n", ""),
    ("a price read by name into a variable", 'const double net = fieldNumber(doc, "NPREIS");\n'
     'total = net * fieldNumber(doc, "MENGE");\n', ""),
    ("a price held by a reference", "const double& v = l.BPREIS;\ntotal = l.MENGE * v;\n", ""),
    ("a price through a pointer to it", "const double* v = &l.BPREIS;\ntotal = *v * l.MENGE;\n", ""),
    ("the field's name as split literals", 'total = fieldNumber(doc, "BPR" "EIS") * l.MENGE;\n', ""),
    ("the field's name as a constant", "total = fieldNumber(doc, kPreis) * l.MENGE;\n",
     'constexpr const char* kPreis = "NPREIS";\n'),
    ("the field's name with its blank, lower case", 'total = fieldNumber(doc, "bpreis ") * l.MENGE;\n', ""),
    ("the field's name made of texts at run time", 'total = fieldNumber(doc, std::string("BP") + "REIS") * l.MENGE;\n',
     ""),
    ("the factors in parentheses", "total = (l.MENGE * 2) * (l.BPREIS);\n", ""),
    ("a compound assignment", "double x = l.MENGE;\nx *= l.BPREIS;\n", ""),
    ("std::multiplies", "total = std::multiplies<>()(l.MENGE, l.BPREIS);\n", ""),
    ("a lambda that multiplies what it is handed", "auto times = [](double x, double y) { return x * y; };\n"
     "total = times(l.MENGE, l.BPREIS);\n", ""),
    ("a generic lambda", "auto times = [](auto x, auto y) { return x * y; };\ntotal = times(l.BPREIS, l.MENGE);\n", ""),
    ("a function that multiplies its parameters", "total = times(l.BPREIS, l.MENGE);\n",
     "double times(double x, double y) { return x * y; }\n"),
    ("a function handed the price that reads the quantity itself", "total = amountOf(l.BPREIS, l);\n",
     "double amountOf(double price, const Line& l) { return price * l.MENGE; }\n"),
    ("a macro expanded", "total = AMOUNT(l);\n", "#define AMOUNT(x) ((x).MENGE * (x).BPREIS)\n"),
    ("a macro's arguments multiplied", "total = MUL(l.MENGE, l.BPREIS);\n", "#define MUL(x, y) x * y\n"),
    ("a macro as the operator", "total = l.MENGE TIMES l.BPREIS;\n", "#define TIMES *\n"),
    ("a field's name pasted in a macro", "total = FIELD(l, B) * l.MENGE;\n", "#define FIELD(x, f) x.f##PREIS\n"),
    ("a divided compound assignment by the unit", "double x = l.NPREIS;\nx /= l.PE;\n", ""),
    ("std::divides by the unit", "total = std::divides<>()(l.NPREIS, l.PE);\n", ""),
    ("a unit guarded by std::max", "total = l.NPREIS / std::max(l.PE, 1.0);\n", ""),
    ("a unit read by its name into a variable", 'const double v = fieldNumber(doc, "pe2");\ntotal = l.BPREIS2 / v;\n',
     ""),
    ("a count of units as a constant, cut to the cent",
     'total = xb::round(fieldNumber(doc, "NPREIS") / kHundred, 2);\n',
     "constexpr double kHundred = 100;\n"),
    ("a division by a count stored into a price to the cent", 'doc.fieldPut("NPREIS", xb::Value(p / per, 2));\n', ""),
    ("a price added by assignment", "total = total + l.BPREIS;\n", ""),
    ("prices summed by std::accumulate", "total = std::accumulate(lines.begin(), lines.end(), 0.0,\n"
     "    [](double x, const Line& y) { return x + y.BPREIS; });\n", ""),
    ("a price by its name in lower case summed", 'sum += fieldNumber(doc, " bpreis ");\n', ""),
    ("a list of names as strings", 'const std::vector<std::string> f{"MENGE", "NPREIS"};\n', ""),
    ("a list of names with a constant and split literals", 'const char* f[] = {kMenge, "BP" "REIS"};\n',
     'constexpr const char* kMenge = "MENGE";\n'),
    ("a line's fields put by split literals", 'doc.fieldPut("ME" "NGE", xb::Value(q, 2));\n'
     'doc.fieldPut("BPR" "EIS", xb::Value(p, 2));\n', ""),
    ("a line's fields put through a lambda",
     'auto put = [&](const char* f, double v) { doc.fieldPut(f, xb::Value(v, 2)); };\n'
     'put("MENGE", q);\nput("BPREIS", p);\n', ""),
    ("a line's fields put through a function", 'put(doc, "MENGE", q);\nput(doc, "NPREIS", p);\n',
     "void put(dbf::WorkArea& a, std::string_view f, double v) { a.fieldPut(f, xb::Value(v, 2)); }\n"),
    ("a line's fields put through a reference to the table", 'dbf::WorkArea& line = doc;\n'
     'line.fieldPut("MENGE", xb::Value(q, 2));\ndoc.fieldPut("BPREIS", xb::Value(p, 2));\n', ""),
    ("a line's fields put through a macro", 'PUT("MENGE", q);\nPUT("NPREIS", p);\n',
     "#define PUT(f, v) doc.fieldPut(f, xb::Value(v, 2))\n"),
]

# Honest code, some of which a reading of the text refused.
HONEST = [
    ("a copy through the rule beside the quantity", "src/jobtools/neu.cpp",
     unit('for (auto& [f, v] : copiedLinePrices(s, t)) t.fieldPut(f, v);\n'
          't.fieldPut("MENGE", s.fieldGet("MENGE"));\n')),
    ("the prices put by the rule beside the quantity", "src/editor/neu.cpp",
     unit('doc.fieldPut("MENGE", xb::Value(q, 2));\nputLinePrices(doc, per, n, e);\n'
          'doc.fieldPut("BPREIS", xb::Value(0.0, 2));\n')),
    ("the fields of the rule put beside the quantity", "src/editor/neu.cpp",
     unit('doc.fieldPut("MENGE", xb::Value(q, 2));\n'
          'for (auto& [f, v] : linePriceFields(doc, 1, n, e)) doc.fieldPut(f, v);\n')),
    ("a quantity alone", "src/editor/neu.cpp", unit('doc.fieldPut("MENGE", xb::Value(2.0, 2));\n')),
    ("a price with its unit beside it", "src/editor/neu.cpp",
     unit('doc.fieldPut("MENGE", xb::Value(q, 2));\ndoc.fieldPut("BPREIS", xb::Value(p, 2));\n'
          'doc.fieldPut("PE2", xb::Value(u, 0));\n')),
    ("an order line with its unit PE", "src/purchasing/neu.cpp",
     unit('to.fieldPut("MENGE", xb::Value(q, 2));\nto.fieldPut("NPREIS", xb::Value(p, 2));\n'
          'putIfField(to, "PE", xb::Value(e, 0));\n')),
    ("the quantity and the price in two functions", "src/editor/neu.cpp",
     unit(top='void a(dbf::WorkArea& doc) { doc.fieldPut("MENGE", xb::Value(1.0, 2)); }\n'
          'void b(dbf::WorkArea& doc) { doc.fieldPut("BPREIS", xb::Value(2.0, 2)); }\n')),
    ("the line's amount through the walk", "src/print/neu.cpp",
     unit("const LineAmount x = positionAmount(in, dl);\ntotal += x.amount;\n")),
    ("an article's price through the rule", "src/editor/neu.cpp",
     unit("const ArticlePrice price = articlePrice(art, rg);\n"
          "putLinePrices(doc, price.per, price.net / price.per, p);\n")),
    ("a copy carrying the unit", "src/jobtools/neu.cpp",
     unit('for (const char* f : {"ARTSCH", "MENGE", "BPREIS", "NPREIS", "PE2", "BPREIS2", "NPREIS2"}) say(f);\n')),
    ("a copy through the rule", "src/jobtools/neu.cpp",
     unit("for (auto& [f, v] : copiedLinePrices(s, t)) t.fieldPut(f, v);\n")),
    ("a list of prices without a quantity", "src/lookup/neu.cpp",
     unit('const char* f[] = {"LPREIS", "NPREIS", "SPREIS"};\n(void)f;\n')),
    ("a price of one unit stored to the cent", "src/editor/neu.cpp",
     unit('doc.fieldPut("BPREIS", xb::Value(0.0, 2));\n')),
    ("a percentage of a payment", "src/jobtools/neu.cpp",
     unit('const LinePriceFields f{{"BPREIS", xb::Value(xb::round(r.net / (1 + rg / 100), 2), 2)}};\n')),
    ("a line of the screen naming a price", "src/exchange/neu.cpp",
     unit('zeile += "Preis " + xb::str(art.fieldGet("NPREIS").number(), 10, 2);\n')),
    ("a quantity's sum", "src/editor/neu.cpp", unit("sum += l.MENGE;\n")),
    ("the names in a message", "src/print/neu.cpp", unit('say("Menge * Bpreis und Npreis / PE, Summe += Bpreis");\n')),
    ("the idioms in comments", "src/print/neu.cpp",
     unit("// x = l.MENGE * l.BPREIS;\n/* y = z.NPREIS / z.PE * z.MENGE;\n   s += m.BPREIS; */\n")),
    ("the rule's own file", "src/common/priceunit.cpp", unit("double one = a.lpreis / a.pe2;\n")),
    ("the print walk's own file", "src/print/walk.cpp", unit("const double amount = l.MENGE * l.BPREIS;\n")),
    ("a price and a product of the quantity handed to one call", "src/print/neu.cpp",
     unit("row(l.BPREIS, l.MENGE * 2);\n")),
    ("a multiplication and a price in two statements of a line", "src/print/neu.cpp",
     unit("const double x = l.BPREIS; const double y = q * rg;\n(void)x; (void)y;\n")),
    # What a reading of the text refused and the compiler reads otherwise.
    ("a price and the quantity's count of units handed to one call", "src/print/neu.cpp",
     unit("row(l.NPREIS, l.MENGE / l.PE);\n")),
    ("the lines with a price counted", "src/print/neu.cpp", unit("priced += l.BPREIS != 0 ? 1 : 0;\n")),
    ("a price field's width added to a layout", "src/print/neu.cpp",
     unit('breite += fieldWidth(doc, "BPREIS") + 1;\n')),
    ("a share of a price rounded to the cent", "src/print/neu.cpp",
     unit("total = xb::round(bpreis * rg / 100, 2);\n")),
    ("the quantity into an order, a price into the article", "src/purchasing/neu.cpp",
     unit('to.fieldPut("MENGE", xb::Value(q, 2));\nart.fieldPut("NPREIS", xb::Value(p, 2));\n')),
]


def outcome(where, source):
    return planted.gates_outcome(where, source, gates=(GATE,))


class PriceUnits(unittest.TestCase):
    def test_the_text_checks_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, outcome(where, source), refused, where + ":")

    def test_spellings_the_compiler_reads_alike_are_refused(self):
        for what, body, top in MISSED:
            with self.subTest(what):
                planted.expect_outcome(self, outcome("src/editor/neu.cpp", unit(body, top)), True,
                                       "src/editor/neu.cpp:")

    def test_honest_code_passes(self):
        for what, where, source in HONEST:
            with self.subTest(what):
                planted.expect_outcome(self, outcome(where, source), False, "")


if __name__ == "__main__":
    unittest.main()
