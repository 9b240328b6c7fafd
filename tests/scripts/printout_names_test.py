#!/usr/bin/env python3
"""scripts/check-printout-names.py held against small sources of its own: each name of a
printout or export built from a customer's, job's or supplier's number beside the namer
is refused; names the namer makes, and names of no such number, pass."""
import unittest

import planted

CHECK = planted.script("check-printout-names.py")

# what, source, refused
CASES = [
    ("a dunning letter named by its customer", 'po.ctarget = "Mahnung" + number;\n', True),
    ("an attachment named by a customer's field", 'po.dokname1 = "KA" + pers.fieldGet("PERSNR").text();\n', True),
    ("a copy named by its job", 'forms.ctarget2 = "AK" + wholeNumberRounded(vordf);\n', True),
    ("a target set by a job's number", 'setTarget("Analyse" + job, "Analyse");\n', True),
    ("a supplier's order", 'po.ctarget = "MB" + xb::alltrim(fieldText(lief, "PERSNR"));\n', True),
    ("an export file named by its job's document", 'const std::string f = pfad + gaufnr + ".d" + phase;\n', True),
    ("a PDF named by a customer's object", 'const std::string f = ordner + "K" + key + ".PDF";\n', True),
    ("the namer's job printout", 'p.ctarget = jobPrintoutName(JobPrintout::PartsList, wholeNumberRounded(nummerdf));\n', False),
    ("the namer's customer printout", 'po.ctarget = customerPrintoutName(CustomerPrintout::DunningLetter, persnr);\n', False),
    ("the namer's export name", 'const std::string f = pfad + bidExchangeName(gaufnr) + ".d" + phase;\n', False),
    ("an invoice named by its own number", 'p.ctarget = p.dokname1 = "R" + nr;\n', False),
    ("an order named by its own number", 'po.ctarget = "Bestellung_" + xb::alltrim(v.bestnrdf) + (v.xlieferer.size() > 1 ? "-" + code : "");\n', False),
    ("a list's fixed name", 'setTarget("Auftragsstamm", "Auftragsstamm");\n', False),
    ("a job's data sheet under one name for every job", 'setTarget("Kundenliste", "Kundenliste");\n', True),
    ("an order named by its own number with a job's stem", 'po.dokname1 = (tabelle ? "Bestellung_" : "MB") + xb::alltrim(e.bestnrdf);\n', True),
    ("an order named by its own number", 'po.dokname1 = "Bestellung_" + xb::alltrim(e.bestnrdf);\n', False),
    ("a name in a message", 'lines.push_back("Auftrag " + job + " gedruckt");\n', False),
    ("a comment", '// po.ctarget = "Mahnung" + number;\n', False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class PrintoutNames(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")


if __name__ == "__main__":
    unittest.main()
