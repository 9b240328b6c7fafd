#!/usr/bin/env python3
"""scripts/check-number-lookups.sh held against small sources of its own: each seek of a
master's record by a number and each walk from a number past the gates is refused, the
gates' own calls and the seeks by a text key pass."""
import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-number-lookups.sh")

# what, source, refused
CASES = [
    ("a customer sought by his number", "persdat.seek(xb::Value(persnr, 0));\n", True),
    ("a job sought by its number and taken", "if (jobs.seek(xb::Value(x, 0))) take(jobs);\n", True),
    ("a supplier sought through a pointer", "lief->seek(xb::Value(n, 0));\n", True),
    ("a soft seek of a job", "vordat.seek(xb::Value(typed), true);\n", True),
    ("an exact seek said so", "customers.seek(xb::Value(pick.persnrsuch), false);\n", True),
    ("a number through the lookup's helper", "customer.seek(numberValue(shown));\n", True),
    ("a master reached by its area", "ws.area(area::PERSDAT).seek(xb::Value(n, 0));\n", True),
    ("an archived job", "avordat.seek(xb::Value(job, 0));\n", True),
    ("a walk from a number", "positionBrowse(jobs, xb::Value(from, 0));\nfor (; !jobs.eof(); jobs.skip()) {}\n", True),
    ("a walk from a number on the lines after", "positionBrowse(jobs, xb::Value(from, 0));\n\n\njobs.skip(1);\n", True),
    ("the lookup", "if (!recordOfNumber(persdat, kCustomerNumber, n)) return;\n", False),
    ("a browse placed", "positionBrowse(vordat, xb::Value(typed, 0));\n", False),
    ("a browse placed by a name and walked", "positionBrowse(jobs, xb::Value(persnr));\nfor (; !jobs.eof(); jobs.skip()) {}\n", False),
    ("a range walk", "for (NumberRange r(jobs, \"VORGANG\", a, b); r.next();) {}\n", False),
    ("a supplier by his letters", "lief.seek(xb::Value(lkz));\n", False),
    ("a document line", "doc.seek(xb::Value(apos, 0), true);\n", False),
    ("a comment", "// persdat.seek(xb::Value(n, 0)) would take the next customer\n", False),
]


def check(source):
    """The script's exit code and complaint over one source file holding `source`."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "snippet.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        done = subprocess.run(["bash", SCRIPT, folder], capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class NumberLookups(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                code, told = check(source)
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("snippet.cpp:", told)


if __name__ == "__main__":
    unittest.main()
