#!/usr/bin/env python3
"""The VAT case's gates of scripts/gates.txt (vat-case-rules, vat-case-work,
vat-case-work-constant, vat-case-countries, vat-case-rates) held against small
translation units of their own, each parsed by scripts/check-gates.py as the build
compiles it: a VAT rate or the VAT charged decided from a country outside the VAT case
(in its value or under a condition on the country, however far into its block or its
else), a country compared with a country's code, the VAT case's country rules combined
elsewhere and the VAT case told the work of a document by a constant are refused;
asking the VAT case passes, and so do its own files."""
import os
import unittest

import planted

GATES = ("vat-case-rules", "vat-case-work", "vat-case-work-constant", "vat-case-countries", "vat-case-rates")

PRELUDE = """#include <map>
#include <string>
#include "common/vatcase.h"
#include "print/vatchoice.h"
#include "print/vatnote.h"
#include "print/walk.h"
#include "xb/text.h"
#include "xb/value.h"
namespace veq {
struct Area {
    void fieldPut(const char*, const xb::Value&);
};
std::string fieldText(const Area&, const char*);
struct Buyer {
    std::string country;
};
struct Invoice {
    double vatRate = 0;
    Buyer buyer;
    std::string reason;
};
struct Walk {
    double al_mwst = 0;
};
struct Page {
    Walk walk;
    double ustzdf = 0;
    std::string reverseCharge;
};
struct Costing {
    double ustzdf = 0;
    std::string usteuer;
};
struct Booking {
    double mwst = 0;
};
struct Entry {
    std::string ikzdf;
    std::map<std::string, std::string> df;
    bool work = false;
};
struct Order {
    std::string mitust;
};
struct Vars {
    Order o;
    std::string revchargedf;
};
struct Customer {
    std::string ikz;
};
struct Heading {
    std::string usthinweis;
};
struct FirmSettings {
    double ustzdf = 0;
};
template <class T>
T& g();
void text(int, const char*, const std::string&);
double serviceDateRate(const std::string&);
std::string landName(const std::string&);
"""

SIGNATURE = ("std::string planted(Area& k, Area& a, Area& firm, Area& pers, Invoice& inv, Page& p, Costing& c,\n"
             "                    Booking& b, Entry& e, Vars& v, Customer& d, Heading& h, const Document& doc,\n"
             "                    std::string mitust, std::string iso, std::string buyerIso, std::string plz,\n"
             "                    std::string vatId, std::string id, std::string postcode, std::string mark,\n"
             "                    std::string land, std::string kz, std::string kennung, std::string ikz,\n"
             "                    std::string arbdatum, std::string name, double ustz, bool reverse, bool r,\n"
             "                    bool work, bool kurz, int t, int x) {\n")


def unit(source):
    """A case's source as a unit: the prelude, and the source inside a function given what
    it names (a comment, a layout's rows, a function of its own as they stand)."""
    if source.startswith(("//", "    {", "void f(")):
        body = source if not source.startswith("    {") else "const char* rows[][2] = {\n" + source + "};\n"
        return PRELUDE + body + "}\n"
    return PRELUDE + SIGNATURE + source + "    return {};\n}\n}\n"


