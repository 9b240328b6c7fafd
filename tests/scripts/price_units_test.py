#!/usr/bin/env python3
"""scripts/check-price-units.py held against small sources of its own: a line priced by
hand, a price divided by its unit, a price of more units cut to the cent, prices summed by
hand (a group's unit from its members' prices) and a line's prices copied without their
unit (by a list of names or one field at a time) are refused outside the rule, in every
spelling the compiler and the engine read alike; the rule's own calls, the allowed files and other arithmetic pass."""
import os
import unittest

import planted

CHECK = planted.script("check-price-units.py")

# what, where, source, refused
CASES = [
    # A line priced by hand.
    ("a quantity times the sales price", "src/print/neu.cpp", "const double amount = l.MENGE * l.BPREIS;\n", True),
    ("the price first, through a pointer", "src/jobtools/neu.cpp", "sum = l->bpreis * l->menge;\n", True),
    ("the fields read by name", "src/purchasing/neu.cpp",
     'total = fieldNumber(doc, " Menge ") * fieldNumber(doc, "npreis2");\n', True),
    ("a product over two lines", "src/print/neu.cpp", "double a =\n    d.EPREIS\n    * d.MENGE;\n", True),
    ("a product in a macro", "src/print/neu.cpp", "#define AMOUNT(l) ((l).MENGE * (l).BPREIS)\n", True),
    ("a product after a text holding //", "src/print/neu.cpp", 'log("http://x"); a = l.MENGE * l.BPREIS;\n', True),
    # A price divided by its unit by hand.
    ("the net price over its unit times the quantity", "src/purchasing/neu.cpp",
     "const double total = z.NPREIS / z.PE * z.MENGE;\n", True),
    ("the list price over the second unit", "src/masters/neu.cpp", "double one = a.lpreis / a.pe2;\n", True),
    ("the fields read by name, the unit too", "src/purchasing/neu.cpp",
     'const double total = fieldNumber(z, "NPREIS") / fieldNumber(z, "PE") * fieldNumber(z, "MENGE");\n', True),
    ("the list price over the second unit read from the record", "src/masters/neu.cpp",
     'double one = a.fieldGet("LPREIS").number() / a.fieldGet(" pe2 ").number();\n', True),
    ("by a discount guarded from 0 over a unit", "src/editor/neu.cpp",
     "p.net = lpreis * (rgsatz != 0 ? rgsatz : 1) / (pe != 0 ? pe : 1);\n", True),
    ("over a unit guarded from 0", "src/masters/neu.cpp", "double one = lpreis * rg / (pe == 0 ? 1 : pe);\n", True),
    # A price of more units cut to the cent.
    ("a price per 100 cut to the cent", "src/editor/neu.cpp", 'z.set("BPREIS", xb::Value(bpreis / 100, 2));\n', True),
    ("a price per 1000 rounded to two places", "src/editor/neu.cpp",
     "const double npreis2 = xb::round(npreis2 / 1000.0, 2);\n", True),
    # Prices summed by hand.
    ("a group's unit from its members' prices", "src/editor/neu.cpp", "einheit += m.BPREIS;\n", True),
    ("members' prices by their quantities", "src/editor/neu.cpp",
     'gruppe += fieldNumber(art, "BPREIS") * fieldNumber(g, "MENGE1");\n', True),
    # A line's prices copied without their unit.
    ("a line copy without PE2", "src/jobtools/neu.cpp",
     'for (const char* f : {"ARTSCH", "MENGE", "BPREIS", "NPREIS", "KF"}) to.fieldPut(f, from.fieldGet(f));\n', True),
    ("a copy's list of names as a table", "src/print/neu.cpp",
     'constexpr const char* kCopied[] = {"APOS", "menge",\n    "Bpreis2"};\n', True),
    # A line's prices written one field at a time without their unit.
    ("a line copied field by field", "src/jobtools/neu.cpp",
     'void copy(dbf::WorkArea& to, const dbf::WorkArea& from) {\n    to.fieldPut("MENGE", from.fieldGet("MENGE"));\n'
     '    to.fieldPut("BPREIS", from.fieldGet("BPREIS"));\n}\n', True),
    ("the names in any case, in two branches of one body", "src/editor/neu.cpp",
     'void f() {\n    if (a) {\n        doc.fieldPut(" menge ", q);\n    } else {\n'
     '        doc.fieldPut("Npreis2", p);\n    }\n}\n',
     True),
    ("the names held in constants", "src/editor/neu.cpp",
     'constexpr const char* kMenge = "MENGE";\nconstexpr char kPreis[] = "NPREIS";\n'
     "void f() { doc.fieldPut(kMenge, q); doc.fieldPut(kPreis, p); }\n", True),
    ("a member function, the price put where the table has it", "src/purchasing/neu.cpp",
     'namespace veq {\nclass C {\n    void f() {\n        z.fieldPut("MENGE", q);\n'
     '        putIfField(z, "BPREIS", p);\n'
     "    }\n};\n}  // namespace veq\n", True),
    # Honest code.
    ("a copy through the rule beside the quantity", "src/jobtools/neu.cpp",
     "void f() {\n    for (auto& [f, v] : copiedLinePrices(s, t)) t.fieldPut(f, v);\n"
     '    t.fieldPut("MENGE", s.fieldGet("MENGE"));\n}\n', False),
    ("the prices put by the rule beside the quantity", "src/editor/neu.cpp",
     'void f() {\n    doc.fieldPut("MENGE", q);\n    putLinePrices(doc, per, net, sale);\n'
     '    doc.fieldPut("BPREIS", xb::Value(0.0, 2));\n}\n', False),
    ("the fields of the rule put beside the quantity", "src/editor/neu.cpp",
     'void f() {\n    doc.fieldPut("MENGE", q);\n'
     '    for (auto& [f, v] : linePriceFields(doc, 1, n, b)) doc.fieldPut(f, v);\n}\n',
     False),
    ("a quantity alone", "src/editor/neu.cpp", 'void f() { doc.fieldPut("MENGE", xb::Value(2.0, 2)); }\n', False),
    ("a price with its unit beside it", "src/editor/neu.cpp",
     'void f() {\n    doc.fieldPut("MENGE", q);\n    doc.fieldPut("BPREIS", p);\n    doc.fieldPut("PE2", u);\n}\n',
     False),
    ("an order line with its unit PE", "src/purchasing/neu.cpp",
     'void f() {\n    z.fieldPut("MENGE", q);\n    z.fieldPut("NPREIS", p);\n    putIfField(z, "PE", e);\n}\n', False),
    ("the quantity and the price in two functions", "src/editor/neu.cpp",
     'namespace veq {\nvoid a() { doc.fieldPut("MENGE", q); }\nvoid b() { doc.fieldPut("BPREIS", p); }\n'
     '}  // namespace veq\n',
     False),
    ("the line's amount through the walk", "src/print/neu.cpp",
     "const LineAmount a = positionAmount(in, l);\ntotal += a.amount;\n", False),
    ("an article's price through the rule", "src/editor/neu.cpp",
     "const ArticlePrice unit = articlePrice(art, rg);\nputLinePrices(l, unit.per, unit.net / unit.per, vk);\n", False),
    ("a copy carrying the unit", "src/jobtools/neu.cpp",
     'for (const char* f : {"ARTSCH", "MENGE", "BPREIS", "NPREIS", "PE2", "BPREIS2", "NPREIS2"}) copy(f);\n', False),
    ("a copy through the rule", "src/jobtools/neu.cpp",
     "for (auto& [f, v] : copiedLinePrices(source, target)) target.fieldPut(f, v);\n", False),
    ("a list of prices without a quantity", "src/lookup/neu.cpp",
     'c.push_back({"Preis", "BPREIS", 7, ""});\nconst char* f[] = {"LPREIS", "NPREIS", "SPREIS"};\n', False),
    ("a price of one unit stored to the cent", "src/editor/neu.cpp", 'doc.fieldPut("BPREIS", xb::Value(0.0, 2));\n',
     False),
    ("a percentage of a payment", "src/jobtools/neu.cpp",
     '{"BPREIS", xb::Value(xb::round(r.betrag / (1 + r.ust / 100), 2), 2)},\n', False),
    ("a line of the screen naming a price", "src/exchange/neu.cpp",
     'zeile += "Preis " + xb::str(a.fieldGet("NPREIS").number(), 10, 2);\n', False),
    ("a quantity's sum", "src/editor/neu.cpp", "sum += l.MENGE;\n", False),
    ("the names in a message", "src/print/neu.cpp", 'say("Menge * Bpreis und Npreis / PE, Summe += Bpreis");\n', False),
    ("the idioms in comments", "src/print/neu.cpp",
     "// a = l.MENGE * l.BPREIS;\n/* n = z.NPREIS / z.PE * z.MENGE;\n   s += m.BPREIS; */\n", False),
    ("the rule's own file", "src/common/priceunit.cpp", "double one = a.lpreis / a.pe2;\n", False),
    ("the print walk's own file", "src/print/walk.cpp", "const double amount = l.MENGE * l.BPREIS;\n", False),
]


def check(where, source):
    """The check's exit code and complaint over one source file `where` holding `source`."""
    return planted.outcome_over(CHECK, {where: source})


class PriceUnits(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(where, source), refused, os.path.basename(where) + ":")

    def test_the_programs_sources_pass(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
