#!/usr/bin/env python3
"""The gates of scripts/gates.txt over a customer's and a supplier's number, held against
small translation units of their own:
  - person-number-check: a proposal or claim of such a number that hands over no check of
    what carries it is refused, and so is any of the four named but not called (a pointer,
    a reference, an alias, a template argument); calls that hand one over, directly or
    through a name bound to it, pass, and so does another class's member of the same name;
  - person-number-writers: a write of the number (its field's name folded as the compiler
    and the engine fold it) in a file not named with the tables it writes is refused; the
    writers named pass; a table written that the catalogue of carriers misses fails the
    table;
  - person-number-compared: the number compared as text, or an expression's text comparing
    it as text or by its value, is refused; compared as a number it passes."""
import os
import sys
import tempfile
import unittest

import planted

sys.path.insert(0, os.path.join(planted.ROOT, "scripts"))
from gaterules import fieldwrite  # noqa: E402


def unit(gate, prelude, signature, body, before="", relative="src/sales/snippet.cpp"):
    source = prelude + before + signature + body + "}\n}  // namespace veq\n"
    return planted.gates_outcome(relative, source, gates=(gate,))


CLAIMS_PRELUDE = ('#include <cstdint>\n#include <functional>\n#include "common/newpersonnumber.h"\n'
                  '#include "dbf/workspace.h"\n#include "masters/masterentry.h"\n\nnamespace veq {\n'
                  "CarriedBeside other();\n"
                  "struct Ring {\n    int claimNumber(int n) { return n; }\n};\n")
CLAIMS_SIGNATURE = ("void f(dbf::WorkArea& lief, dbf::WorkArea& pers, double& n, bool asProposed, Ring& ring,\n"
                    "       const std::function<void(dbf::WorkArea&)>& fill,\n"
                    "       const std::function<std::uint32_t(dbf::WorkArea&)>& own) {\n"
                    "    (void)lief; (void)pers; (void)n; (void)asProposed; (void)ring; (void)fill; (void)own;\n")
FILL = '[](dbf::WorkArea& a) { a.fieldPut("ANREDE", xb::Value(std::string("Herr"))); }'

# what, body of one function, refused
CLAIM_CASES = [
    ("a proposal with an empty check", "    const auto next = nextFreeNumber(lief, {});\n    (void)next;\n", True),
    ("a proposal with a check made empty", "    (void)nextFreeNumber(lief, CarriedBeside());\n", True),
    ("a claim of a typed number", '    claimNumber(pers, n, false, "Kundennummer", {}, {});\n', True),
    ("a claim over lines with a fill",
     f'    openOrClaim(\n        lief, n, asProposed, "Lieferernummer",\n        {FILL}, {{}});\n', True),
    ("a find or claim", '    findOrClaim(lief, own, n, "Lieferernummer", fill, {});\n', True),
    ("the check named in a comment only", "    (void)nextFreeNumber(lief, {});  // freeForNewSupplier()\n", True),
    ("a name bound to something else",
     "    const CarriedBeside beside = other();\n    (void)nextFreeNumber(lief, beside);\n", True),
    # What the text check did not see: the four reached by another name, or by a name a
    # macro pastes (and, as it did, a call in a lambda).
    ("a proposal through a pointer",
     "    auto* propose = &nextFreeNumber;\n    (void)propose(lief, freeForNewSupplier());\n", True),
    ("a claim through a reference", "    auto& claim = claimNumber;\n    claim(pers, n, false, \"K\", {}, {});\n", True),
    ("a claim through an alias", "    constexpr auto opened = &openOrClaim;\n    (void)opened;\n", True),
    ("a claim kept in a function object",
     "    std::function<Claim(dbf::WorkArea&, double&, bool, const std::string&,\n"
     "                        const std::function<void(dbf::WorkArea&)>&, const CarriedBeside&)> c = claimNumber;\n"
     "    (void)c;\n", True),
    ("a find or claim as a template argument", "    call<&findOrClaim>();\n", True),
    ("a proposal in a lambda", "    auto propose = [&] { return nextFreeNumber(lief, {}); };\n    (void)propose;\n", True),
    ("a proposal spelled by a macro, its name pasted",
     "#define PROPOSE(a, b) a##b(lief, {})\n    (void)PROPOSE(nextFree, Number);\n", True),
    ("the customer's proposal", "    const auto next = nextFreeNumber(pers, freeForNewCustomer());\n    (void)next;\n", False),
    ("the supplier's claim over lines",
     f'    openOrClaim(\n        lief, n, asProposed, "Lieferernummer",\n        {FILL}, freeForNewSupplier());\n', False),
    ("a check bound to a name",
     "    const CarriedBeside beside = freeForNewSupplier();\n    const auto number = nextFreeNumber(lief, beside);\n"
     '    (void)number;\n    findOrClaim(lief, own, n, "L", fill, beside);\n', False),
    ("a check handed through a lambda",
     "    (void)nextFreeNumber(lief, [](double x) { return freeForNewSupplier()(x); });\n", False),
    ("a comment", "    // nextFreeNumber(lief, {}) would give a carried number\n", False),
    # What the text check refused wrongly.
    ("another class's member of the same name", "    (void)ring.claimNumber(3);\n", False),
]

