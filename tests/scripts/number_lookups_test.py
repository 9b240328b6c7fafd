#!/usr/bin/env python3
"""scripts/check-number-lookups.sh held against small sources of its own: the pass of a
number order made or named past the gate's files is refused whichever way the path
reaches its area (the engine refuses the seek of a number order without it), as is each
seek of a master's record by a number under a master's name and each walk from a number;
the gates' own calls, the gate's files and the seeks by a text key pass."""
import os
import unittest

import planted

CHECK = planted.script("check-number-lookups.sh")

GATE_FILES = ["src/data/recordofnumber.cpp", "src/data/numberintable.cpp", "src/data/numberrange.cpp",
              "src/ui/workarea_source.cpp"]

# what, source, refused
CASES = [
    # The pass, however the area of the seek is reached.
    ("the office's address by the session's number", "a.seek(dbf::NumberSeekPass(), xb::Value(g<Session>().persnrdf, 0));\n", True),
    ("the current area at eof by the job's number",
     "if (src.eof() && !src.seek(dbf::NumberSeekPass{}, xb::Value(g<Session>().nummerdf, 0))) return;\n", True),
    ("an area named otherwise", "if (address.seek(dbf::NumberSeekPass(), xb::Value(persnr, 0))) mail(address);\n", True),
    ("the area selected", "dbf::workspace().current().seek(dbf::NumberSeekPass(), key, true);\n", True),
    ("a parameter", "bool take(dbf::WorkArea& a, const dbf::NumberSeekPass& p) { return a.seek(p, k); }\n", True),
    ("a helper that hands it out", "dbf::NumberSeekPass passOf() { return dbf::NumberSeekPass(); }\n", True),
    ("an area number in a constant",
     "constexpr int kCustomers = area::PERSDAT;\nws.area(kCustomers).seek(dbf::NumberSeekPass(), xb::Value(n, 0));\n", True),
    ("a name built over several lines",
     "dbf::WorkArea& a =\n    ws.area(\n        area::VORDAT);\nconst dbf::\n    NumberSeekPass p;\na.seek(p, xb::Value(n, 0));\n", True),
    ("an alias", "using Pass = dbf::NumberSeekPass;\n", True),
    ("a namespace taken in", "using namespace dbf;\nNumberSeekPass p;\n", True),
    ("the pass in a comment", "// recordOfNumber makes the NumberSeekPass\n", False),
    # Seeks under a master's name and walks from a number.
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
    ("a customer taken where a browse's positioning by his number landed",
     "positionBrowse(kd, xb::Value(nr, 0));\nmail(fieldText(kd, \"EMAIL\"));\n", True),
    ("a customer sought soft in his table's text order of the number",
     "kd.setOrder(3);\nif (kd.seek(xb::Value(xb::padr(nr, 5)), true)) mail(kd);\n", True),
    # Scans and filters that take the first record past a number.
    ("a scan up to a number taking the record it stops at",
     "for (jobs.goTop(); !jobs.eof() && jobs.fieldGet(\"VORGANG\").number() < n; jobs.skip()) {}\ntake(jobs);\n", True),
    ("a scan walking while the number is below", "while (!a.eof() && fieldNumber(a, \"PERSNR\") <= n) a.skip();\n", True),
    ("a scan left at the first record past a number",
     "for (a.goTop(); !a.eof(); a.skip())\n    if (fieldNumber(a, \"PERSNR\") >= n)\n        break;\n", True),
    ("a filter from a number whose first record is taken",
     "kunden.setFilter(\"val(persnr) >= \" + s);\nkunden.goTop();\nreturn fieldText(kunden, \"KURZNAME\");\n", True),
    ("a scan that compares each record with the number",
     "for (a.goTop(); !a.eof(); a.skip())\n    if (fieldNumber(a, \"PERSNR\") == n) return true;\n", False),
    ("a filter over a range of numbers walked",
     "jobs.setFilter(\"vorgang<=\" + b + \" .and. vorgang>=\" + a);\nfor (jobs.goTop(); !jobs.eof(); jobs.skip(1)) list(jobs);\n", False),
    ("a filter from a number walked",
     "jobs.setFilter(\"vorgang>=\" + a);\njobs.goTop();\nwhile (!jobs.eof()) jobs.skip(1);\n", False),
    ("the lookup", "if (!recordOfNumber(persdat, kCustomerNumber, n)) return;\n", False),
    ("a browse placed", "positionBrowse(vordat, xb::Value(typed, 0));\n", False),
    ("a browse placed by a name and walked", "positionBrowse(jobs, xb::Value(persnr));\nfor (; !jobs.eof(); jobs.skip()) {}\n", False),
    ("a range walk", "for (NumberRange r(jobs, \"VORGANG\", a, b); r.next();) {}\n", False),
    ("a supplier by his letters", "lief.seek(xb::Value(lkz));\n", False),
    ("a document line", "doc.seek(xb::Value(apos, 0), true);\n", False),
    ("a comment", "// persdat.seek(xb::Value(n, 0)) would take the next customer\n", False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class NumberLookups(unittest.TestCase):
    def test_the_gates_files_make_the_pass_and_pass(self):
        for f in GATE_FILES:
            with open(os.path.join(planted.ROOT, f), encoding="utf-8") as source:
                self.assertIn("NumberSeekPass", source.read(), f)
        code, told = planted.outcome(CHECK + GATE_FILES)
        self.assertEqual(code, 0, told)

    def test_the_same_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, GATE_FILES[0]), encoding="utf-8") as f:
            code, told = check(f.read())
        self.assertEqual(code, 1, told)
        self.assertIn("the pass of a number order past the gate", told)

    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")


if __name__ == "__main__":
    unittest.main()
