#!/usr/bin/env python3
"""The gates of scripts/gates.txt over the one answer to which partial invoices a final
invoice takes back (partial-invoice-predicate, partial-invoice-walks,
partial-invoice-takings-back, partial-invoice-texts, partial-invoice-text-makers,
partial-invoice-typed-payments) held against small translation units of their own, each
parsed by scripts/check-gates.py as the build compiles it: each way of walking a job's
partial invoices past teilrechnungenDerSchlussrechnung is refused on its line, however
the code spells it; what only looks alike passes, and so does the program's own tree."""
import os
import unittest

import planted

GATES = ("partial-invoice-predicate", "partial-invoice-walks", "partial-invoice-takings-back",
         "partial-invoice-texts", "partial-invoice-text-makers", "partial-invoice-typed-payments")

ANYWHERE = "src/finance/x.cpp"
GATE_FILE = "src/print/sorech3.cpp"
MAKER = "src/print/buchungsnummer.cpp"

PRELUDE = """#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "print/buchungsnummer.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
#include "xb/text.h"
namespace veq {
namespace {
bool teilrechnungsbuchung(const dbf::WorkArea& debit);
}
void zaehle(std::uint32_t);
void abziehen(dbf::WorkArea&);
void merke(std::uint32_t);
void melde(std::initializer_list<std::string>);
bool seekText(dbf::WorkArea&, int, const char*, const std::string&);
double betrag(const dbf::WorkArea&);
"""

SIGNATURE = ("std::string planted(dbf::WorkArea& debit, dbf::WorkArea& t, const std::string& job, const std::string& rnr,\n"
             "                    std::string_view beleg, std::string text, std::string teile, double abzug) {\n")

GATE = ("std::vector<Abschlag> teilrechnungenDerSchlussrechnung(dbf::WorkArea& debit, const std::string& job,\n"
        "                                                      std::string_view beleg) {\n"
        "    std::vector<Abschlag> out;\n"
        "    for (std::uint32_t satz : auftragsbuchungen(debit, job, teilrechnungsbuchung)) {\n"
        "        out.push_back({satz});\n"
        "    }\n"
        "    return out;\n"
        "}\n")

DECLARATIONS = ("std::vector<Abschlag> ", "bool teilrechnungsbuchung(", "constexpr std::string_view", "//", "/*")


def unit(source):
    """A case's source as a unit and the number of lines before it: the prelude, and the
    source inside a function given what it names where it is a statement."""
    if source.startswith(DECLARATIONS):
        head = PRELUDE + ("namespace {\n" if source.startswith("bool teilrechnungsbuchung(") else "")
        tail = "}\n" if source.startswith("bool teilrechnungsbuchung(") else ""
        return head + source + tail + "}\n", head.count("\n")
    return PRELUDE + SIGNATURE + source + "    return {};\n}\n}\n", (PRELUDE + SIGNATURE).count("\n")


