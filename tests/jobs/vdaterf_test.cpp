// The job master entry: the number proposal, reserving a new number, the customer and
// main dialogs, the defaults of a new job, cancelling at each window, the counter.
#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

#include "data/backupmark.h"
#include "data/masterset.h"
#include "data/workstation.h"
#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "job_fixture.h"
#include "jobs/vdaterf.h"
#include "os/path.h"
#include "common/numbercarriers.h"
#include "common/printoutnames.h"
#include "support/damagedindex.h"
#include "support/officeusers.h"
#include "support/seekpass.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "os/sysinfo.h"
#include "jobs/vdaterf1.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "state/jobcontext.h"
#include "ui/backend.h"
#include "ui/dialog.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "tables/catalogue.h"

namespace veq {
namespace {

using test::day;
using test::Job;

std::vector<test::Row> customerRows() {
    return {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("MEIER")}, {"ADR1", xb::Value("Meier GmbH")},
             {"USTZ", xb::Value(19.0, 1)}, {"LPVK", xb::Value("J")}, {"SK", xb::Value("N")}},
            {{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("ABEL")}, {"ADR1", xb::Value("Abel KG")}}};
}

class JobEntry : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        test::makeMasterSet(inst.root() / "f", false);
        kindFolders();
        g<FirmSettings>().lkfiko = 48;
        g<FirmSettings>().minschalter = "J";
        g<FirmSettings>().skzeige = "J";
        g<DocumentContext>().pminfiko = 0.8;
        g<Session>().arbdatum = day(10, 3, 2024);
        firm("J", "10000", 10004);
        setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}, {10006, "2", "ABEL", "Bad", day(2, 2, 2024)}});
    }
    void firm(const char* v708, const char* v814, double vnr) {
        test::makeCatalogueTable(stamm, "FIKONST7",
                                 {{{"V708", xb::Value(v708)}, {"V814", xb::Value(v814)}, {"V706", xb::Value("N")},
                                   {"V700", xb::Value("00")}}});
        test::makeCatalogueTable(stamm, "FIKONST1", {{{"VNR", xb::Value(vnr, 0)}, {"KG", xb::Value(1.25, 2)}}});
        test::makeCatalogueTable(stamm, "FIKONST2", {{{"FIKO9", xb::Value("J")}}});
    }
    void setJobs(const std::vector<Job>& jobs) {
        ws.closeAll();
        makeJobs(jobs, customerRows());
    }
    // The job's record as another reader sees it; empty when there is none.
    test::Row record(int nr) {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        a.open((stamm / "vordat.dbf").string(), "V", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (a.deleted() || a.fieldGet("VORGANG").number() != nr) continue;
            test::Row r;
            for (int p = 1; p <= a.fieldCount(); ++p) r[a.fieldName(p)] = a.fieldGet(p);
            return r;
        }
        return {};
    }
    // Marks record `recno` of the archive's job master deleted, as a take-out that
    // deletes in the archive leaves it.
    void deleteArchived(std::size_t recno) {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        a.open((inst.folder("ARCHIV/STAMM") / "avordat.dbf").string(), "AV", dbf::OpenMode::Exclusive);
        a.goTo(static_cast<std::uint32_t>(recno));
        a.deleteRecord();
        a.close();
    }
    static std::string text(const test::Row& r, const char* field) { return xb::rtrim(r.at(field).text()); }
    // A file `name` in the installation's folder `folder`, as a printout leaves it.
    void printout(const char* folder, const char* name) {
        std::filesystem::create_directories(inst.folder(folder));
        std::ofstream(inst.folder(folder) / name) << "%PDF-1.4\n";
    }
    // The fitters' hours of the installation's fitter folder, made anew with `rows`.
    void fitterHours(const std::vector<test::Row>& rows) {
        std::filesystem::create_directories(inst.folder("MONTAGE"));
        testsupport::makeTableByName(inst.folder("MONTAGE") / "monteur.dbf", test::fitterHoursStructure(), rows);
    }
    ui::headless::DialogExpectation& numberWindow() { return script.dialog("H0700"); }
    ui::headless::DialogExpectation& customerWindow() { return script.dialog("H0702"); }
    ui::headless::DialogExpectation& mainWindow() { return script.dialog("H0703"); }
    // The document editor, open on the job list of job `nr` without the opener's job
    // dialog; closed again at once.
    void editorOn(int nr) {
        script.dialog("Bearbeitung des gewünschten Auftrags")
            .check([this, nr](ui::Dialog&) {
                EXPECT_EQ(ws.area(area::DOCUMENT).alias(), "V" + std::to_string(nr));
                EXPECT_EQ(g<Session>().nummerdf, nr);
                EXPECT_TRUE(g<DocumentContext>().fcopy);
            })
            .key(ui::key::Esc);
    }
};

TEST_F(JobEntry, ProposesTheFirstFreeNumber) {
    const struct {
        const char* what;
        const char* v708;
        const char* v814;
        double vnr;
        std::vector<int> jobs;
        std::vector<int> archived;  // jobs in the archive, gone from VORDAT
        double proposal;
    } cases[] = {
        {"counter over taken numbers", "J", "10000", 10004, {10005, 10006}, {}, 10007},
        {"start number at a gap", "N", "10000", 0, {10000, 10001, 10002, 10004}, {}, 10003},
        {"start number free", "N", "12000", 0, {10000, 10001}, {}, 12000},
        {"counter reaching the last number", "J", "10000", 99997, {99998, 99999}, {}, 0},
        {"start number blank", "N", "", 0, {}, {}, 10000},
        {"counter that never moved", "J", "", 0, {10000}, {}, 10001},
        {"counter lowered below archived jobs", "J", "10000", 10004, {10005}, {10006, 10007}, 10008},
        {"start number over an archived gap", "N", "10000", 0, {10000, 10002}, {10001}, 10003},
        {"archived and deleted from the archive", "N", "10000", 0, {10000}, {-10001}, 10001},
    };
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Job> jobs;
        for (int nr : c.jobs) jobs.push_back({nr, "1", "MEIER", "", day(1, 2, 2024)});
        std::vector<test::Row> archived;
        for (int nr : c.archived) archived.push_back(test::jobRow({std::abs(nr), "1", "MEIER", "", day(1, 2, 2024)}));
        test::makeCatalogueTable(inst.folder("ARCHIV/STAMM"), "AVORDAT", archived);
        for (std::size_t n = 0; n < c.archived.size(); ++n)
            if (c.archived[n] < 0) deleteArchived(n + 1);
        setJobs(jobs);
        firm(c.v708, c.v814, c.vnr);
        if (c.proposal == 0) script.message("H0700");
        numberWindow().check([&](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, c.proposal); }).key(ui::key::Esc);
        vdaterf9();
        script.verify();
        EXPECT_EQ(counter(), c.vnr);
    }
}

