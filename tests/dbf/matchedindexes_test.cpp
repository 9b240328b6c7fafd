// An index this engine knew to match its table at a clean exclusive close, changed
// behind its back since (by another program, or put back from a copy), or during the
// session that noted it, is still found by the next exclusive opener and rebuilt: the
// walk is spared only for the very file the engine walked or built, unchanged, and as
// many records.
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "dbf/bytes.h"
#include "dbf/matchedindexes.h"
#include "dbf/ntx.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/stamps.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using dbf::OpenMode;
namespace fs = std::filesystem;

struct MatchedIndexesIn : ::testing::Test {
    // A file system whose stamps are exact: a walk vouches for what it read however soon
    // after the index's last change it runs (the tests of coarse stamps set their own).
    explicit MatchedIndexesIn(const char* folder) : dir(folder) { os::testing::stampGranularityNanos = 0; }
    ~MatchedIndexesIn() override { os::testing::stampGranularityNanos = -1; }
    testsupport::TempDir dir;
    std::string table = dir.file("LISTE.DBF"), index = dir.file("NR.NTX");
    std::string olderCopy;  // the index as it was at four records

    // Four records and their index, a copy of the index, then a fifth record; a session
    // that walks the index and changes nothing: the engine closes the table held alone
    // with its index matching five records.
    void prepare() {
        dbf::Table::create(table, {{"NR", 'C', 5, 0}});
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (const char* nr : {"10", "20", "30", "40"}) append(a, nr);
        a.createIndex(index, "NR");
        a.close();
        olderCopy = testsupport::readFile(index);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.addIndex(index);
        append(a, "50");
        a.close();
        ASSERT_FALSE(known()) << "an index the engine changed is walked at the next exclusive open";
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.addIndex(index);
        a.close();
    }

    static void append(dbf::WorkArea& a, const char* nr) {
        a.appendBlank();
        a.fieldPut("NR", xb::Value(nr));
    }

    // Whether the engine knows the index, as it is now, to match the table.
    bool known() {
        auto t = dbf::Table::tryOpen(table, OpenMode::Exclusive);
        auto ix = dbf::NtxIndex::open(index, false, true);
        return dbf::knownToMatch(t->file(), ix->file(), t->recCount());
    }

    // The index file with the pages of an index built from `keys` under its own header:
    // a writer that put its pages out and died before the header.
    void pagesOf(const std::vector<std::pair<std::string, std::uint32_t>>& keys) {
        dbf::NtxHeader h;
        h.keyExpr = "NR";
        h.keyLen = 5;
        const std::string other = dir.file("OTHER.NTX");
        dbf::NtxIndex::build(other, h, keys);
        std::string live = testsupport::readFile(index), built = testsupport::readFile(other);
        ASSERT_EQ(live.size(), built.size());
        ASSERT_EQ(dbf::rd32(reinterpret_cast<const unsigned char*>(live.data()) + 4),
                  dbf::rd32(reinterpret_cast<const unsigned char*>(built.data()) + 4));  // the same root
        testsupport::writeFile(index, live.substr(0, 1024) + built.substr(1024));
    }

    // Another program's record at the end of the table, counted in the header, its key
    // not in the index.
    void appendRaw(const std::string& nr) {
        std::string t = testsupport::readFile(table);
        auto* head = reinterpret_cast<unsigned char*>(t.data());
        const std::uint32_t count = dbf::rd32(head + 4);
        const std::size_t at = dbf::rd16(head + 8) + std::size_t(count) * dbf::rd16(head + 10);
        std::string record = " " + nr;
        record.resize(dbf::rd16(head + 10), ' ');
        t = t.substr(0, at) + record + "\x1A";
        dbf::wr32(reinterpret_cast<unsigned char*>(t.data()) + 4, count + 1);
        testsupport::writeFile(table, t);
    }
};

