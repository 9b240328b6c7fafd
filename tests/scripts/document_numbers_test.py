#!/usr/bin/env python3
"""The gates of document numbers (document-number-*, receivables-number-order,
booking-number-endings in scripts/gates.txt) held against small translation units: each
look at a store of document numbers past the ledger, each booking number made, cut or
read by its ending past its one maker and reader, is refused however the compiler spells
it, and the reads they let pass pass, in the ledger's and the maker's own files too."""
import unittest

import planted

GATES = ("document-number-readers", "document-number-stores-named", "document-number-seeks",
         "receivables-number-order", "document-number-compared", "booking-number-endings", "document-number-cuts")
HEAD = ('#include <cstddef>\n#include <fstream>\n#include <string>\n#include <vector>\n'
        '#include "common/workareas.h"\n#include "dbf/workspace.h"\n#include "os/path.h"\n'
        '#include "print/belegbuch.h"\n#include "print/buchungsnummer.h"\n#include "print/sofortnummer.h"\n'
        '#include "print/sorech3.h"\n#include "print/teilzahl.h"\n#include "state/areas.h"\n#include "xb/text.h"\n'
        "namespace veq {\n"
        "bool seekText(dbf::WorkArea& a, int order, std::string_view field, const std::string& text);\n"
        "std::string belegschluessel(std::string_view nummer);\n"
        "void netopen(const char* table, const char* path, int area, bool t, bool f,\n"
        "             std::vector<std::string> orders);\n"
        "constexpr int kFordNachNummer = 6;\n")
FUNCTION = ("bool planted(dbf::WorkArea& ford, dbf::WorkArea& debit, dbf::WorkArea& vordat, dbf::WorkArea& jobs,\n"
            "             dbf::WorkArea& job, dbf::WorkArea& art, dbf::WorkArea& a, std::string nummer,\n"
            "             std::string nr, std::string rnr, std::string annummer, std::string endung, std::string key,\n"
            "             std::string veqpfad, std::string folder, const Belegfrage& frage, bool t, bool f, int n) {\n"
            "    bool fremd = false, taken = false;\n")
END = "    return fremd || taken;\n}\n"

