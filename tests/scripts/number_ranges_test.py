#!/usr/bin/env python3
"""scripts/check-number-ranges.sh held against small sources of its own: each way of
reaching the field that keeps where a counter began to draw that its header says it
refuses is refused past the numbering, and what it lets pass passes; the tree itself
passes."""
import unittest

import planted

CHECK = planted.script("check-number-ranges.sh")

# what, source, refused
CASES = [
    ("the begin field's name asked", "const std::string f = counterBeginField(\"RNUMMER\");\n", True),
    ("the begin field's name asked with a blank", "if (!counterBeginField (feld).empty()) return;\n", True),
    ("the first circle's begin read", "const std::string ab = fieldText(fikonst1, \"RNUMMERAB\");\n", True),
    ("the second circle's begin written", "a.fieldPut(\"RNUMMER1AB\", xb::Value(n));\n", True),
    ("the third circle's begin read", "a.fieldGet(\"RNUMMER2AB\");\n", True),
    ("the credit notes' begin read", "xb::alltrim(a.fieldGet(\"GNUMMERAB\").text());\n", True),
    # A begin field's name made of the counter's and "AB", as the numbering itself makes it.
    ("a begin field's name made of its counter's", "a.fieldPut(feld + \"AB\", xb::Value(n));\n", True),
    ("the credit notes' begin made of its counter's",
     "fieldText(fikonst1, std::string(\"GNUMMER\") + \"AB\");\n", True),
    # A counter moved past the draw decides a number's range as much as its begin does.
    ("a circle's counter written past the draw", "fikonst1.fieldPut(\"RNUMMER1\", xb::Value(nummer));\n", True),
    ("a counter read", "const std::string stand = zaehlerstand(fikonst1, \"RNUMMER\");\n", False),
    ("another field ending in AB", "a.fieldGet(\"AB\");\n", False),
    ("a begin field in a comment", "// RNUMMERAB keeps where the counter began\n", False),
    ("the name asked in a comment", "// counterBeginField(\"RNUMMER\") names it\n", False),
    ("the numbering's own call", "const std::vector<Zaehlerstand> z = belegzaehler();\n", False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class NumberRanges(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")

    def test_the_tree_passes(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
