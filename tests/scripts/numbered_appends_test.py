#!/usr/bin/env python3
"""The gate numbered-appends of scripts/gates.txt held against small translation units of
its own: an append to a table keyed by a number the program hands out is refused without
the claim before it in its function, however the area is reached (bound to a name, a
reference to that, a pointer, a helper that returns it, a constant of its own, the
current area after the table is selected), and passes with it; appends to other tables,
and the engine's own, pass."""
import unittest

import planted

GATE = "numbered-appends"
PRELUDE = ('#include <string>\n#include "data/netfunkt.h"\n#include "data/numberintable.h"\n'
           '#include "dbf/workspace.h"\n#include "state/areas.h"\n\nnamespace veq {\n')
SIGNATURE = "void f(dbf::Workspace& ws, const std::string& bytes, const std::string& path, double n) {\n"
CLAIM = "    const NumberOnFile on = numberOnFile(jobs, \"VORGANG\", n);\n    (void)on;\n"
JOBS = "    dbf::WorkArea& jobs = ws.select(area::VORDAT);\n"

# what, body of one function, refused
CASES = [
    ("an append through a bound job area", JOBS + "    jobs.appendBlank();\n", True),
    ("an append through a bound customer area",
     "    auto& c = dbf::workspace().area(area::PERSDAT);\n    c.appendRecord(bytes);\n", True),
    ("an archive's table filled from another", "    dbf::WorkArea& a = ws.area(area::AVORDAT);\n    a.appendFrom(path);\n",
     True),
    ("an append to an area named where it appends", "    ws.area(area::LIEFDAT).appendBlank();\n", True),
    ("addrec after the table is selected", "    ws.select(area::APERSDAT);\n    if (!addrec()) return;\n", True),
    ("the current area's append after the selection", "    ws.select(area::VORDAT);\n    ws.current().appendBlank();\n",
     True),
    ("the claim after the append", JOBS + "    jobs.appendBlank();\n" + CLAIM, True),
    # What the text check did not see: the area reached by a reference, a pointer, a
    # constant of its own, a macro pasting the table's name, a selection over two lines
    # (and, as it did, an append in a lambda).
    ("an append through a reference to the bound area", JOBS + "    dbf::WorkArea& same = jobs;\n    same.appendBlank();\n",
     True),
    ("an append through a pointer", JOBS + "    dbf::WorkArea* p = &jobs;\n    p->appendBlank();\n", True),
    ("an append through a constant of the area's number",
     "    constexpr int mine = area::VORDAT;\n    ws.select(mine).appendBlank();\n", True),
    ("an append in a lambda", JOBS + "    auto add = [&] { jobs.appendBlank(); };\n    add();\n", True),
    ("an append spelled by a macro, its table pasted", "#define ADD(a, b) ws.area(area::a##b).appendBlank()\n    ADD(PERS, DAT);\n", True),
    ("an append to the current area selected over several lines",
     "    ws.select(\n        area::PERSDAT);\n    dbf::WorkArea& here = ws.current();\n    here.appendBlank();\n", True),
    ("an append after the claim", JOBS + CLAIM + "    jobs.appendBlank();\n", False),
    ("an append to a print work table", "    dbf::WorkArea& p = ws.select(area::PVORDAT);\n    p.appendBlank();\n", False),
    ("addrec on another table", "    ws.select(area::FORD);\n    if (!addrec()) return;\n", False),
    ("a commented append", JOBS + "    // jobs.appendBlank();\n    (void)jobs;\n", False),
    ("the name of a numbered table in a text", '    ws.area(area::FORD).appendFrom("VORDAT");\n', False),
]


def check(body, before="", relative="src/sales/snippet.cpp"):
    """The gate's exit code and complaint over one unit holding `body` in a function."""
    source = PRELUDE + before + SIGNATURE + body + "}\n}  // namespace veq\n"
    return planted.gates_outcome(relative, source, gates=(GATE,))


class NumberedAppends(unittest.TestCase):
    def test_cases(self):
        for what, body, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(body), refused, f"[{GATE}]")

    def test_a_claim_of_another_function_counts_not(self):
        code, told = check(JOBS + "    jobs.appendBlank();\n",
                           "void g(dbf::WorkArea& jobs, double n) {\n" + CLAIM + "}\n")
        self.assertEqual(code, 1, told)

    def test_an_append_through_a_helper_that_returns_the_area(self):
        helper = "dbf::WorkArea& jobsArea() { return dbf::workspace().select(area::VORDAT); }\n"
        planted.expect_outcome(self, check("    jobsArea().appendBlank();\n", helper), True, f"[{GATE}]")
        planted.expect_outcome(self, check("    dbf::WorkArea& jobs = jobsArea();\n" + CLAIM
                                           + "    jobs.appendBlank();\n", helper), False, "")

    def test_in_a_template(self):
        for what, claim, refused in [("without the claim", "", True),
                                     ("with it", '    (void)numberOnFile(jobs, "VORGANG", n);\n', False)]:
            with self.subTest(what):
                template = ("template <class W>\nvoid add(W& ws, double n) {\n    auto& jobs = ws.select(area::VORDAT);\n"
                            + claim + "    jobs.appendBlank();\n}\n")
                planted.expect_outcome(self, check("", template), refused, f"[{GATE}]")

    def test_the_engine_appends_what_it_is_given(self):
        planted.expect_outcome(self, check(JOBS + "    jobs.appendBlank();\n", relative="src/dbf/snippet.cpp"),
                               False, "")


if __name__ == "__main__":
    unittest.main()