// A number an archived job carries is refused when typed, as the proposal skips it: the
// job comes back under it when it is taken out.
TEST_F(JobEntry, ATypedNumberOfAnArchivedJobIsRefused) {
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    test::makeCatalogueTable(inst.folder("ARCHIV/STAMM"), "AVORDAT",
                             {test::jobRow({10001, "1", "MEIER", "", day(1, 2, 2024)})});
    numberWindow().type("vordf", "10001").press("OK");
    auto& refused = script.message("H07-99");
    vdaterf9();
    script.verify();
    EXPECT_EQ(refused.lines().at(1), "Die Auftragsnummer 10001 gehört einem archivierten Auftrag");
    EXPECT_TRUE(record(10001).empty()) << "not reserved";
    EXPECT_EQ(counter(), 10004);
}

// A job the job master's index does not find under its number (its entry under another
// job's number, in the middle of the table, where a shared open's look does not meet it)
// is still on file: the number typed is refused naming the damaged index, no second job
// of that number is made and the counter stays.
TEST_F(JobEntry, AJobTheIndexMissesIsNotMadeASecondTime) {
    std::vector<Job> jobs;
    for (int nr = 10005; nr <= 10016; ++nr) jobs.push_back({nr, "1", "MEIER", "Dach", day(1, 2, 2024)});
    setJobs(jobs);
    ws.closeAll();
    testsupport::fileEntryUnder(os::native(g<Folders>().stpfad + "VORDAT.NTX"), 6, 5);  // job 10010 under 10009
    openMasters();
    numberWindow().type("vordf", "10010").press("OK");
    auto& refused = script.message("H07-99");
    vdaterf9();
    script.verify();
    ASSERT_GE(refused.lines().size(), 2u);
    EXPECT_EQ(refused.lines()[1], "Die Auftragsnummer 10010 steht in VORDAT.DBF, der Index VORDAT.NTX findet sie nicht: "
                                  "der Index ist beschädigt");
    dbf::Workspace other;
    dbf::WorkArea& a = other.select(1);
    a.open((stamm / "vordat.dbf").string(), "V", dbf::OpenMode::ReadOnly);
    int found = 0;
    for (a.goTop(); !a.eof(); a.skip(1)) found += !a.deleted() && a.fieldGet("VORGANG").number() == 10010;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(a.recCount(), 12u);
    EXPECT_EQ(counter(), 10004);
}

// Each table of the catalogue that carries a job's number with its index files damaged:
// job 10105's record, in the middle of the table where a shared open's look does not meet
// it, filed under its neighbour's key (the count kept). The table still carries 10105, and
// the proposal passes it.
TEST_F(JobEntry, TheProposalPassesANumberACarrierHoldsThatItsIndexMisses) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    std::vector<std::string> asked;
    for (const NumberCarrier& c : numberCarriers()) {
        const TableDef* def = findTable(c.table, c.folder);
        if (c.kind != NumberKind::Job || !def || def->indexes.empty() || def->layout.empty()) continue;
        SCOPED_TRACE(c.table);
        asked.push_back(c.table);
        const std::filesystem::path dir = os::native(folderOf(c.folder));
        const dbf::Structure s = *layoutStructure(def->layout, 40);
        const auto field = std::find_if(s.begin(), s.end(), [&c](const dbf::FieldDef& f) { return f.name == c.field; });
        ASSERT_NE(field, s.end());
        std::vector<test::Row> rows;
        for (int nr = 10100; nr < 10112; ++nr)
            rows.push_back({{c.field, field->type == 'N' ? xb::Value(nr, 0) : xb::Value(std::to_string(nr))}});
        const std::vector<testsupport::IndexFile> indexes = test::catalogueIndexFiles(*def);
        ws.closeAll();
        testsupport::makeTableByName(dir / (xb::lower(c.table) + ".dbf"), s, rows, indexes);
        for (const testsupport::IndexFile& ix : indexes) testsupport::fileEntryUnder((dir / ix.file).string(), 6, 5);
        openMasters();
        EXPECT_EQ(firstFreeJobNumber(10100).value_or(0), 10112);
        ws.closeAll();
        std::filesystem::remove(dir / (xb::lower(c.table) + ".dbf"));
        for (const testsupport::IndexFile& ix : indexes) std::filesystem::remove(dir / ix.file);
    }
    for (const char* table : {"AVORDAT", "TEILZAHL", "DEBIT", "AUFMEMO"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), table), asked.end()) << table << " not asked";
}

