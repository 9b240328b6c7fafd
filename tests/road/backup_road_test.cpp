// The master backup of a new office: written to a mapped drive with its manifest,
// brought back after a change through the menu, and refused when the set is damaged;
// a month's work backed up and restored onto a second office, which carries it on.
#include <cmath>
#include <fstream>
#include <memory>
#include <set>

#include "maintenance/backupset.h"
#include "maintenance/masterset.h"
#include "state/jobcontext.h"
#include "xb/number.h"
#include "road/road.h"

namespace veq {
namespace {

using road::Road;
namespace fs = std::filesystem;

class BackupRoad : public Road {
protected:
    fs::path stick() const { return inst.root() / "usb"; }
    fs::path set() const { return stick() / "VEQ" / "SICH"; }

    // Drive E is a folder of its own: the program sees it from its next start on.
    void mapStick() { mapDrive(inst.root(), 'E', stick()); }

    void enterCustomer(const std::string& name) {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", name).type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }

    // The tables of the set in the order the restore asks for them.
    std::vector<std::string> setTables() const {
        std::vector<std::string> out;
        for (const MasterTable& entry : masterTables())
            for (const MasterTable& t : tablesOf(entry, set().string()))
                if (fs::exists(set() / (t.setName + ".DBF"))) out.push_back(t.setName);
        return out;
    }
    // "Stammdateien Sicherung" to drive E (the folder made there the first time).
    void backUp(bool first) {
        drive([&] {
            user.dialog("H3110").type("lwziel", "E").type("auchart", "N").press("OK");
            if (first) user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
            user.message("H3111");
            user.tolerateMessages("H3111");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
        });
        ASSERT_TRUE(user.done());
    }
    // "Rücksicherung Stammdateien" J for every table of the set: its summary's lines, page
    // after page.
    std::vector<std::string> restoreEverything() {
        const std::vector<std::string> tables = setTables();
        const std::size_t before = user.record().size();
        drive([&] {
            user.dialog("H3120").type("antwort", "J").press("OK");
            user.dialog("H3121").type("lwziel", "E").press("OK");
            for (std::size_t n = 0; n < tables.size(); ++n) user.dialog("H3122").type("antwort", "J").press("OK");
            user.message("H3123");
            user.tolerateMessages("H3123");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
        });
        EXPECT_TRUE(user.done());
        return messageLinesSince(before, "H3123");
    }
};

TEST_F(BackupRoad, TheMasterBackupBringsARenamedCustomerBackAndADamagedOneIsRefused) {
    drive([&] { enterCustomer("MEIER"); });
    mapStick();
    const ui::headless::MessageExpectation* written = nullptr;
    const ui::headless::MessageExpectation* jobs = nullptr;
    drive([&] {
        user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        written = &user.message("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
        user.dialog("H3100").type("lwziel", "E").press("OK");
        jobs = &user.message("H3103");
        user.dialog("H3102").type("antwort", "N").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Auftragsdateien Sicherung"});
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MÜLLER").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_TRUE(user.done());
    EXPECT_EQ(written->lines().back(), "Alle Sicherungen durchgeführt");
    EXPECT_EQ(jobs->lines().back(), "Alle Sicherungen durchgeführt");
    ASSERT_TRUE(fs::exists(set() / "SICHINFO.TXT"));
    ASSERT_TRUE(fs::exists(set() / "PERSDAT.DBF"));
    // Every line of the manifest agrees with the file as sha256sum reads it.
    {
        std::ifstream in(set() / "SICHINFO.TXT", std::ios::binary);
        std::string line;
        int files = 0;
        while (std::getline(in, line)) {
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line.back(), '\r') << "lines end with CR LF";
            if (line.rfind("DATEI;", 0) != 0) continue;
            line.pop_back();
            const auto hashAt = line.rfind(';');
            const std::string file = line.substr(6, line.find(';', 6) - 6);
            const std::string sum = testsupport::capture("sha256sum '" + (set() / file).string() + "'");
            EXPECT_EQ(sum.substr(0, 64), line.substr(hashAt + 1)) << file;
            ++files;
        }
        EXPECT_GT(files, 5);
    }
    EXPECT_EQ(rows("PERSDAT").at(0).at("KURZNAME"), "MÜLLER");

    const std::vector<std::string> tables = setTables();
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (const auto& t : tables) user.dialog("H3122").type("antwort", t == "PERSDAT" ? "J" : "N").press("OK");
        user.message("H3123");
        user.tolerateMessages("H3123");  // each table not restored is named, page after page
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(rows("PERSDAT").size(), 1u);
    EXPECT_EQ(rows("PERSDAT").at(0).at("KURZNAME"), "MEIER");

    // One byte of the customers' copy changed: the set is refused with the file named,
    // and the live customers stay as they are.
    {
        std::fstream f(set() / "PERSDAT.DBF", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-3, std::ios::end);
        f.put('#');
    }
    const fs::path live = test::FrameInstallation::native(g<Folders>().stpfad + "PERSDAT.DBF");
    const std::string before = testsupport::capture("sha256sum < '" + live.string() + "'");
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        refused = &user.message("H3121");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    const auto& said = refused->lines();
    EXPECT_NE(std::find(said.begin(), said.end(), "Datei PERSDAT.DBF ist seit der Sicherung verändert"), said.end())
        << ::testing::PrintToString(said);
    EXPECT_EQ(testsupport::capture("sha256sum < '" + live.string() + "'"), before);
}

// The customers' table given a second name (a snapshot of the shared folder made by hard
// links) and the restore answered J: the table is left as it is, and the summary names
// its second name, not a workstation that would use it.
TEST_F(BackupRoad, AMasterRestoreOverATableWithASecondNameLeavesItAndSaysWhy) {
    drive([&] { enterCustomer("MEIER"); });
    mapStick();
    drive([&] {
        user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        user.message("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
    });
    ASSERT_TRUE(user.done());
    const fs::path live = test::FrameInstallation::native(g<Folders>().stpfad + "PERSDAT.DBF");
    const fs::path snapshot = inst.root() / "schnappschuss";
    fs::create_directories(snapshot);
    const std::vector<std::string> tables = setTables();
    const ui::headless::MessageExpectation* summary = nullptr;
    drive([&] {
        user.dialog("H3120").check([&](ui::Dialog&) { fs::create_hard_link(live, snapshot / "PERSDAT.DBF"); })
            .type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (const auto& t : tables) user.dialog("H3122").type("antwort", t == "PERSDAT" ? "J" : "N").press("OK");
        summary = &user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(summary, nullptr);
    std::string customers;
    for (const std::string& line : summary->lines())
        if (line.rfind("Kundenstamm:", 0) == 0) customers = line;
    ASSERT_FALSE(customers.empty()) << ::testing::PrintToString(summary->lines());
    EXPECT_NE(customers.find("nicht zurückgesichert"), std::string::npos) << customers;
    EXPECT_NE(customers.find("zweiten Namen"), std::string::npos) << customers;
    EXPECT_EQ(customers.find("benutzt"), std::string::npos) << customers;
    EXPECT_TRUE(fs::equivalent(live, snapshot / "PERSDAT.DBF")) << "the live table was replaced";
}

// The customers' table given a second name (a snapshot of the shared folder made by hard
// links) and the restore answered A: the start tells such a table as one with a second
// name, never as damaged; the restore's summary must not call it damaged either, nor send
// the user to J as if the file were broken.
TEST_F(BackupRoad, AMasterRestoreAppendingToATableWithASecondNameDoesNotCallItDamaged) {
    drive([&] { enterCustomer("MEIER"); });
    mapStick();
    drive([&] {
        user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        user.message("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
    });
    ASSERT_TRUE(user.done());
    const fs::path live = test::FrameInstallation::native(g<Folders>().stpfad + "PERSDAT.DBF");
    const fs::path snapshot = inst.root() / "schnappschuss";
    fs::create_directories(snapshot);
    const std::vector<std::string> tables = setTables();
    const ui::headless::MessageExpectation* summary = nullptr;
    drive([&] {
        user.dialog("H3120").check([&](ui::Dialog&) { fs::create_hard_link(live, snapshot / "PERSDAT.DBF"); })
            .type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (const auto& t : tables) user.dialog("H3122").type("antwort", t == "PERSDAT" ? "A" : "N").press("OK");
        summary = &user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(summary, nullptr);
    std::string customers;
    for (const std::string& line : summary->lines())
        if (line.rfind("Kundenstamm:", 0) == 0) customers = line;
    ASSERT_FALSE(customers.empty()) << ::testing::PrintToString(summary->lines());
    EXPECT_EQ(customers.find("beschädigt"), std::string::npos) << customers;
    EXPECT_EQ(customers.find("nur J stellt sie wieder her"), std::string::npos) << customers;
}

// The customers' table had a second name for the time of a master backup, which named it
// among those it did not back up and kept the set's older copy. Restoring that set later
// with J must bring back the customers as they stood at that backup, or say that the
// set's copy is older: the correction saved between the two backups is not lost unsaid.
// The older copy is what the set holds, so it comes back (better than none), but with its
// own time: the question names the backup that wrote it and the one that did not, and
// the summary says which copy came back.
TEST_F(BackupRoad, AMasterRestoreOfASetWhoseCustomersWereNotBackedUpDoesNotBringAnOlderCopyBackUnsaid) {
    drive([&] { enterCustomer("MEIER"); });
    mapStick();
    drive([&] {
        user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        user.message("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
    });
    ASSERT_TRUE(user.done());
    const auto firstSet = readManifest(set().string());
    ASSERT_TRUE(firstSet);
    const fs::path live = test::FrameInstallation::native(g<Folders>().stpfad + "PERSDAT.DBF");
    const fs::path snapshot = inst.root() / "schnappschuss";
    fs::create_directories(snapshot);
    const ui::headless::MessageExpectation* second = nullptr;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MÜLLER").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        user.dialog("H3110").check([&](ui::Dialog&) { fs::create_hard_link(live, snapshot / "PERSDAT.DBF"); })
            .type("lwziel", "E").type("auchart", "J").press("OK");
        second = &user.message("H3111");
        user.tolerateMessages("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(second, nullptr);
    fs::remove(snapshot / "PERSDAT.DBF");
    ASSERT_EQ(rows("PERSDAT").at(0).at("KURZNAME"), "MÜLLER");
    const auto secondSet = readManifest(set().string());
    ASSERT_TRUE(secondSet);
    const std::vector<std::string> tables = setTables();
    const ui::headless::MessageExpectation* summary = nullptr;
    const ui::headless::DialogExpectation* question = nullptr;
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (const auto& t : tables) {
            auto& asked = user.dialog("H3122");
            asked.type("antwort", t == "PERSDAT" ? "J" : "N").press("OK");
            if (t == "PERSDAT") question = &asked;
        }
        summary = &user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(summary, nullptr);
    std::string said;
    for (const std::string& line : summary->lines()) said += line + "\n";
    const bool toldOlder = said.find("älter") != std::string::npos || said.find("nicht gesichert") != std::string::npos ||
                           said.find("zweiten Namen") != std::string::npos;
    EXPECT_TRUE(rows("PERSDAT").at(0).at("KURZNAME") == "MÜLLER" || toldOlder)
        << "the backup said: " << ::testing::PrintToString(second->lines()) << "\nthe restore brought back "
        << rows("PERSDAT").at(0).at("KURZNAME") << " and said:\n" << said;
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->seen().dump.find("Sicherung vom " + firstSet->written + " (aus einer früheren Sicherung; " +
                                         "bei der Sicherung vom " + secondSet->written + " nicht gesichert)"),
              std::string::npos)
        << question->seen().dump;
    EXPECT_NE(said.find("Kundenstamm: Kopie der Sicherung vom " + firstSet->written + " (bei der Sicherung vom " +
                        secondSet->written + " nicht gesichert)"),
              std::string::npos)
        << said;
}

// The stick's set kept in versions by hard links (cp -al, rsync --link-dest): the set's
// files have a second name outside the shared folder. The set itself passes its check,
// and the restore answered J brings the customers back, or says why not without calling
// the table of the office the fault.
TEST_F(BackupRoad, AMasterSetKeptInVersionsByHardLinksIsRestored) {
    drive([&] { enterCustomer("MEIER"); });
    mapStick();
    drive([&] {
        user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        user.message("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MÜLLER").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(std::system(("cp -al '" + set().string() + "' '" + (stick() / "VEQ" / "SICH.1").string() + "'").c_str()), 0);
    const std::vector<std::string> tables = setTables();
    const ui::headless::MessageExpectation* summary = nullptr;
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (const auto& t : tables) user.dialog("H3122").type("antwort", t == "PERSDAT" ? "J" : "N").press("OK");
        summary = &user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(rows("PERSDAT").at(0).at("KURZNAME"), "MEIER") << ::testing::PrintToString(summary->lines());
}

// The office's cash sales around a master backup: customer 1 and the article KABEL1 at
// 12,50.
class CashSalesRoad : public BackupRoad {
protected:
    // "BV-Umsätze einbuchen" for this month.
    void postTheMonth() {
        const xb::Date today = xb::Date::today();
        user.dialog("H3170").type("bvmonat", xb::padl(std::to_string(today.month()), 2, '0'))
            .type("bvjahr", xb::padl(std::to_string(today.year() % 100), 2, '0')).press("OK");
        user.message("H3171");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~BV-Umsätze einbuchen "});
    }
    // Each sale of BVUMSATZ: "number amount".
    std::vector<std::string> turnover() {
        std::vector<std::string> out;
        for (const auto& r : rows("BVUMSATZ")) out.push_back(r.at("BVNR") + " " + r.at("UMSATZ"));
        std::sort(out.begin(), out.end());
        return out;
    }
    // What the month's postings of the cash sales booked, in cents.
    long long posted() {
        long long cents = 0;
        for (const auto& b : rows("DEBIT"))
            if (b.at("ART") == "BV") cents += std::llround(std::stod(b.at("UMSATZ")) * 100);
        return cents;
    }
};

// Cash sale 1 posted, a master backup, cash sales 2 and 3, then "Rücksicherung
// Stammdateien" J for every table. The customers hold receipts 1 to 3: each stays in
// BVUMSATZ under its number, the counter stays at the last number issued, the summary
// names what it kept, the next sale is number 4 (receipt 2's PDF stays sale 2's), and the
// month's posting books what the four receipts say.
TEST_F(CashSalesRoad, AMasterRestoreKeepsEveryCashSaleSinceTheSetAndGivesNoNumberAgain) {
    mapStick();
    drive([&] {
        enterCustomer("MEIER");
        ownArticle("KABEL1", "Mantelleitung NYM 3x1,5", "12.50");
        cashSale("1", "1");
        postTheMonth();
    });
    ASSERT_TRUE(user.done());
    backUp(true);
    drive([&] {
        cashSale("2", "2");
        cashSale("3", "3");
    });
    ASSERT_TRUE(user.done());
    const std::vector<std::string> sold{"1 14.88", "2 29.75", "3 44.63"};
    ASSERT_EQ(turnover(), sold);
    const std::string receipt2 = pdf("BV2");
    expectIn(receipt2, {"Barverkauf Nr. 2", "29,75 EUR"});

    const std::vector<std::string> said = restoreEverything();
    const std::string text = ::testing::PrintToString(said);
    EXPECT_EQ(turnover(), sold) << "every receipt a customer holds\n" << text;
    EXPECT_EQ(rows("FIKONST1").at(0).at("BVNR"), "3") << "the last number issued\n" << text;
    for (const char* line : {"  Barverkauf 2", "  Barverkauf 3",
                             "Nummernzähler BVNR auf 3 gehalten (Sicherung: 1), damit keine Nummer zweimal vergeben wird"})
        EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line << " in\n" << text;

    drive([&] {
        cashSale("4", "4");
        postTheMonth();
    });
    ASSERT_TRUE(user.done());
    EXPECT_EQ(turnover(), (std::vector<std::string>{"1 14.88", "2 29.75", "3 44.63", "4 59.50"}));
    EXPECT_EQ(pdf("BV2"), receipt2) << "receipt 2 is still sale 2's";
    expectIn(pdf("BV4"), {"Barverkauf Nr. 4", "59,50 EUR"});
    EXPECT_EQ(posted(), 1488 + 2975 + 4463 + 5950) << "the month's posting books what the receipts say";
}

// A month of a new office, on its own installation: the supplier and article, a
// customer, a job with its offer, the invoice with a payment on account booked in it, a
// cash sale and a material order.
class MonthRoad : public BackupRoad {
protected:
    void prepare() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "GR").type("kurznamedf", "GROSSO").type("ADR1", "Grosso Elektrogroßhandel")
            .type("adr3df", "Industriestraße 7").type("plzdf", "20095").type("ortdf", "Hamburg").type("lnrdf", "K-4711")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("lieferdf", "GR")
            .type("ARTTEXT1", "Mantelleitung NYM 3x1,5").type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        enterCustomer("MEIER");
    }
    // The job with two lines of the article; answers its number.
    std::string enterJob() {
        auto number = std::make_shared<std::string>();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").check([number](ui::Dialog&) {
            *number = xb::alltrim(xb::str(g<JobContext>().vordf, 10, 0));
        }).type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        for (int line = 1; line <= 2; ++line) {
            user.dialog("H1005").type("menge1df", std::to_string(line)).type("artschdf", "KABEL1").key(ui::key::Enter);
            user.dialog("H0706").type("mindf", "15").press("OK");
            user.dialog("H1008").type("antwort", line < 2 ? "J" : "N").key(ui::key::Enter);
        }
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        return *number;
    }
    void printOffer(const std::string& job) {
        user.dialog("").type("nummerdf", job).press("OK");
        user.dialog("").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
    }
    // The invoice from the offer, a payment on account of 11,90 booked in its editor
    // first; answers the invoice's number.
    std::string printInvoice(const std::string& job) {
        bookPayment(job);
        return printBill(job);
    }
    // The invoice copied from the offer, a payment on account of 11,90 booked in its
    // editor; not printed.
    void bookPayment(const std::string& job) {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", job).press("OK");
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        user.dialog("Anzeige Teilzahlungen").type("tdatum1", xb::dtoc(xb::Date::today(), false)).type("tust1", "19")
            .type("tbetrag1", "11.90").type("ttext1", "Anzahlung " + job).press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
    // The job's invoice printed; answers its number.
    std::string printBill(const std::string& job) {
        user.dialog("H2300").type("nummerdf", job).press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        auto& shown = user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message("H9111");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
        return numberOf(shown);
    }
    // Material of the supplier ordered through the capture window; answers the number
    // the order printed.
    std::string captureOrder(int quantity) {
        user.dialog("H1900").type("lieferer", "GR").press("OK");
        auto& window = user.dialog("Bestellerfassung");
        window.key('n');
        user.dialog("H1906").type("MENGE", std::to_string(quantity)).type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1908").press("OK");
        window.key(ui::key::fn(5));
        user.dialog("H2750").press("OK");
        user.message("H9001");
        auto& order = user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Bearbeitung", "~Materialbestellung"});
        return orderNumber(order);
    }

    // What the month carries on to: the dunning letter of the invoice, the customer's
    // statement, the month's DATEV batch and the next order's number, as printed.
    struct CarriedOn {
        std::string dunning, statement, batch, order;
    };
    CarriedOn carryOn(const std::string& invoice) {
        CarriedOn out;
        const xb::Date today = xb::Date::today();
        const xb::Date first = xb::Date::fromYmd(today.year(), today.month(), 1);
        const xb::Date last = (today.month() == 12 ? xb::Date::fromYmd(today.year() + 1, 1, 1)
                                                   : xb::Date::fromYmd(today.year(), today.month() + 1, 1)) - 1;
        const xb::Date dunned = today + 90;
        const ui::headless::PreviewExpectation* dunning = nullptr;
        const ui::headless::PreviewExpectation* statement = nullptr;
        drive([&] {
            user.dialog("H2960").type("m_rnr", invoice).key(ui::key::Tab).type("m_mahndat", xb::dtoc(dunned, false))
                .type("m_zahlbis", xb::dtoc(dunned + 14, false)).press("OK");
            user.message("H9001");
            dunning = &user.preview().close();
            user.dialog("H9111").type("mailversand", "N").press("OK");
            choose({"~Ausdrucke", "~Hauptauswahl Formulare", "Einzel~mahnung"});
            user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
            user.message("H9001");
            statement = &user.preview().close();
            user.dialog("H9111").type("mailversand", "N").press("OK");
            user.dialog("H2971").type("antwort", "N").key(ui::key::Enter);
            choose({"~Ausdrucke", "~Hauptauswahl Formulare", "K~ontoauszug"});
            user.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("rechab", xb::dtoc(first))
                .type("rechbis", xb::dtoc(last)).type("berater", "29098").type("mandant", "55003").press("OK");
            user.dialog("H3161").key(ui::key::Enter);
            user.message("H3162");
            user.message("H9001");
            user.preview().close();
            user.message("H3164");
            user.dialog("H3163").type("stamja", "N").press("OK");
            user.dialog("H3165").type("ausbuch", "J").press("OK");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
            out.order = captureOrder(5);
        });
        if (dunning) out.dunning = pageTexts(*dunning);
        if (statement) out.statement = pageTexts(*statement);
        std::ifstream in(os::native("C:\\DATEV\\opos.txt"), std::ios::binary);
        std::string line;
        // The batch's bookings, without its header (which says when it was written).
        for (int n = 0; std::getline(in, line); ++n)
            if (n >= 2) out.batch += line + "\n";
        return out;
    }

    static std::string pageTexts(const ui::headless::PreviewExpectation& shown) {
        std::string out;
        for (const std::string& page : shown.request().pageTexts) out += page + "\f";
        return out;
    }
    static std::string numberOf(const ui::headless::PreviewExpectation& shown) {
        const std::string stem = fs::path(shown.request().pdfFile).stem().string();
        const std::size_t digits = stem.find_first_of("0123456789");
        return digits == std::string::npos ? std::string() : stem.substr(digits);
    }
    static std::string orderNumber(const ui::headless::PreviewExpectation& shown) {
        static const std::string label = "Bestell-Nr.:";
        for (const std::string& page : shown.request().pageTexts) {
            const std::size_t at = page.find(label);
            if (at == std::string::npos) continue;
            const std::size_t from = page.find_first_of("0123456789", at + label.size());
            return from == std::string::npos ? std::string()
                                             : page.substr(from, page.find_first_not_of("0123456789", from) - from);
        }
        return {};
    }
};

TEST_F(MonthRoad, TheMonthBackedUpAndRestoredOntoANewOfficeCarriesOnExactly) {
    std::string job, invoice, firstOrder;
    drive([&] {
        prepare();
        job = enterJob();
        printOffer(job);
        invoice = printInvoice(job);
        cashSale();
        firstOrder = captureOrder(3);
    });
    ASSERT_TRUE(user.done());
    ASSERT_FALSE(invoice.empty());
    ASSERT_FALSE(firstOrder.empty());
    for (const char* table : {"FORD", "DEBIT", "TEILZAHL", "BVUMSATZ"}) EXPECT_FALSE(rows(table).empty()) << table;

    mapStick();
    const ui::headless::MessageExpectation* masters = nullptr;
    const ui::headless::MessageExpectation* jobs = nullptr;
    drive([&] {
        user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        masters = &user.message("H3111");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
        user.dialog("H3100").type("lwziel", "E").press("OK");
        jobs = &user.message("H3103");
        user.dialog("H3102").type("antwort", "N").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Auftragsdateien Sicherung"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(masters, nullptr);
    const std::string said = ::testing::PrintToString(masters->lines());
    EXPECT_EQ(masters->lines().back(), "Alle Sicherungen durchgeführt") << said;
    for (const char* part : {"Stammdaten", "Firmenkonstanten mit allen Nummern", "Forderungen und Buchungen",
                             "Teilzahlungen", "Barverkäufe", "Bestellungen", "Artikeldaten"})
        EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
    EXPECT_EQ(jobs->lines().back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(jobs->lines());
    // Every table in the office's shared data folders is in the set, by the name the
    // master restore takes it back under (the workstation's own folders aside, which a
    // table's folder may be: the program list lies in the local folder here).
    const auto folderOfVar = [](const std::string& var) {
        const std::string native = liveFolder(var);
        return native.empty() ? native : fs::weakly_canonical(native).string();
    };
    std::set<std::string> folders;
    for (const MasterTable& t : masterTables()) folders.insert(folderOfVar(t.folder));
    for (const char* own : {"localpfad", "alpfad"}) folders.erase(folderOfVar(own));
    std::set<std::string> inSet;
    for (const MasterTable& t : masterTables())
        for (const MasterTable& one : tablesOf(t, liveFolder(t.folder)))
            if (fs::exists(set() / (one.setName + ".DBF"))) inSet.insert(folderOfVar(t.folder) + "/" + xb::upper(one.name));
    EXPECT_GT(folders.size(), 5u);
    for (const std::string& folder : folders) {
        if (folder.empty() || !fs::is_directory(folder)) continue;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (xb::upper(e.path().extension().string()) != ".DBF") continue;
            const std::string name = xb::upper(e.path().stem().string());
            const TableDef* def = findTable(name);
            if (def && def->kept == Kept::Jobs) continue;
            EXPECT_TRUE(inSet.count(folder + "/" + name)) << e.path() << " is in no backup";
        }
    }

    // What the first office's month carries on to, from the state the backup holds.
    const CarriedOn here = carryOn(invoice);
    EXPECT_NE(here.dunning.find(invoice), std::string::npos) << here.dunning;
    EXPECT_FALSE(here.batch.empty());
    EXPECT_EQ(std::stol(here.order), std::stol(firstOrder) + 1);

    test::FrameInstallation second(true, false);
    mapDrive(second.root(), 'E', stick());
    second.startHere();  // with its drive map
    moveTo(second);
    const std::vector<std::string> restored = restoreEverything();
    ASSERT_TRUE(user.done());
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(restored.back(), "Alle Rücksicherungen durchgeführt") << ::testing::PrintToString(restored);
    for (const char* table : {"FORD", "DEBIT", "TEILZAHL", "BVUMSATZ"}) EXPECT_FALSE(rows(table).empty()) << table;

    const CarriedOn there = carryOn(invoice);
    EXPECT_EQ(there.dunning, here.dunning);
    EXPECT_EQ(there.statement, here.statement);
    EXPECT_EQ(there.batch, here.batch);
    EXPECT_EQ(there.order, here.order);
}

// Two jobs made since the master set: the first with its lines only, the second with a
// payment on account of 11,90 booked in its invoice, not yet printed. "Rücksicherung
// Stammdateien" J for every table: the job master is the set's, which lacks both. The
// job list of the first still carries its number, so the job entry proposes neither
// number again; the second job, whose payment on account stays in TEILZAHL, is taken up
// again as it stood, named in the summary, and its final invoice deducts the payment.
TEST_F(MonthRoad, AMasterRestoreGivesNoJobsNumberAgainAndTakesUpTheJobWhosePaymentItKeeps) {
    mapStick();
    drive([&] { prepare(); });
    ASSERT_TRUE(user.done());
    backUp(true);
    std::string lost, paid;
    drive([&] {
        lost = enterJob();
        paid = enterJob();
        printOffer(paid);
        bookPayment(paid);
    });
    ASSERT_TRUE(user.done());
    ASSERT_FALSE(lost.empty());
    ASSERT_NE(lost, paid);
    const auto payments = [this, &paid] {
        std::vector<std::string> out;
        for (const auto& r : rows("TEILZAHL"))
            if (r.at("VORGANG") == paid) out.push_back(r.at("BETRAG"));
        return out;
    };
    ASSERT_EQ(payments(), std::vector<std::string>{"11.90"});

    const std::vector<std::string> said = restoreEverything();
    const std::string text = ::testing::PrintToString(said);
    const auto jobsOnFile = [this] {
        std::set<std::string> out;
        for (const auto& r : rows("VORDAT")) out.insert(r.at("VORGANG"));
        return out;
    };
    EXPECT_FALSE(jobsOnFile().count(lost)) << "the set's job master lacks the job of lines only";
    EXPECT_TRUE(jobsOnFile().count(paid)) << "the job with its payment is taken up again\n" << text;
    EXPECT_EQ(payments(), std::vector<std::string>{"11.90"}) << "the payment on account stays\n" << text;
    for (const std::string& line :
         {"  Teilzahlungen von Auftrag " + paid,
          "  Auftrag " + paid + " ist nicht in der Sicherung: wieder im Auftragsstamm (VORDAT.DBF), wie er vor der "
                                "Rücksicherung stand, mit seinen Teilzahlungen"})
        EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line << " in\n" << text;

    std::string proposed, invoice;
    drive([&] {
        user.dialog("H0700").check([&proposed](ui::Dialog&) {
            proposed = xb::alltrim(xb::str(g<JobContext>().vordf, 10, 0));
        }).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        invoice = printBill(paid);
    });
    ASSERT_TRUE(user.done());
    EXPECT_NE(proposed, lost) << "the number the lost job's lines carry is not proposed";
    EXPECT_NE(proposed, paid);
    EXPECT_EQ(std::stol(proposed), std::max(std::stol(lost), std::stol(paid)) + 1);
    ASSERT_FALSE(invoice.empty());
    const std::string bill = pdf("R" + invoice);
    expectIn(bill, {"abzüglich Abschlagszahlungen 11,90", "Anzahlung " + paid, "Zahlbetrag"});
}

}  // namespace
}  // namespace veq