# what, source (statements of a function given the areas and values it names), refused
CASES = [
    ("the kept immediate invoice read by number", "auto k = sofortrechnungBehalten(nummer);\n", True),
    ("every kept immediate invoice read", "for (auto& s : sofortrechnungenBehalten()) {}\n", True),
    ("the partial invoice's job read by number", "const std::string j = teilrechnungsauftrag(nr);\n", True),
    ("SORECH.NR by its constant", "std::string p = veqpfad + kSofortnummernName;\n", True),
    ("SORECH.NR by its file function", "std::ifstream in(os::native(sofortnummerndatei()));\n", True),
    ("SORECH.NR by its literal", 'std::ifstream in(veqpfad + "SORECH.NR");\n', True),
    ("the receivables sought by number", 'if (seekText(ford, 6, "RNR", nummer)) return true;\n', True),
    ("the receivables' number order", "ford.setOrder(6);\n", True),
    ("the receivables' number index", 'netopen("FORD", "S", 1, t, f, {"FORDRNR"});\n', True),
    ("a job's invoice number compared", 'if (vordat.fieldGet("RNR").text() == nummer) fremd = true;\n', True),
    ("a job's credit-note number compared", 'if (fieldText(job, "GNR") != nummer) return false;\n', True),
    ("the receivables scanned for a number",
     'for (ford.goTop(); !ford.eof(); ford.skip()) if (xb::alltrim(fieldText(ford, "RNR")) == nummer) return true;\n',
     True),
    ("the bookings sought by number", 'if (seekText(debit, 1, "RNR", nummer)) return true;\n', True),
    ("the receivables' number order by a name", 'if (seekText(ford, kFordNachNummer, "RNR", nummer)) return true;\n',
     True),
    ("the receivables' number index in lower case", 'netopen("FORD", "S", 1, t, f, {"FORD", "fordrnr"});\n', True),
    ("the hand-over's own look at the receivables", "if (forderungVorhanden(nummer)) taken = true;\n", True),
    ("the hand-over's own look at the bookings", "if (buchungVorhanden(nummer)) taken = true;\n", True),
    ("a job's invoice number compared by a function", 'if (xb::eq(fieldText(vordat, "RNR"), nummer)) fremd = true;\n',
     True),
    ("a settlement's number cut and glued", 'std::string s = xb::left(rnr, 13) + "/S";\n', True),
    ("a correction's ending glued", 'const std::string e = "/K" + std::to_string(n);\n', True),
    ("a correction's number glued whole", 'debit.fieldPut("RNR", xb::Value(nummer + "/K1"));\n', True),
    ("a booking's number cut to the field", 'seekText(debit, 1, "RNR", xb::left(belegschluessel(rnr), 15));\n', True),
    ("a job's invoice number cut", 'const std::string kurz = xb::left(fieldText(vordat, "RNR"), 12);\n', True),
    ("a document number cut in place", "annummer.resize(12);\n", True),
    ("a document number's head taken", "const std::string kopf = rnr.substr(0, 12);\n", True),
    ("a settlement recognised by its ending", 'if (xb::right(rnr, 2) == "/S") return false;\n', True),
    ("a correction sought by its ending", 'const std::size_t k = rnr.rfind("/K");\n', True),
    ("a settlement's ending asked", 'if (rnr.ends_with("/S")) return false;\n', True),
    ("a correction's ending compared first", 'if ("/K1" != endung) return false;\n', True),
    # What the text check did not see.
    ("a store's reader through a pointer", "auto* look = &forderungVorhanden;\ntaken = look(nummer);\n", True),
    ("a store's reader through a reference", "auto& look = buchungVorhanden;\ntaken = look(nummer);\n", True),
    ("a store's reader in a lambda", "auto look = [](const std::string& x) { return forderungVorhanden(x); };\n", True),
    ("a store's reader through a macro", "#define LOOK(x) forderungVorhanden(x)\ntaken = LOOK(nummer);\n", True),
    ("a store's reader as a template argument",
     "auto ask = []<bool (*F)(const std::string&)>(const std::string& x) { return F(x); };\n"
     "taken = ask.operator()<&buchungVorhanden>(nummer);\n", True),
    ("the receivables sought by a field named by a macro's stringizing",
     "#define FIELD(x) #x\nif (seekText(ford, 2, FIELD(RNR), nummer)) return true;\n", True),
    ("an ending glued through a macro", '#define SETTLED(x) x + "/S"\nstd::string s = SETTLED(nummer);\n', True),
    ("a number cut through a macro with its name pasted",
     "#define HEAD(x) x##nr.substr(0, 12)\nstd::string h = HEAD(r);\n",
     True),
    ("SORECH.NR as split literals", 'std::ifstream in(veqpfad + "SORECH" ".NR");\n', True),
    ("SORECH.NR by a constant of its own", 'const std::string kDatei = "sorech.nr";\nstd::ifstream in(kDatei);\n',
     True),
    ("the number index made at run time", 'netopen("FORD", "S", 1, t, f, {std::string("FORD") + "RNR"});\n', True),
    ("the receivables sought by number as split literals", 'if (seekText(ford, 2, "RN" "R", nummer)) return true;\n',
     True),
    ("the receivables sought by number with its blank", 'if (seekText(ford, 2, "RNR ", nummer)) return true;\n', True),
    ("the receivables sought by a number field's constant",
     'constexpr const char* kF = "GNR";\nif (seekText(ford, 2, kF, nummer)) return true;\n', True),
    ("the receivables sought by a number field made at run time",
     'if (seekText(ford, 2, std::string("RN") + "R", nummer)) return true;\n', True),
    ("the receivables' number order on an area opened in place",
     "dbf::workspace().select(area::FORD).setOrder(6);\n", True),
    ("the receivables' number order by a reference to their area",
     "dbf::WorkArea& r = dbf::workspace().area(area::FORD);\nr.setOrder(kFordNachNummer);\n", True),
    ("the receivables' number order through a pointer",
     "dbf::WorkArea* r = &dbf::workspace().area(area::FORD);\nr->setOrder(6);\n", True),
    ("a number compared by its field in lower case", 'if (fieldText(job, "gnr") != nummer) return false;\n', True),
    ("a number compared by its field as split literals",
     'if (xb::eq(fieldText(vordat, "R" "NR"), nummer)) fremd = true;\n',
     True),
    ("a number compared by the other side first", 'if (nummer == fieldText(ford, "RNR")) return true;\n', True),
    ("a number compared by xb::compare", 'if (xb::compare(fieldText(ford, "RNR"), nummer) == 0) return true;\n', True),
    ("a number compared by its field's position kept",
     'const int p = ford.fieldPos("RNR");\nif (ford.fieldGet(p).text() == nummer) return true;\n', True),
    ("an ending glued by a constant", 'constexpr const char* kS = "/S";\nstd::string s = nummer + kS;\n', True),
    ("an ending glued by +=", 'std::string s = nummer;\ns += "/K2";\n', True),
    ("an ending sought by a constant", 'constexpr const char* kK = "/K";\nconst std::size_t k = rnr.find(kK);\n', True),
    ("a number cut by a head read by its field in lower case",
     'const std::string kurz = xb::left(fieldText(vordat, "rnr"), 12);\n',
     True),
    ("the ledger asked", "const Belegbesitz b = belegbesitz(nummer, frage);\n", False),
    ("a job's invoice number read", 'const std::string x = fieldText(jobs, "RNR");\n', False),
    ("another area's sixth order", "art.setOrder(6);\n", False),
    ("a comment", "// ford.setOrder(6) would miss the jobs\n", False),
    ("the booked question", "if (belegVerbucht(nummer)) return false;\n", False),
    ("the one reader asked", "if (buchungVon(rnr).art == Buchungsart::Verrechnung) return true;\n", False),
    ("the one function asked", "const std::string s = buchungsnummer(rnr, Buchungsart::Verrechnung);\n", False),
    ("another field cut", 'if (xb::left(fieldText(a, "OBAUF"), 8) == key) fremd = true;\n', False),
    ("a path glued", 'const std::string table = folder + "/KUNDEN.DBF";\n', False),
    ("a job's invoice number tested for blank", 'if (xb::alltrim(fieldText(vordat, "RNR")) == "") return false;\n',
     False),
    ("a number field's name in a message", 'const std::string m = "RNR " + nummer + " ist vergeben";\n', False),
    ("the ledger's answer compared", "if (belegbesitz(nummer, frage).eigen == fremd) return true;\n", False),
    ("a name holding a number cut in a comment", "// rnr.substr(0, 12) would cut it\n", False),
    # Honest lines the text check refused.
    ("another table's sixth order sought", 'seekText(art, 6, "ARTNR", nummer);\n', False),
    ("the down payments' sixth order",
     "{\n    dbf::WorkArea& fordzahl = dbf::workspace().select(area::FORDZAHL);\n    fordzahl.setOrder(6);\n}\n",
     False),
    ("a number read beside another comparison on its line",
     'const std::string x = fieldText(ford, "RNR"); fremd = n != 0;\n', False),
]


def outcomes(relative, cases=CASES, gates=GATES):
    return planted.gates_cases(relative, cases, HEAD, FUNCTION, END, gates)


class DocumentNumbers(unittest.TestCase):
    def test_cases(self):
        for what, refused, found, told in outcomes("src/sales/planted.cpp"):
            with self.subTest(what):
                self.assertEqual(found, refused, told)

    def test_the_ledger_and_the_maker_may(self):
        for relative, cases, gates in (("src/print/belegbuch.cpp", CASES[:18], GATES[:5]),
                                       ("src/print/buchungsnummer.cpp", CASES[18:29], GATES[5:])):
            for what, _, found, told in outcomes(relative, cases, gates):
                with self.subTest(what):
                    self.assertFalse(found, told)


if __name__ == "__main__":
    unittest.main()