// On a disk: its changed pages are written out before a walk, which makes every mapping
// of them read-only again, so that a write through one moves the change time.
struct MatchedIndexes : MatchedIndexesIn {
    MatchedIndexes() : MatchedIndexesIn("/var/tmp") {}
};

// Where the index's only page holds the record number of its `i`th entry.
std::size_t recnoOfEntry(const std::string& ntx, int i) {
    const auto* b = reinterpret_cast<const unsigned char*>(ntx.data());
    const std::uint32_t page = dbf::rd32(b + 4);
    return page + dbf::rd16(b + page + 2 + 2 * i) + 4;
}

// A change of the index while the engine holds the table alone, after the engine walked
// it: the second entry names the first entry's record.
struct SessionChange {
    const char* what;
    // Before the session, then during it (after the walk).
    std::function<void(MatchedIndexesIn&)> before, during;
};

// Another program's write call.
SessionChange aWrite() {
    return {"a write of another program", [](MatchedIndexesIn&) {}, [](MatchedIndexesIn& f) {
                const std::string live = testsupport::readFile(f.index);
                const int fd = ::open(f.index.c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::pwrite(fd, live.data() + recnoOfEntry(live, 0), 4, off_t(recnoOfEntry(live, 1))), 4);
                ::close(fd);
            }};
}

// A write through a page that another program's mapping holds changed since before the
// session; the mapping goes after the session.
struct Mapping {
    unsigned char* bytes = nullptr;
    std::size_t length = 0;
    ~Mapping() { unmap(); }
    void unmap() {
        if (bytes) ::munmap(bytes, length);
        bytes = nullptr;
    }
};
SessionChange aMappedWrite(std::shared_ptr<Mapping> m) {
    return {"a write through a page another program's mapping holds changed since before",
            [m](MatchedIndexesIn& f) {
                m->length = std::filesystem::file_size(f.index);
                const int fd = ::open(f.index.c_str(), O_RDWR);
                ASSERT_GE(fd, 0);
                void* at = ::mmap(nullptr, m->length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                ::close(fd);
                ASSERT_NE(at, MAP_FAILED);
                m->bytes = static_cast<unsigned char*>(at);
                const std::string live = testsupport::readFile(f.index);
                m->bytes[recnoOfEntry(live, 1)] = m->bytes[recnoOfEntry(live, 1)];  // the page changed, nothing in it
            },
            [m](MatchedIndexesIn& f) {
                const std::string live = testsupport::readFile(f.index);
                std::memcpy(m->bytes + recnoOfEntry(live, 1), m->bytes + recnoOfEntry(live, 0), 4);
            }};
}

// The close must not note the index changed; the next exclusive open finds it and
// rebuilds it.
void expectWalkedAfter(MatchedIndexesIn& f, const SessionChange& c, const std::function<void()>& sessionEnded) {
    SCOPED_TRACE(c.what);
    f.prepare();
    c.before(f);
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(f.table, "", OpenMode::Exclusive));
        a.addIndex(f.index);
        EXPECT_EQ(a.keyCount(), 5u);
        c.during(f);
        a.close();
    }
    sessionEnded();
    EXPECT_FALSE(f.known()) << "the close noted an index changed after its walk";
    std::vector<std::string> told;
    dbf::Workspace ws;
    ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(f.table, "", OpenMode::Exclusive));
    a.addIndex(f.index);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("did not hold its table's keys"), std::string::npos) << told[0];
    a.setOrder(1);
    for (const char* nr : {"10", "20", "30", "40", "50"}) EXPECT_TRUE(a.seek(xb::Value(nr))) << nr;
}

TEST_F(MatchedIndexes, AnIndexChangedDuringTheSessionIsWalkedAtTheNextOpen) {
    expectWalkedAfter(*this, aWrite(), [] {});
    auto mapping = std::make_shared<Mapping>();
    expectWalkedAfter(*this, aMappedWrite(mapping), [&] { mapping->unmap(); });
}

