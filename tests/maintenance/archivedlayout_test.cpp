// The archive's masters of an earlier layout: the installation tool widens them with the
// live masters, and until it has, a job or customer whose record holds a value the other
// side has no field for stays where it is, whole, named in the closing message.
#include "maintenance/archive_fixture.h"

#include "frame/install.h"
#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "tables/stamsatz.h"

namespace veq::test {
namespace {

class ArchivedLayout : public ArchiveTest {
protected:
    // The job master's layout before the job's VAT answers and the offer's readings, the
    // customer master's before the VAT id.
    static dbf::Structure olderJobs() { return without(st3(), "REVCHARGE"); }
    static dbf::Structure olderCustomers() { return without(st1(), "USTID"); }
    static dbf::Structure without(dbf::Structure s, const char* from) {
        std::size_t i = 0;
        while (i < s.size() && s[i].name != from) ++i;
        EXPECT_LT(i, s.size()) << from;
        s.resize(i);
        return s;
    }

    // `table` of the catalogue made anew, empty, in `layout`, with its indexes, as an
    // earlier version's installation left it.
    static void earlierTable(const char* table, const dbf::Structure& layout) {
        const TableDef* def = findTable(table);
        ASSERT_NE(def, nullptr) << table;
        const std::string folder = folderOf(def->folder);
        const std::string name = netpath(table, folder);
        dbf::workspace().closeAll();
        for (const char* ext : {".DBF", ".DBT"})
            if (exists(name, ext)) fs::remove(file(name, ext));
        dbf::Table::create(os::native(name + ".DBF"), layout);
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(os::native(name + ".DBF"), table, dbf::OpenMode::Exclusive));
        for (const IndexDef& ix : def->indexes)
            if (ix.opened)
                a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), indexKey(ix, KeyOptions{}),
                              false, ix.descending);
        a.close();
    }

    // Customer 12 with his VAT id and job 1000 with its offer's readings; job 1003 of
    // customer 120 fills none of the fields an earlier layout lacks.
    void jobsWithReadings() {
        append("PERSDAT", g<Folders>().stpfad,
               {{{"PERSNR", t("12")}, {"KURZNAME", t("MUSTER")}, {"ADR1", t("Muster GmbH")},
                 {"USTID", t("ATU12345678")}}});
        customer("120", "HUNDERT", "Hundert KG");
        job(1000, "12", "MUSTER", "VA");
        job(1003, "120", "HUNDERT", "V");
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(file(g<Folders>().stpfad + "VORDAT"), "VORDAT", dbf::OpenMode::Exclusive));
        a.goTop();
        ASSERT_EQ(xb::alltrim(xb::str(a.fieldGet("VORGANG").number(), 10, 0)), "1000");
        a.fieldPut(testsupport::fieldPass(), "ARUND", t("E"));
        a.fieldPut(testsupport::fieldPass(), "AKUPFER", t(kReadings));
        a.close();
    }

    // The fields of the record of `number` (in `key`) of a table (system name), memos
    // read; empty where no record holds it.
    static Text record(const std::string& stem, const char* key, const std::string& number) {
        dbf::Workspace w;
        w.setHideDeleted(true);
        dbf::WorkArea& a = w.select(1);
        EXPECT_TRUE(a.open(file(stem), "T", dbf::OpenMode::ReadOnly)) << stem;
        for (a.goTop(); !a.eof(); a.skip()) {
            const xb::Value v = a.fieldGet(key);
            if (xb::alltrim(v.isText() ? v.text() : xb::str(v.number(), 10, 0)) != number) continue;
            Text out;
            for (int pos = 1; pos <= a.fieldCount(); ++pos) {
                const xb::Value f = a.fieldGet(pos);
                if (f.isText()) out[a.fieldName(pos)] = xb::alltrim(f.text());
            }
            return out;
        }
        return {};
    }

    // One archiving pass from the menu of the jobs 1000 to 1003, the masters deleted;
    // the closing message's lines.
    std::vector<std::string> archiveFromTheMenu() {
        script.dialog("H31500").type("filter", "A").press("OK");
        script.dialog("H31501").type("cnummerdf", "1000").type("cnummer1df", "1003").type("aufdele", "J")
            .type("persdele", "J").press("OK");
        auto& summary = script.message("H31599");
        script.dialog("31502").type("antwort", "N").key(ui::key::Enter);
        ARCHIVERF();
        EXPECT_TRUE(script.done()) << script.transcript();
        return summary.lines();
    }
    // Job 1000 taken out from the menu, its master read in, deleted in the archive.
    std::vector<std::string> takeOutFromTheMenu() {
        script.dialog("H31531").type("cnummerdf", "1000").type("santwort", "J").type("rantwort", "J").key(ui::key::PgDn);
        auto& summary = script.message("H31598");
        script.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
        archivaus();
        EXPECT_TRUE(script.done()) << script.transcript();
        return summary.lines();
    }

    void keptWhole(const char* table, const dbf::Structure& layout, const std::string& fields);

    static constexpr const char* kReadings = "ART1=1,2500;ART2=0,4000";
    std::string jobs() const { return g<Folders>().stpfad + "VORDAT"; }
    std::string customers() const { return g<Folders>().stpfad + "PERSDAT"; }
    std::string archivedJobs() const { return av.stamm + "AVORDAT"; }
    std::string archivedCustomers() const { return av.stamm + "APERSDAT"; }
};

