#!/usr/bin/env python3
"""The gates typed-readings and lenient-dates of scripts/gates.txt held against small
translation units of their own, each parsed as the build compiles it: an entry's text
(or the text its field is bound to) read as a number or a date past the one reading,
and a date text read by ctod, are refused however the reading is reached; the one
reading, its callers, a stored text, a text literal and the honest lines beside an
entry's text pass."""
import os
import unittest

import planted

PRELUDE = """#include <charconv>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include "dbf/workspace.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/entry.h"
#include "ui/item.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"
#include "xb/value.h"
"""
# The planted statements stand in a function given these names.
FUNCTION = ("void planted(ui::Item& it, ui::Item& item, ui::Dialog& d, dbf::WorkArea& a, const std::string& typed,\n"
            "             double& rate, double& x, int& n, xb::Date& day, xb::Value& out, std::string& text) {\n")
CLOSING = "}\n"

# what, where, the source (statements; a "//:" line and what follows up to "//;" stands
# before the function), the gate, refused
CASES = [
    # the text check's own cases
    ("an entry's text read as a number", "src/masters/x.cpp", "x = xb::val(item.buffer).value;\n", "typed", True),
    ("a focused entry's text read as a number", "src/print/x.cpp",
     "if (ui::Item* f = d.focus()) rate = xb::val(xb::alltrim(f->buffer)).value;\n", "typed", True),
    ("an entry's text read as a date", "src/finance/x.cpp", "day = xb::readDate(it.buffer).value_or(xb::Date());\n",
     "typed", True),
    ("an entry's text by the standard library", "src/jobs/x.cpp", 'n = std::stoi(d.item("n")->buffer);\n', "typed",
     True),
    ("an entry's text by atof", "src/jobs/x.cpp", "x = atof(it.buffer.c_str());\n", "typed", True),
    ("an entry's text over two lines", "src/jobs/x.cpp", "x = xb::val(\n    xb::alltrim(it.buffer)).value;\n", "typed",
     True),
    ("a typed date by ctod", "src/print/x.cpp", "day = xb::ctod(typed);\n", "dates", True),
    ("a date text by ctod", "src/tables/x.cpp", "out = xb::Value(xb::ctod(xb::alltrim(text)));\n", "dates", True),
    ("the one reading itself", "src/ui/entry.cpp",
     "x = ui::entry::readNumber(it.buffer, ui::entry::numberPlaces(it)).value;\n"
     "day = xb::readDate(it.buffer).value_or(xb::Date());\n", "typed", False),
    ("the runtime's own ctod", "src/xb/expr.cpp", "out = xb::Value(xb::ctod(text));\n", "dates", False),
    ("a supplier's file's date", "src/exchange/datanormfile.cpp", "day = xb::ctod(text);\n", "dates", False),
    ("the one reading called", "src/masters/x.cpp", "it.anchor->set(ui::entry::parse(it));\n", "typed", False),
    ("a typed date by its reading", "src/print/x.cpp", "day = xb::readDate(typed).value_or(xb::Date());\n", "typed",
     False),
    ("a constant day", "src/jobtools/x.cpp", 'if (day != xb::ctod("01.01.2001")) return;\n', "dates", False),
    ("a stored text read as a number", "src/masters/x.cpp", 'x = xb::val(a.fieldGet("PERSNR").text()).value;\n',
     "typed", False),
    ("an entry's text shown", "src/ui/qt/x.cpp", "text = xb::alltrim(it.buffer);\n", "typed", False),
    ("a comment", "src/masters/x.cpp", "// x = xb::val(item.buffer).value;\n", "typed", False),
    # what the compiler sees and the lines did not
    ("an entry's text through a reference", "src/jobs/x.cpp",
     "const std::string& t = it.buffer;\nx = xb::val(t).value;\n", "typed", True),
    ("an entry's text through a pointer", "src/jobs/x.cpp",
     "const std::string* p = &it.buffer;\nx = std::stod(*p);\n", "typed", True),
    ("an entry's text copied under another name", "src/jobs/x.cpp",
     "const std::string start = it.buffer;\n" + "text += \"-\";\n" * 3 + "n = std::stoi(start);\n", "typed", True),
    ("a reader through a pointer to it", "src/jobs/x.cpp", "auto read = &xb::val;\nx = read(it.buffer).value;\n",
     "typed", True),
    ("a reader handed on with the text", "src/jobs/x.cpp", "x = std::invoke(xb::val, it.buffer).value;\n", "typed",
     True),
    ("a reader as a template argument", "src/jobs/x.cpp",
     "//:\ntemplate <xb::Number (*F)(std::string_view)> double apply(const std::string& s) { return F(s).value; }\n//;\n"
     "x = apply<&xb::val>(it.buffer);\n", "typed", True),
    ("a reader in a template handed the text", "src/jobs/x.cpp",
     "//:\ntemplate <typename T> double number(const T& s) { return xb::val(s).value; }\n//;\n"
     "x = number(it.buffer);\n", "typed", True),
    ("a reader in a function handed the text", "src/jobs/x.cpp",
     "//:\nstatic double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }\n//;\n"
     "x = number(item.buffer);\n", "typed", True),
    ("a reader in a lambda handed the text", "src/jobs/x.cpp",
     "auto number = [](const std::string& s) { return xb::val(s).value; };\nx = number(it.buffer);\n", "typed", True),
    ("a reader in a macro, its name pasted", "src/jobs/x.cpp",
     "#define READ(kind, f) xb::kind##al((f).buffer)\nx = READ(v, it).value;\n", "typed", True),
    ("an entry's text read by a stream", "src/jobs/x.cpp",
     "std::istringstream in(it.buffer);\nin >> x;\n", "typed", True),
    ("an entry's text read by from_chars", "src/jobs/x.cpp",
     "std::from_chars(it.buffer.data(), it.buffer.data() + it.buffer.size(), n);\n", "typed", True),
    ("an entry's text read as a date inside a conversion", "src/jobs/x.cpp",
     "text = std::string(xb::dtoc(xb::readDate(it.buffer).value_or(xb::Date())));\n", "typed", True),
    ("a date text by ctod through a pointer", "src/print/x.cpp", "auto read = &xb::ctod;\nday = read(typed);\n",
     "dates", True),
    ("a reader of its own in a gate's file for dates", "src/xb/x.cpp", "x = xb::val(it.buffer).value;\n", "typed", True),
    ("a typed customer number read through the text its field is bound to", "src/jobs/x.cpp",
     "//:\nstruct Search { std::string persnrsuch; };\n"
     "static bool customerCheck(Search& s) { return xb::val(s.persnrsuch).value != 0; }\n//;\n"
     'Search s;\nconst ui::AnchorPtr field = ui::anchor(s.persnrsuch, "persnrsuch");\n', "typed", True),
    ("a typed number read from its bound text after the dialog", "src/jobs/x.cpp",
     'std::string entry(5, \' \');\nconst ui::AnchorPtr field = UI_ANCHOR(entry);\nn = std::stoi(xb::alltrim(entry));\n',
     "typed", True),
    ("a typed number read from a bound value's text", "src/jobs/x.cpp",
     'xb::Value entry{std::string()};\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "x = xb::val(entry.text()).value;\n", "typed", True),
    ("a number bound as a number", "src/jobs/x.cpp",
     'double amount = 0;\nconst ui::AnchorPtr field = ui::anchor(amount, "amount", 2);\nx = amount;\n', "typed", False),
    ("a bound text read by the one reading", "src/jobs/x.cpp",
     'std::string entry(5, \' \');\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "x = ui::entry::readNumber(entry, ui::entry::storedPlaces(5, 0)).value;\n", "typed", False),
    ("a bound date text read as a day by its reading", "src/tables/x.cpp",
     'std::string entry(10, \' \');\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "day = xb::readDate(xb::alltrim(entry)).value_or(xb::Date());\n", "typed", False),
    ("a bound search text handed to a function that reads it as a day", "src/jobs/x.cpp",
     "//:\nstatic xb::Date searchedDay(const std::string& s) { return xb::readDate(s).value_or(xb::Date()); }\n//;\n"
     'std::string entry(10, \' \');\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "day = searchedDay(entry);\n", "typed", False),
    ("a bound date text read by ctod", "src/jobs/x.cpp",
     'std::string entry(10, \' \');\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "day = xb::ctod(entry);\n", "typed", True),
    ("a bound text read as a day and as a number", "src/jobs/x.cpp",
     'std::string entry(10, \' \');\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "if (xb::readDate(entry)) x = xb::val(entry).value;\n", "typed", True),
    ("an entry's text read as a day past the entry, its field bound beside", "src/jobs/x.cpp",
     'std::string entry(10, \' \');\nconst ui::AnchorPtr field = ui::anchor(entry, "entry");\n'
     "day = xb::readDate(it.buffer).value_or(xb::Date());\n", "typed", True),
    ("a text of the same name unbound", "src/jobs/x.cpp",
     "//:\nstruct Search { std::string persnrsuch; };\nstruct Stored { std::string persnrsuch; };\n//;\n"
     'Search s;\nStored t;\nconst ui::AnchorPtr field = ui::anchor(s.persnrsuch, "persnrsuch");\n'
     "x = xb::val(t.persnrsuch).value;\n", "typed", False),
    ("a constant day as split literals", "src/jobtools/x.cpp", 'if (day != xb::ctod("01.01." "2001")) return;\n',
     "dates", False),
    ("a constant day as a constant", "src/jobtools/x.cpp",
     '//:\nconstexpr const char* kFirstDay = "01.01.2001";\n//;\nif (day != xb::ctod(kFirstDay)) return;\n', "dates",
     False),
    ("a number read beside an entry's text", "src/jobs/x.cpp",
     "if (xb::val(typed).value == 0) it.buffer.clear();\n", "typed", False),
    ("a picture searched beside a variable named start", "src/jobs/x.cpp",
     'const std::string start = it.picture;\nn = static_cast<int>(start.find("dd")) + std::stoi(typed);\n', "typed",
     False),
    ("a number made into an entry's text", "src/jobs/x.cpp",
     "it.buffer = xb::str(xb::val(typed).value, 10, 2);\n", "typed", False),
    ("a buffer of another kind read", "src/jobs/x.cpp",
     "//:\nstruct Line { std::string buffer; };\n//;\nLine l{typed};\nx = xb::val(l.buffer).value;\n", "typed", False),
    ("a text naming an entry's text", "src/jobs/x.cpp", 'x = xb::val(std::string("it.buffer")).value;\n', "typed",
     False),
]
GATES = {"typed": "typed-readings", "dates": "lenient-dates"}


def unit(source):
    """A case's source as a unit: the prelude, what it puts before the function, and its
    statements inside it."""
    before = ""
    if source.startswith("//:\n"):
        before, _, source = source[4:].partition("//;\n")
    return PRELUDE + before + FUNCTION + source + CLOSING


class TypedReadings(unittest.TestCase):
    def test_cases(self):
        for what, where, source, gate, refused in CASES:
            with self.subTest(what):
                code, told = planted.gates_outcome(where, unit(source), gates=(GATES[gate],))
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn(os.path.basename(where) + ":", told)
                    self.assertIn(f"[{GATES[gate]}]", told)

    def test_the_one_readings_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, "src/ui/entry.cpp"), encoding="utf-8") as f:
            code, told = planted.gates_outcome("src/jobs/planted.cpp", f.read(), gates=("typed-readings",))
        self.assertEqual(code, 1, told)
        self.assertIn("an entry's text read by xb::readDate", told)


if __name__ == "__main__":
    unittest.main()