// In a folder kept in memory (tmpfs) no changed page is ever written out, so that a page
// dirtied through a mapping before the walk stays writable and a write through it after
// the walk never moves the change time: no walk there vouches for the file.
struct MatchedIndexesInMemory : MatchedIndexesIn {
    MatchedIndexesInMemory() : MatchedIndexesIn(memoryFolder()) {}
    static const char* memoryFolder() {
        struct statfs fs{};
        return ::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0
                   ? "/dev/shm"
                   : "/var/tmp";
    }
};

TEST_F(MatchedIndexesInMemory, AnIndexChangedThroughAMappingDirtiedBeforeTheWalkIsWalkedAtTheNextOpen) {
    struct statfs fs{};
    if (::statfs(dir.path().c_str(), &fs) != 0 || fs.f_type != TMPFS_MAGIC)
        GTEST_SKIP() << "no tmpfs to write to at /dev/shm";
    auto mapping = std::make_shared<Mapping>();
    expectWalkedAfter(*this, aMappedWrite(mapping), [&] { mapping->unmap(); });
}

TEST_F(MatchedIndexes, AnIndexChangedBehindTheEngineIsRebuilt) {
    struct Case {
        const char* what;
        std::function<void(MatchedIndexes&)> change;
        std::uint32_t records;
        const char* told;
    } cases[] = {
        {"another program appended a record and died before its key", [](MatchedIndexes& f) { f.appendRaw("60"); },
         6, "5 keys for 6 records"},
        {"another program put out the page of a key and died before its record",
         [](MatchedIndexes& f) { f.pagesOf({{"10", 1}, {"20", 2}, {"30", 3}, {"40", 4}, {"50", 5}, {"60", 6}}); }, 5,
         "record 6, past the 5 records"},
        {"another program put out a page without a key and died before the header",
         [](MatchedIndexes& f) { f.pagesOf({{"10", 1}, {"20", 2}, {"40", 4}, {"50", 5}}); }, 5,
         "4 keys for 5 records"},
        {"the index was written over with an older copy",
         [](MatchedIndexes& f) { testsupport::writeFile(f.index, f.olderCopy); }, 5, "4 keys for 5 records"},
        {"an older copy was renamed over the index",
         [](MatchedIndexes& f) {
             testsupport::writeFile(f.dir.file("COPY.NTX"), f.olderCopy);
             fs::rename(f.dir.file("COPY.NTX"), f.index);
         },
         5, "4 keys for 5 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        ASSERT_TRUE(known()) << "the engine knew the index to match at its close";
        c.change(*this);
        std::vector<std::string> told;
        dbf::Workspace ws;
        ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.addIndex(index);
        EXPECT_EQ(a.keyCount(), c.records);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        a.close();
        EXPECT_TRUE(known()) << "the rebuilt index is known at the close";
    }
}

// Opened and closed again without a change, the index is still known; a table opened
// shared leaves the note alone.
TEST_F(MatchedIndexes, AnUnchangedIndexStaysKnown) {
    prepare();
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
        std::vector<std::string> told;
        dbf::Workspace ws;
        ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", mode));
        a.addIndex(index);
        EXPECT_EQ(a.keyCount(), 5u);
        a.close();
        EXPECT_TRUE(told.empty());
        EXPECT_TRUE(known());
    }
}

