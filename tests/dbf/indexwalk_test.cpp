// The full walk of an index at an exclusive open: every entry names a record of the
// table under that record's own key, each record once (in a unique index, a record left
// out has its key under another); an index that lacks an entry in the middle or holds
// one under another key is rebuilt and said so. A shared opener refuses a small index
// with fewer entries than its table has records.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/damagedindex.h"
#include "support/tempdir.h"

namespace {

using dbf::OpenMode;

constexpr int kCustomers = 12;

class IndexWalk : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    dbf::Workspace ws;
    std::string table = dir.file("PERSDAT.DBF"), index = dir.file("PERSDAT.NTX");
    std::vector<std::string> told;

    // Customers 1 to 12 in records 1 to 12, customer 7 marked deleted; the index on
    // val(persnr), unique where asked.
    void make(bool unique) {
        dbf::Table::create(table, {{"PERSNR", 'C', 5, 0}, {"NAME", 'C', 20, 0}});
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (int nr = 1; nr <= kCustomers; ++nr) {
            a.appendBlank();
            a.fieldPut("PERSNR", xb::Value(std::to_string(nr)));
            a.fieldPut("NAME", xb::Value("Kunde " + std::to_string(nr)));
            if (nr == 7) a.deleteRecord();
        }
        a.createIndex(index, "val(persnr)", unique);
        a.close();
        ws.setRepairReporter([this](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
    }
    // What a shared open with the index says; empty when it opened.
    std::string sharedOpen() {
        dbf::WorkArea& a = ws.select(2);
        EXPECT_TRUE(a.open(table, "", OpenMode::Shared));
        std::string why;
        try {
            a.addIndex(index);
        } catch (const dbf::Error& e) {
            why = e.what();
        }
        a.close();
        return why;
    }
    // Opens the table alone with its index; each customer then found under its number.
    void exclusiveOpen() {
        dbf::WorkArea& a = ws.select(3);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.addIndex(index);
        ws.setHideDeleted(false);
        for (int nr = 1; nr <= kCustomers; ++nr) {
            ASSERT_TRUE(a.seek(xb::Value(xb::Number{double(nr), 0, 0}))) << nr;
            EXPECT_EQ(a.recno(), nr);
        }
        EXPECT_EQ(a.keyCount(), std::uint32_t(kCustomers));
        a.close();
    }
};

struct Damage {
    const char* what;
    bool unique;
    std::function<void(const std::string& index)> make;
    const char* shared;  // what a shared open says; empty: it opens
    const char* walk;    // what the rebuild says
};

TEST_F(IndexWalk, AnIndexLackingAnEntryOrHoldingOneUnderAnotherKeyIsRebuilt) {
    const Damage cases[] = {
        {"customer 6's entry missing", false, [](const std::string& ix) { testsupport::dropEntry(ix, 6); },
         "11 keys for 12 records", "11 keys for 12 records"},
        {"customer 6's entry missing from a unique index", true,
         [](const std::string& ix) { testsupport::dropEntry(ix, 6); }, "", "record 6 is not in the index under its key"},
        {"customer 6 under customer 5's key", false, [](const std::string& ix) { testsupport::fileEntryUnder(ix, 6, 5); },
         "", "the key of record 6 is not the one the index holds for it"},
        {"the deleted customer 7's entry missing", false, [](const std::string& ix) { testsupport::dropEntry(ix, 7); },
         "11 keys for 12 records", "11 keys for 12 records"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        make(c.unique);
        EXPECT_EQ(sharedOpen(), "") << "the index as built";
        exclusiveOpen();
        EXPECT_TRUE(told.empty()) << told.front();
        c.make(index);
        const std::string why = sharedOpen();
        if (*c.shared) EXPECT_NE(why.find(c.shared), std::string::npos) << why;
        else EXPECT_EQ(why, "");
        exclusiveOpen();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.walk), std::string::npos) << told[0];
        EXPECT_EQ(told[0].rfind(index + ": ", 0), 0u) << told[0];
        told.clear();
        exclusiveOpen();
        EXPECT_TRUE(told.empty()) << "rebuilt once";
        EXPECT_EQ(sharedOpen(), "");
    }
}

// A work table's index let go while the table is held (clearIndexes) and added again is
// walked again where the records changed meanwhile (each way the area changes them), and
// rebuilt; unchanged, it opens as it is. A table of the shared folder is walked at every
// add, so that a file another program wrote meanwhile is found however coarse its stamps
// (on whole-second stamps the file written within the second keeps its state).
TEST_F(IndexWalk, AnIndexLetGoAndAddedAgainIsWalkedWhereItCouldHaveGoneStale) {
    struct Case {
        const char* what;
        bool workTable;
        std::function<void(dbf::WorkArea&)> meanwhile;
        const char* walk;  // what the rebuild says (empty: any reason); nullptr: no rebuild
    };
    const Case cases[] = {
        {"a work table, nothing changed", true, [](dbf::WorkArea&) {}, nullptr},
        {"a work table, customer 6 renumbered 60", true,
         [](dbf::WorkArea& a) {
             a.goTo(6);
             a.fieldPut("PERSNR", xb::Value(std::string("60")));
             a.commit();
         },
         "the key of record 6 is not the one the index holds for it"},
        {"a work table, customer 13 appended", true,
         [](dbf::WorkArea& a) {
             a.appendBlank();
             a.fieldPut("PERSNR", xb::Value(std::string("13")));
             a.commit();
         },
         "12 keys for 13 records"},
        {"a work table, the deleted customer 7 packed away", true, [](dbf::WorkArea& a) { a.pack(); }, ""},
        {"a table of the shared folder, customer 6's entry dropped from its file", false,
         [this](dbf::WorkArea&) { testsupport::dropEntry(index, 6); }, "11 keys for 12 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(false);
        told.clear();
        dbf::WorkArea& a = ws.select(4);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive, c.workTable));
        a.addIndex(index);
        a.clearIndexes();
        c.meanwhile(a);
        a.addIndex(index);
        if (!c.walk) {
            EXPECT_TRUE(told.empty()) << told.front();
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(c.walk), std::string::npos) << told[0];
        }
        EXPECT_EQ(a.keyCount(), a.recCount()) << "every record under its key";
        a.close();
    }
}

// A work table's index as its last opener left it at its close opens without a walk;
// a run that opened the table and was killed after writing (no close) leaves no note of
// it, and the next open walks the index and rebuilds it.
TEST_F(IndexWalk, AWorkTablesIndexAfterARunKilledMidwayIsWalked) {
    make(false);
    told.clear();
    {
        // Closed as a work table: the index is noted as it was left.
        dbf::WorkArea& a = ws.select(4);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive, true));
        a.addIndex(index);
        a.close();
    }
    EXPECT_TRUE(told.empty()) << told.front();
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        if (!a.open(table, "", OpenMode::Exclusive, true)) ::_exit(1);
        a.goTo(6);
        a.fieldPut("PERSNR", xb::Value(std::string("60")));
        a.commit();
        ::_exit(0);  // killed: no close
    }
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    dbf::WorkArea& a = ws.select(4);
    ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive, true));
    a.addIndex(index);
    ASSERT_EQ(told.size(), 1u) << "the run killed after its open left no note";
    EXPECT_NE(told[0].find("the key of record 6 is not the one the index holds for it"), std::string::npos) << told[0];
    EXPECT_TRUE(a.seek(xb::Value(xb::Number{60, 0, 0})));
    EXPECT_EQ(a.recno(), 6);
    a.close();
}

}  // namespace