# what, source, refused
CASES = [
    ("the choice set from the mark", 'if (fieldText(k, "IKZ") == "CH") mitust = "N";\n', True),
    ("the rate from the country", "const double rate = iso == \"DE\" ? 19 : 0;\n", True),
    ("the rate from the buyer's country", 'inv.vatRate = inv.buyer.country == "AT" ? 0 : 19;\n', True),
    ("the rate from the post code", 'if (postcode == "78266") p.walk.al_mwst = 0;\n', True),
    ("the rate from the country's code", "c.ustzdf = isoCountry(mark).has_value() ? 19 : 0;\n", True),
    ("the EU's members asked", "if (!inEu(buyerIso)) reverse = false;\n", True),
    ("an EU business decided", "const bool k2 = euBusinessAbroad(iso, plz, vatId, work);\n", True),
    ("whose VAT id it is decided", 'if (foreignEuVatId(vatId)) p.reverseCharge = "J";\n', True),
    ("the VAT id's fault read past the VAT case", "const std::string why = vatIdAbroadFault(iso, plz, vatId, work);\n",
     True),
    ("a territory asked", 'if (!placeOutsideVatTerritory(iso, plz).empty()) return "N";\n', True),
    ("the place of supply asked past the customer's record", 'mitust = germanVatDue(iso, plz, id, work) ? "J" : "N";\n',
     True),
    ("work told past the VAT case", "e.work = holdsWork(doc);\n", True),
    ("work asked of the VAT case", "e.work = documentBillsWork();\n", False),
    ("the category asked", 'text(t, "ram:CategoryCode", vatCategory(inv.vatRate, inv.buyer.country, plz, id, r, work));\n',
     False),
    ("a rate without a country", "c.ustzdf = serviceDateRate(arbdatum);\n", False),
    ("a country without a rate", "inv.buyer.country = iso.empty() ? std::string() : iso;\n", False),
    ("a comment", '// mitust "N" for a customer in IKZ "CH"\n', False),
    ("the rate from the mark typed", 'if (xb::alltrim(e.ikzdf) == "CH") e.df["USTZ"] = "0";\n', True),
    ("the VAT rate from the country field", 'b.mwst = land == "AT" ? 20 : 19;\n', True),
    ("the rate from a mark compared with Germany's", 'ustz = kz == "D" ? 19 : 0;\n', True),
    ("VAT charged from a mark compared with Germany's", 'c.usteuer = "DE" != kennung ? "N" : "J";\n', True),
    ("the choice set from the country field", 'if (land == "CH") mitust = "N";\n', True),
    ("the choice set from the customer's mark", 'v.o.mitust = d.ikz != "D" ? "N" : "J";\n', True),
    ("the rate from a call comparing with Germany's", 'if (xb::eq(kennung, "DE")) p.ustzdf = 19;\n', True),
    ("the field's rate from the firm's country", 'a.fieldPut("MWST", fieldText(firm, "LAND") == "DE" ? 19 : 0);\n', True),
    ("the choice on the line after the country's condition", 'if (land == "CH")\n    mitust = "N";\n', True),
    ("the rate in the block the country's condition opens", 'if (iso != "DE") {\n    p.ustzdf = 0;\n}\n', True),
    ("the rate past a condition spread over lines",
     'if (xb::alltrim(ikz) == "A" ||\n    xb::alltrim(ikz) == "CH")\n    ustz = 0;\n', True),
    ("a new record's rate and mark apart",
     'pers.fieldPut("USTZ", xb::Value(g<FirmSettings>().ustzdf, 1));\npers.fieldPut("IKZ", xb::Value(std::string("D")));\n',
     False),
    ("a layout's fields", '    {"USTZ", "N"},\n    {"LAND", "C"},\n', False),
    ("the rate further into the country's block",
     'if (land == "CH") {\n    name = landName(land);\n    if (kurz) {\n        x = 1;\n    }\n    c.ustzdf = 0;\n}\n', True),
    ("the choice in the else of the country's condition",
     'if (kennung == "D") {\n    name = "x";\n} else {\n    mitust = "N";\n}\n', True),
    ("a rate after the country's block",
     "if (land.empty()) {\n    name = landName(land);\n}\nc.ustzdf = serviceDateRate(arbdatum);\n", False),
    ("a rate in a block beside a country's text",
     'void f(Costing& c, std::string land) {\n    const char* t = "{";\n    if (land.empty()) t = "}";\n    c.ustzdf = 19;\n}\n',
     False),
]

