#!/usr/bin/env python3
"""scripts/check-vat-case.sh held against small sources of its own: a VAT rate or the VAT
charged decided from a country outside the VAT case (by each name of the VAT fields and of
the country, on one line or in one statement over lines), and the VAT case's country rules
combined elsewhere, are refused; asking the VAT case passes, and so do the VAT case's own
files."""
import unittest

import planted

CHECK = planted.script("check-vat-case.sh")

# what, source, refused
CASES = [
    ("the choice set from the mark", 'if (fieldText(k, "IKZ") == "CH") mitust = "N";\n', True),
    ("the rate from the country", 'const double rate = iso == "DE" ? 19 : 0;\n', True),
    ("the rate from the buyer's country", 'inv.vatRate = inv.buyer.country == "AT" ? 0 : 19;\n', True),
    ("the rate from the post code", 'if (postcode == "78266") p.walk.al_mwst = 0;\n', True),
    ("the rate from the country's code", 'c.ustzdf = isoCountry(mark) ? 19 : 0;\n', True),
    ("the EU's members asked", 'if (!inEu(buyerIso)) reverse = false;\n', True),
    ("an EU business decided", 'const bool k = euBusinessAbroad(iso, plz, vatId);\n', True),
    ("whose VAT id it is decided", 'if (foreignEuVatId(vatId)) p.reverseCharge = "J";\n', True),
    ("the VAT id's fault read past the VAT case", 'const std::string why = vatIdAbroadFault(iso, plz, vatId, work);\n', True),
    ("a territory asked", 'if (!placeOutsideVatTerritory(iso, plz).empty()) return "N";\n', True),
    ("the place of supply asked past the customer's record", 'mitust = germanVatDue(iso, plz, id) ? "J" : "N";\n', True),
    ("work told past the VAT case", 'e.work = holdsWork(readDocument(document));\n', True),
    ("work asked of the VAT case", 'e.work = documentBillsWork();\n', False),
    ("the category asked", 'text(t, "ram:CategoryCode", veq::vatCategory(inv.vatRate, inv.buyer.country, p, id, r));\n', False),
    ("a rate without a country", 'c.ustzdf = serviceDateRate(arbdatum);\n', False),
    ("a country without a rate", 'party.country = iso.value_or("");\n', False),
    ("a comment", '// mitust "N" for a customer in IKZ "CH"\n', False),
    ("the rate from the mark typed", 'if (xb::alltrim(e.ikzdf) == "CH") e.df["USTZ"] = "0";\n', True),
    ("the VAT rate from the country field", 'b.mwst = land == "AT" ? 20 : 19;\n', True),
    ("the rate from a mark compared with Germany's", 'const double ustz = kz == "D" ? 19 : 0;\n', True),
    ("VAT charged from a mark compared with Germany's", 'c.usteuer = "DE" != kennung ? "N" : "J";\n', True),
    ("the choice set from the country field", 'if (land == "CH") mitust = "N";\n', True),
    ("the choice set from the customer's mark", 'v.o.mitust = d.ikz != "D" ? "N" : "J";\n', True),
    ("the rate from a call comparing with Germany's", 'if (xb::eq(kennung, "DE")) p.ustzdf = 19;\n', True),
    ("the field's rate from the firm's country", 'a.fieldPut("MWST", fieldText(firm, "LAND") == "DE" ? 19 : 0);\n', True),
    ("the choice on the line after the country's condition", 'if (land == "CH")\n    mitust = "N";\n', True),
    ("the rate in the block the country's condition opens", 'if (iso != "DE") {\n    p.ustzdf = 0;\n}\n', True),
    ("the rate past a condition spread over lines", 'if (xb::alltrim(ikz) == "A" ||\n    xb::alltrim(ikz) == "CH")\n    ustz = 0;\n', True),
    ("a new record's rate and mark apart",
     'pers.fieldPut("USTZ", xb::Value(g<FirmSettings>().ustzdf, 1));\npers.fieldPut("IKZ", xb::Value(std::string("D")));\n',
     False),
    ("a layout's fields", '    {"USTZ", \'N\', 4, 1},\n    {"LAND", \'C\', 3, 0},\n', False),
    ("the rate further into the country's block",
     'if (land == "CH") {\n    name = landName(land);\n    if (kurz) {\n        x = 1;\n    }\n    c.ustzdf = 0;\n}\n', True),
    ("the choice in the else of the country's condition",
     'if (kennung == "D") {\n    name = "x";\n} else {\n    mitust = "N";\n}\n', True),
    ("a rate after the country's block",
     'if (land.empty()) {\n    name = landName(land);\n}\nc.ustzdf = serviceDateRate(arbdatum);\n', False),
    ("a rate in a block beside a country's text", 'void f() {\n    const char* t = "{";\n    if (land.empty()) t = "}";\n    c.ustzdf = 19;\n}\n', False),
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
     'v.o.mitust = vatCategory(0, iso, plz, id, false, false) == "E" || iso == "CH" ? "N" : "J";\n'),
    ("the VAT due asked for goods whatever the document bills",
     'const std::string cat = vatCategory(0, iso, plz, id, r, false);\n'),
    ("the reverse charge proposed for work whatever the document bills",
     'v.revchargedf = reverseCharge("", iso, plz, id, true) ? "J" : "N";\n'),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class VatCase(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")

    def test_the_vat_case_decided_past_it_in_other_shapes(self):
        for what, source in PAST_THE_GATE:
            with self.subTest(what):
                code, told = check(source)
                self.assertEqual(code, 1, "not refused: " + source)

    def test_the_vat_cases_own_files_pass(self):
        files = ["src/common/vatcase.cpp", "src/common/vatcase.h", "src/print/vatnote.cpp", "src/print/vatchoice.cpp"]
        code, told = planted.outcome(CHECK + files)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