// A job deleted from the job master leaves its number on what still carries it: a
// receivable, a booking, a payment on account, a job note, a document or measurement in
// the archive, a measurement left behind, a printout named after the job. The proposal
// passes such a number, and a typed one is refused naming what carries it: the new job
// would show the old one's notes and measurements and take over its receivables. An
// invoice or credit note printed under its own number 10007 carries no job number.
TEST_F(JobEntry, ANumberSomethingStillCarriesIsNeverGivenAgain) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    const std::filesystem::path veq = os::native(g<Folders>().veqpfad);
    struct Case {
        std::string what;
        std::function<void()> make;
        std::string carrier;
    };
    std::vector<Case> cases = {
        {"a receivable", [&] { test::makeCatalogueTable(inst.folder("FAKT"), "FORD", {{{"VORGANG", xb::Value("10007")}, {"RNR", xb::Value("10000")}}}); },
         "einer Forderung"},
        {"a booking", [&] { test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", {{{"VORGANG", xb::Value("10007")}}}); },
         "einer Buchung"},
        {"a payment on account", [&] { test::makeCatalogueTable(veq, "TEILZAHL", {{{"VORGANG", xb::Value("10007")}}}); },
         "einer Anzahlung"},
        {"a job note", [&] { test::makeCatalogueTable(stamm, "AUFMEMO", {{{"AUFNR", xb::Value("10007")}}}); },
         "einer Auftragsnotiz"},
        {"a fitter's hours", [&] { fitterHours({{{"VORGANG", xb::Value("10007")}, {"MONTNAME", xb::Value("M1")}}}); },
         "einer Monteurstundenbuchung"},
        {"an archived document table", [&] { document("ARCHIV/REC", "R", 10007); },
         "einer archivierten Auftragsdatei"},
        {"an archived measurement table", [&] { document("ARCHIV/AUFMASS", "M", 10007); },
         "einer archivierten Auftragsdatei"},
        {"a measurement table left behind", [&] { document("AUFMASS", "M", 10007); },
         "einer Aufmaßdatei eines gelöschten Auftrags"},
        {"a job list left in its folder", [&] { document("VORGANG", "V", 10007); }, "der Auftragsdatei V10007.DBF"},
        {"an invoice's document left in its folder", [&] { document("RECHNUNG", "R", 10007); },
         "der Auftragsdatei R10007.DBF"},
        {"a bill of quantities left in its folder", [&] { document("LV", "L", 10007); },
         "der Auftragsdatei L10007.DBF"},
        {"a credit note's document left in its folder", [&] { document("GUTSCHR", "G", 10007); },
         "der Auftragsdatei G10007.DBF"},
        {"a printed offer", [&] { printout("PDF", "A10007.PDF"); }, "dem gedruckten Beleg A10007.PDF"},
        {"a mailed bill of quantities, the first of its printouts by name",
         [&] {
             printout("MAIL", "LVK10007.pdf");
             printout("MAIL", "LV10007.PDF");
         },
         "dem gedruckten Beleg LV10007.PDF"},
        {"the bid sent for the job's offer", [&] { printout("GAEB", (bidExchangeName("A10007") + ".d84").c_str()); },
         "der GAEB-Datei A10007.D84"},
    };
    // Each kind of printout named after its job, as the one function names it, with and
    // without a supplier's code, in the PDF and the mail folder in turn. The job lists
    // of invoices and credit notes share the names of those printed under their own
    // numbers (placed below in every case).
    for (const JobPrintout kind : kJobPrintouts) {
        if (kind == JobPrintout::JobListR || kind == JobPrintout::JobListG) continue;
        // A job's analysis names its document kind where others name a supplier.
        const std::vector<std::string> tails =
            kind == JobPrintout::Analysis ? std::vector<std::string>{"V"} : std::vector<std::string>{"", "GR"};
        for (const std::string& supplier : tails) {
            const std::string name = jobPrintoutName(kind, "10007", supplier) + ".PDF";
            if (std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.what == name; })) continue;
            const char* folder = cases.size() % 2 ? "PDF" : "MAIL";
            cases.push_back({name, [this, folder, name] { printout(folder, name.c_str()); },
                             "dem gedruckten Beleg " + xb::upper(name)});
        }
    }
    g<Folders>().masspfad = inst.driveFolder("AUFMASS");
    g<Folders>().gaebpfad = inst.driveFolder("GAEB");
    g<Folders>().montpfad = inst.driveFolder("MONTAGE");
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"FORD", "DEBIT"}) test::makeCatalogueTable(inst.folder("FAKT"), t, {});
        test::makeCatalogueTable(veq, "TEILZAHL", {});
        test::makeCatalogueTable(stamm, "AUFMEMO", {});
        fitterHours({});
        for (const char* folder : {"ARCHIV", "AUFMASS", "PDF", "MAIL", "GAEB", "VORGANG", "RECHNUNG", "LV", "GUTSCHR"})
            std::filesystem::remove_all(inst.folder(folder));
        for (const char* folder : {"AUFMASS", "PDF", "MAIL", "VORGANG", "RECHNUNG", "LV", "GUTSCHR"})
            std::filesystem::create_directories(inst.folder(folder));
        // Printouts named by their own numbers, which no job number is.
        printout("PDF", "R10007.PDF");
        printout("PDF", "G10007.PDF");
        printout("PDF", "A10007.TXT");
        printout("MAIL", "A010007.PDF");
        printout("MAIL", "MB10007-.PDF");
        printout("MAIL", "X10007.PDF");
        c.make();
        setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}, {10006, "2", "ABEL", "Bad", day(2, 2, 2024)}});
        firm("J", "10000", 10004);
        numberWindow().check([&](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, 10008); }).key(ui::key::Esc);
        vdaterf9();
        script.verify();
        numberWindow().type("vordf", "10007").press("OK");
        auto& refused = script.message("H07-99");
        vdaterf9();
        script.verify();
        EXPECT_EQ(refused.lines().at(1), "Die Auftragsnummer 10007 gehört " + c.carrier);
        EXPECT_TRUE(record(10007).empty()) << "not reserved";
    }
}

// The invoicing program's payments (FORDZAHL) keep a job's down payments under its
// customer and job number after the job and its receivable are gone; the final invoice
// of a job deducts the down payments they hold for its customer and number. A new job
// 10007 of MEIER under the number would be offered the old job's 500.00 as paid.
TEST_F(JobEntry, ANumberTheInvoicingsPaymentsCarryIsNeverGivenAgain) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    const dbf::Structure s = {{"PERSNR", 'C', 5, 0}, {"VORGANG", 'C', 5, 0}, {"ZAHLART", 'C', 2, 0}, {"BETRAG", 'N', 12, 2}};
    testsupport::makeTableByName(inst.folder("FAKT") / "FORDZAHL.DBF", s,
                                 {{{"PERSNR", xb::Value("1")}, {"VORGANG", xb::Value("10007")},
                                   {"ZAHLART", xb::Value("AZ")}, {"BETRAG", xb::Value(500.0, 2)}}},
                                 {{"FORDZAHL.NTX", "PERSNR+VORGANG"}});
    for (const char* t : {"FORD", "DEBIT"}) test::makeCatalogueTable(inst.folder("FAKT"), t, {});
    setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}, {10006, "2", "ABEL", "Bad", day(2, 2, 2024)}});
    firm("J", "10000", 10004);
    numberWindow().check([&](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, 10008); }).key(ui::key::Esc);
    vdaterf9();
    script.verify();
}

