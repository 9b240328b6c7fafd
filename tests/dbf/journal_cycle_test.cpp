// One change costs one journal cycle however many records it touches: its writes wait in
// memory for its commit. The change reads its own writes meanwhile; another opener sees
// none of them until it commits, then all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>

#include "dbf/filelock.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/syncs.h"
#include "support/files.h"
#include "support/mounted.h"
#include "support/tempdir.h"
#include "support/scopedhook.h"

namespace {

using dbf::OpenMode;

// Counts the syncs of the engine's files while it lives (made on several threads).
struct SyncCount : dbf::testing::FileWatch {
    std::atomic<int> syncs = 0;
    SyncCount() { dbf::testing::watch = this; }
    ~SyncCount() override { dbf::testing::watch = nullptr; }
    void write(int, std::uint64_t, const void*, std::size_t) override {}
    void resize(int, std::uint64_t) override {}
    void synced(int) override { ++syncs; }
};

std::string nameOf(int k) { return "N" + std::to_string(k); }
std::string textOf(int k) { return "Text " + std::to_string(k) + " " + std::string(700, char('a' + k % 26)); }

struct JournalCycle : ::testing::Test {
    testsupport::TempDir dir;
    std::string table = dir.file("T.DBF");

    void SetUp() override {
        dbf::Table::create(table, {{"NAME", 'C', 20, 0}, {"CODE", 'C', 4, 0}, {"TEXT", 'M', 10, 0}});
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(table, "", OpenMode::Exclusive);
        for (int k = 1; k <= 20; ++k) {
            a.appendBlank();
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value(std::to_string(k % 7)));
        }
        a.createIndex(dir.file("NAME.NTX"), "NAME");
        a.createIndex(dir.file("CODE.NTX"), "CODE");
    }

    void open(dbf::WorkArea& a) {
        ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
        a.addIndex(dir.file("NAME.NTX"));
        a.addIndex(dir.file("CODE.NTX"));
    }

    // New records numbered from `first` with memo texts, and a new key for every old one.
    void change(dbf::WorkArea& a, int first, int count) {
        for (int k = first; k < first + count; ++k) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value("N" + std::to_string(k % 7)));
            a.fieldPut("TEXT", xb::Value(textOf(k)));
        }
        for (std::uint32_t r = 1; r <= 20; ++r) {
            a.goTo(r);
            ASSERT_TRUE(a.lockAlso());
            a.fieldPut("CODE", xb::Value(std::string("X") + std::to_string(first)));
        }
    }

    void expectFound(dbf::WorkArea& a, int k) {
        a.setOrder(1);
        ASSERT_TRUE(a.seek(xb::Value(nameOf(k)))) << k;
        EXPECT_EQ(a.fieldGet("TEXT").text(), textOf(k)) << k;
    }
};

TEST_F(JournalCycle, AChangeSyncsAsOftenForManyRecordsAsForFew) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    open(a);
    const std::uint64_t folderSyncsBefore = os::folderSyncCount();
    auto syncsOf = [&](int first, int count) {
        SyncCount c;
        const std::uint64_t before = os::syncCount(), folderBefore = os::folderSyncCount();
        {
            dbf::TableChange t(a);
            change(a, first, count);
        }
        a.unlock();
        // The process's own count, which benchmarks print, sees the same syncs.
        EXPECT_EQ(os::syncCount() - before, static_cast<std::uint64_t>(c.syncs));
        return c.syncs.load() - static_cast<int>(os::folderSyncCount() - folderBefore);
    };
    const int few = syncsOf(100, 3);
    const int many = syncsOf(1000, 600);
    // The journal's frame, the table, its memo file and two indexes (the frame's count
    // and the done mark unsynced): however many records. The folder besides, once for
    // the journal file (made by the first change) and the names made before it.
    EXPECT_EQ(few, 5);
    EXPECT_EQ(many, few);
    EXPECT_EQ(os::folderSyncCount() - folderSyncsBefore, 1u);
    expectFound(a, 101);
    expectFound(a, 1599);
    EXPECT_EQ(a.recCount(), 20u + 3 + 600);
}