# what, where, source, the line refused (0: passes)
CASES = [
    # a walk of the job's partial-invoice bookings
    ("the predicate handed to the job's walk", ANYWHERE,
     "for (std::uint32_t r : auftragsbuchungen(debit, job, teilrechnungsbuchung)) zaehle(r);\n", 1),
    ("the predicate asked of a row", ANYWHERE, "if (teilrechnungsbuchung(debit)) abziehen(debit);\n", 1),
    ("a walk of the job's bookings of kind TR in a lambda over lines", ANYWHERE,
     "const auto teile2 = auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {\n"
     "    return xb::alltrim(fieldText(d, \"ART\")) == \"TR\";\n"
     "});\n", 1),
    ("the gate's own walk", GATE_FILE, GATE, 0),
    ("the predicate's definition in the gate's file", GATE_FILE,
     "bool teilrechnungsbuchung(const dbf::WorkArea& debit) {\n    return debit.fieldGet(\"ART\").text() == \"TR\";\n}\n", 0),
    ("a walk in the gate's file past the gate", GATE_FILE,
     GATE + "void planen(dbf::WorkArea& debit, const std::string& job) {\n"
     "    for (std::uint32_t r : auftragsbuchungen(debit, job, teilrechnungsbuchung)) merke(r);\n}\n", 10),
    ("the gate's declaration does not open a body", GATE_FILE,
     "std::vector<Abschlag> teilrechnungenDerSchlussrechnung(dbf::WorkArea& d, const std::string& j, std::string_view b);\n"
     "bool zaehlt(dbf::WorkArea& d) { return teilrechnungsbuchung(d); }\n", 2),
    ("the job's final invoices walked", ANYWHERE,
     "return std::to_string(auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {\n"
     "    return xb::alltrim(fieldText(d, \"ART\")) == \"AR\" && belegbuchung(d);\n"
     "}).size());\n", 0),
    ("a booking's kind read for a line of a list", ANYWHERE,
     "const bool partial = xb::rtrim(fieldText(debit, \"ART\")) == \"TR\";\n", 0),
    ("the gate's answer walked", ANYWHERE,
     "for (const Abschlag& a : teilrechnungenDerSchlussrechnung(debit, job, beleg)) teile += a.rnr;\n", 0),
    ("the predicate named in a message", ANYWHERE, "melde({\"teilrechnungsbuchung fehlt\"});\n", 0),
    ("the predicate named in a comment", ANYWHERE, "// teilrechnungsbuchung(debit) is the gate's\n", 0),
    # the seek of a taking back
    ("a taking back sought by its number", ANYWHERE,
     "if (seekText(debit, 1, \"RNR\", buchungsnummer(rnr, Buchungsart::Verrechnung))) return {};\n", 1),
    ("a taking back's number made over two lines", ANYWHERE,
     "const std::string zurueck = buchungsnummer(xb::alltrim(fieldText(debit, \"RNR\")),\n"
     "                                           Buchungsart::Verrechnung);\n", 1),
    ("a taking back sought in the gate's file", GATE_FILE,
     "const std::string zurueck = buchungsnummer(beleg, Buchungsart::Verrechnung);\n", 0),
    ("the maker's own width", MAKER, "const std::size_t e = buchungsnummer(\"\", Buchungsart::Verrechnung).size();\n", 0),
    ("a row told a taking back by its kind", ANYWHERE,
     "return buchungVon(fieldText(debit, \"RNR\")).art == Buchungsart::Verrechnung ? \"J\" : \"N\";\n", 0),
    ("a correction's number", ANYWHERE, "const std::string k = buchungsnummer(rnr, Buchungsart::Berichtigung, 2);\n", 0),
    # a taking back's booking text
    ("the text naming the invoice that took it back", ANYWHERE,
     "if (text.starts_with(\"Verrechnet mit Rg. \")) return text.substr(19);\n", 1),
    ("an earlier version's text, in other case", ANYWHERE,
     "debit.fieldPut(\"BTEXT\", \"VERRECHNUNG TEILRECHNUNG \" + rnr);\n", 1),
    ("the text's maker called", ANYWHERE, "debit.fieldPut(\"BTEXT\", xb::Value(verrechnungstext(beleg)));\n", 1),
    ("the text read back", ANYWHERE, "const std::string von = verrechnendeRechnung(fieldText(debit, \"BTEXT\"));\n", 1),
    ("the text in the gate's file", GATE_FILE, "return \"Verrechnung Teilrechnung \" + rnr;\n", 0),
    ("the text's maker", MAKER, "constexpr std::string_view kVerrechnungstext = \"Verrechnet mit Rg. \";\n", 0),
    ("a message on a taking back", ANYWHERE, "text += \"; mit ihr bleibt die Verrechnung \";\n", 0),
    ("a comment naming the text", ANYWHERE, "// \"Verrechnet mit Rg. 10001\" names the invoice\n", 0),
    # the typed payments on account
    ("the typed payments read for a deduction", ANYWHERE,
     "for (const Teilzahlung& z : *getippteAnzahlungen(job)) abzug += z.betrag;\n", 1),
    ("a typed payment told by its record", "src/print/rechnung.cpp", "if (getippteAnzahlung(t)) abzug += betrag(t);\n", 1),
    ("the print's check reads them", GATE_FILE, "const auto getippt = getippteAnzahlungen(job);\n", 0),
    ("R's list tells them", "src/jobtools/anzahl.cpp", "if (getippteAnzahlung(t)) return {};\n", 0),
    ("named in a message", ANYWHERE, "melde({\"getippteAnzahlungen fehlt\"});\n", 0),
    # what a reading of the text refused wrongly: a comment over lines is no code, and a
    # call's arguments are what the parse gives, however many lines they take
    ("the walk named in a comment over lines", ANYWHERE,
     "/* auftragsbuchungen(debit, job, teilrechnungsbuchung) walked the partial invoices;\n"
     "   \"Verrechnet mit Rg. 10001\" named the invoice, buchungsnummer(rnr, Buchungsart::Verrechnung) */\n", 0),
    ("a final invoices' walk with a partial invoice's kind read after it", ANYWHERE,
     "const auto schluss = auftragsbuchungen(debit, job,\n"
     "                                       belegbuchung); const bool partial = fieldText(t, \"ART\") == \"TR\";\n", 0),
    # the spellings a reading of the text missed
    ("a walk whose predicate tests TR after eight lines", ANYWHERE,
     "const auto teile2 = auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {\n"
     + "    // a line\n" * 8
     + "    return xb::alltrim(fieldText(d, \"ART\")) == \"TR\";\n});\n", 1),
    ("the walk through a pointer", ANYWHERE,
     "auto* walk = &auftragsbuchungen;\n"
     "zaehle(walk(debit, job, [](const dbf::WorkArea& d) { return fieldText(d, \"ART\") == \"TR\"; }).size());\n", 2),
    ("the walk through a reference", ANYWHERE,
     "auto& walk = auftragsbuchungen;\n"
     "zaehle(walk(debit, job, [](const dbf::WorkArea& d) { return fieldText(d, \"ART\") == \"TR\"; }).size());\n", 2),
    ("the walk through a macro", ANYWHERE,
     "#define TEILE(d, j) auftragsbuchungen(d, j, [](const dbf::WorkArea& a) { return fieldText(a, \"ART\") == \"TR\"; })\n"
     "zaehle(TEILE(debit, job).size());\n", 2),
    ("the walk's predicate held in a variable", ANYWHERE,
     "const auto partial = [](const dbf::WorkArea& d) { return fieldText(d, \"ART\") == \"TR\"; };\n"
     "zaehle(auftragsbuchungen(debit, job, partial).size());\n", 2),
    ("the walk's kind split into literals", ANYWHERE,
     "zaehle(auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) { return fieldText(d, \"ART\") == \"T\" \"R\"; }).size());\n",
     1),
    ("the walk's kind a constant", ANYWHERE,
     "constexpr const char* kTeil = \"TR\";\n"
     "zaehle(auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) { return fieldText(d, \"ART\") == kTeil; }).size());\n",
     2),
    ("the predicate called through a pointer", ANYWHERE, "bool (*p)(const dbf::WorkArea&) = teilrechnungsbuchung;\n", 1),
    ("a taking back sought with its kind held in a constant", ANYWHERE,
     "constexpr Buchungsart zurueck = Buchungsart::Verrechnung;\n"
     "if (seekText(debit, 1, \"RNR\", buchungsnummer(rnr, zurueck))) return {};\n", 2),
    ("the text split into literals", ANYWHERE, "if (text.starts_with(\"Verrechnet \" \"mit Rg. \")) return {};\n", 1),
    ("the text in lower case", ANYWHERE, "if (text.starts_with(\"verrechnet mit rg. \")) return {};\n", 1),
    ("the text built at run time", ANYWHERE,
     "if (text.starts_with(std::string(\"Verrechnet mit\") + \" Rg. \")) return {};\n", 1),
    ("the typed payments through a reference", ANYWHERE,
     "auto& getippt = getippteAnzahlungen;\nabzug += getippt(job)->size();\n", 1),
]


