#!/usr/bin/env python3
"""scripts/check-document-numbers.sh held against small sources of its own: each look at a
store of document numbers past the ledger that its header says it refuses is refused,
and the reads it lets pass pass."""
import unittest

import planted

CHECK = planted.script("check-document-numbers.sh")

# what, source, refused
CASES = [
    ("the kept immediate invoice read by number", "auto k = sofortrechnungBehalten(nummer);\n", True),
    ("every kept immediate invoice read", "for (auto& s : sofortrechnungenBehalten()) {}\n", True),
    ("the partial invoice's job read by number", "const std::string job = teilrechnungsauftrag(nr);\n", True),
    ("SORECH.NR by its constant", "std::string f = veqpfad + kSofortnummernName;\n", True),
    ("SORECH.NR by its file function", "std::ifstream in(os::native(sofortnummerndatei()));\n", True),
    ("SORECH.NR by its literal", "std::ifstream in(veqpfad + \"SORECH.NR\");\n", True),
    ("the receivables sought by number", "if (seekText(ford, 6, \"RNR\", nummer)) return true;\n", True),
    ("the receivables' number order", "ford.setOrder(6);\n", True),
    ("the receivables' number index", "netopen(\"FORD\", \"S\", 1, t, f, {\"FORDRNR\"});\n", True),
    ("a job's invoice number compared", "if (vordat.fieldGet(\"RNR\").text() == nummer) fremd = true;\n", True),
    ("a job's credit-note number compared", "if (fieldText(job, \"GNR\") != nummer) continue;\n", True),
    ("the receivables scanned for a number",
     "for (ford.goTop(); !ford.eof(); ford.skip()) if (xb::alltrim(fieldText(ford, \"RNR\")) == nummer) return true;\n",
     True),
    ("the bookings sought by number", "if (seekText(debit, 1, \"RNR\", nummer)) return true;\n", True),
    ("the receivables' number order by a name", "if (seekText(ford, kFordNachNummer, \"RNR\", nummer)) return true;\n",
     True),
    ("the receivables' number index in lower case", "netopen(\"FORD\", \"S\", 1, t, f, {\"FORD\", \"fordrnr\"});\n", True),
    ("the hand-over's own look at the receivables", "if (forderungVorhanden(nummer)) taken = true;\n", True),
    ("the hand-over's own look at the bookings", "if (buchungVorhanden(nummer)) taken = true;\n", True),
    ("a job's invoice number compared by a function", "if (xb::eq(fieldText(vordat, \"RNR\"), nummer)) fremd = true;\n",
     True),
    ("the ledger asked", "const Belegbesitz b = belegbesitz(nummer, frage);\n", False),
    ("a job's invoice number read", "const std::string nr = fieldText(jobs, \"RNR\");\n", False),
    ("another area's sixth order", "art.setOrder(6);\n", False),
    ("a comment", "// ford.setOrder(6) would miss the jobs\n", False),
    ("the booked question", "if (belegVerbucht(nummer)) return {};\n", False),
    ("a settlement's number cut and glued", "return xb::left(rnr, 13) + \"/S\";\n", True),
    ("a correction's ending glued", "const std::string endung = \"/K\" + std::to_string(n);\n", True),
    ("a correction's number glued whole", "debit.fieldPut(\"RNR\", xb::Value(nummer + \"/K1\"));\n", True),
    ("a booking's number cut to the field", "seekText(debit, 1, \"RNR\", xb::left(belegschluessel(rnr), 15));\n", True),
    ("a job's invoice number cut", "const std::string kurz = xb::left(fieldText(vordat, \"RNR\"), 12);\n", True),
    ("a document number cut in place", "annummer.resize(12);\n", True),
    ("a document number's head taken", "const std::string kopf = rnr.substr(0, 12);\n", True),
    ("a settlement recognised by its ending", "if (xb::right(rnr, 2) == \"/S\") return false;\n", True),
    ("a correction sought by its ending", "const std::size_t k = rnr.rfind(\"/K\");\n", True),
    ("a settlement's ending asked", "if (rnr.ends_with(\"/S\")) continue;\n", True),
    ("a correction's ending compared first", "if (\"/K1\" != endung) return;\n", True),
    ("the one reader asked", "if (buchungVon(rnr).art == Buchungsart::Verrechnung) return true;\n", False),
    ("the one function asked", "const std::string s = buchungsnummer(rnr, Buchungsart::Verrechnung);\n", False),
    ("another field cut", "if (xb::left(fieldText(a, \"OBAUF\"), 8) == key) ok = true;\n", False),
    ("a path glued", "const std::string table = folder + \"/KUNDEN.DBF\";\n", False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class DocumentNumbers(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")

    def test_the_tree_passes(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
