#!/usr/bin/env python3
"""The gate firm-settings of scripts/gates.txt held against small translation units of
its own, each parsed as the build compiles it: a money setting of the firm tables named
to a call of a field on their work area past their reader is refused, however the call,
the area or the field's name is spelled; the reader, the editors that save them, a field
of the same name in another table and the other fields of the firm tables pass."""
import os
import unittest

import planted

PRELUDE = """#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/number.h"
namespace veq {
bool openSettingsShared(int area, const char* table);
bool readSettings(int area, const char* table, const std::function<void(dbf::WorkArea&)>& read);
bool openTable(int area, std::string_view table);
std::string fieldOf(int area, std::string_view table, std::string_view field);
void x();
struct Settings { double ust = 0, ffz = 0, sk = 0, kg = 0, li = 0; std::string r; };
"""
# The planted statements stand in a function given these names.
FUNCTION = ("void planted(dbf::Workspace& ws, dbf::WorkArea& job, dbf::WorkArea& customer, Settings& v, double& price,\n"
            "             double& out) {\n")
CLOSING = "}\n}  // namespace veq\n"

# what, where, the source (statements; a "//:" line and what follows it stands before the
# function), refused
CASES = [
    # the text check's own cases
    ("the rounding switch read of its own", "src/print/x.cpp",
     'openSettingsShared(area::FIKONST2, "FIKONST2");\nv.r = fieldText(ws.area(area::FIKONST2), "RUND");\n', True),
    ("the VAT rate read in a lambda", "src/finance/x.cpp",
     'readSettings(area::FIKONST1, "FIKONST1", [&v](dbf::WorkArea& a) { v.ust = a.fieldGet("USTZ").number(); });\n',
     True),
    ("payment terms read below the open", "src/print/x.cpp",
     'if (!openSettingsShared(area::FIKONST1, "FIKONST1")) return;\nconst dbf::WorkArea& k1 = ws.area(area::FIKONST1);\n'
     'v.ffz = fieldNumber(k1, "FZ");\nv.sk = fieldNumber(k1, " skmind ");\n', True),
    ("the factor by the table's name in lower case", "src/jobs/x.cpp",
     'v.kg = xb::val(fieldOf(area::FIKONST1, "fikonst1", "KG")).value;\n', True),
    ("the minute price in a macro", "src/masters/x.cpp",
     '#define PRICE(a) fieldNumber(a, "PMIN")\ndbf::WorkArea& fiko = ws.select(area::FIKONST1);\n'
     'netopen("FIKONST1", "S", 0, 0, "");\nprice = PRICE(fiko);\n', True),
    ("the readers themselves", "src/common/firmsettings.cpp",
     'dbf::WorkArea& a = dbf::workspace().area(area::FIKONST1);\nprice = fieldNumber(a, "PMIN");\n', False),
    ("the editor writing its page", "src/frame/fikoerf.cpp",
     'dbf::WorkArea& a = dbf::workspace().area(area::FIKONST1);\na.fieldPut("USTZ", xb::Value(v.ust, 1));\n', False),
    ("a customer's VAT rate", "src/print/x.cpp", 'v.ust = fieldNumber(customer, "USTZ");\n', False),
    ("a job's rate after the counter's table is closed", "src/print/x.cpp",
     'openSettingsShared(area::FIKONST1, "FIKONST1");\nzuneu(area::FIKONST1);\nv.ust = fieldNumber(job, "USTZ");\n', False),
    ("a firm table's other field", "src/print/x.cpp",
     'const dbf::WorkArea& k1 = ws.area(area::FIKONST1);\nv.r = fieldText(k1, "LI");\n', False),
    ("a table named KG", "src/exchange/x.cpp",
     'openTable(area::FIKONST1, "FIKONST1");\nfor (auto [a, n] : {std::pair{area::KG, "KG"}}) openTable(a, n);\n', False),
    ("a job's rate far below the table's name", "src/print/x.cpp",
     'netopen("FIKONST1", "S", 0, 0, "");\n' + "x();\n" * 12 + 'v.ust = fieldNumber(job, "USTZ");\n', False),
    ("a comment", "src/print/x.cpp", '// fieldNumber(ws.area(area::FIKONST1), "USTZ")\n', False),
    # what the compiler sees and the lines did not
    ("the invoice circle as split literals", "src/print/x.cpp",
     'const dbf::WorkArea& k2 = ws.area(area::FIKONST2);\nv.r = fieldText(k2, "R" "N");\n', True),
    ("the invoice circle as a constant", "src/print/x.cpp",
     '//:\nconstexpr const char* kCircle = "RN";\n//;\nv.r = fieldText(ws.area(area::FIKONST2), kCircle);\n', True),
    ("a field's name with its blank, in lower case", "src/print/x.cpp",
     'v.r = fieldText(ws.area(area::FIKONST2), "rn ");\n', True),
    ("a field's name made at run time of literals", "src/print/x.cpp",
     'v.r = fieldText(ws.area(area::FIKONST2), std::string("R") + "N");\n', True),
    ("the firm's area opened many lines before under a plain name", "src/print/x.cpp",
     'dbf::WorkArea& a = ws.select(area::FIKONST1);\n' + "x();\n" * 12 + 'v.ust = fieldNumber(a, "USTZ");\n', True),
    ("the read through a pointer to the field's function", "src/print/x.cpp",
     'auto get = &fieldNumber;\nv.ust = get(ws.area(area::FIKONST1), "USTZ");\n', True),
    ("the read through a reference to the field's function", "src/print/x.cpp",
     'double (&get)(const dbf::WorkArea&, std::string_view) = fieldNumber;\nv.ust = get(ws.area(area::FIKONST1), "USTZ");\n',
     True),
    ("the read in a function handed the firm's area", "src/print/x.cpp",
     '//:\ndouble rateOf(const dbf::WorkArea& a) { return fieldNumber(a, "USTZ"); }\n//;\n'
     'v.ust = rateOf(ws.area(area::FIKONST1));\n', True),
    ("the read in a template handed the firm's area", "src/print/x.cpp",
     '//:\ntemplate <typename Area> double rateOf(const Area& a) { return fieldNumber(a, "USTZ"); }\n//;\n'
     'v.ust = rateOf(ws.area(area::FIKONST1));\n', True),
    ("the read in a lambda called with the firm's area", "src/print/x.cpp",
     'auto rate = [](const dbf::WorkArea& a) { return fieldNumber(a, "USTZ"); };\n'
     'v.ust = rate(ws.area(area::FIKONST1));\n', True),
    ("the area's name pasted in a macro", "src/print/x.cpp",
     '#define AREA(n) area::FIKONST##n\nv.ust = fieldNumber(ws.area(AREA(1)), "USTZ");\n', True),
    ("a parameter whose name says the table", "src/print/x.cpp",
     '//:\ndouble rateOf(const dbf::WorkArea& fikonst1) { return fieldNumber(fikonst1, "USTZ"); }\n//;\n', True),
    ("the switches written", "src/jobs/x.cpp",
     'ws.area(area::FIKONST2).fieldPut("sk", xb::Value(std::string("J")));\n', True),
    ("a customer's VAT rate beside the open of the firm's table", "src/print/x.cpp",
     'openSettingsShared(area::FIKONST1, "FIKONST1"); v.ust = fieldNumber(customer, "USTZ");\n', False),
    ("a customer's VAT rate in a lambda handed a customer", "src/print/x.cpp",
     'auto rate = [](const dbf::WorkArea& a) { return fieldNumber(a, "USTZ"); };\n'
     'v.ust = rate(customer);\nopenSettingsShared(area::FIKONST1, "FIKONST1");\n', False),
    ("the firm's table's name shown", "src/print/x.cpp",
     'v.r = std::string("FIKONST1: ") + fieldText(customer, "KG");\n', False),
    ("a money name as a message", "src/print/x.cpp",
     'const dbf::WorkArea& k1 = ws.area(area::FIKONST1);\nv.r = fieldText(k1, "LI") + std::string("USTZ");\n', False),
]


def unit(source):
    """A case's source as a unit: the prelude, what it puts before the function, and its
    statements inside it."""
    before = ""
    if source.startswith("//:\n"):
        before, _, source = source[4:].partition("//;\n")
    return PRELUDE + before + FUNCTION + source + CLOSING


class FirmSettings(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                code, told = planted.gates_outcome(where, unit(source), gates=("firm-settings",))
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn(os.path.basename(where) + ":", told)
                    self.assertIn("[firm-settings]", told)


if __name__ == "__main__":
    unittest.main()
