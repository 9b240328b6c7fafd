// The job transfer through a drive's root: the export writes the job's tables, its job
// and customer records and the manifest (read by another reader of dBASE tables); an
// export repeated keeps one record of the job; the import asks before it replaces a
// job of the same number, keeps the number, and refuses a damaged or partial transfer
// with the file named and nothing live changed.
#include <filesystem>
#include <fstream>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "maintenance/backupset.h"
#include "maintenance/import.h"
#include "os/drivemap.h"
#include "file_hashes.h"
#include "reorg_fixture.h"
#include "state/firm.h"
#include "support/pdftext.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class TransferTest : public ReorgTest {
protected:
    TransferTest() {
        g<FirmSettings>().dlwdf = "E";
        fs::create_directories(stick());
        os::drives().mapDrive('E', stick().string());
        append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("MEIER")}}});
        append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}, {"PERSNR", xb::Value("1")},
                                     {"KURZNAME", xb::Value("MEIER")}, {"PROJEKT", xb::Value("Bad")}}});
        document("V10", "vorpfad", {"Fliesen", "Wanne"});
        document("R10", "recpfad", {"Rechnung"});
    }
    fs::path stick() const { return inst.root() / "usb"; }

    static void document(const std::string& name, const std::string& var, const std::vector<std::string>& lines) {
        const std::string path = tablePath(name, var);
        fs::create_directories(fs::path(path).parent_path());
        if (!fs::exists(path)) dbf::Table::create(path, {{"APOS", 'N', 5, 0}, {"TEXT", 'C', 20, 0}});
        std::vector<Row> rows;
        for (std::size_t i = 0; i < lines.size(); ++i)
            rows.push_back({{"APOS", xb::Value(static_cast<double>(i + 1), 0)}, {"TEXT", xb::Value(lines[i])}});
        append(name, var, rows);
    }
    static std::vector<std::string> lines(const std::string& name, const std::string& var) {
        std::vector<std::string> out;
        for (const auto& r : records(name, var))
            if (r.at("*").empty()) out.push_back(r.at("TEXT"));
        return out;
    }
    void exportJob() {
        script.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
        script.dialog("H3503").type("vordf", "10").press("OK");
        script.message("H3504");
        IMPORT();
        dbf::workspace().closeAll();
    }
    // The import of job 10 with both masters, the answer to the question when a job of
    // that number exists.
    void importJob(const std::string& answer) {
        script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
        script.dialog("H3501").type("vordf", "10").type("lvor", "J").type("lpers", "J").press("OK");
        if (!answer.empty())
            script.dialog("H3505").check([](ui::Dialog& d) {
                EXPECT_EQ(ui::headless::findItem(d, "antwort")->buffer, "N") << "proposed: the job stays";
            }).type("antwort", answer).press("OK");
        script.message("H3502");
        IMPORT();
        dbf::workspace().closeAll();
    }
    // The hash of every table, memo and index file of the live folders.
    std::map<std::string, std::string> liveFiles() const { return testsupport::tableFileHashes(inst.root() / "VEQ"); }
    static void rename(const std::string& kurzname) {
        dbf::WorkArea& a = openForWrite("VORDAT", "stpfad");
        ASSERT_TRUE(a.used());
        a.goTop();
        a.fieldPut("KURZNAME", xb::Value(kurzname));
        a.close();
    }
    static std::vector<std::string> jobs() {
        std::vector<std::string> out;
        for (const auto& r : records("VORDAT", "stpfad"))
            if (r.at("*").empty()) out.push_back(r.at("VORGANG") + " " + r.at("KURZNAME"));
        return out;
    }
};

TEST_F(TransferTest, TheExportWritesTheJobItsRecordsAndAManifestAndARepeatKeepsOneRecord) {
    exportJob();
    exportJob();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(script.record().back().lines.back(), "Alle Sicherungen durchgeführt");
    for (const char* f : {"VORDATX.DBF", "VORDATX.NTX", "PERSDATX.DBF", "PERSDATX.NTX", "V10.DBF", "R10.DBF", "SICHINFO.TXT"})
        EXPECT_TRUE(fs::exists(stick() / f)) << f;
    const std::string read = testsupport::capture(
        "/usr/bin/python3 -c \"import dbfread; "
        "j = dbfread.DBF('" + (stick() / "VORDATX.DBF").string() + "', load=True); "
        "p = dbfread.DBF('" + (stick() / "PERSDATX.DBF").string() + "', load=True); "
        "v = dbfread.DBF('" + (stick() / "V10.DBF").string() + "', load=True); "
        "print(len(j.records), len(j.deleted), j.records[0]['VORGANG'], p.records[0]['KURZNAME'], "
        "[r['TEXT'] for r in v.records])\" 2>&1");
    EXPECT_EQ(read, "1 0 10 MEIER ['Fliesen', 'Wanne']\n");
    const auto manifest = readManifest(stick().string());
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(setFaults(stick().string(), *manifest).empty());
}