TEMPLATE = "template <auto F>\nvoid call() {}\n"


def claims(body, before=""):
    return unit("person-number-check", CLAIMS_PRELUDE, CLAIMS_SIGNATURE, body, TEMPLATE + before)


WRITERS_PRELUDE = ('#include <string>\n#include "common/recordbuffer.h"\n#include "dbf/structure.h"\n#include "dbf/workspace.h"\n'
                   '#include "masters/notes.h"\n#include "print/printkit.h"\n#include "state/areas.h"\n\n'
                   "namespace veq {\nvoid note(const char* text);\nRecordBuffer& record();\n")
WRITERS_SIGNATURE = ("void f(dbf::WorkArea& lines, dbf::WorkArea& h, dbf::WorkArea& persdat, dbf::WorkArea& copy,\n"
                     "       dbf::WorkArea& t, dbf::WorkArea& customer, double nr, const std::string& key) {\n"
                     "    (void)lines; (void)h; (void)persdat; (void)copy; (void)t; (void)customer; (void)nr;"
                     " (void)key;\n")
RAPPORT = '    if (lines.hasField("PERSNR")) lines.fieldPut("PERSNR", xb::Value(nr, 0));\n'

# what, the file, body of one function, refused
WRITER_CASES = [
    ("a writer whose table is a carrier", "src/sales/rapport.cpp", RAPPORT, False),
    ("a writer of a table that carries none", "src/print/listkopf.cpp", '    putField(h, "KDNR", xb::Value(nr, 0));\n', False),
    ("a new writer nobody classed", "src/sales/neu.cpp", '    lines.fieldPut("PERSNR", xb::Value(nr, 0));\n', True),
    ("a new note kept under the number", "src/masters/neu.cpp",
     '    NoteRequest r{area::KDMEMO, "PERSNR", key, "Notiz"};\n    (void)r;\n', True),
    ("a number written in a comment only", "src/sales/neu.cpp",
     '    // lines.fieldPut("PERSNR", xb::Value(nr, 0)) would carry it\n', False),
    ("another field", "src/sales/neu.cpp", '    lines.fieldPut("KURZNAME", xb::Value(key));\n', False),
    # The field's name as the engine takes it: any case, blanks around it.
    ("a new writer of the name in lower case", "src/sales/neu.cpp", '    lines.fieldPut("persnr", xb::Value(nr, 0));\n', True),
    ("a new writer of the name with a blank", "src/sales/neu.cpp", '    lines.fieldPut("PERSNR ", xb::Value(nr, 0));\n', True),
    ("a new writer of the supplier's field in mixed case", "src/sales/neu.cpp",
     '    putField(h, " KdNr", xb::Value(nr, 0));\n', True),
    ("a new writer after a text holding //", "src/sales/neu.cpp",
     '    note("http://x"); lines.fieldPut("PERSNR", xb::Value(nr, 0));\n', True),
    ("a new writer inside a macro", "src/sales/neu.cpp",
     '#define PUT(a) a.fieldPut("PERSNR", xb::Value(nr, 0))\n    PUT(lines);\n', True),
    ("a new writer naming the field in a loop", "src/sales/neu.cpp",
     '    for (const char* f : {"PERSNR", "KURZNAME"}) t.fieldPut(f, customer.fieldGet(f));\n', True),
    ("a new writer copying the customer's record field by field", "src/sales/neu.cpp",
     "    for (const dbf::FieldDef& f : persdat.structure()) copy.fieldPut(f.name, persdat.fieldGet(f.name));\n",
     True),
    # What the text check did not see: the name folded as the compiler folds it, a
    # loop over names over two lines, the position looked up, the name handed to a
    # helper or a lambda that writes the field it is given.
    ("the name as split literals", "src/sales/neu.cpp", '    lines.fieldPut("PERS" "NR", xb::Value(nr, 0));\n', True),
    ("a record buffer's field set", "src/sales/neu.cpp", '    record().set("PERSNR", nr);\n', True),
    ("a record buffer's other field set", "src/sales/neu.cpp", '    record().set("KURZNAME", key);\n', False),
    ("the name as a constant", "src/sales/neu.cpp",
     '    constexpr const char* kF = "PERSNR";\n    lines.fieldPut(kF, xb::Value(nr, 0));\n', True),
    ("the name as a constant of the file", "src/sales/neu.cpp", "    lines.fieldPut(kNumber, xb::Value(nr, 0));\n", True),
    ("the name built of literals at run time", "src/sales/neu.cpp",
     '    lines.fieldPut(std::string("PERS") + "NR", xb::Value(nr, 0));\n', True),
    ("a name in a loop over two lines", "src/sales/neu.cpp",
     '    for (const char* f : {"KURZNAME",\n                          "KDNR"})\n        putField(h, f, customer.fieldGet(f));\n',
     True),
    ("the position looked up on the write", "src/sales/neu.cpp",
     '    lines.fieldPut(lines.fieldPos("PERSNR"), xb::Value(nr, 0));\n', True),
    ("the position looked up before", "src/sales/neu.cpp",
     '    const int at = lines.fieldPos("persnr");\n    lines.fieldPut(at, xb::Value(nr, 0));\n', True),
    ("the name handed to a lambda that writes it", "src/sales/neu.cpp",
     '    auto put = [&](const char* f) { lines.fieldPut(f, xb::Value(nr, 0)); };\n    put("PERSNR");\n', True),
    ("the name handed through two helpers that write it", "src/sales/neu.cpp", '    handOn(h, "KDNR", nr);\n', True),
    ("the name handed to a helper that reads it", "src/sales/neu.cpp",
     '    const xb::Value v = readOf(customer, "PERSNR");\n    (void)v;\n', False),
    ("another field's name held in a constant", "src/sales/neu.cpp",
     '    constexpr const char* kF = "KURZNAME";\n    lines.fieldPut(kF, xb::Value(key));\n', False),
    ("the number read, another field written", "src/sales/neu.cpp",
     '    lines.fieldPut("KURZNAME", customer.fieldGet("PERSNR"));\n', False),
]


