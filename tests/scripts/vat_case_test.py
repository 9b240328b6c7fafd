#!/usr/bin/env python3
"""scripts/check-vat-case.sh held against small sources of its own: a VAT rate decided from a
country outside the VAT case, and the VAT case's country rules combined elsewhere, are
refused; asking the VAT case passes, and so do the VAT case's own files."""
import os
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "check-vat-case.sh")

# what, source, refused
CASES = [
    ("the choice set from the mark", 'if (fieldText(k, "IKZ") == "CH") mitust = "N";\n', True),
    ("the rate from the country", 'const double rate = iso == "DE" ? 19 : 0;\n', True),
    ("the rate from the buyer's country", 'inv.vatRate = inv.buyer.country == "AT" ? 0 : 19;\n', True),
    ("the rate from the post code", 'if (postcode == "78266") p.walk.al_mwst = 0;\n', True),
    ("the rate from the country's code", 'c.ustzdf = isoCountry(mark) ? 19 : 0;\n', True),
    ("the EU's members asked", 'if (!inEu(buyerIso)) reverse = false;\n', True),
    ("an EU business decided", 'const bool k = euBusinessAbroad(iso, plz, vatId);\n', True),
    ("a territory asked", 'if (!placeOutsideVatTerritory(iso, plz).empty()) return "N";\n', True),
    ("the place of supply asked past the customer's record", 'mitust = germanVatDue(iso, plz, id) ? "J" : "N";\n', True),
    ("work told past the VAT case", 'e.work = holdsWork(readDocument(document));\n', True),
    ("work asked of the VAT case", 'e.work = documentBillsWork();\n', False),
    ("the category asked", 'text(t, "ram:CategoryCode", veq::vatCategory(inv.vatRate, inv.buyer.country, p, id, r));\n', False),
    ("a rate without a country", 'c.ustzdf = serviceDateRate(arbdatum);\n', False),
    ("a country without a rate", 'party.country = iso.value_or("");\n', False),
    ("a comment", '// mitust "N" for a customer in IKZ "CH"\n', False),
]


def check(source):
    """The script's exit code and complaint over one source file holding `source`."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "snippet.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        done = subprocess.run(["bash", SCRIPT, folder], capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class VatCase(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                code, told = check(source)
                self.assertEqual(code, 1 if refused else 0, told)
                if refused:
                    self.assertIn("snippet.cpp:", told)

    def test_the_vat_cases_own_files_pass(self):
        files = ["src/common/vatcase.cpp", "src/common/vatcase.h", "src/print/vatnote.cpp", "src/print/vatchoice.cpp"]
        done = subprocess.run(["bash", SCRIPT] + files, cwd=ROOT, capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