TEST_F(TransferTest, AnImportAsksBeforeItReplacesAJobOfTheSameNumberAndKeepsTheNumber) {
    exportJob();
    rename("GEÄNDERT");
    document("V10", "vorpfad", {"dazu"});
    const auto before = liveFiles();
    importJob("N");
    ASSERT_TRUE(script.done());
    EXPECT_NE(script.record()[script.record().size() - 2].dump.find("Kunde 1 GEÄNDERT, Bad"), std::string::npos)
        << script.record()[script.record().size() - 2].dump;
    EXPECT_EQ(liveFiles(), before);

    importJob("J");
    ASSERT_TRUE(script.done());
    EXPECT_EQ(jobs(), (std::vector<std::string>{"10.0000 MEIER"}));
    EXPECT_EQ(lines("V10", "vorpfad"), (std::vector<std::string>{"Fliesen", "Wanne"}));
    EXPECT_TRUE(dbf::fileExists(dbf::findFile(fs::path(tablePath("V10", "vorpfad")).replace_extension(".ntx").string())));
    // The drive keeps what the user brought.
    EXPECT_TRUE(fs::exists(stick() / "V10.DBF"));
}

// A customer the import brings, new here, whose number the archive keeps for the
// customer archived with his last job: the import claims the number against everything
// that carries a customer's number, names what carries it, and reads nothing in (his
// record would else stand under the archived customer's number, and the take-out of the
// archived job would join it to him).
TEST_F(TransferTest, AnImportedCustomerGetsNoNumberTheArchiveKeepsForAnother) {
    exportJob();
    for (const char* master : {"VORDAT", "PERSDAT"}) {
        dbf::WorkArea& a = openForWrite(master, "stpfad");
        ASSERT_TRUE(a.used()) << master;
        a.goTop();
        a.deleteRecord();
        a.close();
    }
    fs::remove(tablePath("V10", "vorpfad"));
    fs::remove(tablePath("R10", "recpfad"));
    append("APERSDAT", "avstammpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("ALTKUNDE")}}});
    const auto before = liveFiles();
    script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
    script.dialog("H3501").type("vordf", "10").type("lvor", "J").type("lpers", "J").press("OK");
    const ui::headless::MessageExpectation& told = script.message("H3502");
    IMPORT();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::vector<std::string>& lines = told.lines();
    for (const char* line : {"Kundennummer 1 ist bereits vergeben", "Sie gehört einem archivierten Kunden",
                             "Es wurde nichts eingelesen."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(liveFiles(), before);
}

// The job 10 of customer 1 MEIER (Hauptstr. 1) exported, then read in where his number
// names, case by case, another customer or the same one: live or archived, under the
// same short name, his names or his address changed. A job (and the customer the set
// brings) goes under the number only where it names the same customer (his names and
// address, whatever else changed) or none; otherwise the import names both and reads
// nothing in, so that the job joins no other customer, his jobs and his invoices.
struct ImportedCustomerCase {
    const char* what;
    std::function<void()> here;  // the installation after the export
    const char* lpers;
    bool asked;         // the job question, the job being here
    const char* same;   // the answer to "Derselbe Kunde J/N" where one of names and address agrees; empty: not asked
    const char* where;  // "hier", "im Archiv": where the other customer stands; empty: read in
    std::vector<std::string> named;  // the refusal's lines naming both
    std::map<std::string, std::string> exported{};  // his fields beside his street when exported
    bool withoutHim = false;  // exported while he is not here: the set holds no record of him
};

class ImportedJobCustomer : public TransferTest, public ::testing::WithParamInterface<std::size_t> {
public:
    static void setLive(const std::map<std::string, std::string>& fields) {
        dbf::WorkArea& a = openForWrite("PERSDAT", "stpfad");
        ASSERT_TRUE(a.used());
        a.goTop();
        for (const auto& [f, v] : fields) a.fieldPut(f, xb::Value(v));
        a.close();
    }
    // The job and his customer gone from here, as after the archive took them.
    static void goneHere() {
        for (const char* master : {"VORDAT", "PERSDAT"}) {
            dbf::WorkArea& a = openForWrite(master, "stpfad");
            ASSERT_TRUE(a.used()) << master;
            a.goTop();
            a.deleteRecord();
            a.close();
        }
        fs::remove(tablePath("V10", "vorpfad"));
        fs::remove(tablePath("R10", "recpfad"));
    }
    static void customer1(const std::string& kurzname) {
        append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value(kurzname)}}});
    }
    static void archived(const std::string& kurzname, const std::string& street) {
        append("APERSDAT", "avstammpfad",
               {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value(kurzname)}, {"ADR3", xb::Value(street)}}});
    }
    static std::vector<ImportedCustomerCase> cases() {
        return {
            {"another customer here of the same short name, no name, another street",
             [] { setLive({{"ADR3", "Bahnhofstr. 9"}}); }, "J", false, "", "hier",
             {"hier: Kunde 1 MEIER (Bahnhofstr. 9)", "in der Übergabe: Kunde 1 MEIER (Hauptstr. 1)"}},
            {"the same, the job alone", [] { setLive({{"ADR3", "Bahnhofstr. 9"}}); }, "N", false, "", "hier",
             {"hier: Kunde 1 MEIER (Bahnhofstr. 9)", "in der Übergabe: Kunde 1 MEIER (Hauptstr. 1)"}},
            {"another short name at his street, the user says it is another", [] { setLive({{"KURZNAME", "SCHULZ"}}); },
             "N", false, "N", "hier", {"hier: Kunde 1 SCHULZ (Hauptstr. 1)", "in der Übergabe: Kunde 1 MEIER (Hauptstr. 1)"}},
            {"another short name in another street", [] { setLive({{"KURZNAME", "SCHULZ"}, {"ADR3", "Ring 2"}}); }, "J",
             false, "", "hier", {"hier: Kunde 1 SCHULZ (Ring 2)", "in der Übergabe: Kunde 1 MEIER (Hauptstr. 1)"}},
            {"the same customer here, his telephone changed", [] { setLive({{"TELEFON", "030 999"}}); }, "J", true, "", "",
             {}},
            {"the same name here in another street, the user says he moved",
             [] { setLive({{"ADR3", "Ring 2"}}); }, "N", true, "J", "", {}, {{"ADR1", "Hans Meier"}}},
            {"another customer archived under his number, the user says it is another",
             [] { goneHere(); archived("ALTKUNDE", "Hauptstr. 1"); }, "N", false, "N", "im Archiv",
             {"im Archiv: Kunde 1 ALTKUNDE (Hauptstr. 1)", "in der Übergabe: Kunde 1 MEIER (Hauptstr. 1)"}},
            {"another customer archived under his number in another street",
             [] { goneHere(); archived("ALTKUNDE", "Ring 2"); }, "N", false, "", "im Archiv",
             {"im Archiv: Kunde 1 ALTKUNDE (Ring 2)", "in der Übergabe: Kunde 1 MEIER (Hauptstr. 1)"}},
            {"he is archived himself, the job alone", [] { goneHere(); archived("MEIER", "Hauptstr. 1"); }, "N", false, "",
             "", {}},
            {"his number free here", [] { goneHere(); }, "J", false, "", "", {}},
            {"a set without his record, another short name here", [] { customer1("SCHULZ"); }, "N", false, "", "hier",
             {"hier: Kunde 1 SCHULZ", "Auftrag: Kunde 1 MEIER"}, {}, true},
            {"a set without his record, his short name here", [] { customer1("MEIER"); }, "N", true, "", "", {}, {}, true},
        };
    }
};