// A note vouches for the index as it was beside the records then: a record whose key
// changed while the index was not open (the table opened without it, or the index let go
// and added again) makes it a stale index however unchanged its own file is, and adding it
// walks it and rebuilds it.
TEST_F(MatchedIndexes, ARecordChangedWhileTheIndexWasNotOpenMakesItsNoteVouchForNothing) {
    struct Case {
        const char* what;
        bool letGo;  // added first and let go, or not added before the change
    };
    for (const Case& c : {Case{"opened without the index", false}, Case{"the index let go and added again", true}}) {
        SCOPED_TRACE(c.what);
        prepare();
        std::vector<std::string> told;
        dbf::Workspace ws;
        ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
        dbf::WorkArea& a = ws.select(1);
        // Records enough that a look at the first and last entries passes the changed one.
        for (bool grow : {true, false}) {
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            a.addIndex(index);
            if (grow)
                for (int nr = 100; nr < 120; ++nr) append(a, std::to_string(nr).c_str());
            a.close();
        }
        ASSERT_TRUE(known()) << "the engine knew the index to match at its close";
        told.clear();
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        if (c.letGo) {
            a.addIndex(index);
            a.clearIndexes();
        }
        a.goTo(12);
        a.fieldPut("NR", xb::Value("99"));
        a.commit();
        a.addIndex(index);
        ASSERT_EQ(told.size(), 1u) << "the stale index was taken as it was";
        a.setOrder(1);
        EXPECT_TRUE(a.seek(xb::Value("99")));
        EXPECT_FALSE(a.seek(xb::Value("106")));
        a.close();
    }
}

// A note vouches for the table beside its index: a later session or another program that
// writes a record of the table in place, past the index, leaves the index unchanged and
// the count as it was, yet the note then vouches for nothing, and the next exclusive open
// walks the index and rebuilds it.
TEST_F(MatchedIndexes, ATableWrittenPastItsIndexAfterTheNoteMakesItVouchForNothing) {
    struct Case {
        const char* what;
        std::function<void(MatchedIndexes&)> write;
    } cases[] = {
        {"a later session opened the table without the index",
         [](MatchedIndexes& f) {
             dbf::Workspace ws;
             dbf::WorkArea& a = ws.select(1);
             ASSERT_TRUE(a.open(f.table, "", OpenMode::Exclusive));
             a.goTo(3);
             a.fieldPut("NR", xb::Value("99"));
             a.close();
         }},
        {"another program wrote a record's bytes in place",
         [](MatchedIndexes& f) {
             std::string t = testsupport::readFile(f.table);
             const auto* head = reinterpret_cast<const unsigned char*>(t.data());
             t.replace(dbf::rd16(head + 8) + 2 * std::size_t(dbf::rd16(head + 10)) + 1, 5, "99   ");
             testsupport::writeFile(f.table, t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        ASSERT_TRUE(known()) << "the engine knew the index to match at its close";
        c.write(*this);
        EXPECT_FALSE(known());
        std::vector<std::string> told;
        dbf::Workspace ws;
        ws.setRepairReporter([&](const std::string& file, const std::string& text) { told.push_back(file + ": " + text); });
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.addIndex(index);
        EXPECT_EQ(told.size(), 1u) << "the stale index was taken as it was";
        a.setOrder(1);
        EXPECT_TRUE(a.seek(xb::Value("99")));
        EXPECT_FALSE(a.seek(xb::Value("30")));
        a.close();
    }
}

// On a file system whose stamps are coarser than the time since the index last changed,
// a write after the walk within the same stamp could keep the change time the walk saw:
// the walk vouches for nothing, the close notes nothing, and the next exclusive open walks
// the index again. A note made where the stamps were finer still vouches for the file it
// names.
TEST_F(MatchedIndexes, AWalkWithinTheStampGranularityOfTheIndexsLastChangeIsNotNoted) {
    struct Case {
        const char* name;
        long long granularityNanos;
        bool noted;
    };
    const Case cases[] = {
        {"stamps of an hour", 3600LL * 1000000000LL, false},
        {"exact stamps", 0, true},
    };
    prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::testing::stampGranularityNanos = c.granularityNanos;
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            a.addIndex(index);
            append(a, "60");
            a.close();
        }
        ASSERT_FALSE(known()) << "changed by the engine";
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            a.addIndex(index);  // walked
            a.close();
        }
        EXPECT_EQ(known(), c.noted);
    }
    os::testing::stampGranularityNanos = 3600LL * 1000000000LL;
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.addIndex(index);  // found noted
        a.close();
    }
    EXPECT_TRUE(known()) << "a note made with exact stamps, of the file unchanged";
}

}  // namespace
