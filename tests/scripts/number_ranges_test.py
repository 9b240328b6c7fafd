#!/usr/bin/env python3
"""The gates of a counter's range (counter-begin-asked, counter-begin-named,
counter-written in scripts/gates.txt) held against small translation units: each way of
reaching the field that keeps where a counter began to draw, or of writing a counter by
its name, is refused past the numbering however the compiler spells it, and what the
gates let pass passes, in the numbering's own file too."""
import unittest

import planted

GATES = ("counter-begin-asked", "counter-begin-named", "counter-written")
HEAD = ('#include <string>\n#include <vector>\n#include "common/workareas.h"\n#include "dbf/workspace.h"\n'
        '#include "print/belegnummer.h"\n#include "tables/startvalues.h"\n#include "xb/text.h"\n'
        "namespace veq {\n")
FUNCTION = ("void planted(dbf::WorkArea& a, dbf::WorkArea& fikonst1, std::string feld, xb::Value v,\n"
            "             std::string nummer) {\n")
WRITER = "void putText(dbf::WorkArea& a, std::string_view field, std::string_view value);\n"

# what, source (statements of a function given the areas and values it names), refused
CASES = [
    ("the begin field's name asked", 'const std::string f = counterBeginField("RNUMMER");\n', True),
    ("the begin field's name asked with a blank", "if (!counterBeginField (feld).empty()) return;\n", True),
    ("the first circle's begin read", 'const std::string ab = fieldText(fikonst1, "RNUMMERAB");\n', True),
    ("the second circle's begin written", 'a.fieldPut("RNUMMER1AB", v);\n', True),
    ("the third circle's begin read", 'a.fieldGet("RNUMMER2AB");\n', True),
    ("the credit notes' begin read", 'xb::alltrim(a.fieldGet("GNUMMERAB").text());\n', True),
    # A begin field's name made of the counter's and "AB", as the numbering itself makes it.
    ("a begin field's name made of its counter's", 'a.fieldPut(feld + "AB", v);\n', True),
    ("the credit notes' begin made of its counter's", 'fieldText(fikonst1, std::string("GNUMMER") + "AB");\n', True),
    # A counter moved past the draw decides a number's range as much as its begin does.
    ("a circle's counter written past the draw", 'fikonst1.fieldPut("RNUMMER1", xb::Value(nummer));\n', True),
    # What the text check did not see.
    ("the begin field as split literals", 'a.fieldGet("RNUMMER" "AB");\n', True),
    ("the begin field in lower case", 'a.fieldGet("rnummerab");\n', True),
    ("the begin field with its blank", 'a.fieldGet("GNUMMERAB ");\n', True),
    ("the begin field with a blank before it", 'a.fieldGet(" RNUMMER1AB");\n', True),
    ("the begin field by a constant", 'constexpr const char* kAb = "RNUMMER1AB";\na.fieldGet(kAb);\n', True),
    ("the begin field's name made at run time", 'std::string f = feld;\nf += "AB";\na.fieldGet(f);\n', True),
    ("the name asked through a pointer", "auto* ask = &counterBeginField;\nask(feld);\n", True),
    ("the name asked through a reference", "auto& ask = counterBeginField;\nask(feld);\n", True),
    ("the name asked in a lambda", "auto ask = [](std::string_view f) { return counterBeginField(f); };\nask(feld);\n",
     True),
    ("the name asked for a field read", "a.fieldGet(counterBeginField(feld));\n", True),
    ("the name asked through a macro", "#define ASK counterBeginField\nASK(feld);\n", True),
    ("a begin field made by a macro's stringizing", "#define NAME(x) #x\na.fieldGet(NAME(GNUMMERAB));\n", True),
    ("a counter written through a macro", '#define PUT(area, f) area.fieldPut(f, v)\nPUT(fikonst1, "RNUMMER2");\n',
     True),
    ("a counter written by split literals", 'fikonst1.fieldPut("GNUM" "MER", xb::Value(nummer));\n', True),
    ("a counter written by a constant", 'const std::string kZ = "RNUMMER2";\nfikonst1.fieldPut(kZ, v);\n',
     True),
    ("a counter written in lower case with its blank", 'fikonst1.fieldPut("rnummer ", v);\n', True),
    ("a counter written by a text made at run time",
     'fikonst1.fieldPut(std::string("RNUM") + "MER1", v);\n', True),
    ("a counter written through a pointer", 'dbf::WorkArea* f = &fikonst1;\nf->fieldPut("RNUMMER", v);\n',
     True),
    ("a counter written by the file's own helper", 'putText(fikonst1, "GNUMMER", nummer);\n', True),
    ("a counter read", 'const std::string stand = zaehlerstand(fikonst1, "RNUMMER");\n', False),
    ("another field ending in AB", 'a.fieldGet("AB");\n', False),
    ("a begin field in a comment", "// RNUMMERAB keeps where the counter began\n", False),
    ("the name asked in a comment", '// counterBeginField("RNUMMER") names it\n', False),
    ("the numbering's own call", "const std::vector<Zaehlerstand> z = belegzaehler();\n", False),
    ("a begin field's name in a message", 'const std::string m = "RNUMMERAB ist der Beginn";\n', False),
    # Honest lines the text check refused.
    ("another field written with a counter's name in its text",
     'a.fieldPut("BEMERKUNG", xb::Value(std::string("RNUMMER1")));\n', False),
]


def outcomes(relative, cases=CASES):
    return planted.gates_cases(relative, cases, HEAD + WRITER, FUNCTION, "}\n", GATES)


class NumberRanges(unittest.TestCase):
    def test_cases(self):
        for what, refused, found, told in outcomes("src/sales/planted.cpp"):
            with self.subTest(what):
                self.assertEqual(found, refused, told)

    def test_the_numbering_may(self):
        for what, _, found, told in outcomes("src/print/belegnummer.cpp", CASES[:9]):
            with self.subTest(what):
                self.assertFalse(found, told)


if __name__ == "__main__":
    unittest.main()
