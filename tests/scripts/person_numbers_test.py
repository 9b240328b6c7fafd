#!/usr/bin/env python3
"""scripts/check-person-numbers.py held against small sources of its own: each proposal
or claim of a customer's or supplier's number that hands over no check of what carries
it is refused; calls that hand one over, directly or through a name bound to it, pass."""
import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-person-numbers.py")

# what, source, refused
CASES = [
    ("a proposal without the check", "const double next = nextFreeNumber(lief);\n", True),
    ("a proposal with an empty check", "const double next = nextFreeNumber(lief, {});\n", True),
    ("a claim of a typed number", 'claimNumber(pers, n, false, "Kundennummer", {}, {});\n', True),
    ("a claim over lines with a fill", 'openOrClaim(\n    lief, n, asProposed, "Lieferernummer",\n'
     '    [&e](dbf::WorkArea& a) { a.fieldPut("ANREDE", xb::Value(e.anrededf)); });\n', True),
    ("a find or claim", 'findOrClaim(lief, ownSupplier, number, "Lieferernummer", fill, {});\n', True),
    ("the check named in a comment only", "nextFreeNumber(lief);  // freeForNewSupplier()\n", True),
    ("a name bound to something else", "const auto beside = other();\nnextFreeNumber(lief, beside);\n", True),
    ("the customer's proposal", "const double next = nextFreeNumber(pers, freeForNewCustomer());\n", False),
    ("the supplier's claim over lines", 'openOrClaim(\n    lief, n, asProposed, "Lieferernummer",\n'
     '    [&e](dbf::WorkArea& a) { a.fieldPut("ANREDE", xb::Value(e.anrededf)); }, freeForNewSupplier());\n', False),
    ("a check bound to a name", "const CarriedBeside beside = freeForNewSupplier();\n"
     "double number = nextFreeNumber(lief, beside);\nfindOrClaim(lief, own, number, \"L\", fill, beside);\n", False),
    ("a declaration", "double nextFreeNumber(dbf::WorkArea& a, const CarriedBeside& beside);\n", False),
    ("a comment", "// nextFreeNumber(lief) would give a carried number\n", False),
]


def check(source):
    """The script's exit code and complaint over one source file holding `source`."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "snippet.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        done = subprocess.run(["python3", SCRIPT, folder], capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class PersonNumbers(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                code, told = check(source)
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("snippet.cpp:", told)


if __name__ == "__main__":
    unittest.main()
