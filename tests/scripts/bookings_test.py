#!/usr/bin/env python3
"""scripts/check-bookings.sh held against small sources of its own: each way its header
says it refuses of writing an article's stock, reaching the accounting program's import
table or putting a run's booking batch in place is refused past its one writer, and what
it says it lets pass passes; the tree itself passes."""
import os
import unittest

import planted

CHECK = planted.script("check-bookings.sh")

ANYWHERE = "src/editor/snippet.cpp"
HAND_OVER = "src/print/sorech3.cpp"
RUN = "src/finance/uebergabelauf.cpp"
STOCK_WRITER = "src/data/stockbooking.cpp"

CHANGE = ("Ausgang buchen() {\n"
          "    dbf::ChangeGroup aenderung(tabellen);\n"
          "{call}"
          "    aenderung.commit();\n"
          "{after}"
          "    return Ausgang::Geschrieben;\n"
          "}}\n")


def change(inside="", after=""):
    return CHANGE.replace("{call}", inside).replace("{after}", after).replace("}}", "}")


# what, file, source, refused
CASES = [
    # an article's stock
    ("a stock written whole from a value read before the lock", ANYWHERE,
     "art.fieldPut(\"BESTAND\", xb::Value(neu, 2));\n", True),
    ("a stock written by its name in lower case", ANYWHERE, "art.fieldPut(\"bestand\", v);\n", True),
    ("an import record's key written by its name in lower case", ANYWHERE, "a.fieldPut(\"opnummer\", xb::Value(nr, 0));\n",
     True),
    ("a stock written through a pointer", ANYWHERE, "a->fieldPut(\"BESTAND\", v);\n", True),
    ("a stock set in a record buffer", ANYWHERE, "m.satz.set(\"BESTAND\", 5.0);\n", True),
    ("a stock put into a record buffer by its name", ANYWHERE, "m.satz[\"BESTAND\"] = xb::Value(5.0, 2);\n", True),
    ("an article's buffer written without the writer", ANYWHERE, "m.satz.write(art);\n", True),
    ("an article's buffer written into an area bound by another name", ANYWHERE,
     "dbf::WorkArea& lager = dbf::workspace().select(area::ARTIKEL);\nrec.write(lager);\n", True),
    ("an article's buffer written beside the writer's booking of its stock", ANYWHERE,
     "bookStockChange(art, typed - before);\nm.satz.write(art);\n", False),
    ("the writer's call", ANYWHERE, "bookStockChange(art, -10);\n", False),
    ("the writer itself", STOCK_WRITER, "art.fieldPut(\"BESTAND\", xb::Value(xb::round(now + change, 2), 2));\n", False),
    ("a stock read", ANYWHERE, "const double b = fieldNumber(art, \"BESTAND\");\n", False),
    ("a stock compared in a record buffer", ANYWHERE, "if (m.satz[\"BESTAND\"] == v) return;\n", False),
    ("a stock's entry field bound", ANYWHERE, "list.get(r, c, ui::anchor(m.satz[\"BESTAND\"], \"BESTAND\"), \"9999.99\");\n",
     False),
    ("a customer's buffer written", ANYWHERE, "d.rec.write(customers);\n", False),
    ("a stock write in a comment", ANYWHERE, "// art.fieldPut(\"BESTAND\", v) would undo another's booking\n", False),
    # the accounting program's import table
    ("the import table's link opened", ANYWHERE, "netopen(\"BUCHFIKO\", \"S\", 0, tries, folder);\n", True),
    ("the import table named by its link", ANYWHERE, "const std::string d = fieldText(a, \"BUCHDATEI\");\n", True),
    ("an import record's key written", ANYWHERE, "a.fieldPut(\"OPNUMMER\", xb::Value(nr, 0));\n", True),
    ("an import record's key put if there", ANYWHERE, "putIfThere(a, \"OPNUMMER\", v);\n", True),
    ("the import table named in a message", ANYWHERE, "melde({\"Die Datei BUCHFIKO fehlt\"});\n", False),
    ("the import record appended within the receivable's change", HAND_OVER,
     change(inside="    if (importieren) buchimportSchreiben(*importtabelle, buchimport, ford);\n"), False),
    ("the import record appended after the receivable's change", HAND_OVER,
     change(after="    buchimportSchreiben(*importtabelle, buchimport, ford);\n"), True),
    ("the import record appended where no change runs", HAND_OVER,
     "void nachher() {\n    buchimportSchreiben(a, b, ford);\n}\n", True),
    ("the import record's writer defined", HAND_OVER,
     "void buchimportSchreiben(dbf::WorkArea& a, const Buchimport& b, dbf::WorkArea& ford) {\n}\n", False),
    # a run's booking batch
    ("a batch written at its place", ANYWHERE, "geschrieben(r.lwziel + \"opos.txt\", bytes);\n", True),
    ("a batch copied to a name bound to it", ANYWHERE,
     "const std::string ziel = oposDatei(r);\ndbf::copyToText(opos, os::native(ziel), dbf::TextFormat::Sdf);\n", True),
    ("a batch written at a name bound through the run's list", ANYWHERE,
     "const std::vector<std::string> dateien = laufDateien(r);\nconst std::string& lokal = dateien.back();\n"
     "geschrieben(lokal, bytes);\n", True),
    ("a batch deleted", ANYWHERE, "os::deleteFile(r.lwziel + \"opos.txt\");\n", True),
    ("a work file put in place", ANYWHERE,
     "dbf::switchInFile(os::native(ziel), os::native(UebergabeLauf::arbeitsname(ziel)));\n", True),
    ("a work file never joined to the run", ANYWHERE,
     "geschrieben(UebergabeLauf::arbeitsname(ziel), bytes);\n", True),
    ("a work file joined to the run", ANYWHERE,
     "if (geschrieben(UebergabeLauf::arbeitsname(ziel), bytes)) r.lauf.vormerken(ziel, r.gebucht);\n", False),
    ("a work file by a bound name joined to the run", ANYWHERE,
     "const std::string ziel = oposDatei(r);\nconst std::string neu = UebergabeLauf::arbeitsname(ziel);\n"
     "dbf::copyToText(opos, os::native(neu), f);\nr.lauf.vormerken(ziel, r.gebucht);\n", False),
    ("the run putting its files in place", RUN, "dbf::switchInFile(ziel, neu, dbf::NameSafe::Never);\n", False),
    ("a master-data file written", ANYWHERE, "geschrieben(r.lwziel + \"oposstam.txt\", bytes);\n", False),
    ("a batch named in a message", ANYWHERE,
     "meldung(\"H3162\", {\"Die Daten werden in \" + r.lwziel + \"opos.txt kopiert\"});\n", False),
]


def check(relative, source):
    """The check's exit code and complaint over one source file at `relative` holding `source`."""
    return planted.outcome_over(CHECK, {relative: source})


class Bookings(unittest.TestCase):
    def test_cases(self):
        for what, relative, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(relative, source), refused, os.path.basename(relative) + ":")

    def test_the_tree_passes(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
