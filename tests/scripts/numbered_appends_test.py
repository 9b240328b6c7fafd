#!/usr/bin/env python3
"""scripts/check-numbered-appends.py held against small sources of its own: each append
to a numbered table its header says it sees is refused without the claim before it, and
passes with it; appends to other tables pass."""
import unittest

import planted

CHECK = planted.script("check-numbered-appends.py")

CLAIM = "    const NumberOnFile on = numberOnFile(jobs, \"VORGANG\", n);\n"

# what, body of one function, refused
CASES = [
    ("an append through a bound job area", "    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n    jobs.appendBlank();\n", True),
    ("an append through a bound customer area", "    auto& c = dbf::workspace().area(area::PERSDAT);\n    c.appendRecord(bytes);\n", True),
    ("an archive's table filled from another", "    dbf::WorkArea& a = ws.area(area::AVORDAT);\n    a.appendFrom(path);\n", True),
    ("an append to an area named where it appends", "    ws.area(area::LIEFDAT).appendBlank();\n", True),
    ("addrec after the table is selected", "    ws.select(area::APERSDAT);\n    if (!addrec()) return;\n", True),
    ("the current area's append after the selection", "    ws.select(area::VORDAT);\n    ws.current().appendBlank();\n", True),
    ("the claim after the append", "    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n    jobs.appendBlank();\n" + CLAIM, True),
    ("an append after the claim", "    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n" + CLAIM + "    jobs.appendBlank();\n", False),
    ("an append to a print work table", "    dbf::WorkArea& p = ws.select(area::PVORDAT);\n    p.appendBlank();\n", False),
    ("addrec on another table", "    ws.select(area::FORD);\n    if (!addrec()) return;\n", False),
    ("a commented append", "    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n    // jobs.appendBlank();\n", False),
]


def check(body, preamble=""):
    """The check's exit code and complaint over one source file holding `body` in a function."""
    return planted.outcome_over(CHECK, {"snippet.cpp": preamble + "void f() {\n" + body + "}\n"})


class NumberedAppends(unittest.TestCase):
    def test_cases(self):
        for what, body, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(body), refused, "snippet.cpp:")

    def test_a_claim_of_another_function_counts_not(self):
        code, told = check("    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n    jobs.appendBlank();\n",
                           "void g() {\n" + CLAIM + "}\n")
        self.assertEqual(code, 1, told)


if __name__ == "__main__":
    unittest.main()