def writers(relative, body):
    return unit("person-number-writers", WRITERS_PRELUDE, WRITERS_SIGNATURE, body, HELPERS, relative)


HELPERS = ('constexpr const char* kNumber = "KDNR";\n'
           "void write(dbf::WorkArea& a, std::string_view field, double v) { a.fieldPut(field, xb::Value(v, 0)); }\n"
           "void handOn(dbf::WorkArea& a, const std::string& name, double v) { write(a, name, v); }\n"
           "xb::Value readOf(const dbf::WorkArea& a, const char* field) { return a.fieldGet(field); }\n")


COMPARED_PRELUDE = ('#include <memory>\n#include <string>\n#include "common/numbercarriers.h"\n'
                    '#include "common/workareas.h"\n#include "dbf/workspace.h"\n#include "editor/linefields.h"\n'
                    '#include "xb/text.h"\n\nnamespace veq {\nbool tableHasField(const char* table, const char* field);\n'
                    "struct Browse {\n    Browse(int order, const std::string& filter);\n};\n")
COMPARED_SIGNATURE = ("bool f(dbf::WorkArea& a, dbf::WorkArea& live, dbf::WorkArea& archived, const std::string& kunde,\n"
                      "       const std::string& nr, const std::string& x, double wanted) {\n"
                      "    (void)a; (void)live; (void)archived; (void)kunde; (void)nr; (void)x; (void)wanted;\n")
