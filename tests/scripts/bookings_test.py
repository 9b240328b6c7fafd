#!/usr/bin/env python3
"""The gates stock-writes, import-table, import-record-change and booking-batches of
scripts/gates.txt held against small units of their own, each parsed as the build
compiles it: an article's stock written, the accounting program's import table reached
or its record appended outside its receivable's change, and a run's booking batch put in
place past its one writer are refused, however the field's or file's name is spelt and
the function is reached; what only reads, compares or names them in a message passes."""
import unittest

import planted

ANYWHERE = "src/editor/snippet.cpp"
HAND_OVER = "src/print/sorech3.cpp"
RUN = "src/finance/uebergabelauf.cpp"
STOCK_WRITER = "src/data/stockbooking.cpp"
GATES = ("stock-writes", "import-table", "import-record-change", "booking-batches")

HEAD = ('#include <string>\n#include <vector>\n#include "common/recordbuffer.h"\n#include "common/workareas.h"\n'
        '#include "data/netfunkt.h"\n#include "data/stockbooking.h"\n#include "dbf/changegroup.h"\n'
        '#include "dbf/fileops.h"\n#include "dbf/transfer.h"\n#include "dbf/workspace.h"\n'
        '#include "finance/ablage.h"\n#include "finance/datevrun.h"\n#include "finance/uebergabelauf.h"\n'
        '#include "os/filetools.h"\n#include "os/path.h"\n#include "state/areas.h"\n#include "ui/anchor.h"\n#include "xb/number.h"\n'
        "using namespace veq;\n"
        "struct Buchimport {};\nstd::string oposDatei(const DatevRun& r);\nvoid putIfThere(dbf::WorkArea& a, std::string_view field, const xb::Value& v);\n"
        "void buchimportSchreiben(dbf::WorkArea& a, const Buchimport& b, dbf::WorkArea& ford);\n"
        "struct Mask { veq::RecordBuffer satz; };\n"
        "#define PUT(area, field, v) area.fieldPut(field, v)\n")
AREAS = ("void planted(dbf::WorkArea& art, dbf::WorkArea& a, dbf::WorkArea* p, dbf::WorkArea& customers,\n"
         "             dbf::WorkArea& ford, dbf::WorkArea& opos, veq::RecordBuffer& rec, Mask& m, DatevRun& r,\n"
         "             std::vector<dbf::WorkArea*> tabellen, Buchimport buchimport, xb::Value v, double neu,\n"
         "             double now, double change, double typed, double before, double nr, std::string ziel,\n"
         "             std::string bytes, bool importieren) {\n")


def unit(source):
    if source.startswith(("void ", "template")):
        return HEAD + source
    return HEAD + AREAS + source + "}\n"


CHANGE = ("    dbf::ChangeGroup aenderung(tabellen);\n"
          "{call}"
          "    aenderung.commit();\n"
          "{after}")


def change(inside="", after=""):
    return CHANGE.replace("{call}", inside).replace("{after}", after)


