#!/usr/bin/env python3
"""The gate number-lookups of scripts/gates.txt held against small units of its own, each
parsed as the build compiles it: a seek of a master's record by a number, however the
master's area is named or bound, a soft seek by a number's text, a browse's landing taken
as the record, a walk from a number and a scan or filter that takes the first record past
a number are refused past the gate's files; the lookup, the range walk, the seeks by a
text key and what only looks alike pass. The pass of the number orders is the gates
number-seek-keys and number-seek-pass (tests/scripts/gates_test.py)."""
import os
import unittest

import planted

GATE = "number-lookups"
GATE_FILES = ["src/data/recordofnumber.cpp", "src/data/numberintable.cpp", "src/data/numberrange.cpp",
              "src/ui/workarea_source.cpp"]

HEAD = ('#include <string>\n#include "common/workareas.h"\n#include "data/numberrange.h"\n'
        '#include "data/recordofnumber.h"\n#include "dbf/workspace.h"\n#include "lookup/fields.h"\n'
        '#include "state/areas.h"\n#include "xb/text.h"\n'
        "using namespace veq;\n"
        "void take(dbf::WorkArea&);\nvoid mail(const std::string&);\nvoid list(dbf::WorkArea&);\n"
        "#define FIND(area, n) area.seek(xb::Value(n, 0))\n"
        "#define PASTE(a, b) a##b\n")
AREAS = ("void planted(dbf::WorkArea& persdat, dbf::WorkArea& jobs, dbf::WorkArea* lief, dbf::WorkArea& vordat,\n"
         "             dbf::WorkArea& customers, dbf::WorkArea& customer, dbf::WorkArea& avordat, dbf::WorkArea& kd,\n"
         "             dbf::WorkArea& kunden, dbf::WorkArea& a, dbf::WorkArea& doc, dbf::Workspace& ws,\n"
         "             double n, double x, double from, double nr, double typed, double shown, double job,\n"
         "             double persnr, double apos, std::string lkz, std::string s, std::string b, std::string c) {\n")

