// A fresh installation with a damaged master file started through the headless front
// end: the start names the damage and opens the menu with the table closed, the
// reorganisation rebuilds a damaged index and the restore brings back a damaged table
// from the backup, and the next start is as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "data/frontend.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "tables/catalogue.h"
#include "frame/menuframe.h"
#include "frame/veqmenu.h"
#include "frame_support.h"
#include "registration.h"
#include "script_shell.h"
#include "state/actions.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::ScriptShell;

const std::vector<std::string> kEndOfProgram = {"~Ende", "~Beenden"};

class DamagedAtStart : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ActionTable saved = actionTable();

    void SetUp() override {
        actionTable() = programActions();
        resetMainWindow();
    }
    void TearDown() override {
        actionTable() = saved;
        resetMainWindow();
    }
    // A folder of the installation's tree, C:\VEQ\<name>, by its path: the archive holds
    // folders of the same names (VEQ\ARCHIV\STAMM), so no search by name.
    fs::path folder(const std::string& name) const {
        const fs::path path = inst.root() / "VEQ" / name;
        EXPECT_TRUE(fs::is_directory(path)) << path;
        return path;
    }
    static void put32(const fs::path& path, std::streamoff at, std::uint32_t v) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        const char b[4] = {char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255), char((v >> 24) & 255)};
        f.write(b, 4);
    }
    // A start to the menu, the menu items of `choose` run and the program ended through
    // its menu; `answers` scripts the dialogs on the way after the start page. Answers
    // the messages shown.
    std::vector<test::ShownMessage> start(const std::vector<std::vector<std::string>>& choose,
                                          const std::function<void(test::Frontend&)>& answers) {
        inst.startHere();
        resetMainWindow();
        test::Frontend front;
        answers(front);
        ScriptShell shell;
        shell.choose = choose;
        shell.choose.push_back(kEndOfProgram);
        EXPECT_EQ(MAIN("", shell), 0);
        EXPECT_TRUE(shell.looped) << "the menu was reached";
        EXPECT_EQ(endPath(), EndPath::Menu);
        EXPECT_TRUE(front.script().done()) << front.script().transcript();
        return front.messages();
    }
    static void startPage(test::Frontend& f) {
        f.script().dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    }
    // The damage told at the start: its first two lines.
    static std::vector<std::string> told(const std::vector<test::ShownMessage>& messages) {
        if (messages.empty() || messages[0].lines.size() < 2) return {};
        return {messages[0].lines[0], messages[0].lines[1]};
    }
};

TEST_F(DamagedAtStart, AnIndexWhoseRootLiesPastItsEndIsNamedAndTheReorganisationRebuildsIt) {
    const fs::path index = folder("STAMM") / "PERSDAT.NTX";
    put32(index, 4, static_cast<std::uint32_t>(fs::file_size(index) + 4096));
    const auto messages = start({{"~Dienstprogramme", "~Reorganistaion Dateien"}}, [](test::Frontend& f) {
        f.expectMessage("H9999");
        startPage(f);
        f.script().dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
        f.script().window();
        f.script().dialog("H3005").press("OK");
        f.script().message("H3002");
    });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(told(messages)[0].rfind("Die Datei C:\\VEQ\\STAMM\\PERSDAT.NTX ist beschädigt: ", 0), 0u) << told(messages)[0];
    EXPECT_EQ(told(messages)[1], "Die Tabelle PERSDAT bleibt geschlossen. Abhilfe:");
    EXPECT_TRUE(start({}, startPage).empty()) << "the next start is as ever";
}

TEST_F(DamagedAtStart, ATableWhoseHeaderCountsMoreRecordsThanItHoldsIsNamedAndRestoredFromTheBackup) {
    const std::vector<std::string> backups = {"~Dienstprogramme", "~Sicherungen/ Rücksicherungen"};
    std::vector<std::string> backUp = backups, restore = backups;
    backUp.push_back("~Stammdateien Sicherung");
    restore.push_back("~Rücksicherung Stammdateien");
    start({backUp}, [](test::Frontend& f) {
        startPage(f);
        f.script().dialog("H3110").press("OK");
        f.script().message("H3111");
    });
    const fs::path customers = folder("STAMM") / "PERSDAT.DBF";
    put32(customers, 4, 5000);
    // The damage came after the backup: the question shows the live file as the newer,
    // with what it holds.
    fs::last_write_time(customers, fs::last_write_time(customers) + std::chrono::minutes(1));
    int tables = 0;
    for (const auto& e : fs::directory_iterator(folder("SICH")))
        tables += xb::upper(e.path().extension().string()) == ".DBF";
    // The other master tables open beside the closed one: the suppliers' dialog is there.
    const auto messages = start({{"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"}, restore},
                                [tables](test::Frontend& f) {
        f.expectMessage("H9999");
        startPage(f);
        f.script().dialog("H0600").press("Abbruch");
        f.script().dialog("H3120").type("antwort", "J").press("OK");
        f.script().dialog("H3121").press("OK");
        for (int n = 0; n < tables; ++n) f.script().dialog("H3122").type("antwort", "J").press("OK");
        f.script().message("H3123");
        f.script().tolerateMessages("H3123");  // each table not restored is named, page after page
    });
    EXPECT_EQ(told(messages),
              (std::vector<std::string>{"Die Datei C:\\VEQ\\STAMM\\PERSDAT.DBF ist beschädigt: der Tabellenkopf zählt "
                                        "5000 Sätze, die Datei enthält 0",
                                        "Die Tabelle PERSDAT bleibt geschlossen. Abhilfe:"}));
    ASSERT_GE(messages.size(), 2u) << "the damage named, then the restore's summary, page after page";
    const std::vector<std::string>& last = messages.back().lines;  // the summary's last page
    EXPECT_NE(std::find(last.begin(), last.end(), "Alle Rücksicherungen durchgeführt"), last.end())
        << ::testing::PrintToString(last);
    EXPECT_TRUE(start({}, startPage).empty()) << "the next start is as ever";
}