# what, file, source (statements in a function given the areas and values they name, or
# a function of its own), refused
CASES = [
    # an article's stock
    ("a stock written whole from a value read before the lock", ANYWHERE,
     "art.fieldPut(\"BESTAND\", xb::Value(neu, 2));\n", True),
    ("a stock written by its name in lower case", ANYWHERE, "art.fieldPut(\"bestand\", v);\n", True),
    ("a stock written through a pointer", ANYWHERE, "p->fieldPut(\"BESTAND\", v);\n", True),
    ("a stock written by its position", ANYWHERE, "art.fieldPut(art.fieldPos(\"BESTAND\"), v);\n", True),
    ("a stock set in a record buffer", ANYWHERE, "m.satz.set(\"BESTAND\", 5.0);\n", True),
    ("a stock put into a record buffer by its name", ANYWHERE, "m.satz[\"BESTAND\"] = xb::Value(5.0, 2);\n", True),
    ("an article's buffer written without the writer", ANYWHERE, "m.satz.write(art);\n", True),
    ("an article's buffer written into an area bound by another name", ANYWHERE,
     "dbf::WorkArea& lager = dbf::workspace().select(area::ARTIKEL);\nrec.write(lager);\n", True),
    # what the text check missed
    ("a stock's name split", ANYWHERE, "art.fieldPut(\"BES\" \"TAND\", v);\n", True),
    ("a stock's name in a constant", ANYWHERE, "constexpr const char* kStock = \"BESTAND\";\na.fieldPut(kStock, v);\n",
     True),
    ("a stock's name with its blank", ANYWHERE, "a.fieldPut(\" Bestand \", v);\n", True),
    ("a stock's name built of texts", ANYWHERE, "a.fieldPut(std::string(\"BES\") + \"TAND\", v);\n", True),
    ("a stock written in a macro", ANYWHERE, "PUT(a, \"BESTAND\", v);\n", True),
    ("a stock written in a lambda", ANYWHERE, "auto put = [&](double b) { a.fieldPut(\"BESTAND\", xb::Value(b, 2)); };\n"
     "put(neu);\n", True),
    ("a stock written in a template of the area's type", ANYWHERE,
     "template <class A> void put(A& art, const xb::Value& v) { art.fieldPut(\"BESTAND\", v); }\n", True),
    ("a stock put through the buffer's map of fields", ANYWHERE, "rec.fields()[\"BESTAND\"] = v;\n", True),
    ("an article's buffer written into its area through a constant and a reference", ANYWHERE,
     "constexpr int kArticles = area::ARTIKEL;\ndbf::WorkArea& w = dbf::workspace().area(kArticles);\n"
     "dbf::WorkArea& x = w;\nrec.write(x);\n", True),
    # honest code
    # (this, the change group made by assignment and the message beside a write: honest
    # lines a reading of the text refused)
    ("a buffer written into an area called art that the parse binds to the customers", ANYWHERE,
     "dbf::WorkArea& art2 = dbf::workspace().select(area::PERSDAT);\ndbf::WorkArea& artikel = art2;\n"
     "rec.write(artikel);\n", False),
    ("an article's buffer written beside the writer's booking of its stock", ANYWHERE,
     "bookStockChange(art, typed - before);\nm.satz.write(art);\n", False),
    ("the writer's call", ANYWHERE, "bookStockChange(art, -10);\n", False),
    ("the writer itself", STOCK_WRITER, "art.fieldPut(\"BESTAND\", xb::Value(xb::round(now + change, 2), 2));\n", False),
    ("a stock read", ANYWHERE, "const double b = fieldNumber(art, \"BESTAND\");\n(void)b;\n", False),
    ("a stock compared in a record buffer", ANYWHERE, "if (m.satz[\"BESTAND\"] == v) return;\n", False),
    ("a stock's entry field bound", ANYWHERE, "auto f = ui::anchor(m.satz[\"BESTAND\"], \"BESTAND\");\n", False),
    ("a customer's buffer written", ANYWHERE, "rec.write(customers);\n", False),
    ("another field written", ANYWHERE, "art.fieldPut(\"BESTELLT\", v);\n", False),
    ("a stock write in a comment", ANYWHERE, "// art.fieldPut(\"BESTAND\", v) would undo another's booking\n", False),
    # the accounting program's import table
    ("the import table's link opened", ANYWHERE, "netopen(\"BUCHFIKO\", \"S\", 0, 3, ziel);\n", True),
    ("the import table named by its link", ANYWHERE, "const std::string d = fieldText(a, \"BUCHDATEI\");\n", True),
    ("an import record's key written", ANYWHERE, "a.fieldPut(\"OPNUMMER\", xb::Value(nr, 0));\n", True),
    ("an import record's key written by its name in lower case", ANYWHERE,
     "a.fieldPut(\"opnummer\", xb::Value(nr, 0));\n", True),
    ("an import record's key put if there", ANYWHERE, "putIfThere(a, \"OPNUMMER\", v);\n", True),
    ("the import table's file asked for", ANYWHERE, "if (os::isFile(ziel + \"buchfiko.dbf\")) return;\n", True),
    ("the import table's link split", ANYWHERE, "netopen(\"BUCH\" \"FIKO\", \"S\", 0, 3, ziel);\n", True),
    ("the import table's link built of texts", ANYWHERE,
     "const std::string d = fieldText(a, std::string(\"BUCH\") + \"DATEI\");\n", True),
    ("the import table's link in a constant from elsewhere", ANYWHERE, "const std::string d = fieldText(a, kLink);\n",
     True),
    ("the import table named in a message", ANYWHERE, "melde(\"Die Datei BUCHFIKO fehlt\");\n", False),
    ("the import record appended within the receivable's change", HAND_OVER,
     change(inside="    if (importieren) buchimportSchreiben(opos, buchimport, ford);\n"), False),
    ("the import record appended after the receivable's change", HAND_OVER,
     change(after="    buchimportSchreiben(opos, buchimport, ford);\n"), True),
    ("the import record appended where no change runs", HAND_OVER,
     "void nachher(dbf::WorkArea& a, Buchimport b, dbf::WorkArea& ford) {\n    buchimportSchreiben(a, b, ford);\n}\n",
     True),
    ("the import record appended through a pointer taken after the change", HAND_OVER,
     change(after="    auto schreiben = &buchimportSchreiben;\n    schreiben(opos, buchimport, ford);\n"), True),
    ("the import record appended through a reference taken after the change", HAND_OVER,
     change(after="    auto& schreiben = buchimportSchreiben;\n    schreiben(opos, buchimport, ford);\n"), True),
    ("the import record appended through a pointer taken within the change", HAND_OVER,
     change(inside="    auto schreiben = &buchimportSchreiben;\n    schreiben(opos, buchimport, ford);\n"), False),
    ("the import record appended within a change group made by assignment", HAND_OVER,
     "void buchen(std::vector<dbf::WorkArea*> tabellen, dbf::WorkArea& opos, Buchimport b, dbf::WorkArea& ford) {\n"
     "    auto aenderung = dbf::ChangeGroup(tabellen);\n    buchimportSchreiben(opos, b, ford);\n"
     "    aenderung.commit();\n}\n", False),
    ("the import record appended in a template where no change runs", HAND_OVER,
     "template <class B> void nachher(dbf::WorkArea& a, const B& b, dbf::WorkArea& ford) {\n"
     "    buchimportSchreiben(a, b, ford);\n}\n", True),
    ("the import record's writer defined", HAND_OVER,
     "void buchimportSchreiben(dbf::WorkArea& a, const Buchimport& b, dbf::WorkArea& ford) {\n}\n", False),
    # a run's booking batch
    ("a batch written at its place", ANYWHERE, "geschrieben(r.lwziel + \"opos.txt\", bytes);\n", True),
    ("a batch copied to a name bound to it", ANYWHERE,
     "const std::string ziel2 = oposDatei(r);\ndbf::copyToText(opos, os::native(ziel2), dbf::TextFormat::Sdf);\n", True),
    ("a batch written at a name bound through the run's list", ANYWHERE,
     "const std::vector<std::string> dateien = laufDateien(r);\nconst std::string& lokal = dateien.back();\n"
     "geschrieben(lokal, bytes);\n", True),
    ("a batch deleted", ANYWHERE, "os::deleteFile(r.lwziel + \"opos.txt\");\n", True),
    ("a batch's name in capitals and split", ANYWHERE, "geschrieben(r.lwziel + \"OPOS\" \".TXT\", bytes);\n", True),
    ("a batch's name in a constant", ANYWHERE,
     "constexpr const char* kBatch = \"opos.txt\";\ngeschrieben(r.lwziel + kBatch, bytes);\n", True),
    ("a batch written through a pointer to the writer", ANYWHERE,
     "auto write = &geschrieben;\nwrite(r.lwziel + \"opos.txt\", bytes);\n", True),
    ("a batch written in a template of the run's type", ANYWHERE,
     "template <class R> void put(R& r, const std::string& b) { geschrieben(r.lwziel + \"opos.txt\", b); }\n", True),
    ("a work file put in place", ANYWHERE,
     "dbf::switchInFile(os::native(ziel), os::native(UebergabeLauf::arbeitsname(ziel)));\n", True),
    ("a work file never joined to the run", ANYWHERE, "geschrieben(UebergabeLauf::arbeitsname(ziel), bytes);\n", True),
    ("a work file joined to the run", ANYWHERE,
     "if (geschrieben(UebergabeLauf::arbeitsname(ziel), bytes)) r.lauf.vormerken(ziel, r.gebucht);\n", False),
    ("a work file by a bound name joined to the run", ANYWHERE,
     "const std::string z = oposDatei(r);\nconst std::string neu2 = UebergabeLauf::arbeitsname(z);\n"
     "dbf::copyToText(opos, os::native(neu2), dbf::TextFormat::Sdf);\nr.lauf.vormerken(z, r.gebucht);\n", False),
    ("the run putting its files in place", RUN, "dbf::switchInFile(ziel, ziel + \"opos.txt\", dbf::NameSafe::Never);\n",
     False),
    ("a file written beside a message naming the batch", ANYWHERE,
     "if (geschrieben(ziel, bytes)) meldung(\"H3162\", {\"Geschrieben: opos.txt\"});\n", False),
    ("a master-data file written", ANYWHERE, "geschrieben(r.lwziel + \"oposstam.txt\", bytes);\n", False),
    ("a batch named in a message", ANYWHERE,
     "meldung(\"H3162\", {\"Die Daten werden in \" + r.lwziel + \"opos.txt kopiert\"});\n", False),
]


def check(relative, source):
    files = {"src/finance/links.h": 'inline constexpr const char* kLink = "BUCHDATEI";\n'}
    if "kLink" in source:
        source = source.replace("void planted(", '#include "finance/links.h"\nvoid planted(', 1)
    return planted.gates_outcome(relative, source, gates=GATES, files=files)


class Bookings(unittest.TestCase):
    def test_cases(self):
        for what, relative, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(relative, unit(source)), refused, relative + ":")


if __name__ == "__main__":
    unittest.main()