def run(where, source):
    return planted.gates_outcome(where, source, gates=GATES)


class PartialInvoices(unittest.TestCase):
    def test_cases(self):
        for what, where, source, line in CASES:
            with self.subTest(what):
                text, before = unit(source)
                code, told = run(where, text)
                self.assertEqual(code, 1 if line else 0, told)
                if line:
                    lines = told.strip().split("\n")
                    for said in lines:
                        self.assertTrue(said.startswith(f"{where}:{before + line}:"), told)

    def test_its_declaration_in_the_makers_header_passes(self):
        code, told = run("src/print/buchungsnummer.h",
                         "#pragma once\n#include <string>\n#include <string_view>\nnamespace veq {\n"
                         "std::string verrechnendeRechnung(std::string_view buchungstext);\n}\n")
        self.assertEqual(code, 0, told)

    def test_the_gates_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, "src/print/sorech3.cpp"), encoding="utf-8") as f:
            code, told = run("src/sales/planted.cpp", f.read())
        self.assertEqual(code, 1, told)
        for gate in GATES:
            self.assertIn(f"[{gate}]", told)

    def test_the_gates_files_pass(self):
        for name in ("src/print/sorech3.cpp", "src/print/buchungsnummer.cpp", "src/print/teilzahl.cpp"):
            with self.subTest(name):
                with open(os.path.join(planted.ROOT, name), encoding="utf-8") as f:
                    code, told = run(name, f.read())
                self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