// The proposal looks each number up by its index and by the names of its printouts, and
// past a few hundred numbers reads everything whole: a printout under a name in another
// case or with a supplier's code, a GAEB file of any kind, a receivable (no index on the
// job) and an archive passed over for hundreds of numbers each hold their number back.
TEST_F(JobEntry, TheProposalPassesEveryCarrierItLooksUpOrReadsWhole) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    g<Folders>().gaebpfad = inst.driveFolder("GAEB");
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    const auto archive = [&](int from, int to) {
        std::vector<test::Row> rows;
        for (int nr = from; nr <= to; ++nr) rows.push_back(test::jobRow({nr, "1", "MEIER", "", day(1, 2, 2024)}));
        test::makeCatalogueTable(inst.folder("ARCHIV/STAMM"), "AVORDAT", rows);
    };
    const struct {
        const char* what;
        std::function<void()> make;
        double proposal;
    } cases[] = {
        {"a material order in small letters", [&] { printout("MAIL", "mb10005-gr.pdf"); }, 10006},
        {"an analysis in mixed case", [&] { printout("PDF", "Analyse_Auftrag_A10005.Pdf"); }, 10006},
        {"a bid of the job's bill of quantities", [&] { printout("GAEB", "l10005.x83"); }, 10006},
        {"a receivable", [&] { test::makeCatalogueTable(inst.folder("FAKT"), "FORD", {{{"VORGANG", xb::Value("10005")}}}); },
         10006},
        {"archived jobs past the looks, then a printout",
         [&] {
             archive(10005, 10400);
             printout("PDF", "A10401.PDF");
         },
         10402},
        {"archived jobs past the looks, then a receivable",
         [&] {
             archive(10005, 10400);
             test::makeCatalogueTable(inst.folder("FAKT"), "FORD", {{{"VORGANG", xb::Value("10401")}}});
         },
         10402},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"PDF", "MAIL", "GAEB"}) {
            std::filesystem::remove_all(inst.folder(folder));
            std::filesystem::create_directories(inst.folder(folder));
        }
        test::makeCatalogueTable(inst.folder("FAKT"), "FORD", {});
        archive(1, 0);
        c.make();
        setJobs({});
        firm("J", "10000", 10004);
        numberWindow().check([&](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, c.proposal); }).key(ui::key::Esc);
        vdaterf9();
        script.verify();
    }
}

// A table that carries job numbers, held alone by another workstation's master backup
// while it copies it: the entry waits a moment, then names the table and the backup, and
// the user waits on (the question comes again while it stays held) or leaves with ESC;
// no number is given meanwhile. Without a running backup the holder is named as another
// application; a damaged table is named with the repair to run.
TEST_F(JobEntry, ACarrierTableHeldByABackupIsNamedAndWaitedFor) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    for (const char* t : {"FORD", "DEBIT"}) test::makeCatalogueTable(inst.folder("FAKT"), t, {});
    const std::string ford = os::native(g<Folders>().faktpfad + "FORD.DBF");
    const std::string station = os::computerName().empty() ? "?" : os::computerName();
    const struct {
        const char* what;
        bool backup;
        std::vector<bool> answers;  // to each question: wait on
        std::string holder;
    } cases[] = {
        {"the master backup, left at once", true, {false}, "ist gerade von der Stammdatensicherung an Arbeitsplatz " + station + " allein geöffnet"},
        {"the master backup, waited for once", true, {true, false}, "ist gerade von der Stammdatensicherung an Arbeitsplatz " + station + " allein geöffnet"},
        {"another application", false, {false}, "ist gerade von einer anderen Anwendung im Netz allein geöffnet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws.closeAll();
        test::OtherWorkstation backup([ford, withMark = c.backup] {
            static std::unique_ptr<BackupMark> mark;
            if (withMark) mark = std::make_unique<BackupMark>("Stammdatensicherung");
            static std::unique_ptr<dbf::Table> t;
            t = dbf::Table::tryOpen(ford, dbf::OpenMode::Exclusive);
            return t != nullptr;
        });
        ASSERT_TRUE(backup.held());
        setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}});
        std::vector<ui::headless::MessageExpectation*> asked;
        for (bool waits : c.answers) asked.push_back(&script.message("H07-98").answer(waits));
        vdaterf9();
        script.verify();
        for (const auto* m : asked) {
            ASSERT_GE(m->lines().size(), 4u);
            EXPECT_EQ(m->lines().at(1), "Die Auftragsnummern sind nicht zu prüfen: F:\\FAKT\\FORD.DBF");
            EXPECT_EQ(m->lines().at(2), c.holder);
            EXPECT_EQ(m->lines().at(3), "Abwarten oder Ende mit ESC");
        }
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_TRUE(record(10006).empty()) << "no number given";
        EXPECT_EQ(counter(), 10004);
    }
    // Damaged: its header cut.
    ws.closeAll();
    std::filesystem::resize_file(ford, 10);
    setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}});
    auto& damaged = script.message("H07-98");
    vdaterf9();
    script.verify();
    EXPECT_EQ(damaged.lines().at(1), "Die Auftragsnummern sind nicht zu prüfen: F:\\FAKT\\FORD.DBF ist beschädigt");
    EXPECT_EQ(damaged.lines().at(3), "Bitte die Reorganisation aufrufen");
}

// The backups' mark file turned into a colleague's own, writable by everybody, while a
// backup there holds the table: it names no backup (anybody could have written its note),
// the user is told the file is refused, with its owner and the command that mends it, and
// the holder is named as another application.
TEST_F(JobEntry, ABackupMarkFileWiderThanItsFolderAllowsNamesNoBackup) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    for (const char* t : {"FORD", "DEBIT"}) test::makeCatalogueTable(inst.folder("FAKT"), t, {});
    const std::string ford = os::native(g<Folders>().faktpfad + "FORD.DBF");
    const std::string mark = os::native(g<Folders>().stpfad + "SICHLAUF.LCK");
    ws.closeAll();
    test::OtherWorkstation backup([ford, mark] {
        static const BackupMark running("Stammdatensicherung");
        if (::chown(mark.c_str(), testsupport::kUserA.uid, static_cast<gid_t>(-1)) != 0 || ::chmod(mark.c_str(), 0666) != 0)
            return false;
        static std::unique_ptr<dbf::Table> t;
        t = dbf::Table::tryOpen(ford, dbf::OpenMode::Exclusive);
        return t != nullptr;
    });
    ASSERT_TRUE(backup.held());
    setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}});
    auto& refused = script.message("H07-98");
    auto& asked = script.message("H07-98").answer(false);
    vdaterf9();
    script.verify();
    ASSERT_GE(refused.lines().size(), 4u);
    EXPECT_EQ(refused.lines().at(1), "Die Datei " + os::systemName(mark) +
                                         " lässt sich nicht öffnen: sie ist weiter freigegeben (666), als ihr Ordner erlaubt");
    EXPECT_EQ(refused.lines().at(2).rfind("Sie gehört dem Benutzer " + testsupport::loginOf(testsupport::kUserA.uid), 0), 0u)
        << refused.lines().at(2);
    EXPECT_EQ(refused.lines().back(), "Ob an einem anderen Arbeitsplatz eine Datensicherung läuft, ist nicht zu sehen");
    ASSERT_GE(asked.lines().size(), 3u);
    EXPECT_EQ(asked.lines().at(2), "ist gerade von einer anderen Anwendung im Netz allein geöffnet");
    EXPECT_TRUE(record(10006).empty()) << "no number given";
}

