// The ledger's look at the jobs' number fields: every job of the file as it is at the
// question, another workstation's write or append made just before it too, wherever in
// the file the job lies; the fields matched as stored (blanks, case, umlauts), deleted
// jobs as the area shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "print/belegbuch.h"
#include "state/areas.h"
#include "state/folders.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "xb/number.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

// The jobs and their numbers as the ledger names them: "AR 815", "GR 816".
std::vector<std::string> auftragstraeger(std::string_view nummer) {
    std::vector<std::string> out;
    for (const Belegtraeger& t : belegtraeger(nummer))
        if (t.quelle == "VORDAT") out.push_back(t.art + " " + xb::alltrim(xb::str(t.auftrag, 5, 0)) + " " + t.kunde);
    return out;
}

class JobNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        g<Folders>().stpfad = inst_.driveFolder("STAMM");
        g<Folders>().faktpfad = inst_.driveFolder("FAKT");
    }
    void TearDown() override {
        dbf::workspace().closeAll();
        dbf::workspace().setHideDeleted(false);
    }
    void openJobs() {
        dbf::workspace().select(area::VORDAT);
        ASSERT_TRUE(netopen("VORDAT", "S", 1, 0, g<Folders>().stpfad, {"VORDAT"}));
    }
    // Another workstation's opener of the jobs table.
    dbf::WorkArea& otherOpener() {
        dbf::WorkArea& a = other_.select(1);
        if (!a.used()) {
            a.open(test::catalogueFile(inst_.folder("STAMM"), "VORDAT").string(), "VORDAT", dbf::OpenMode::Shared);
            a.addIndex((inst_.folder("STAMM") / "vordat.ntx").string());
            a.setOrder(0);
        }
        return a;
    }

    test::Installation inst_;
    dbf::Workspace other_;
};

// A table larger than the part of the file read in place: its first jobs lie in the
// mapped window, its last ones in the file's tail, which is read in blocks. A number
// written by another workstation shows at the next question wherever its job lies, and
// so does a job it appends, though the ledger read the same records a moment before.
TEST_F(JobNumbers, AnotherWorkstationsWriteShowsAtTheNextQuestion) {
    constexpr int kJobs = 300;
    std::vector<test::Row> jobs;
    for (int j = 0; j < kJobs; ++j) jobs.push_back({{"VORGANG", xb::Value(1000 + j, 0)}, {"PERSNR", "7"}});
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT", jobs);
    openJobs();
    struct Case {
        std::uint32_t record;  // 0: a job appended
        const char* field;
        const char* nummer;
        const char* carrier;
    };
    for (const Case& c : {Case{1, "RNR", "R1", "AR 1000 7"}, Case{150, "GNR", "G150", "GR 1149 7"},
                          Case{kJobs, "RNR", "R300", "AR 1299 7"}, Case{kJobs - 1, "GNR", "G299", "GR 1298 7"},
                          Case{0, "RNR", "R301", "AR 2000 8"}}) {
        SCOPED_TRACE(c.nummer);
        EXPECT_TRUE(auftragstraeger(c.nummer).empty());
        dbf::WorkArea& other = otherOpener();
        if (c.record == 0) {
            ASSERT_TRUE(other.appendBlank());
            other.fieldPut("VORGANG", xb::Value(2000, 0));
            other.fieldPut("PERSNR", xb::Value("8"));
        } else {
            other.goTo(c.record);
            ASSERT_TRUE(other.lockRecord());
        }
        other.fieldPut(testsupport::fieldPass(), c.field, xb::Value(c.nummer));  // as another workstation's print writes it
        other.unlock();
        EXPECT_EQ(auftragstraeger(c.nummer), std::vector<std::string>{c.carrier});
    }
}

TEST_F(JobNumbers, TheFieldsAsStoredAndDeletedJobsAsTheAreaShowsThem) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT",
                             {{{"VORGANG", xb::Value(815, 0)}, {"RNR", "  r0500"}, {"PERSNR", "12"}},
                              {{"VORGANG", xb::Value(816, 0)}, {"GNR", "G0007"}, {"RNR", "0500"}},
                              {{"VORGANG", xb::Value(817, 0)}, {"RNR", "ÄÖ12"}},
                              {{"VORGANG", xb::Value(818, 0)}, {"RNR", "05000"}},
                              {{"VORGANG", xb::Value(819, 0)}, {"GNR", "G0008"}}});
    openJobs();
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    jobs.goTo(5);
    ASSERT_TRUE(jobs.lockRecord());
    jobs.deleteRecord();
    jobs.unlock();
    jobs.goTo(2);
    // The area's filter as its opener leaves it (".not. dele()"), or none.
    const std::string opened = jobs.filterText();
    ASSERT_FALSE(opened.empty());
    struct Case {
        const char* nummer;
        bool filter, hideDeleted;
        std::vector<std::string> carriers;
    };
    for (const Case& c : {Case{"R0500", true, false, {"AR 815 12"}}, Case{" r0500 ", true, false, {"AR 815 12"}},
                          Case{"0500", true, false, {"AR 816 "}}, Case{"050", true, false, {}},
                          Case{"G0007", true, false, {"GR 816 "}}, Case{"äö12", true, false, {"AR 817 "}},
                          Case{"ÄÖ1", true, false, {}}, Case{"05000", true, false, {"AR 818 "}},
                          Case{"G0008", true, false, {}}, Case{"G0008", false, false, {"GR 819 "}},
                          Case{"G0008", false, true, {}}, Case{"0500", false, true, {"AR 816 "}}}) {
        SCOPED_TRACE(std::string(c.nummer) + (c.filter ? " filtered" : "") + (c.hideDeleted ? " hiding deleted" : ""));
        jobs.setFilter(c.filter ? opened : std::string());
        dbf::workspace().setHideDeleted(c.hideDeleted);
        EXPECT_EQ(auftragstraeger(c.nummer), c.carriers);
        EXPECT_EQ(jobs.recno(), 2);  // the area as it stood
        EXPECT_EQ(jobs.order(), 1);
    }
    jobs.clearFilter();
    dbf::workspace().setHideDeleted(false);
    std::vector<std::string> alle;
    for (const Belegeintrag& e : alleBelegtraeger())
        if (e.traeger.quelle == "VORDAT") alle.push_back(e.nummer + " " + e.traeger.art);
    EXPECT_EQ(alle, (std::vector<std::string>{"R0500 AR", "0500 AR", "G0007 GR", "ÄÖ12 AR", "05000 AR", "G0008 GR"}));
}

}  // namespace
}  // namespace veq