// A memo text edited or appended with its record is one change with the record: the
// frame, then the table, the memo file and the indexes whose keys changed, together.
TEST_F(JournalCycle, AMemoEditIsOneChangeWithItsRecord) {
    dbf::Workspace ws, other;
    dbf::WorkArea& a = ws.select(1);
    dbf::WorkArea& b = other.select(1);
    open(a);
    open(b);
    a.goTo(1);
    ASSERT_TRUE(a.lockRecord());
    a.fieldPut("TEXT", xb::Value(textOf(1)));
    a.unlock();  // the journal file made, its folder synced: from here on every change alike
    const struct {
        const char* what;
        int syncs;  // besides the folder's
        std::function<void()> change;
    } cases[] = {
        {"memo edited", 3, [&] {
             a.goTo(2);
             ASSERT_TRUE(a.lockRecord());
             a.fieldPut("TEXT", xb::Value(textOf(2)));
             // Read back before it is written, as it will be.
             EXPECT_EQ(a.fieldGet("TEXT").text(), textOf(2));
             a.unlock();
         }},
        {"memo and key edited", 4, [&] {
             a.goTo(3);
             ASSERT_TRUE(a.lockRecord());
             a.fieldPut("TEXT", xb::Value(textOf(3)));
             a.fieldPut("CODE", xb::Value(std::string("M3")));
             a.unlock();
         }},
        {"appended with its memo", 5, [&] {
             ASSERT_TRUE(a.appendBlank());
             a.fieldPut("NAME", xb::Value(nameOf(400)));
             a.fieldPut("TEXT", xb::Value(textOf(400)));
             a.unlock();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SyncCount count;
        const std::uint64_t folders = os::folderSyncCount();
        c.change();
        EXPECT_EQ(count.syncs.load() - static_cast<int>(os::folderSyncCount() - folders), c.syncs);
    }
    for (std::uint32_t r : {1u, 2u, 3u}) {
        b.goTo(r);
        EXPECT_EQ(b.fieldGet("TEXT").text(), textOf(int(r))) << r;
    }
    expectFound(b, 400);
}

TEST_F(JournalCycle, AChangeReadsItsOwnWritesAndOthersSeeThemWhenItCommits) {
    dbf::Workspace ws, other;
    dbf::WorkArea& a = ws.select(1);
    dbf::WorkArea& b = other.select(1);
    open(a);
    open(b);
    {
        dbf::TableChange t(a);
        change(a, 100, 200);
        EXPECT_EQ(a.recCount(), 220u);
        expectFound(a, 100);
        expectFound(a, 299);
        a.setOrder(2);
        EXPECT_TRUE(a.seek(xb::Value(std::string("X100"))));
        EXPECT_FALSE(a.seek(xb::Value(std::string("3"))));
        // Another opener reads the files: the table as it was.
        EXPECT_EQ(b.recCount(), 20u);
        b.setOrder(1);
        EXPECT_FALSE(b.seek(xb::Value(nameOf(150))));
        b.setOrder(2);
        EXPECT_TRUE(b.seek(xb::Value(std::string("3"))));
    }
    a.unlock();
    EXPECT_EQ(b.recCount(), 220u);
    expectFound(b, 150);
    b.setOrder(2);
    EXPECT_FALSE(b.seek(xb::Value(std::string("3"))));
}

// The write of a small change's done mark fails (its files are synced by then): the
// change stands, for the writer's next change and for the next opener; an exclusive
// opener marks it before its next change.
TEST_F(JournalCycle, AChangeWhoseDoneMarkCantBeWrittenStands) {
    struct FailingMark : dbf::testing::FileWatch {
        bool failed = false;
        FailingMark() { dbf::testing::watch = this; }
        ~FailingMark() override { dbf::testing::watch = nullptr; }
        void write(int, std::uint64_t off, const void* bytes, std::size_t len) override {
            static const unsigned char mark[8] = {};
            if (failed || off != 0 || len != sizeof mark || std::memcmp(bytes, mark, len) != 0) return;
            failed = true;
            throw dbf::Error("T.JNL", "write failed");
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    };
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        SetUp();
        const int first = mode == OpenMode::Shared ? 100 : 200;
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", mode));
            a.addIndex(dir.file("NAME.NTX"));
            a.addIndex(dir.file("CODE.NTX"));
            {
                FailingMark failing;
                EXPECT_NO_THROW({
                    dbf::TableChange t(a);
                    change(a, first, 3);
                });
                EXPECT_TRUE(failing.failed);
            }
            a.unlock();
            EXPECT_NO_THROW({
                dbf::TableChange t(a);
                change(a, first + 10, 1);
            });
            a.unlock();
        }
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        open(a);
        EXPECT_EQ(a.recCount(), 24u);
        expectFound(a, first + 2);
        expectFound(a, first + 10);
    }
}

// A change holding more than its memory allows puts out a frame and its writes early and
// goes on: it still reads what it wrote, before and after, and commits whole.
TEST_F(JournalCycle, ALongChangeGoesOutInParts) {
    const testsupport::ScopedHook heldUpTo(dbf::testing::heldLimit, 16 * 1024);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    open(a);
    int syncs = 0;
    {
        SyncCount c;
        {
            dbf::TableChange t(a);
            change(a, 100, 300);
            expectFound(a, 100);
            expectFound(a, 399);
        }
        syncs = c.syncs;
    }
    a.unlock();
    heldUpTo.restore();
    EXPECT_GT(syncs, 7);  // frames put out early
    dbf::Workspace fresh;
    dbf::WorkArea& f = fresh.select(1);
    open(f);
    EXPECT_EQ(f.recCount(), 320u);
    for (int k : {100, 250, 399}) expectFound(f, k);
    f.setOrder(2);
    EXPECT_FALSE(f.seek(xb::Value(std::string("3"))));
}

// A change of an exclusive opener on a disk that is full before its journal is made: an
// error to report, never a signal, and the table as it was.
TEST(JournalOnAFullDisk, AChangeFailsWithAnErrorAndTheTableStays) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("disk");
    testsupport::Mounted disk(folder, "size=256k");
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs to be mounted here";
    const std::string table = folder + "/T.DBF";
    dbf::Table::create(table, {{"NAME", 'C', 20, 0}});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
    ASSERT_TRUE(a.appendBlank());
    a.fieldPut("NAME", xb::Value(nameOf(1)));
    a.close();
    const std::string before = testsupport::readFile(table);
    disk.fill();
    ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
    auto change = [&a] {
        const dbf::TableChange c(a);
        a.goTo(1);
        a.fieldPut("NAME", xb::Value(nameOf(2)));
    };
    EXPECT_THROW(change(), dbf::Error);
    try {
        a.close();
    } catch (const dbf::Error&) {
        // the disk is still full
    }
    EXPECT_EQ(testsupport::readFile(table), before);
}