// The user waits: once the backup let go, the entry goes on with the proposal.
TEST_F(JobEntry, AnEntryThatWaitedForABackupGoesOnOnceItEnds) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    for (const char* t : {"FORD", "DEBIT"}) test::makeCatalogueTable(inst.folder("FAKT"), t, {});
    const std::string ford = os::native(g<Folders>().faktpfad + "FORD.DBF");
    ws.closeAll();
    auto backup = std::make_unique<test::OtherWorkstation>([ford] {
        static const BackupMark mark("Stammdatensicherung");
        static std::unique_ptr<dbf::Table> t;
        t = dbf::Table::tryOpen(ford, dbf::OpenMode::Exclusive);
        return t != nullptr;
    });
    ASSERT_TRUE(backup->held());
    setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}, {10006, "2", "ABEL", "Bad", day(2, 2, 2024)}});
    script.message("H07-98").check([&backup] { backup.reset(); }).answer(true);
    numberWindow().check([&](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, 10007); }).key(ui::key::Esc);
    vdaterf9();
    script.verify();
}

// Every table that carries job numbers, held alone a moment by a colleague (a pack, a
// backup, an open of it alone) just as the entry claims its number, the proposed one or
// one typed: the claim waits for it outside the job table's change, appending nothing
// meanwhile, and once it is let go takes the number, passing the one the table carries;
// never "Keine freie Auftragsnummer", nor the number refused as the held table's.
TEST_F(JobEntry, ACarrierTableAColleagueHoldsAtTheClaimIsWaitedFor) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    g<Folders>().montpfad = inst.driveFolder("MONTAGE");
    const std::filesystem::path veq = os::native(g<Folders>().veqpfad);
    const std::vector<test::Row> carries10007 = {{{"VORGANG", xb::Value("10007")}}};
    const struct {
        const char* table;
        std::filesystem::path file;
        std::function<void()> make;  // the table, carrying 10007
    } tables[] = {
        {"AVORDAT", test::catalogueFile(inst.folder("ARCHIV/STAMM"), "AVORDAT"),
         [&] { test::makeCatalogueTable(inst.folder("ARCHIV/STAMM"), "AVORDAT", {test::jobRow({10007, "1", "MEIER", "", day(1, 2, 2024)})}); }},
        {"TEILZAHL", test::catalogueFile(veq, "TEILZAHL"), [&] { test::makeCatalogueTable(veq, "TEILZAHL", carries10007); }},
        {"FORD", test::catalogueFile(inst.folder("FAKT"), "FORD"),
         [&] { test::makeCatalogueTable(inst.folder("FAKT"), "FORD", carries10007); }},
        {"FORDZAHL", inst.folder("FAKT") / "FORDZAHL.DBF",
         [&] {
             testsupport::makeTableByName(inst.folder("FAKT") / "FORDZAHL.DBF",
                                          {{"PERSNR", 'C', 5, 0}, {"VORGANG", 'C', 5, 0}, {"BETRAG", 'N', 12, 2}},
                                          {{{"PERSNR", xb::Value("1")}, {"VORGANG", xb::Value("10007")}}},
                                          {{"FORDZAHL.NTX", "PERSNR+VORGANG"}});
         }},
        {"DEBIT", test::catalogueFile(inst.folder("FAKT"), "DEBIT"),
         [&] { test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", carries10007); }},
        {"AUFMEMO", test::catalogueFile(stamm, "AUFMEMO"),
         [&] { test::makeCatalogueTable(stamm, "AUFMEMO", {{{"AUFNR", xb::Value("10007")}}}); }},
        {"MONTEUR", inst.folder("MONTAGE") / "monteur.dbf", [&] { fitterHours(carries10007); }},
    };
    const struct {
        const char* what;
        const char* typed;  // nothing: the proposal
        int job;
    } claims[] = {{"the proposal", nullptr, 10008}, {"a number typed", "10010", 10010}};
    const auto inAChange = [this] {
        return dbf::FileHandle::open((stamm / "vordat.dbf").string(), false).lockedElsewhere(dbf::region::change, 1);
    };
    for (const auto& t : tables) {
        for (const auto& c : claims) {
            SCOPED_TRACE(std::string(t.table) + ", " + c.what);
            t.make();
            setJobs({{10005, "1", "MEIER", "Dach", day(1, 2, 2024)}, {10006, "2", "ABEL", "Bad", day(2, 2, 2024)}});
            firm("J", "10000", 10004);
            std::unique_ptr<test::OtherWorkstation> colleague;
            auto& number = numberWindow().check([&](ui::Dialog&) {
                EXPECT_EQ(g<JobContext>().vordf, 10008);
                colleague = std::make_unique<test::OtherWorkstation>(
                    test::OtherWorkstation::opens(t.file.string(), dbf::OpenMode::Exclusive));
                EXPECT_TRUE(colleague->held());
            });
            if (c.typed) number.type("vordf", c.typed);
            number.press("OK");
            script.message("H07-98")
                .check([&] {
                    EXPECT_TRUE(record(c.job).empty()) << "nothing appended while it is held";
                    EXPECT_FALSE(inAChange()) << "the wait stands outside the job table's change";
                    colleague.reset();
                })
                .answer(true);
            customerWindow()
                .check([&](ui::Dialog&) {
                    EXPECT_EQ(g<JobContext>().reserved, c.job);
                    EXPECT_FALSE(record(c.job).empty());
                })
                .key(ui::key::Esc);
            vdaterf9();
            script.verify();
            EXPECT_TRUE(record(c.job).empty()) << "left, the number is free again";
            EXPECT_EQ(counter(), 10004);
            ws.closeAll();
            std::filesystem::remove(t.file);
        }
    }
}

TEST_F(JobEntry, ANewJobTakesItsCustomerAndTheDefaults) {
    numberWindow().press("OK");
    customerWindow().type("persnrsuch", "1").press("OK");
    mainWindow().check([&](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("MEIER"), std::string::npos);
    }).press("OK");
    editorOn(10007);
    vdaterf9();
    script.verify();
    EXPECT_FALSE(g<DocumentContext>().fcopy);
    EXPECT_EQ(counter(), 10007);
    const test::Row r = record(10007);
    ASSERT_FALSE(r.empty());
    const struct {
        const char* field;
        const char* want;
    } texts[] = {{"PERSNR", "1"}, {"KURZNAME", "MEIER"}, {"V", "J"},      {"A", "N"},   {"R", "N"},
                 {"VNR", "V-10007"}, {"ANR", "A-10007"}, {"EF", "N"},   {"AMINS", "J"}, {"MITBILD", "N"},
                 {"WAEHRUNG", "EUR"}, {"LPVK", "J"},    {"SK", "N"}};
    for (const auto& t : texts) EXPECT_EQ(text(r, t.field), t.want) << t.field;
    EXPECT_EQ(r.at("USTZ").number(), 19);
    EXPECT_EQ(r.at("KG").number(), 1.25);
    EXPECT_EQ(r.at("LKFIKO").number(), 48);
    EXPECT_EQ(r.at("PMIN").number(), 0.8);
    EXPECT_EQ(r.at("VDAT").date(), day(10, 3, 2024));
    EXPECT_EQ(r.at("DATUM").date(), day(10, 3, 2024));
    EXPECT_TRUE(std::filesystem::exists(inst.folder("VORGANG") / "V10007.DBF"));
}