TEST_P(ImportedJobCustomer, AnImportedJobGoesOnlyToItsOwnCustomer) {
    const ImportedCustomerCase c = cases().at(GetParam());
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> exported{{"ADR3", "Hauptstr. 1"}, {"TELEFON", "030 111"}};
    exported.insert(c.exported.begin(), c.exported.end());
    setLive(exported);
    if (c.withoutHim) {
        dbf::WorkArea& a = openForWrite("PERSDAT", "stpfad");
        ASSERT_TRUE(a.used());
        a.goTop();
        a.deleteRecord();
        a.close();
    }
    exportJob();
    c.here();
    const auto before = liveFiles();
    script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
    script.dialog("H3501").type("vordf", "10").type("lvor", "J").type("lpers", c.lpers).press("OK");
    if (*c.same) script.dialog("H3506").type("antwort9", c.same).press("OK");
    if (c.asked) script.dialog("H3505").type("antwort", "J").press("OK");
    const ui::headless::MessageExpectation& told = script.message("H3502");
    IMPORT();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::vector<std::string>& said = told.lines();
    if (*c.where) {
        std::vector<std::string> lines = c.named;
        lines.push_back("Kundennummer 1 ist " + std::string(c.where) + " ein anderer Kunde");
        for (const std::string& line : lines)
            EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line << ::testing::PrintToString(said);
        EXPECT_EQ(said.back(), "Es wurde nichts eingelesen.");
        EXPECT_EQ(liveFiles(), before);
        return;
    }
    EXPECT_EQ(said.back(), "Alle Dateien eingelesen") << ::testing::PrintToString(said);
    EXPECT_EQ(jobs(), (std::vector<std::string>{"10.0000 MEIER"}));
    std::size_t live = 0;
    for (const auto& r : records("PERSDAT", "stpfad"))
        if (r.at("*").empty() && r.at("PERSNR") == "1") {
            ++live;
            EXPECT_EQ(r.at("KURZNAME"), "MEIER");
        }
    EXPECT_EQ(live, std::string(c.lpers) == "J" || c.asked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportedJobCustomer,
                         ::testing::Range<std::size_t>(0, ImportedJobCustomer::cases().size()));

// The job here held by another workstation (its record locked there) when the user
// answers "J": the import names the lock and reads nothing in, the job and its
// documents as they were.
TEST_F(TransferTest, AJobHeldElsewhereIsNotReplacedAndNothingIsReadIn) {
    exportJob();
    rename("GEÄNDERT");
    const auto before = liveFiles();
    const OtherWorkstation other(OtherWorkstation::locksRecord(tablePath("VORDAT", "stpfad"), 1));
    ASSERT_TRUE(other.held());
    script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
    script.dialog("H3501").type("vordf", "10").type("lvor", "J").type("lpers", "J").press("OK");
    script.dialog("H3505").type("antwort", "J").press("OK");
    const ui::headless::MessageExpectation& held = script.message("H3502");
    const ui::headless::MessageExpectation& nothing = script.message("H3502");
    IMPORT();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(held.lines().at(1), "Auftragsstamm 10 an einem anderen Arbeitsplatz gesperrt")
        << ::testing::PrintToString(held.lines());
    EXPECT_EQ(nothing.lines().at(1), "Auftrag 10 bleibt wie er ist.") << ::testing::PrintToString(nothing.lines());
    EXPECT_EQ(liveFiles(), before);
}

TEST_F(TransferTest, ADamagedOrPartialTransferIsNamedAndNothingLiveChanges) {
    exportJob();
    rename("GEÄNDERT");
    const fs::path invoice = stick() / "R10.DBF";
    const std::string bytes = testsupport::capture("base64 -w0 < '" + invoice.string() + "'");
    struct Case {
        std::string what;
        std::function<void()> damage, mend;
        std::string named;
    };
    for (const Case& c : std::vector<Case>{
             {"a byte changed",
              [&] {
                  std::fstream f(invoice, std::ios::in | std::ios::out | std::ios::binary);
                  f.seekp(-2, std::ios::end);
                  f.put('#');
              },
              [&] { testsupport::capture("echo " + bytes + " | base64 -d > '" + invoice.string() + "'"); },
              "Datei R10.DBF ist seit der Sicherung verändert"},
             {"a file missing", [&] { fs::rename(invoice, inst.root() / "R.DBF"); },
              [&] { fs::rename(inst.root() / "R.DBF", invoice); }, "Datei R10.DBF fehlt in der Sicherung"},
         }) {
        c.damage();
        const auto before = liveFiles();
        script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
        script.dialog("H3501").type("vordf", "10").type("lvor", "J").type("lpers", "J").press("OK");
        auto& refused = script.message("H3121");
        IMPORT();
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done()) << c.what;
        const auto& said = refused.lines();
        EXPECT_NE(std::find(said.begin(), said.end(), c.named), said.end()) << c.what << ::testing::PrintToString(said);
        EXPECT_EQ(liveFiles(), before) << c.what;
        c.mend();
    }
}