// Every byte a change writes over has its original kept first: a write of the table's
// bytes that did not keep them (a writer of the engine that skipped its keep) is refused
// before it reaches the file, so no rollback is left without what it must put back; the
// same write with its original kept goes through.
TEST_F(JournalCycle, AWriteOverBytesWhoseOriginalWasNotKeptIsRefused) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    open(a);
    dbf::Table& t = a.table();
    const std::string before = testsupport::readFile(table);
    const std::uint64_t at = before.find(nameOf(3) + " ");
    ASSERT_NE(at, std::string::npos);
    const std::string other = "XX";
    {
        const dbf::Journal::Scope change(t.journal());
        try {
            t.journal().overwrite(t.path(), t.file(), at, other.data(), other.size());
            ADD_FAILURE() << "a write without its original kept went through";
        } catch (const dbf::Error& e) {
            EXPECT_NE(std::string(e.what()).find("without its original kept"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(testsupport::readFile(table), before);
    {
        const dbf::Journal::Scope change(t.journal());
        t.journal().keepFromFile(t.path(), t.file(), at, other.size());
        t.journal().overwrite(t.path(), t.file(), at, other.data(), other.size());
    }
    EXPECT_EQ(testsupport::readFile(table).substr(at, other.size()), other);
}

}  // namespace