// The proposal is taken by other workstations while the number window stands, with the
// numbers after it taken or archived: the confirmed proposal becomes a new job under the
// next free number, and the others' jobs are left alone; with none left the entry ends
// with the message. A number typed over the proposal still opens the job it names.
TEST_F(JobEntry, AProposalTakenMeanwhileMovesOnToTheNextFreeNumber) {
    const struct {
        const char* what;
        double vnr;
        std::vector<int> takenMeanwhile, archived;
        int job;  // 0: none free
    } cases[] = {
        {"the proposal and the next taken", 10006, {10007, 10008}, {}, 10009},
        {"the next archived", 10010, {10011}, {10012}, 10013},
        {"none left", 99997, {99998, 99999}, {}, 0},
    };
    const std::string jobs = (stamm / "vordat.dbf").string();
    // The other workstation keeps every order of the job master, as the program does.
    std::vector<std::string> indexes;
    for (const std::string& file : openIndexFiles(*findTable("VORDAT"), "VORDAT"))
        indexes.push_back(dbf::findFile((stamm / (file + ".ntx")).string()));
    g<Folders>().avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<test::Row> archived;
        for (int nr : c.archived) archived.push_back(test::jobRow({nr, "1", "MEIER", "", day(1, 2, 2024)}));
        test::makeCatalogueTable(inst.folder("ARCHIV/STAMM"), "AVORDAT", archived);
        setJobs({});
        firm("J", "10000", c.vnr);
        numberWindow().check([&](ui::Dialog&) {
            EXPECT_EQ(g<JobContext>().vordf, c.takenMeanwhile.front());
            test::OtherWorkstation other([jobs, indexes, taken = c.takenMeanwhile] {
                dbf::Workspace w;
                dbf::WorkArea& a = w.select(1);
                a.open(jobs, "VORDAT");
                for (const std::string& index : indexes) a.addIndex(index);
                for (int job : taken) {
                    if (!a.appendBlank()) return false;
                    a.fieldPut("VORGANG", xb::Value(job, 0));
                    a.fieldPut("PERSNR", xb::Value("2"));
                    a.fieldPut("PROJEKT", xb::Value("Anderer Platz"));
                    a.unlock();
                }
                return true;
            });
            EXPECT_TRUE(other.held());
        }).press("OK");
        if (c.job == 0) {
            auto& none = script.message("H0700");
            vdaterf9();
            script.verify();
            EXPECT_EQ(none.lines().at(1), "Keine freie Auftragsnummer");
            EXPECT_EQ(counter(), c.vnr);
            continue;
        }
        customerWindow().type("persnrsuch", "1").press("OK");
        mainWindow().press("OK");
        editorOn(c.job);
        vdaterf9();
        script.verify();
        for (int job : c.takenMeanwhile) EXPECT_EQ(text(record(job), "PROJEKT"), "Anderer Platz");
        EXPECT_EQ(text(record(c.job), "PERSNR"), "1");
        EXPECT_EQ(counter(), c.job);
    }
}

TEST_F(JobEntry, ACustomerWithoutDefaultsGetsTheFirmsAndAnEuroBecomesEur) {
    numberWindow().press("OK");
    customerWindow().type("persnrsuch", "2").press("OK");
    mainWindow().type("WAEHRUNG", "euro").press("OK");
    editorOn(10007);
    vdaterf9();
    script.verify();
    const test::Row r = record(10007);
    EXPECT_EQ(text(r, "LPVK"), "N");  // V706
    EXPECT_EQ(text(r, "SK"), "J");    // skzeige
    EXPECT_EQ(text(r, "WAEHRUNG"), "EUR");
    EXPECT_EQ(r.at("USTZ").number(), 0);
}

TEST_F(JobEntry, ATextInTheCustomerFieldGoesToTheCustomerSearch) {
    ActionTable saved = actionTable();
    std::string asked;
    registerAction("kdsuchn(persnrsuch,\"Q\",.F.)", [&] {
        asked = g<DialogState>().persnrsuch.text();
        g<Session>().persnrdf = 2;
    });
    numberWindow().press("OK");
    customerWindow().type("persnrsuch", "abel").press("OK");
    mainWindow().press("OK");
    editorOn(10007);
    vdaterf9();
    actionTable() = saved;
    script.verify();
    EXPECT_EQ(xb::rtrim(asked), "ABEL");
    EXPECT_EQ(text(record(10007), "KURZNAME"), "ABEL");
}

TEST_F(JobEntry, CancellingAtAnyWindowLeavesNoNewJobAndTheCounter) {
    for (int window = 1; window <= 3; ++window) {
        SCOPED_TRACE(window);
        auto& number = numberWindow().type("vordf", "10010");
        if (window == 1) {
            number.focus("Abbruch").press("Abbruch");
        } else {
            number.press("OK");
            if (window == 2) {
                customerWindow().key(ui::key::Esc);
            } else {
                customerWindow().type("persnrsuch", "1").press("OK");
                mainWindow().key(ui::key::Esc);
            }
        }
        vdaterf9();
        script.verify();
        EXPECT_TRUE(g<DialogState>().esca || window == 1);
        EXPECT_TRUE(record(10010).empty());
        EXPECT_EQ(counter(), 10004);
    }
}

TEST_F(JobEntry, AnExistingJobIsEditedInOneWriteAndACancelKeepsIt) {
    numberWindow().type("vordf", "10005").press("OK");
    customerWindow().press("OK");
    mainWindow().type("PROJEKT", "Neues Dach").key(ui::key::Esc);
    vdaterf9();
    EXPECT_EQ(text(record(10005), "PROJEKT"), "Dach");  // nothing of a cancelled dialog stays
    EXPECT_EQ(counter(), 10004);

    numberWindow().type("vordf", "10005").press("OK");
    customerWindow().press("OK");
    mainWindow().type("PROJEKT", "Neues Dach").type("FAKTOR1", "1.2").press("OK");
    script.message("H0703");  // its job list was missing: made
    vdaterf9();
    script.verify();
    const test::Row r = record(10005);
    EXPECT_EQ(text(r, "PROJEKT"), "Neues Dach");
    EXPECT_EQ(r.at("FAKTOR1").number(), 1.2);
    EXPECT_EQ(r.at("FAKTOR2").number(), 1);  // 0 is taken as 1
    EXPECT_EQ(counter(), 10005);
}