// An installation of an earlier version: the tool widens the archive's masters too, and
// the job goes into the archive and back with its offer's readings, its customer with
// his VAT id.
TEST_F(ArchivedLayout, TheUpgradeWidensTheArchiveAndAJobGoesAndComesBackWhole) {
    earlierTable("AVORDAT", olderJobs());
    earlierTable("APERSDAT", olderCustomers());
    const InstallResult r = upgradeInstallation(inst.root().string());
    EXPECT_TRUE(r.ok) << r.message;
    for (const char* table : {"AVORDAT.DBF", "APERSDAT.DBF"})
        EXPECT_TRUE(std::any_of(r.tables.begin(), r.tables.end(), [table](const std::string& t) {
            return xb::upper(t).find(table) != std::string::npos;
        })) << table;
    jobsWithReadings();

    EXPECT_TRUE(said(archiveFromTheMenu(), "2 Aufträge archiviert"));
    const Text archived = record(archivedJobs(), "VORGANG", "1000");
    EXPECT_EQ(archived.count("ARUND") ? archived.at("ARUND") : "(kein Feld)", "E");
    EXPECT_EQ(archived.count("AKUPFER") ? archived.at("AKUPFER") : "(kein Feld)", kReadings);
    EXPECT_EQ(record(archivedCustomers(), "PERSNR", "12")["USTID"], "ATU12345678");
    EXPECT_TRUE(record(jobs(), "VORGANG", "1000").empty()) << "the job master deleted";
    EXPECT_TRUE(record(customers(), "PERSNR", "12").empty()) << "his last job went";

    const std::vector<std::string> back = takeOutFromTheMenu();
    EXPECT_TRUE(said(back, "1 Auftrag zurückgeholt")) << back.front();
    const Text live = record(jobs(), "VORGANG", "1000");
    EXPECT_EQ(live.count("ARUND") ? live.at("ARUND") : "(nicht zurück)", "E");
    EXPECT_EQ(live.count("AKUPFER") ? live.at("AKUPFER") : "(nicht zurück)", kReadings);
    EXPECT_EQ(record(customers(), "PERSNR", "12")["USTID"], "ATU12345678");
}

// Before the upgrade: a job whose record, or whose customer's, holds a value the archive
// has no field for stays whole where it is, named with the fields; a job that fills none
// of them goes.
void ArchivedLayout::keptWhole(const char* table, const dbf::Structure& layout, const std::string& fields) {
    earlierTable(table, layout);
    jobsWithReadings();
    const std::map<std::string, std::string> before = archiveFiles();
    const std::vector<std::string> lines = archiveFromTheMenu();
    EXPECT_TRUE(said(lines, "1 Auftrag archiviert")) << lines.front();
    EXPECT_TRUE(said(lines, "Übersprungen: Auftrag 1000: " + std::string(table) + fields)) << script.transcript();
    const Text live = record(jobs(), "VORGANG", "1000");
    EXPECT_EQ(live.count("ARUND") ? live.at("ARUND") + " " + live.at("AKUPFER") : "(fort)",
              std::string("E ") + kReadings);
    EXPECT_EQ(live.at("V") + live.at("A"), "JJ") << "its documents live";
    EXPECT_TRUE(exists(documentFolder("V") + "V1000"));
    EXPECT_TRUE(exists(documentFolder("A") + "A1000"));
    EXPECT_FALSE(exists(av.ofKind("V") + "V1000"));
    EXPECT_FALSE(exists(av.ofKind("A") + "A1000"));
    EXPECT_EQ(record(customers(), "PERSNR", "12")["USTID"], "ATU12345678") << "the customer stays";
    EXPECT_TRUE(record(archivedJobs(), "VORGANG", "1000").empty());
    EXPECT_TRUE(record(archivedCustomers(), "PERSNR", "12").empty());
    EXPECT_FALSE(record(archivedJobs(), "VORGANG", "1003").empty()) << "a job filling none of them goes";
    EXPECT_TRUE(record(jobs(), "VORGANG", "1003").empty());
    for (const auto& [name, bytes] : archiveFiles())
        EXPECT_TRUE(before.count(name) || name.find("1000") == std::string::npos) << name;
}

TEST_F(ArchivedLayout, AnArchivedJobMasterOfAnEarlierLayoutKeepsTheJobWithItsReadings) {
    keptWhole("AVORDAT", olderJobs(), " fehlen die Felder ARUND, AKUPFER");
}

TEST_F(ArchivedLayout, AnArchivedCustomerMasterOfAnEarlierLayoutKeepsTheJobOfACustomerWithHisVatId) {
    keptWhole("APERSDAT", olderCustomers(), " fehlt das Feld USTID");
}

// The other way: a job master of an earlier layout leaves the archived job whole in the
// archive, nothing of it in the working folders.
TEST_F(ArchivedLayout, AJobMasterOfAnEarlierLayoutLeavesTheJobInTheArchive) {
    jobsWithReadings();
    EXPECT_TRUE(said(archiveFromTheMenu(), "2 Aufträge archiviert"));
    earlierTable("VORDAT", olderJobs());
    const std::map<std::string, std::string> before = archiveFiles();
    const std::vector<std::string> lines = takeOutFromTheMenu();
    EXPECT_TRUE(said(lines, "0 Aufträge zurückgeholt")) << lines.front();
    EXPECT_TRUE(said(lines, "Übersprungen: Auftrag 1000: bleibt im Archiv, nichts zurückgeholt: VORDAT fehlen die "
                            "Felder ARUND, AKUPFER"))
        << script.transcript();
    EXPECT_EQ(archiveFiles(), before) << "the archive as it was";
    EXPECT_FALSE(exists(documentFolder("V") + "V1000"));
    EXPECT_FALSE(exists(documentFolder("A") + "A1000"));
    EXPECT_TRUE(record(jobs(), "VORGANG", "1000").empty());
}

}  // namespace
}  // namespace veq::test
