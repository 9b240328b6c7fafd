/*
 * Runs monreorg() on three small fitter tables built by the fixture and checks which index files
 * appear and which records survive. A test that needs a table held elsewhere or scripted answers
 * sets these up first, then calls monreorg() once. A missing index file afterwards shows that the
 * run did not get as far as that table.
 */
#include <filesystem>

#include "data/workstation.h"
#include "dbf/table.h"
#include "maintenance/monreorg.h"
#include "maintenance/reorg_fixture.h"
#include "state/network.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

using xb::Value;

class MonreorgTest : public ReorgTest {
protected:
    // No index is made here, so an .ntx file found later comes from monreorg().
    void SetUp() override {
        std::filesystem::create_directories(os::native(g<Folders>().montpfad));
        dbf::Table::create(tablePath("MONTEUR", "montpfad"), {{"NR", 'C', 6, 0},
                                                              {"VORGANG", 'C', 5, 0},
                                                              {"DATUM", 'D', 8, 0},
                                                              {"MONTNAME", 'C', 5, 0}});
        dbf::Table::create(tablePath("MONTNAME", "montpfad"), {{"MONTNAME", 'C', 5, 0}});
        dbf::Table::create(tablePath("MONTDAT", "montpfad"), {{"VORGANG", 'C', 5, 0}});
        append("MONTEUR", "montpfad", {{{"NR", Value("1")}, {"VORGANG", Value("12")}, {"MONTNAME", Value("MUE")}}});
        // The blank second name is the one packing must remove: two records go in, one stays.
        append("MONTNAME", "montpfad", {{{"MONTNAME", Value("MUE")}}, {{"MONTNAME", Value("")}}});
        append("MONTDAT", "montpfad", {{{"VORGANG", Value("12")}}, {{"VORGANG", Value("")}}});
    }
    static bool indexExists(const std::string& file) {
        return dbf::fileExists(os::native(netpath(file, g<Folders>().montpfad) + ".ntx"));
    }
};

TEST_F(MonreorgTest, TheFitterFilesAreIndexedAndTheNamesPacked) {
    monreorg();
    EXPECT_TRUE(script.done()) << script.transcript();  // silent
    expectIndexesAgree("MONTEUR", "montpfad");
    expectIndexesAgree("MONTNAME", "montpfad");
    expectIndexesAgree("MONTDAT", "montpfad");
    // records() also returns deleted records, marked "*", so a count of 1 proves the blank name
    // was physically removed, not just marked.
    EXPECT_EQ(records("MONTNAME", "montpfad").size(), 1u);
    // Never packed: the record without a job stays, marked deleted.
    const auto jobs = records("MONTDAT", "montpfad");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].at("*"), "*");
}

// A fitter table in use elsewhere: one silent try, the tables behind it stay untouched.
TEST_F(MonreorgTest, ATableInUseElsewhereEndsTheCheckSilently) {
    // A shared hold is already enough to stop the run at MONTNAME.
    OtherWorkstation other(OtherWorkstation::opens(tablePath("MONTNAME", "montpfad"), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    monreorg();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(script.record().empty()) << script.transcript();
    // MONTEUR is handled before the held table, so its index exists even though the run ends
    // early.
    EXPECT_TRUE(indexExists("MONTEUR"));
    EXPECT_FALSE(indexExists("MONTNAME"));
    EXPECT_FALSE(indexExists("MONTDAT1"));
}

// The firm's settings held exclusively elsewhere, and the user gives up waiting: the
// fitter tables stay untouched.
TEST_F(MonreorgTest, SettingsHeldElsewhereLeaveTheFitterFilesAlone) {
    // Held exclusively, the settings can't be opened even for shared use.
    OtherWorkstation other(
        OtherWorkstation::opens(os::native(netpath("FIKONST7", g<Folders>().stpfad) + ".DBF"), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    g<Network>().netz = true;
    g<Network>().netdf = 1;
    script.message("H9010");
    // The "N" declines another try; the two messages after it must follow in this order.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");  // "Zurück zum Grundmenü"
    script.message("H9010");  // "Die Aktion konnte nicht korrekt durchgeführt werden"
    monreorg();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_FALSE(indexExists("MONTEUR"));
    // Both records, the blank one included, are still there.
    EXPECT_EQ(records("MONTNAME", "montpfad").size(), 2u) << "not packed";
}

}  // namespace
}  // namespace veq::test