// The job list a job the job master lost left behind (a master restore loses a job
// entered since its set): the next job is proposed the number after it, and its editor
// opens on a job list of its own; the lost job's lines stay in theirs.
TEST_F(JobEntry, ANewJobNeverTakesUpTheJobListAnEarlierJobLeft) {
    document("VORGANG", "V", 10007);
    const auto lostList = inst.folder("VORGANG") / "V10007.DBF";
    const auto before = std::filesystem::last_write_time(lostList);
    numberWindow().check([](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, 10008); }).press("OK");
    customerWindow().type("persnrsuch", "1").press("OK");
    mainWindow().press("OK");
    editorOn(10008);
    vdaterf9();
    script.verify();
    EXPECT_TRUE(record(10007).empty());
    EXPECT_EQ(text(record(10008), "V"), "J");
    EXPECT_EQ(std::filesystem::last_write_time(lostList), before) << "the lost job's lines stay as they were";
}

TEST_F(JobEntry, MinutePriceAndUniformFactorHelpers) {
    JobDialog& d = jobDialog();
    d.lkfikodf = 45;
    pminneu();
    EXPECT_DOUBLE_EQ(d.pminfidf, 0.75);
    // The uniform factor's window offers the firm's factor for a job without one and
    // keeps what it shows, also when it is left with Esc.
    ws.select(area::VORDAT).setOrder(1);
    jobs().seek(testsupport::seekPass(), xb::Value(10005));
    d.rec.load(jobs());
    d.rec.set("EF", "J");
    d.rec.set("KG", 0.0);
    g<FirmSettings>().kgfiko = 1.4;
    script.dialog("").key(ui::key::Esc);
    einfaktor();
    script.verify();
    EXPECT_DOUBLE_EQ(d.rec.number("KG"), 1.4);
    d.rec.set("EF", "N");
    einfaktor();  // no window without the switch
    script.verify();
}

TEST_F(JobEntry, FactorAndSwitchChecksRefuse) {
    numberWindow().type("vordf", "10005").press("OK");
    customerWindow().press("OK");
    auto& w = mainWindow();
    const int tab = ui::key::Tab;
    for (const char* bad : {"0.49", "3.01"}) w.type("FAKTOR1", bad).key(tab).expectFocus("FAKTOR1");
    for (const char* bound : {"0.5", "3"}) w.type("FAKTOR1", bound).key(tab).expectFocus("FAKTOR2");
    w.type("SK", " ").key(tab).expectFocus("SK").type("SK", "j").key(tab);
    w.type("AMINS", "x").key(tab).expectFocus("AMINS").type("AMINS", "l").key(tab);
    w.type("lpvkdf", "x").key(tab);
    script.message("H0508");
    w.expectFocus("lpvkdf").type("lpvkdf", " ").key(tab).key(ui::key::Esc);
    vdaterf9();
    script.verify();
    EXPECT_GE(script.tones().size(), 2u);
}

TEST_F(JobEntry, TwoWorkstationsNeverMakeOneNumberTwice) {
    ws.closeAll();
    test::OtherWorkstation other([this] {
        openMasters();
        g<JobContext>().vordf = 10010;
        aufsuche();
        return g<JobContext>().reserved == 10010;
    });
    ASSERT_TRUE(other.held());
    openMasters();
    g<JobContext>().vordf = 10010;
    g<JobContext>().reserved = 0;
    bool counterFree = false;
    script.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            // While the question stands, a third workstation can take a number.
            test::OtherWorkstation third(test::OtherWorkstation::locksRecord((stamm / "fikonst1.dbf").string(), 1));
            counterFree = third.held();
        })
        .type("zugriff", "N")
        .key(ui::key::Enter);
    script.message("H9010");
    aufsuche();
    script.verify();
    EXPECT_TRUE(counterFree);
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(g<JobContext>().neusatz);
    EXPECT_EQ(g<JobContext>().reserved, 0);
    other.release();
    int records = 0;
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    a.open((stamm / "vordat.dbf").string(), "V", dbf::OpenMode::ReadOnly);
    for (a.goTop(); !a.eof(); a.skip(1)) records += a.fieldGet("VORGANG").number() == 10010;
    EXPECT_EQ(records, 1);
}

// The number of a job a workstation claimed in its entry and never saved (it died: its
// claim stays on file without a lock) is taken back by the next entry that meets it, and
// the new job is made under it, once; while the claiming entry still runs, the new job
// moves on past it and the claim stays. (The entries propose the first free number from
// the start number: the claim raised the counter past it.)
TEST_F(JobEntry, AClaimAnEntryLeftUnfilledIsTakenBackOnceNoEntryHoldsIt) {
    firm("N", "10005", 10004);
    const auto countOf = [&](int nr) {
        int records = 0;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open((stamm / "vordat.dbf").string(), "V", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) records += !a.deleted() && a.fieldGet("VORGANG").number() == nr;
        return records;
    };
    const auto enterJob = [&](int proposed, int saved) {
        numberWindow().check([&](ui::Dialog&) { EXPECT_EQ(g<JobContext>().vordf, proposed); }).press("OK");
        customerWindow().type("persnrsuch", "1").press("OK");
        mainWindow().press("OK");
        editorOn(saved);
        vdaterf9();
        script.verify();
        EXPECT_EQ(text(record(saved), "PERSNR"), "1");
    };
    ws.closeAll();
    test::OtherWorkstation other([this] {
        openMasters();
        g<JobContext>().vordf = 10007;
        aufsuche();
        return g<JobContext>().reserved == 10007;
    });
    ASSERT_TRUE(other.held());
    openMasters();
    enterJob(10007, 10008);
    EXPECT_EQ(countOf(10007), 1);
    EXPECT_EQ(text(record(10007), "PERSNR"), "");
    // The other workstation ends without giving its claim back, as a kill ends it.
    other.release();
    openMasters();
    enterJob(10007, 10007);
    EXPECT_EQ(countOf(10007), 1);
}