// An index of another table copied over the customers' index (the suppliers' index has
// the same key expression), and an index of another key of the customers: the start
// names the index before the customer entry could seek through it, the reorganisation
// rebuilds it, and the next start is as ever.
TEST_F(DamagedAtStart, AnIndexOfAnotherTableOrKeyOverTheCustomersIndexIsNamedAndRebuilt) {
    const fs::path stamm = folder("STAMM");
    // Customers 3, 2, 1 and suppliers 2, 3 (beside the installation's own supplier 1), with
    // every index of theirs.
    const auto fill = [&](const char* table, const std::vector<int>& numbers) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open((stamm / (std::string(table) + ".DBF")).string(), "", dbf::OpenMode::Exclusive));
        for (const std::string& index : openIndexFiles(*findTable(table), table))
            a.addIndex(dbf::findFile((stamm / (index + ".NTX")).string()));
        for (int nr : numbers) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("PERSNR", xb::Value(std::to_string(nr)));
        }
        a.close();
    };
    fill("PERSDAT", {3, 2, 1});
    fill("LIEFDAT", {2, 3});
    const fs::path copy = stamm / "PERSDAT.ntx.kept";
    fs::copy_file(stamm / "PERSDAT.NTX", copy);
    for (const char* other : {"LIEFDAT.NTX", "PERSDAT2.NTX"}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(fs::exists(stamm / other));
        fs::copy_file(stamm / other, stamm / "PERSDAT.NTX", fs::copy_options::overwrite_existing);
        const auto messages = start({{"~Dienstprogramme", "~Reorganistaion Dateien"}}, [](test::Frontend& f) {
            f.expectMessage("H9999");
            startPage(f);
            f.script().dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
            f.script().window();
            f.script().dialog("H3005").press("OK");
            f.script().message("H3002");
        });
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(told(messages)[0].rfind("Die Datei C:\\VEQ\\STAMM\\PERSDAT.NTX ist beschädigt: ", 0), 0u)
            << told(messages)[0];
        EXPECT_EQ(told(messages)[1], "Die Tabelle PERSDAT bleibt geschlossen. Abhilfe:");
        EXPECT_TRUE(start({}, startPage).empty()) << "the next start is as ever";
        EXPECT_EQ(testsupport::readFile(stamm / "PERSDAT.NTX").substr(22, 11), testsupport::readFile(copy).substr(22, 11))
            << "on the customers' key again";
    }
}

// The customers' table given a second name, beside it or outside its folder: the start
// names the file and its other name, calls nothing damaged and offers no reorganisation
// (it would rebuild over the file the other name stands for), writes nothing into it, and
// the start after the name is gone is as ever.
TEST_F(DamagedAtStart, ATableWithASecondNameIsNamedWithItAndNoRepairIsOffered) {
    const fs::path customers = folder("STAMM") / "PERSDAT.DBF";
    struct Case {
        fs::path other;
        std::string told;
    };
    const Case cases[] = {
        {folder("STAMM") / "PERSDAT.ALT", "C:\\VEQ\\STAMM\\PERSDAT.ALT"},
        {inst.root() / "PERSDAT.DBF", "außerhalb ihres Ordners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.string());
        fs::create_hard_link(customers, c.other);
        const std::string before = testsupport::readFile(customers);
        const auto stamp = fs::last_write_time(customers);
        const auto messages = start({}, [](test::Frontend& f) {
            f.expectMessage("H9999");
            startPage(f);
        });
        ASSERT_EQ(messages.size(), 1u);
        const std::vector<std::string>& lines = messages[0].lines;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "Die Datei C:\\VEQ\\STAMM\\PERSDAT.DBF lässt sich nicht öffnen: sie hat einen zweiten Namen "
                            "(eine harte Verknüpfung), " + c.told);
        EXPECT_EQ(lines.back(), "Die Tabelle PERSDAT bleibt geschlossen");
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("beschädigt"), std::string::npos) << line;
            EXPECT_EQ(line.find("Reorganis"), std::string::npos) << line;
            EXPECT_EQ(line.find("Rücksicherung"), std::string::npos) << line;
        }
        EXPECT_EQ(testsupport::readFile(customers), before) << "nothing written into it";
        EXPECT_EQ(fs::last_write_time(customers), stamp);
        EXPECT_EQ(fs::hard_link_count(customers), 2u) << "neither name taken away";
        fs::remove(c.other);
        EXPECT_TRUE(start({}, startPage).empty()) << "the start after the name is gone is as ever";
    }
}

}  // namespace
}  // namespace veq