FILTER = "    a.setFilter({});\n"

# what, body of one function (its last line returning), refused
COMPARED_CASES = [
    ("a customer compared as text", '    if (xb::alltrim(fieldText(a, "PERSNR")) == kunde) return true;\n', True),
    ("a member read compared as text", '    if (xb::alltrim(a.fieldGet("PERSNR").text()) != kunde) return false;\n', True),
    ("two records' customers compared as text", '    return fieldText(live, "PERSNR") == fieldText(archived, "PERSNR");\n',
     True),
    ("the text on the left", '    if (nr == xb::rtrim(lineText(live, "PERSNR"))) return true;\n', True),
    ("the text handed to a text comparison", '    if (xb::eq(fieldText(a, "PERSNR"), kunde)) return true;\n', True),
    ("a filter comparing the text", FILTER.format('"alltrim(persnr) == \'" + nr + "\'"'), True),
    ("a filter by the value", FILTER.format('"val(persnr) == " + nr'), True),
    ("a browse's filter by the value", '    auto s = std::make_shared<Browse>(-1, "val(persnr) == " + kunde);\n    (void)s;\n',
     True),
    ("a filter with the number on the left", FILTER.format('nr + " == val(persnr)"'), True),
    ("a filter comparing the bare field", FILTER.format('"persnr = \'" + nr + "\'"'), True),
    # What the text check did not see: the field's name folded, the filter's text joined.
    ("the field's name as split literals", '    if (fieldText(a, "PERS" "NR") == kunde) return true;\n', True),
    ("the field's name as a constant", '    constexpr const char* kF = "PERSNR ";\n    if (fieldText(a, kF) == kunde) return true;\n',
     True),
    ("the field's name built of literals at run time",
     '    if (xb::eq(fieldText(a, std::string("PERS") + "NR"), kunde)) return true;\n', True),
    ("the field's name in lower case beside a text comparison",
     '    if (xb::compare(xb::upper(fieldText(a, "persnr")), kunde) == 0) return true;\n', True),
    ("a filter's text of split literals", FILTER.format('"val(pers" "nr) == " + nr'), True),
    ("a filter's text joined of literals at run time", FILTER.format('std::string("val(pers") + "nr) == " + nr'), True),
    ("a filter's text from a constant",
     '    constexpr const char* kFilter = "alltrim(persnr) == \'";\n' + FILTER.format("kFilter + nr"), True),
    ("compared as a number", '    if (sameWholeNumber(fieldText(a, "PERSNR"), kunde)) return true;\n', False),
    ("read as a number", '    if (wholeNumberIn(fieldText(a, "PERSNR")) == wanted) return true;\n', False),
    ("a filter through the one comparison", FILTER.format('sameWholeNumberFilter("persnr", nr)'), False),
    ("the field named for a read", '    const std::string k = fieldText(a, "persnr");\n    (void)k;\n', False),
    ("a filter over another field whose name holds it", FILTER.format('"xpersnr == " + nr'), False),
    ("the field named beside another comparison", '    if (x == "J" && tableHasField("DEBIT", "PERSNR")) return true;\n',
     False),
    ("a text compared in a comment", '    // fieldText(a, "PERSNR") == kunde would tell them apart\n', False),
    # What the text check refused wrongly: the length of the text compared.
    ("the length of the number's text compared", '    if (0u == fieldText(a, "PERSNR").size()) return true;\n', False),
]