// A claim whose lock went in the dialog, taken back meanwhile by another entry, is not
// saved into the deleted record: the entry says the job is gone.
TEST_F(JobEntry, AClaimTakenBackDuringTheDialogIsNotSaved) {
    std::unique_ptr<test::OtherWorkstation> other;
    numberWindow().type("vordf", "10007").press("OK");
    customerWindow().type("persnrsuch", "1").press("OK");
    mainWindow()
        .check([&](ui::Dialog&) {
            ws.area(area::VORDAT).unlock();
            other = std::make_unique<test::OtherWorkstation>([this] {
                openMasters();
                g<JobContext>().reserved = 0;  // this entry's claim is none of the other's
                g<JobContext>().vordf = 10007;
                aufsuche();
                return g<JobContext>().reserved == 10007;
            });
            EXPECT_TRUE(other->held());
        })
        .press("OK");
    auto& gone = script.message("H0703");
    vdaterf9();
    script.verify();
    EXPECT_EQ(test::shownLines(gone).at(0), "Auftrag 10007 ist nicht mehr im Auftragsstamm");
    const test::Row job = record(10007);  // the other entry's claim, where it stands
    EXPECT_TRUE(job.empty() || text(job, "PERSNR").empty());
}


// A job table another workstation holds locked: the question whether to try the new
// record again stands with the job counter free (a third workstation takes it meanwhile),
// and tried again once the table is free the number is taken.
TEST_F(JobEntry, TheTableLockQuestionStandsWithTheCounterFree) {
    ws.closeAll();
    auto table = std::make_unique<test::OtherWorkstation>(
        test::OtherWorkstation::locksTable((stamm / "vordat.dbf").string()));
    ASSERT_TRUE(table->held());
    openMasters();
    JobContext& js = g<JobContext>();
    js.vordf = 10020;
    js.reserved = 0;
    bool counterFree = false;
    script.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            table->release();  // first: a later workstation would share its pipe
            test::OtherWorkstation third(test::OtherWorkstation::locksRecord((stamm / "fikonst1.dbf").string(), 1));
            counterFree = third.held();
        })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    aufsuche();
    script.verify();
    EXPECT_TRUE(counterFree) << "no question stands while the counter is held";
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(js.reserved, 10020);
    EXPECT_FALSE(record(10020).empty());
    EXPECT_EQ(counter(), 10020);
}

// The script, with `onMessage` run once before the next message is answered.
class HookedScript : public ui::headless::Script {
public:
    std::function<void()> onMessage;
    bool messageBox(const ui::MessageBox& box) override {
        if (onMessage) std::exchange(onMessage, {})();
        return Script::messageBox(box);
    }
};

TEST_F(JobEntry, ACounterHeldElsewhereIsWaitedForUntilItIsFreeOrTheUserLeaves) {
    ws.closeAll();
    auto holder = std::make_unique<test::OtherWorkstation>(
        test::OtherWorkstation::locksRecord((stamm / "fikonst1.dbf").string(), 1));
    ASSERT_TRUE(holder->held());
    openMasters();
    HookedScript hooked;
    JobContext& js = g<JobContext>();
    auto& left = hooked.message("").answer(false);
    js.vordf = 10010;
    js.reserved = 0;
    const auto start = std::chrono::steady_clock::now();
    aufsuche();
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(950)) << "told after the wait";
    hooked.verify();
    EXPECT_EQ(left.lines().at(1), "Zugriff durch anderen Benutzer bei der Anlage eines Auftrags gesperrt");
    EXPECT_EQ(left.lines().at(2), "Abwarten oder Ende mit ESC");
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(js.reserved, 0);
    EXPECT_TRUE(record(10010).empty());

    hooked.message("");  // waited: the other workstation has taken its number meanwhile
    hooked.onMessage = [&] { holder->release(); };
    aufsuche();
    hooked.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(js.reserved, 10010);
    EXPECT_FALSE(record(10010).empty());
    EXPECT_EQ(counter(), 10010);
}

// A workstation nobody watches: every question keeps its preset (try the lock again),
// every message is acknowledged.
class Unattended : public ui::Backend {
public:
    void run(ui::Dialog& d) override { d.end(ui::Confirmed); }
    void show(ui::Dialog&) override {}
    void close(ui::Dialog&) override {}
    bool messageBox(const ui::MessageBox&) override { return true; }
    std::vector<std::string> fileDialog(const ui::FileDialog&) override { return {}; }
    std::optional<std::string> fontPicker(const std::string&) override { return std::nullopt; }
};

TEST_F(JobEntry, TwoWorkstationsRacingForNumbersNeverShareOne) {
    constexpr int kEach = 150;
    // Each racer takes the first free number again and again, as the entry proposes it,
    // and keeps every job it made: saved into its claim before the claim's lock goes (a
    // claim let go unfilled is one a dead entry left, which the next claim takes back).
    auto race = [this] {
        Unattended unattended;
        ui::setBackend(&unattended);
        openMasters();
        JobContext& js = g<JobContext>();
        int made = 0;
        for (int tries = 0; made < kEach && tries < 40 * kEach; ++tries) {
            js.reserved = 0;
            js.vordf = firstFreeJobNumber(10000).value_or(0);
            aufsuche();
            if (js.neusatz && js.reserved == js.vordf && !g<DialogState>().esca) {
                ++made;
                ws.area(area::VORDAT).fieldPut("PROJEKT", xb::Value("Gerannt"));
            }
            js.reserved = 0;
            ws.area(area::VORDAT).unlock();
        }
        return made == kEach ? 0 : 1;
    };
    ws.closeAll();
    std::vector<pid_t> racers;
    for (int n = 0; n < 2; ++n) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The racer never returns into the test: its end would tidy the installation away.
            int rc = 2;
            try {
                rc = race();
            } catch (...) {
            }
            ::_exit(rc);
        }
        racers.push_back(pid);
    }
    for (const pid_t pid : racers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::map<double, int> held;
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    ASSERT_TRUE(a.open((stamm / "vordat.dbf").string(), "V", dbf::OpenMode::ReadOnly));
    for (a.goTop(); !a.eof(); a.skip(1)) ++held[a.fieldGet("VORGANG").number()];
    int duplicates = 0;
    for (const auto& [number, times] : held) duplicates += times - 1;
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(held.size(), 2u + 2 * kEach);
}

TEST_F(JobEntry, TheCounterIsGivenBackOnlyWhileItHoldsTheNumber) {
    const struct {
        double vnr, job;
        bool immer;
        double after;
    } cases[] = {{10005, 10005, false, 10004}, {10006, 10005, false, 10006}, {10006, 10005, true, 10005}};
    for (const auto& c : cases) {
        firm("J", "10000", c.vnr);
        vnrzurueck(c.job, c.immer);
        EXPECT_EQ(counter(), c.after);
    }
}

}  // namespace
}  // namespace veq

