// An index that does not belong to its table (another table's index of the same key
// copied over it, or one left from before records came) is refused by a shared opener
// before any seek goes through it, and rebuilt by an exclusive one; an index that
// agrees passes, also when it was looked at before and changed since; records rewritten
// under an index left as it was are looked at again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/stamps.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;

const dbf::Structure kNumbered = {{"PERSNR", 'C', 6, 0}, {"NAME", 'C', 20, 0}};

class IndexSample : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    dbf::Workspace ws;
    std::string customers = dir.file("PERSDAT.DBF"), suppliers = dir.file("LIEFDAT.DBF");
    std::string customerIndex = dir.file("PERSDAT.NTX"), supplierIndex = dir.file("LIEFDAT.NTX");

    // A table of the numbers in `order`, with its index on val(persnr).
    void make(const std::string& table, const std::string& index, const std::vector<int>& order) {
        dbf::Table::create(table, kNumbered);
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (int nr : order) {
            a.appendBlank();
            a.fieldPut("PERSNR", xb::Value(std::to_string(nr)));
            a.fieldPut("NAME", xb::Value("Nr " + std::to_string(nr)));
        }
        a.createIndex(index, "val(persnr)");
        a.close();
    }
    void SetUp() override {
        make(customers, customerIndex, {5, 4, 3, 2, 1});
        make(suppliers, supplierIndex, {1, 2, 3, 4, 5});
    }
    // Until a write to each file would move its change time, whatever the granularity of
    // the file system's stamps (whole seconds on some).
    static void waitUntilStampsPassed(const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            struct stat st{};
            ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
            while (!os::stampPassed(st.st_ctim)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // What a shared open of the customers with their index says; empty when it opened.
    std::string sharedOpen() {
        dbf::WorkArea& a = ws.select(2);
        EXPECT_TRUE(a.open(customers, "", OpenMode::Shared));
        try {
            a.addIndex(customerIndex);
        } catch (const dbf::Error& e) {
            a.close();
            return e.what();
        }
        a.close();
        return {};
    }
};

TEST_F(IndexSample, AnotherTablesIndexOverTheCustomersIsRefusedSharedAndRebuiltAlone) {
    EXPECT_EQ(sharedOpen(), "");
    fs::copy_file(supplierIndex, customerIndex, fs::copy_options::overwrite_existing);
    const std::string why = sharedOpen();
    EXPECT_EQ(why.rfind(customerIndex + ": damaged index: ", 0), 0u) << why;

    std::vector<std::string> told;
    ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
    dbf::WorkArea& a = ws.select(3);
    ASSERT_TRUE(a.open(customers, "", OpenMode::Exclusive));
    a.addIndex(customerIndex);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("did not hold its table's keys"), std::string::npos) << told[0];
    ASSERT_TRUE(a.seek(xb::Value(xb::Number{2, 0, 0})));
    EXPECT_EQ(a.recno(), 4) << "customer 2 is the fourth record";
    a.close();
    EXPECT_EQ(sharedOpen(), "");
}

TEST_F(IndexSample, AnIndexFromBeforeTheLastRecordsIsRefused) {
    // The index as it was before customers 2 and 1 came.
    make(customers, customerIndex, {5, 4, 3});
    const std::string stale = dir.file("stale.ntx");
    fs::copy_file(customerIndex, stale);
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(customers, "", OpenMode::Shared));
    a.addIndex(customerIndex);
    for (int nr : {2, 1}) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("PERSNR", xb::Value(std::to_string(nr)));
    }
    a.close();
    EXPECT_EQ(sharedOpen(), "");
    fs::copy_file(stale, customerIndex, fs::copy_options::overwrite_existing);
    const std::string why = sharedOpen();
    EXPECT_NE(why.find("is not in the index under its key"), std::string::npos) << why;
}

TEST_F(IndexSample, RecordsRewrittenUnderAnUnchangedIndexAreLookedAtAgain) {
    // A look that agreed is remembered for its files as they were once their stamps lie
    // further back than the file system's granularity: then any write moves them.
    waitUntilStampsPassed({customers, customerIndex});
    EXPECT_EQ(sharedOpen(), "");
    // Customer 5, the first record, becomes customer 9 by a write that left the index out.
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(customers, "", OpenMode::Exclusive));
    a.goTop();
    a.fieldPut("PERSNR", xb::Value("9"));
    a.close();
    // Its files as they are now would be remembered too: only their state tells them.
    waitUntilStampsPassed({customers, customerIndex});
    const std::string why = sharedOpen();
    EXPECT_EQ(why.rfind(customerIndex + ": damaged index: ", 0), 0u) << why;
}

TEST_F(IndexSample, NoLookWhileAnotherWorkstationsChangeRuns) {
    fs::copy_file(supplierIndex, customerIndex, fs::copy_options::overwrite_existing);
    {
        const dbf::FileHandle other = dbf::FileHandle::open(customers, true);
        ASSERT_TRUE(other.tryLock(dbf::region::change, 1, true));
        EXPECT_EQ(sharedOpen(), "") << "a change half way through is no evidence";
        other.unlock(dbf::region::change, 1);
    }
    EXPECT_NE(sharedOpen(), "") << "looked at the next open";
}

}  // namespace
