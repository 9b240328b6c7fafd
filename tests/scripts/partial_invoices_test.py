#!/usr/bin/env python3
"""scripts/check-partial-invoices.py held against small sources of its own: each way its
header says it refuses of walking a job's partial invoices past the one answer to which a
final invoice takes back is refused, what it says it lets pass passes; the tree itself
passes."""
import os
import unittest

import planted

CHECK = planted.script("check-partial-invoices.py")

ANYWHERE = "src/finance/x.cpp"
GATE_FILE = "src/print/sorech3.cpp"
MAKER = "src/print/buchungsnummer.cpp"

GATE = ("std::vector<Abschlag> teilrechnungenDerSchlussrechnung(dbf::WorkArea& debit, const std::string& job,\n"
        "                                                      std::string_view beleg) {\n"
        "    std::vector<Abschlag> out;\n"
        "    for (std::uint32_t satz : auftragsbuchungen(debit, job, teilrechnungsbuchung)) {\n"
        "        out.push_back({satz});\n"
        "    }\n"
        "    return out;\n"
        "}\n")

# what, where, source, the line refused (0: passes)
CASES = [
    # a walk of the job's partial-invoice bookings
    ("the predicate handed to the job's walk", ANYWHERE,
     "for (std::uint32_t r : auftragsbuchungen(debit, job, teilrechnungsbuchung)) zaehle(r);\n", 1),
    ("the predicate asked of a row", ANYWHERE, "if (teilrechnungsbuchung(debit)) abziehen(debit);\n", 1),
    ("a walk of the job's bookings of kind TR in a lambda over lines", ANYWHERE,
     "const auto teile = auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {\n"
     "    return xb::alltrim(fieldText(d, \"ART\")) == \"TR\";\n"
     "});\n", 1),
    ("the gate's own walk", GATE_FILE, GATE, 0),
    ("the predicate's definition in the gate's file", GATE_FILE,
     "bool teilrechnungsbuchung(const dbf::WorkArea& debit) {\n    return true;\n}\n", 0),
    ("a walk in the gate's file past the gate", GATE_FILE,
     GATE + "void planen(dbf::WorkArea& debit, const std::string& job) {\n"
     "    for (std::uint32_t r : auftragsbuchungen(debit, job, teilrechnungsbuchung)) merke(r);\n}\n", 10),
    ("the gate's declaration does not open a body", GATE_FILE,
     "std::vector<Abschlag> teilrechnungenDerSchlussrechnung(dbf::WorkArea& d, const std::string& j, std::string_view b);\n"
     "bool zaehlt(dbf::WorkArea& d) { return teilrechnungsbuchung(d); }\n", 2),
    ("the job's final invoices walked", ANYWHERE,
     "return auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {\n"
     "    return xb::alltrim(fieldText(d, \"ART\")) == \"AR\" && belegbuchung(d);\n"
     "});\n", 0),
    ("a booking's kind read for a line of a list", ANYWHERE,
     "const bool partial = xb::rtrim(debit.fieldGet(\"ART\").text()) == \"TR\";\n", 0),
    ("the gate's answer walked", ANYWHERE,
     "for (const Abschlag& a : teilrechnungenDerSchlussrechnung(debit, job, beleg)) teile += a.rnr;\n", 0),
    ("the predicate named in a message", ANYWHERE, "melde({\"teilrechnungsbuchung fehlt\"});\n", 0),
    ("the predicate named in a comment", ANYWHERE, "// teilrechnungsbuchung(debit) is the gate's\n", 0),
    # the seek of a taking back
    ("a taking back sought by its number", ANYWHERE,
     "if (seekText(debit, 1, \"RNR\", buchungsnummer(rnr, Buchungsart::Verrechnung))) continue;\n", 1),
    ("a taking back's number made over two lines", ANYWHERE,
     "const std::string zurueck = buchungsnummer(xb::alltrim(fieldText(debit, \"RNR\")),\n"
     "                                           Buchungsart::Verrechnung);\n", 1),
    ("a taking back sought in the gate's file", GATE_FILE,
     "const std::string zurueck = buchungsnummer(beleg, Buchungsart::Verrechnung);\n", 0),
    ("the maker's own width", MAKER, "const std::size_t e = buchungsnummer(\"\", Buchungsart::Verrechnung).size();\n", 0),
    ("a row told a taking back by its kind", ANYWHERE,
     "return buchungVon(fieldText(debit, \"RNR\")).art == Buchungsart::Verrechnung;\n", 0),
    ("a correction's number", ANYWHERE, "const std::string k = buchungsnummer(rnr, Buchungsart::Berichtigung, 2);\n", 0),
    # a taking back's booking text
    ("the text naming the invoice that took it back", ANYWHERE,
     "if (text.starts_with(\"Verrechnet mit Rg. \")) return text.substr(19);\n", 1),
    ("an earlier version's text, in other case", ANYWHERE, "debit.fieldPut(\"BTEXT\", \"VERRECHNUNG TEILRECHNUNG \" + rnr);\n",
     1),
    ("the text's maker called", ANYWHERE, "debit.fieldPut(\"BTEXT\", xb::Value(verrechnungstext(beleg)));\n", 1),
    ("the text read back", ANYWHERE, "const std::string von = verrechnendeRechnung(fieldText(debit, \"BTEXT\"));\n", 1),
    ("the text in the gate's file", GATE_FILE, "return \"Verrechnung Teilrechnung \" + rnr;\n", 0),
    ("the text's maker", MAKER, "constexpr std::string_view kVerrechnungstext = \"Verrechnet mit Rg. \";\n", 0),
    ("its declaration in the maker's header", "src/print/buchungsnummer.h",
     "std::string verrechnendeRechnung(std::string_view buchungstext);\n", 0),
    ("a message on a taking back", ANYWHERE, "t += \"; mit ihr bleibt die Verrechnung \";\n", 0),
    ("a comment naming the text", ANYWHERE, "// \"Verrechnet mit Rg. 10001\" names the invoice\n", 0),
    # the typed payments on account
    ("the typed payments read for a deduction", ANYWHERE,
     "for (const Teilzahlung& t : *getippteAnzahlungen(job)) abzug += t.betrag;\n", 1),
    ("a typed payment told by its record", "src/print/rechnung.cpp", "if (getippteAnzahlung(t)) abzug += betrag(t);\n", 1),
    ("the print's check reads them", GATE_FILE, "const auto getippt = getippteAnzahlungen(job);\n", 0),
    ("R's list tells them", "src/jobtools/anzahl.cpp", "if (getippteAnzahlung(t)) continue;\n", 0),
    ("named in a message", ANYWHERE, "melde({\"getippteAnzahlungen fehlt\"});\n", 0),
]


def check(where, source):
    """The check's exit code and complaint over one source file `where` holding `source`."""
    return planted.outcome_over(CHECK, {where: source})


class PartialInvoices(unittest.TestCase):
    def test_cases(self):
        for what, where, source, line in CASES:
            with self.subTest(what):
                code, told = check(where, source)
                self.assertEqual(code, 1 if line else 0, told)
                if line:
                    self.assertIn(os.path.basename(where) + ":" + str(line) + ":", told)
                    self.assertEqual(told.count("\n"), 1, told)

    def test_the_programs_sources_pass(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
