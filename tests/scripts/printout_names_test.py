#!/usr/bin/env python3
"""The gate printout-names of scripts/gates.txt held against small units of its own, each
parsed as the build compiles it: each name of a printout or export built from a
customer's, job's or supplier's number beside the namer is refused, however the field's
name is spelt and the name is reached; names the namer makes, and names of no such
number, pass."""
import os
import unittest

import planted

GATE = "printout-names"

HEAD = ('#include <string>\n#include <vector>\n#include "common/format.h"\n#include "common/printoutnames.h"\n'
        '#include "common/workareas.h"\n#include "dbf/workspace.h"\n#include "state/printoptions.h"\n'
        '#include "xb/text.h"\n'
        "using namespace veq;\n"
        "void setTarget(const std::string& target, const std::string& subject);\n"
        "struct Forms { std::string ctarget2; };\nstruct Order { std::string bestnrdf, xlieferer; };\n"
        "#define NAME(stem, n) po.ctarget = stem + n\n")
VALUES = ("void planted(PrintOptions& po, PrintOptions& p, Forms& forms, dbf::WorkArea& pers, dbf::WorkArea& lief,\n"
          "             Order& v, Order& e, std::vector<std::string>& lines, std::string number, std::string job,\n"
          "             std::string key, std::string gaufnr, std::string pfad, std::string phase, std::string ordner,\n"
          "             std::string nr, std::string code, std::string persnr, double vordf, double nummerdf,\n"
          "             bool tabelle) {\n")

# what, source (statements in a function given the values they name), refused
CASES = [
    ("a dunning letter named by its customer", 'po.ctarget = "Mahnung" + number;\n', True),
    ("an attachment named by a customer's field", 'po.dokname1 = "KA" + pers.fieldGet("PERSNR").text();\n', True),
    ("a copy named by its job", 'forms.ctarget2 = "AK" + wholeNumberRounded(vordf);\n', True),
    ("a target set by a job's number", 'setTarget("Analyse" + job, "Analyse");\n', True),
    ("a supplier's order", 'po.ctarget = "MB" + xb::alltrim(fieldText(lief, "PERSNR"));\n', True),
    ("an export file named by its job's document", "const std::string f = pfad + gaufnr + \".d\" + phase;\n", True),
    ("a PDF named by a customer's object", 'const std::string f = ordner + "K" + key + ".PDF";\n', True),
    ("a job's data sheet under one name for every job", 'setTarget("Kundenliste", "Kundenliste");\n', True),
    ("an order named by its own number with a job's stem",
     'po.dokname1 = (tabelle ? "Bestellung_" : "MB") + xb::alltrim(e.bestnrdf);\n', True),
    # what the text check missed: the field's name folded, the name over lines, a macro
    ("a customer's field by its name split", 'po.ctarget = "Brief" + fieldText(pers, "PERS" "NR");\n', True),
    ("a customer's field by its name in lower case with its blank",
     'po.ctarget = "Brief" + fieldText(pers, " persnr");\n', True),
    ("a job's field by its name in a constant",
     'constexpr const char* kJob = "VORGANG";\npo.ctarget = "Brief" + fieldText(pers, kJob);\n', True),
    ("a job's field by its name built of texts",
     'po.ctarget = "Brief" + xb::alltrim(fieldText(pers, std::string("VOR") + "GANG"));\n', True),
    ("a name over several lines", 'po.ctarget =\n    "Mahnung"\n    + number;\n', True),
    ("a name in a macro", 'NAME("Mahnung", number);\n', True),
    ("a target set through a pointer to the setter", 'auto name = &setTarget;\nname("Mahnung" + number, "Mahnung");\n',
     True),
    ("a name joined in a lambda", 'auto named = [&](const std::string& n) { po.ctarget = "Mahnung" + n + job; };\n'
     'named(nr);\n', True),
    ("a name given in a template of the options' type",
     'template <class P> void name(P& po, const std::string& number) { po.ctarget = "Mahnung" + number; }\n', True),
    ("a name joined in a template of the number's type",
     'template <class N> void name(PrintOptions& po, const N& kunde) { po.ctarget = "Mahnung" + kunde; }\n', True),
    # honest code
    ("the namer's job printout", "p.ctarget = jobPrintoutName(JobPrintout::PartsList, wholeNumberRounded(nummerdf));\n",
     False),
    ("the namer's customer printout", "po.ctarget = customerPrintoutName(CustomerPrintout::DunningLetter, persnr);\n",
     False),
    ("the namer's export name", 'const std::string f = pfad + bidExchangeName(gaufnr) + ".d" + phase;\n', False),
    ("an invoice named by its own number", 'p.ctarget = p.dokname1 = "R" + nr;\n', False),
    ("an order named by its own number",
     'po.ctarget = "Bestellung_" + xb::alltrim(v.bestnrdf) + (v.xlieferer.size() > 1 ? "-" + code : "");\n', False),
    ("a list's fixed name", 'setTarget("Auftragsstamm", "Auftragsstamm");\n', False),
    ("the namer's name beside its subject", 'setTarget(customerPrintoutName(CustomerPrintout::CustomerData, persnr), "Kundendaten");\n', False),
    ("an order named by its own number", 'po.dokname1 = "Bestellung_" + xb::alltrim(e.bestnrdf);\n', False),
    # (this and the next: honest lines a reading of the text refused)
    ("a list's fixed name with a subject naming its customer",
     'setTarget("Auftragsstamm", "Auftragsstamm von " + persnr);\n', False),
    ("a fixed name beside a message naming the job on its line",
     'po.ctarget = "Auftragsstamm"; lines.push_back("Auftrag " + job);\n', False),
    ("a name in a message", 'lines.push_back("Auftrag " + job + " gedruckt");\n', False),
    ("a comment", '// po.ctarget = "Mahnung" + number;\n', False),
    ("a name compared", 'if (po.ctarget == "Mahnung" + number) return;\n', False),
    ("a text holding the extension only", 'lines.push_back("Datei " + job + ".pdf gedruckt");\n', False),
]


def unit(source):
    if source.startswith("template"):
        return HEAD + source
    return HEAD + VALUES + source + "}\n"


def check(source, relative="src/print/planted.cpp"):
    return planted.gates_outcome(relative, source, gates=(GATE,))


class PrintoutNames(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(unit(source)), refused, "src/print/planted.cpp:")

    def test_the_namers_own_source_passes(self):
        # the namer joins its stems to the numbers it is given, not to a printout's name:
        # the gate holds in its file as well
        with open(os.path.join(planted.ROOT, "src/common/printoutnames.cpp"), encoding="utf-8") as f:
            code, told = check(f.read(), "src/common/printoutnames.cpp")
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
