#!/usr/bin/env python3
"""scripts/check-job-numbers.sh held against small sources of its own: each way of
writing a job's invoice or credit note number or date, or of deleting or replacing a
job's record, that its header says it refuses is refused past the writer, and the writes
it says it lets pass pass; the tree itself passes."""
import unittest

import planted

CHECK = planted.script("check-job-numbers.sh")

BOUND = "dbf::WorkArea& auftraege = dbf::workspace().select(area::VORDAT);\n"

# what, source, refused
CASES = [
    ("the invoice number written by its name in lower case", "jobs.fieldPut(\"rnr\", xb::Value(nummer));\n", True),
    ("the invoice number written by its position", "jobs.fieldPut(jobs.fieldPos(\"RNR\"), xb::Value(nummer));\n", True),
    ("the invoice number written", "jobs.fieldPut(\"RNR\", xb::Value(nummer));\n", True),
    ("the invoice date written", "job.fieldPut(\"RDAT\", xb::Value(datum));\n", True),
    ("the credit note number written", "vordat.fieldPut(\"GNR\", xb::Value(std::string()));\n", True),
    ("the credit note date written through a pointer", "job->fieldPut(\"GDAT\", xb::Value(xb::Date()));\n", True),
    ("a number written through an area bound by another name", BOUND + "auftraege.fieldPut(\"RNR\", v);\n", True),
    ("a number written through the area named in place",
     "dbf::workspace().area(area::VORDAT).fieldPut(\"RNR\", v);\n", True),
    ("a kind's number field written", "jobs.fieldPut(k.numberField, xb::Value(std::string()));\n", True),
    ("a kind's date field written", "jobs.fieldPut(k.dateField, xb::Value(xb::Date()));\n", True),
    ("the print's number field written", "jobs.fieldPut(b.nummerFeld, v);\n", True),
    ("a number set in a record buffer", "d.rec.set(\"RNR\", \"\");\n", True),
    ("a date set in a record buffer by its name", "d.rec[\"GDAT\"] = xb::Value(xb::Date());\n", True),
    ("a number set in a write-back", "job.set(b.nummerFeld, xb::Value(nummer));\n", True),
    ("the job's record deleted", "jobs.deleteRecord();\n", True),
    ("the job's record deleted through an area bound by another name", BOUND + "auftraege.deleteRecord();\n", True),
    ("the job master zapped", "vordat.zap();\n", True),
    ("the job master filled from elsewhere", "jobs.appendFrom(file);\n", True),
    ("the job master dialog's buffer written", "d.rec.write(jobs);\n", True),
    ("a record put into the job's area", "putRecord(jobs, r);\n", True),
    ("the job's record replaced", "replaceRecord(jobs, archived, true, number);\n", True),
    ("a master record writer given the job's number table",
     "constexpr MasterNumber kJobNumber{area::VORDAT, \"VORGANG\", \"Auftragsnummer\"};\n"
     "const Written w = writeMaster(kJobNumber, r, on);\n", True),
    ("the ledger asked past the writer", "if (behaeltUngebuchtenBeleg(x, jobs, \"H0723\")) continue;\n", True),
    ("a reorganisation repair of the job master that deletes past the writer",
     "TableStep jobs = table(\"VORDAT\", \"stpfad\", jobRepairs());\n"
     "std::vector<Repair> jobRepairs() {\n"
     "    return {{\"Aufträge ohne Kunde gelöscht\", [](dbf::WorkArea& a) { return blank(a, \"PERSNR\"); }}};\n"
     "}\n", True),
    ("a reorganisation repair of the job master that deletes through the writer",
     "TableStep jobs = table(\"VORDAT\", \"stpfad\", jobRepairs());\n"
     "std::vector<Repair> jobRepairs() {\n"
     "    return {jobDeletion(\"Aufträge ohne Kunde gelöscht\", [](dbf::WorkArea& a) { return blank(a, \"PERSNR\"); })};\n"
     "}\n", False),
    ("a reorganisation repair of another table that deletes",
     "TableStep plz = table(\"PLZ\", \"stpfad\", plzRepairs());\n"
     "std::vector<Repair> plzRepairs() {\n"
     "    return {{\"ungültige Postleitzahlen gelöscht\", [](dbf::WorkArea& a) { return !validPostcode(a); }}};\n"
     "}\n", False),
    ("the job's record replaced where the writer is asked",
     "if (!auftragssatzErsetzbar(jobs, \"H1\")) return;\nreplaceRecord(jobs, archived, true, number);\n", False),
    ("a receivable's number written", "ford.fieldPut(\"RNR\", xb::Value(nummer));\n", False),
    ("a booking's date written", "debit.fieldPut(\"RDAT\", ford.fieldGet(\"RDAT\"));\n", False),
    ("a status letter of the job written", "jobs.fieldPut(k.letter, xb::Value(\"N\"));\n", False),
    ("the job's project written", "jobs.fieldPut(\"PROJEKT\", xb::Value(text));\n", False),
    ("the job's number read", "const std::string nr = fieldText(jobs, \"RNR\");\n", False),
    ("a receivable deleted", "ford.deleteRecord();\n", False),
    ("a customer's buffer written", "d.rec.write(customers);\n", False),
    ("a write named in a text", "nbox(wz, wnr, 1, {\"jobs.deleteRecord()\"});\n", False),
    ("a write in a comment", "// jobs.fieldPut(\"RNR\", v) would lose the number\n", False),
    ("the writer's own call", "auftragssatzLoeschen(jobs, \"H0723\");\n", False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class JobNumbers(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")

    def test_the_tree_passes(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
