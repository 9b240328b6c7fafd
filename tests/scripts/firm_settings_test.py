#!/usr/bin/env python3
"""scripts/check-firm-settings.py held against small sources of its own: each read of a
money setting of the firm tables past its reader is refused; the readers, the editors
that save them, a field of the same name in another table and the other fields of the
firm tables pass."""
import os
import unittest

import planted

CHECK = planted.script("check-firm-settings.py")

# what, where, source, refused
CASES = [
    ("the rounding switch read of its own", "src/print/x.cpp",
     'openSettingsShared(area::FIKONST2, "FIKONST2");\nconst std::string r = fieldText(ws.area(area::FIKONST2), "RUND");\n',
     True),
    ("the VAT rate read in a lambda", "src/finance/x.cpp",
     'readSettings(area::FIKONST1, "FIKONST1", [&ust](dbf::WorkArea& a) { ust = a.fieldGet("USTZ").number(); });\n',
     True),
    ("payment terms read below the open", "src/print/x.cpp",
     'if (!openSettingsShared(area::FIKONST1, "FIKONST1")) return false;\nconst dbf::WorkArea& k1 = ws.area(area::FIKONST1);\n'
     'v.ffz = fieldNumber(k1, "FZ");\nv.sk = fieldNumber(k1, " skmind ");\n', True),
    ("the factor by the table's name in lower case", "src/jobs/x.cpp",
     'f.kg = xb::val(fieldOf(area::FIKONST1, "fikonst1", "KG")).value;\n', True),
    ("the minute price in a macro", "src/masters/x.cpp",
     '#define PRICE(a) fieldNumber(a, "PMIN")\nnetopen("FIKONST1", "S", 0, 0, stpfad);\nprice = PRICE(fiko);\n'
     'x = fieldNumber(fiko, "PMIN");\n', True),
    ("the readers themselves", "src/common/firmsettings.cpp",
     'dbf::WorkArea& a = dbf::workspace().area(area::FIKONST1);\nc.pmin = fieldNumber(a, "PMIN");\n', False),
    ("the editor writing its page", "src/frame/fikoerf.cpp",
     'dbf::WorkArea& a = dbf::workspace().area(area::FIKONST1);\na.fieldPut("USTZ", xb::Value(v.ustzdf, 1));\n', False),
    ("the stored constants taken", "src/print/x.cpp",
     'const std::optional<FirmConstants> firm = storedFirmConstants();\nv.ffz = firm->fz;\n', False),
    ("a customer's VAT rate", "src/print/x.cpp", 'const double ust = fieldNumber(customer, "USTZ");\n', False),
    ("a job's rate after the counter's table is closed", "src/print/x.cpp",
     'openSettingsShared(area::FIKONST1, "FIKONST1");\nzuneu(area::FIKONST1);\nv.ust = fieldNumber(job, "USTZ");\n', False),
    ("a firm table's other field", "src/print/x.cpp",
     'const dbf::WorkArea& k1 = ws.area(area::FIKONST1);\nv.li = fieldText(k1, "LI");\n', False),
    ("a table named KG", "src/exchange/x.cpp",
     'openTable(area::FIKONST1, "FIKONST1");\nfor (auto [a, n] : {std::pair{area::KG, "KG"}}) openTable(a, n);\n', False),
    ("a read far below the table's name", "src/print/x.cpp",
     'netopen("FIKONST1", "S", 0, 0, stpfad);\n' + "x();\n" * 12 + 'v.ust = fieldNumber(job, "USTZ");\n', False),
    ("a comment", "src/print/x.cpp", '// fieldNumber(ws.area(area::FIKONST1), "USTZ")\n', False),
]


def check(where, source):
    """The check's exit code and complaint over one source file `where` holding `source`."""
    return planted.outcome_over(CHECK, {where: source})


class FirmSettings(unittest.TestCase):
    def test_cases(self):
        for what, where, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(where, source), refused, os.path.basename(where) + ":")

    def test_the_programs_sources_pass(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
