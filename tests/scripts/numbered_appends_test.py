#!/usr/bin/env python3
"""scripts/check-numbered-appends.py held against small sources of its own: each append
to a numbered table its header says it sees is refused without the claim before it, and
passes with it; appends to other tables pass."""
import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-numbered-appends.py")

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
    """The script's exit code and complaint over one source file holding `body` in a function."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "snippet.cpp"), "w", encoding="utf-8") as f:
            f.write(preamble + "void f() {\n" + body + "}\n")
        done = subprocess.run(["python3", SCRIPT, folder], capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class NumberedAppends(unittest.TestCase):
    def test_cases(self):
        for what, body, refused in CASES:
            with self.subTest(what):
                code, told = check(body)
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("snippet.cpp:", told)

    def test_a_claim_of_another_function_counts_not(self):
        code, told = check("    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n    jobs.appendBlank();\n",
                           "void g() {\n" + CLAIM + "}\n")
        self.assertEqual(code, 1, told)


if __name__ == "__main__":
    unittest.main()