def compared(body):
    return unit("person-number-compared", COMPARED_PRELUDE, COMPARED_SIGNATURE, body + "    return false;\n")


class PersonNumberCheck(unittest.TestCase):
    def test_cases(self):
        for what, body, refused in CLAIM_CASES:
            with self.subTest(what):
                planted.expect_outcome(self, claims(body), refused, "[person-number-check]")

    def test_in_a_template(self):
        for what, check, refused in [("without the check", "{}", True), ("with it", "freeForNewCustomer()", False)]:
            with self.subTest(what):
                template = f"template <class A>\ndouble propose(A& a) {{ return *nextFreeNumber(a, {check}); }}\n"
                planted.expect_outcome(self, claims("", template), refused, "[person-number-check]")

    def test_a_declaration_elsewhere_passes(self):
        planted.expect_outcome(self, claims("", "std::optional<double> nextFreeNumber(dbf::WorkArea& a, "
                                                "const CarriedBeside& beside);\n"), False, "")


class PersonNumberWriters(unittest.TestCase):
    def test_cases(self):
        for what, relative, body, refused in WRITER_CASES:
            with self.subTest(what):
                planted.expect_outcome(self, writers(relative, body), refused, "[person-number-writers]")

    def test_in_a_template(self):
        template = 'template <class A>\nvoid put(A& a, double nr) { a.fieldPut("PERSNR", xb::Value(nr, 0)); }\n'
        planted.expect_outcome(self, unit("person-number-writers", WRITERS_PRELUDE, WRITERS_SIGNATURE, "",
                                          HELPERS + template, "src/sales/neu.cpp"), True, "[person-number-writers]")

    def test_a_table_written_the_catalogue_misses_fails_the_table(self):
        row = {"gate": "g", "allowed": [], "fields": "PERSNR", "carriers": "",
               "writes": "src/sales/rapport.cpp RAPPORT src/print/listkopf.cpp PRINT_HEADER", "carry none": "PRINT_HEADER"}
        for what, catalogue, fails in [
                ("the written table a carrier", '{K::Customer, "RAPPORT", "kdpfad", "PERSNR"},\n', False),
                ("the written table another kind's carrier", '{K::Job, "RAPPORT", "kdpfad", "VORGANG"},\n', True)]:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "numbercarriers.cpp")
                with open(path, "w", encoding="utf-8") as f:
                    f.write('{K::Customer, "VORDAT", "stpfad", "PERSNR"},\n' + catalogue)
                gate = dict(row, carriers=f"{path} K::Customer")
                if fails:
                    with self.assertRaises(SystemExit) as told:
                        fieldwrite.prepare(gate)
                    self.assertIn("RAPPORT", str(told.exception))
                else:
                    fieldwrite.prepare(gate)

    def test_the_programs_catalogue_names_every_table_written(self):
        planted.expect_outcome(self, writers("src/sales/neu.cpp", ""), False, "")


class PersonNumberCompared(unittest.TestCase):
    def test_cases(self):
        for what, body, refused in COMPARED_CASES:
            with self.subTest(what):
                planted.expect_outcome(self, compared(body), refused, "[person-number-compared]")

    def test_in_a_template(self):
        template = ('template <class A>\nbool same(const A& a, const A& b) {\n'
                    '    return xb::alltrim(fieldText(a, "PERSNR")) == fieldText(b, "PERSNR");\n}\n')
        planted.expect_outcome(self, unit("person-number-compared", COMPARED_PRELUDE, COMPARED_SIGNATURE,
                                          "    return false;\n", template), True, "[person-number-compared]")

    def test_the_cash_sales_compare_their_marker(self):
        planted.expect_outcome(self, unit("person-number-compared", COMPARED_PRELUDE, COMPARED_SIGNATURE,
                                          '    return fieldText(a, "PERSNR") == "STORN";\n',
                                          relative="src/sales/bvumsatztable.cpp"), False, "")


if __name__ == "__main__":
    unittest.main()
