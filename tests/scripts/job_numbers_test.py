#!/usr/bin/env python3
"""The gates of a job's document numbers (job-number-written, job-record-dropped,
job-record-replaced, job-repairs, job-number-set, job-ledger-asked in scripts/gates.txt)
held against small translation units: each way of writing a job's invoice or credit
note number or date, or of deleting or replacing a job's record, is refused past the
writer however the compiler spells it, and the writes they let pass pass, in the
writer's own file too."""
import unittest

import planted

GATES = ("job-number-written", "job-record-dropped", "job-record-replaced", "job-repairs", "job-number-set",
         "job-ledger-asked")
HEAD = ('#include <functional>\n#include <string>\n#include <vector>\n#include "common/recordbuffer.h"\n'
        '#include "common/workareas.h"\n#include "dbf/workspace.h"\n#include "jobs/jobdocuments.h"\n'
        '#include "jobs/jobnumberwriter.h"\n#include "jobs/unbookednumbers.h"\n#include "maintenance/tablestep.h"\n'
        '#include "print/jobwriteback.h"\n#include "state/areas.h"\n'
        "namespace veq {\n"
        "struct PrintKind { std::string statusFeld, nummerFeld, datumFeld; };\n"
        "struct Dialog { RecordBuffer rec; };\n"
        "struct MasterNumber { int area; const char* field; const char* name; };\n"
        "struct Written { bool ok; };\n"
        "Written writeMaster(const MasterNumber& m, const std::string& r, bool on);\n"
        "void putRecord(dbf::WorkArea& a, const std::string& r);\n"
        "bool replaceRecord(dbf::WorkArea& to, const dbf::WorkArea& from, bool replaces, double number);\n"
        "void writeNumbers(const std::vector<double>& numbers, const std::string& file);\n"
        "void nbox(int wz, int wnr, int n, std::vector<std::string> lines);\n"
        "TableStep table(const std::string& name, const std::string& folder, std::vector<Repair> repairs);\n"
        "Repair jobDeletion(const std::string& what, std::function<bool(dbf::WorkArea&)> applies);\n"
        "bool blank(dbf::WorkArea& a, const char* field);\n"
        "bool validPostcode(dbf::WorkArea& a);\n"
        "dbf::WorkArea& jobsInNumberOrder();\n")
FUNCTION = ("void planted(dbf::WorkArea& jobs, dbf::WorkArea& job, dbf::WorkArea& vordat, dbf::WorkArea& ford,\n"
            "             dbf::WorkArea& debit, dbf::WorkArea& customers, dbf::WorkArea& archived, Dialog& d,\n"
            "             JobWriteBack& back, const DocumentKind& k, const PrintKind& b, xb::Value v,\n"
            "             std::string nummer, xb::Date datum, std::string file, std::string r, std::string text,\n"
            "             double x, double number, int wz, int wnr, const dbf::FieldWritePass& pass) {\n")
END = "}\n"
BOUND = "dbf::WorkArea& auftraege = dbf::workspace().select(area::VORDAT);\n"
STEP = ('TableStep planted() { return table("VORDAT", "stpfad", jobRepairs()); }\n'
        "std::vector<Repair> jobRepairs() {\n    return {")
# Declared at namespace level, not inside the function.
TOP = "top:"