# What decides the VAT case from a country past the VAT case in other shapes: the
# category and the reason of the e-invoice or the note, a country held in a flag the
# next statement takes, a call of the VAT case beside a decision of its own, and the
# work of a document told by a constant instead of documentBillsWork.
PAST_THE_GATE = [
    ("the category from the buyer's country", 'text(t, "ram:CategoryCode", inv.buyer.country == "CH" ? "G" : "S");\n'),
    ("the note from the mark", 'if (fieldText(k, "IKZ") == "CH") h.usthinweis = "Steuerfreie Ausfuhrlieferung";\n'),
    ("the exemption reason from the country", 'inv.reason = iso == "AT" ? "Reverse Charge" : "";\n'),
    ("the choice from a flag the mark set",
     'const bool abroad = xb::alltrim(fieldText(pers, "IKZ")) != "D";\nif (abroad) v.o.mitust = "N";\n'),
    ("a decision of its own beside the VAT case asked",
     'v.o.mitust = vatCategory(0, iso, plz, id, false, work) == "E" || iso == "CH" ? "N" : "J";\n'),
    ("the VAT due asked for goods whatever the document bills",
     "const std::string cat = vatCategory(0, iso, plz, id, r, false);\n"),
    ("the reverse charge proposed for work whatever the document bills",
     'v.revchargedf = reverseCharge("", iso, plz, id, true) ? "J" : "N";\n'),
    # the spellings a reading of the text missed
    ("a country rule called through a pointer", "bool (*eu)(const std::string&) = inEu;\nif (!eu(iso)) reverse = false;\n"),
    ("a country rule called through a reference", "bool (&eu)(const std::string&) = inEu;\nif (!eu(iso)) reverse = false;\n"),
    ("a country rule given as a template argument",
     "auto ask = [](auto rule, const std::string& i) { return rule(i); };\nreverse = ask(inEu, iso);\n"),
    ("a country rule through a macro", "#define EU(i) inEu(i)\nif (!EU(iso)) reverse = false;\n"),
    ("a country rule's name pasted in a macro", "#define RULE(a, b) a##b\nif (!RULE(in, Eu)(iso)) reverse = false;\n"),
    ("a country compared in a lambda", 'auto abroad = [](const std::string& l) { return l != "DE"; };\nif (abroad(land)) mitust = "N";\n'),
    ("a country compared with split literals", 'if (land == "C" "H") mitust = "N";\n'),
    ("a country compared with a constant", 'constexpr const char* kSwiss = "CH";\nif (land == kSwiss) mitust = "N";\n'),
    ("a country compared with a text built at run time", 'if (land == std::string("C") + "H") mitust = "N";\n'),
    ("a country compared in lower case", 'if (land == "ch") mitust = "N";\n'),
    ("a country held in a local copy", 'const std::string l2 = fieldText(k, "LAND");\nif (l2 == "CH") mitust = "N";\n'),
    ("the work told by a constant held aside", "constexpr bool goods = false;\nconst std::string cat = vatCategory(0, iso, plz, id, r, goods);\n"),
    ("the rate in an else if of the country's condition",
     'if (land.empty()) {\n    name = "x";\n} else if (kurz) {\n    name = "y";\n} else if (postcode.size() == 4) {\n'
     "    c.ustzdf = 0;\n}\n"),
]

# Honest lines a reading of the text refused: a rate and a country in one statement that
# decides neither from the other.
HONEST = [
    ("the rate and the country given to an invoice's fields", "inv = Invoice{.vatRate = c.ustzdf, .buyer = Buyer{land}};\n"),
    ("the rate printed beside the country's name", 'name += std::to_string(c.ustzdf) + " " + landName(land);\n'),
]


def run(source, relative="src/print/planted.cpp"):
    return planted.gates_outcome(relative, unit(source), gates=GATES)


class VatCase(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, run(source), refused, "src/print/planted.cpp:")

    def test_the_vat_case_decided_past_it_in_other_shapes(self):
        for what, source in PAST_THE_GATE:
            with self.subTest(what):
                planted.expect_outcome(self, run(source), True, "src/print/planted.cpp:")

    def test_what_a_reading_of_the_text_refused_wrongly(self):
        for what, source in HONEST:
            with self.subTest(what):
                planted.expect_outcome(self, run(source), False, "")

    def test_the_vat_cases_own_files_pass(self):
        for name in ("src/common/vatcase.cpp", "src/print/vatnote.cpp", "src/print/vatchoice.cpp"):
            with self.subTest(name):
                with open(os.path.join(planted.ROOT, name), encoding="utf-8") as f:
                    code, told = planted.gates_outcome(name, f.read(), gates=GATES)
                self.assertEqual(code, 0, told)

    def test_the_vat_cases_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, "src/common/vatcase.cpp"), encoding="utf-8") as f:
            code, told = planted.gates_outcome("src/sales/planted.cpp", f.read(), gates=GATES)
        self.assertEqual(code, 1, told)
        for gate in ("vat-case-rules", "vat-case-countries"):
            self.assertIn(f"[{gate}]", told)

    def test_the_title_model_may_ask_whether_a_document_bills_work(self):
        code, told = run("e.work = holdsWork(doc);\n", "src/print/walk.cpp")
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