# what, source (a statement in a function given the areas and values it names), refused
CASES = [
    # Seeks under a master's name or of a master's table.
    ("a customer sought by his number", "persdat.seek(xb::Value(persnr, 0));\n", True),
    ("a job sought by its number and taken", "if (jobs.seek(xb::Value(x, 0))) take(jobs);\n", True),
    ("a supplier sought through a pointer", "lief->seek(xb::Value(n, 0));\n", True),
    ("a soft seek of a job", "vordat.seek(xb::Value(s), true);\n", True),
    ("an exact seek said so", "customers.seek(xb::Value(s), false);\n", True),
    ("a number through the lookup's helper", "customer.seek(numberValue(shown));\n", True),
    ("a master reached by its area", "ws.area(area::PERSDAT).seek(xb::Value(n, 0));\n", True),
    ("an archived job", "avordat.seek(xb::Value(job, 0));\n", True),
    ("a walk from a number", "positionBrowse(jobs, xb::Value(from, 0));\nfor (; !jobs.eof(); jobs.skip()) {}\n", True),
    ("a walk from a number on the lines after", "positionBrowse(jobs, xb::Value(from, 0));\n\n\njobs.skip(1);\n", True),
    ("a customer taken where a browse's positioning by his number landed",
     "positionBrowse(kd, xb::Value(nr, 0));\nmail(fieldText(kd, \"EMAIL\"));\n", True),
    ("a customer sought soft in his table's text order of the number",
     "kd.setOrder(3);\nif (kd.seek(xb::Value(xb::padr(s, 5)), true)) take(kd);\n", True),
    # Scans and filters that take the first record past a number.
    ("a scan up to a number taking the record it stops at",
     "for (jobs.goTop(); !jobs.eof() && jobs.fieldGet(\"VORGANG\").number() < n; jobs.skip()) {}\ntake(jobs);\n",
     True),
    ("a scan walking while the number is below", "while (!a.eof() && fieldNumber(a, \"PERSNR\") <= n) a.skip();\n",
     True),
    ("a scan left at the first record past a number",
     "for (a.goTop(); !a.eof(); a.skip())\n    if (fieldNumber(a, \"PERSNR\") >= n)\n        break;\n", True),
    ("a filter from a number whose first record is taken",
     "kunden.setFilter(\"val(persnr) >= \" + s);\nkunden.goTop();\nmail(fieldText(kunden, \"KURZNAME\"));\n", True),
    # What the text check missed: the area bound by another name, a constant, a
    # reference, a macro; the field's name folded; a comparison without blanks.
    ("a master's area bound to another name", "dbf::WorkArea& k = dbf::workspace().select(area::PERSDAT);\n"
     "k.seek(xb::Value(n, 0));\n", True),
    ("a master's area through a constant and a reference",
     "constexpr int kJobs = area::VORDAT;\ndbf::WorkArea& w = ws.area(kJobs);\ndbf::WorkArea& v = w;\n"
     "v.seek(numberValue(n));\n", True),
    ("a master's area reached by a pointer", "dbf::WorkArea* p = &ws.area(area::LIEFDAT);\n"
     "p->seek(xb::Value(n, 0));\n", True),
    ("a seek in a macro", "FIND(persdat, n);\n", True),
    ("a seek's area pasted in a macro", "PASTE(pers, dat).seek(xb::Value(n, 0));\n", True),
    ("a seek in a lambda", "auto find = [&](double k) { return jobs.seek(xb::Value(k, 0)); };\nfind(n);\n", True),
    ("a seek in a template of the area's type",
     "template <class A> bool findIt(A& persdat, double n) { return persdat.seek(xb::Value(n, 0)); }\n", True),
    ("a walk from a number through a reference to the positioning",
     "bool (&place)(dbf::WorkArea&, const xb::Value&) = positionBrowse;\nplace(jobs, xb::Value(from, 0));\njobs.skip();\n",
     True),
    ("a landing taken through a pointer to the positioning",
     "auto place = &positionBrowse;\nplace(kd, xb::Value(nr, 0));\nmail(fieldText(kd, \"EMAIL\"));\n", True),
    ("a scan by a field's name split", "while (!a.eof() && fieldNumber(a, \"PERS\" \"NR\") < n) a.skip();\n", True),
    ("a scan by a field's name in a constant",
     "constexpr const char* kField = \"VORGANG\";\nwhile (!a.eof() && fieldNumber(a, kField) < n) a.skip();\n", True),
    ("a scan by a field's name in lower case with its blank",
     "while (!a.eof() && fieldNumber(a, \"vorgang \") < n) a.skip();\n", True),
    ("a scan by a field's name built of texts",
     "while (!a.eof() && fieldNumber(a, std::string(\"PERS\") + \"NR\") < n) a.skip();\n", True),
    ("a scan compared without blanks", "while (!a.eof() && fieldNumber(a, \"PERSNR\")<n) a.skip();\n", True),
    ("a scan left with its break in braces",
     "for (a.goTop(); !a.eof(); a.skip()) {\n    if (n <= fieldNumber(a, \"PERSNR\")) { break; }\n}\n", False),
    ("a scan left at the first record past a number, its break in braces",
     "for (a.goTop(); !a.eof(); a.skip()) {\n    if (fieldNumber(a, \"PERSNR\") > n) {\n        break;\n    }\n}\n",
     True),
    # Honest code (the first three refused by a reading of the text).
    ("a loop over a count beside a read of the number", "for (int i = 0; i < 3; ++i) mail(fieldText(a, \"PERSNR\"));\n",
     False),
    ("a loop left when enough were taken, each record matched by its number",
     "for (int taken = 0; !a.eof(); a.skip())\n    if (fieldNumber(a, \"PERSNR\") == n && ++taken > 3) break;\n", False),
    ("a job sought by its text key beside a number's value",
     "const bool found = jobs.seek(xb::Value(s)); const xb::Value shownNr(n, 0);\n(void)found;\n", False),
    ("a scan that compares each record with the number",
     "for (a.goTop(); !a.eof(); a.skip())\n    if (fieldNumber(a, \"PERSNR\") == n) return;\n", False),
    ("a filter over a range of numbers walked",
     "jobs.setFilter(\"vorgang<=\" + b + \" .and. vorgang>=\" + c);\nfor (jobs.goTop(); !jobs.eof(); jobs.skip(1)) list(jobs);\n",
     False),
    ("a filter from a number walked", "jobs.setFilter(\"vorgang>=\" + c);\njobs.goTop();\nwhile (!jobs.eof()) jobs.skip(1);\n",
     False),
    ("the lookup", "if (!recordOfNumber(persdat, kCustomerNumber, n)) return;\n", False),
    ("a browse placed", "positionBrowse(vordat, xb::Value(typed, 0));\n", False),
    ("a browse placed by a name and walked", "positionBrowse(jobs, xb::Value(s));\nfor (; !jobs.eof(); jobs.skip()) {}\n",
     False),
    ("a browse's landing asked", "if (positionBrowse(kd, xb::Value(nr, 0))) mail(fieldText(kd, \"EMAIL\"));\n", False),
    ("a range walk", "for (NumberRange r(jobs, \"VORGANG\", n, x); r.next();) {}\n", False),
    ("a supplier by his letters", "lief->seek(xb::Value(lkz));\n", False),
    ("a document line", "doc.seek(xb::Value(apos, 0), true);\n", False),
    ("a comment", "// persdat.seek(xb::Value(n, 0)) would take the next customer\n", False),
    ("a scan below a number of another field", "while (!a.eof() && fieldNumber(a, \"MENGE\") < n) a.skip();\n", False),
    ("a text that names the field", "mail(\"PERSNR\");\nif (n < x) return;\n", False),
    ("a fitter sought soft by his letters padded", "a.seek(xb::Value(xb::padr(xb::upper(s), 5)), true);\n", False),
    ("an area called jobs that the parse binds to the articles (refused by a reading of the text)",
     "dbf::WorkArea& jobs2 = ws.area(area::ARTIKEL);\ndbf::WorkArea& job = jobs2;\njob.seek(xb::Value(n, 0));\n", False),
    ("a list's own area bound to a table of no master", "dbf::WorkArea& w = ws.area(area::ARTIKEL);\n"
     "w.seek(xb::Value(n, 0));\n", False),
]


def unit(source):
    if source.startswith("template"):
        return HEAD + source
    return HEAD + AREAS + source + "}\n"


def check(source, relative="src/masters/planted.cpp"):
    return planted.gates_outcome(relative, source, gates=(GATE,))


class NumberLookups(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(unit(source)), refused, "src/masters/planted.cpp:")

    def test_the_lookups_source_elsewhere_is_refused_by_the_pass_gates(self):
        with open(os.path.join(planted.ROOT, GATE_FILES[0]), encoding="utf-8") as f:
            code, told = planted.gates_outcome("src/masters/planted.cpp", f.read(),
                                               gates=("number-seek-keys", "number-seek-pass"))
        self.assertEqual(code, 1, told)
        self.assertIn("named past its gate's files", told)

    def test_the_lookups_own_sources_pass(self):
        # the lookup, the claim's look at a number, the range walk and a browse's scope seek
        # the areas their callers give: the gate holds in their files as well
        for f in GATE_FILES:
            with self.subTest(f):
                with open(os.path.join(planted.ROOT, f), encoding="utf-8") as source:
                    code, told = check(source.read(), f)
                self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