// A set without a job master (a job backup to the drive's root) of a job this
// installation lacks: the job is made under its number through the job master dialog,
// the counter left as it is; a cancel in either of its windows leaves no record of the
// job and reads nothing in.
TEST_F(TransferTest, AJobTheSetBringsWithoutItsRecordIsMadeThroughTheJobDialog) {
    for (const char* f : {"V10", "R10"})
        fs::copy_file(tablePath(f, f[0] == 'V' ? "vorpfad" : "recpfad"), stick() / (std::string(f) + ".DBF"));
    sealSet(stick().string(), "Auftragsdateien", {});
    fs::remove(tablePath("V10", "vorpfad"));
    fs::remove(tablePath("R10", "recpfad"));
    {
        dbf::WorkArea& a = openForWrite("VORDAT", "stpfad");
        ASSERT_TRUE(a.used());
        a.goTop();
        a.deleteRecord();
        a.close();
        // The counter below the job brought: it stays there.
        ASSERT_TRUE(a.open(tablePath("FIKONST1", "stpfad"), "FIKONST1", dbf::OpenMode::Exclusive));
        a.goTop();
        a.fieldPut("VNR", xb::Value(5, 0));
        a.close();
    }
    const auto says = [](const ui::headless::MessageExpectation& m, const std::string& line) {
        return std::find(m.lines().begin(), m.lines().end(), line) != m.lines().end();
    };
    const auto counter = [] { return records("FIKONST1", "stpfad").at(0).at("VNR"); };
    const std::string vnr = counter();
    struct Case {
        const char* what;
        std::function<void()> answer;  // the job master dialog's windows
        bool made;
    };
    for (const Case& c : std::vector<Case>{
             {"cancelled in the customer window", [&] { script.dialog("H0702").key(ui::key::Esc); }, false},
             {"cancelled in the job window",
              [&] {
                  script.dialog("H0702").type("persnrsuch", "1").press("OK");
                  script.dialog("H0703").type("PROJEKT", "Neues Dach").key(ui::key::Esc);
              },
              false},
             {"saved",
              [&] {
                  script.dialog("H0702").type("persnrsuch", "1").press("OK");
                  script.dialog("H0703").type("PROJEKT", "Neues Dach").press("OK");
              },
              true},
         }) {
        script.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
        script.dialog("H3501").type("vordf", "10").type("lvor", "J").type("lpers", "J").press("OK");
        c.answer();
        auto& said = script.message("H3502");
        IMPORT();
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done()) << c.what << script.transcript();
        EXPECT_EQ(counter(), vnr) << c.what;
        if (!c.made) {
            EXPECT_TRUE(says(said, "Auftrag 10 nicht angelegt.")) << c.what;
            EXPECT_EQ(said.lines().back(), "Es wurde nichts eingelesen.") << c.what;
            EXPECT_TRUE(jobs().empty()) << c.what << ::testing::PrintToString(jobs());
            EXPECT_FALSE(fs::exists(tablePath("V10", "vorpfad"))) << c.what;
            EXPECT_FALSE(fs::exists(tablePath("R10", "recpfad"))) << c.what;
            continue;
        }
        EXPECT_TRUE(says(said, "Stammdaten Auftrag 10 neu erstellt")) << ::testing::PrintToString(said.lines());
        EXPECT_EQ(said.lines().back(), "Alle Dateien eingelesen") << ::testing::PrintToString(said.lines());
        EXPECT_EQ(jobs(), (std::vector<std::string>{"10.0000 MEIER"}));
        EXPECT_EQ(records("VORDAT", "stpfad").back().at("PROJEKT"), "Neues Dach");
        EXPECT_EQ(lines("V10", "vorpfad"), (std::vector<std::string>{"Fliesen", "Wanne"}));
        EXPECT_EQ(lines("R10", "recpfad"), (std::vector<std::string>{"Rechnung"}));
    }
}

}  // namespace
}  // namespace veq::test