# what, source (statements of a function given the areas and values it names, or after
# "top:" declarations), refused
CASES = [
    ("the invoice number written by its name in lower case", 'jobs.fieldPut("rnr", xb::Value(nummer));\n', True),
    ("the invoice number written by its position", 'jobs.fieldPut(jobs.fieldPos("RNR"), xb::Value(nummer));\n', True),
    ("the invoice number written", 'jobs.fieldPut("RNR", xb::Value(nummer));\n', True),
    ("the invoice date written", 'job.fieldPut("RDAT", xb::Value(datum));\n', True),
    ("the credit note number written", 'vordat.fieldPut("GNR", xb::Value(std::string()));\n', True),
    ("the credit note date written through a pointer",
     '{\n    dbf::WorkArea* job = &vordat;\n    job->fieldPut("GDAT", xb::Value(xb::Date()));\n}\n', True),
    ("a number written through an area bound by another name", BOUND + 'auftraege.fieldPut("RNR", v);\n', True),
    ("a number written through the area named in place", 'dbf::workspace().area(area::VORDAT).fieldPut("RNR", v);\n',
     True),
    ("a kind's number field written", "jobs.fieldPut(k.numberField, xb::Value(std::string()));\n", True),
    ("a kind's date field written", "jobs.fieldPut(k.dateField, xb::Value(xb::Date()));\n", True),
    ("the print's number field written", "jobs.fieldPut(b.nummerFeld, v);\n", True),
    ("a number set in a record buffer", 'd.rec.set("RNR", "");\n', True),
    ("a date set in a record buffer by its name", 'd.rec["GDAT"] = xb::Value(xb::Date());\n', True),
    ("a number set in a write-back", "back.set(b.nummerFeld, xb::Value(nummer));\n", True),
    ("the job's record deleted", "jobs.deleteRecord();\n", True),
    ("the job's record deleted through an area bound by another name", BOUND + "auftraege.deleteRecord();\n", True),
    ("the job master zapped", "vordat.zap();\n", True),
    ("the job master filled from elsewhere", "jobs.appendFrom(file);\n", True),
    ("the job master dialog's buffer written", "d.rec.write(jobs);\n", True),
    ("a record put into the job's area", "putRecord(jobs, r);\n", True),
    ("the job's record replaced", "replaceRecord(jobs, archived, true, number);\n", True),
    ("a master record writer given the job's number table",
     'constexpr MasterNumber kJobNumber{area::VORDAT, "VORGANG", "Auftragsnummer"};\n'
     "const Written w = writeMaster(kJobNumber, r, true);\n", True),
    ("the ledger asked past the writer", 'if (behaeltUngebuchtenBeleg(x, jobs, "H0723")) return;\n', True),
    ("a reorganisation repair of the job master that deletes past the writer",
     TOP + "std::vector<Repair> jobRepairs();\n" + STEP
     + '{"Aufträge ohne Kunde gelöscht", [](dbf::WorkArea& a) { return blank(a, "PERSNR"); }}};\n}\n', True),
    ("a reorganisation repair of the job master that deletes through the writer",
     TOP + "std::vector<Repair> jobRepairs();\n" + STEP
     + 'jobDeletion("Aufträge ohne Kunde gelöscht", [](dbf::WorkArea& a) { return blank(a, "PERSNR"); })};\n}\n',
     False),
    ("a reorganisation repair of another table that deletes",
     TOP + "std::vector<Repair> plzRepairs();\n"
     'TableStep planted() { return table("PLZ", "stpfad", plzRepairs()); }\n'
     "std::vector<Repair> plzRepairs() {\n"
     '    return {{"ungültige Postleitzahlen gelöscht", [](dbf::WorkArea& a) { return !validPostcode(a); }}};\n}\n',
     False),
    ("the job's record replaced where the writer is asked",
     'if (!auftragssatzErsetzbar(jobs, "H1")) return;\nreplaceRecord(jobs, archived, true, number);\n', False),
    ("a receivable's number written", 'ford.fieldPut("RNR", xb::Value(nummer));\n', False),
    ("a booking's date written", 'debit.fieldPut("RDAT", ford.fieldGet("RDAT"));\n', False),
    ("a status letter of the job written", 'jobs.fieldPut(k.letter, xb::Value(std::string("N")));\n', False),
    ("the job's project written", 'jobs.fieldPut("PROJEKT", xb::Value(text));\n', False),
    ("the job's number read", 'const std::string nr = fieldText(jobs, "RNR");\n', False),
    ("a receivable deleted", "ford.deleteRecord();\n", False),
    ("a customer's buffer written", "d.rec.write(customers);\n", False),
    ("a write named in a text", 'nbox(wz, wnr, 1, {"jobs.deleteRecord()"});\n', False),
    ("a write in a comment", '// jobs.fieldPut("RNR", v) would lose the number\n', False),
    ("the writer's own call", 'auftragssatzLoeschen(jobs, "H0723");\n', False),
    # The field pass's gates hold who has the pass (and the engine refuses a guarded field's write without it).
    ("a number written with the field pass a gate gave", 'jobs.fieldPut(pass, "RNR", v);\n', False),
    # What the text check did not see.
    ("the invoice number written through a macro", '#define PUT(area, f) area.fieldPut(f, v)\nPUT(jobs, "RNR");\n',
     True),
    ("the job's record deleted through a macro with its name pasted",
     "#define DROP(a) a##s.deleteRecord()\nDROP(job);\n",
     True),
    ("the ledger asked through a macro", '#define ASK(a) behaeltUngebuchtenBeleg(x, a, "H1")\nif (ASK(jobs)) return;\n',
     True),
    ("the invoice number written by split literals", 'jobs.fieldPut("RN" "R", v);\n', True),
    ("the invoice number written with its blank", 'jobs.fieldPut("RNR ", v);\n', True),
    ("the invoice number written by a constant", 'constexpr const char* kF = "RNR";\njobs.fieldPut(kF, v);\n', True),
    ("the invoice number written by a text made at run time", 'jobs.fieldPut(std::string("R") + "NR", v);\n', True),
    ("the invoice date written on an area bound by a reference to another",
     "dbf::WorkArea& a = jobs;\ndbf::WorkArea& c = a;\nc.fieldPut(\"rdat\", v);\n", True),
    ("a number written on the area opened by its number", 'dbf::workspace().select(7).fieldPut("GNR", v);\n', True),
    ("a number written on the area in number order", 'jobsInNumberOrder().fieldPut("RNR", v);\n', True),
    ("a number written on an area of another name bound in number order",
     'dbf::WorkArea& a = jobsInNumberOrder();\na.fieldPut("GDAT", v);\n', True),
    ("a job's record deleted in a lambda",
     "auto drop = [&] { dbf::workspace().area(area::VORDAT).deleteRecord(); };\ndrop();\n", True),
    ("a number set in a record buffer by a constant",
     'const std::string kF = "GNR";\nd.rec.set(kF, std::string());\n', True),
    ("a date set in a record buffer in lower case", 'd.rec["rdat"] = v;\n', True),
    ("the ledger asked through a pointer", 'auto* ask = &behaeltUngebuchtenBeleg;\nask(x, jobs, "H1", "x");\n', True),
    ("a repair of the job master named in place that deletes past the writer",
     TOP + 'TableStep planted() {\n    return table("VORDAT", "stpfad", '
     '{{"Aufträge ohne Datum gelöscht", [](dbf::WorkArea& a) { return blank(a, "DATUM"); }}});\n}\n', True),
    ("another area called by a name like a job's", 'dbf::WorkArea& jobsArea = ford;\njobsArea.fieldPut("RNR", v);\n',
     False),
    ("a number field's name in a message written into the job",
     'jobs.fieldPut("BEMERKUNG", xb::Value(std::string("RNR fehlt")));\n', False),
    ("a receivable written whole by a writer called with another area",
     "replaceRecord(customers, archived, true, number);\n", False),
    # Honest lines the text check refused.
    ("a list of jobs' numbers called jobs written",
     "{\n    std::vector<double> jobs{1, 2};\n    writeNumbers(jobs, file);\n}\n",
     False),
    ("a list's own table called job given its numbers",
     '{\n    dbf::WorkArea& job = dbf::workspace().select(area::FREE);\n    job.fieldPut("RNR", v);\n}\n', False),
]


def alone(source):
    """A case of declarations of its own, or one that asks the writer: the file asking
    lets every replacement in it."""
    return source.startswith(TOP) or "auftragssatzErsetzbar" in source


def unit(source):
    if source.startswith(TOP):
        return HEAD + source[len(TOP):] + "}\n"
    return HEAD + FUNCTION + source + END + "}\n"


def outcomes(relative, cases=CASES, gates=GATES):
    return planted.gates_cases(relative, cases, HEAD, FUNCTION, END, gates, alone, unit)


class JobNumbers(unittest.TestCase):
    def test_cases(self):
        for what, refused, found, told in outcomes("src/sales/planted.cpp"):
            with self.subTest(what):
                self.assertEqual(found, refused, told)

    def test_the_writer_may(self):
        for what, _, found, told in outcomes("src/jobs/jobnumberwriter.cpp", CASES[:23], GATES[:3] + GATES[4:]):
            with self.subTest(what):
                self.assertFalse(found, told)


if __name__ == "__main__":
    unittest.main()
