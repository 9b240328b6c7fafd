// A header whose record count is not the number of whole records its file holds: the
// open refuses the table (an append would overwrite the first uncounted record, or read
// past the end), another workstation's append under way is not taken for that damage,
// and the mend counts every whole record, settles a change a dead writer left first,
// and never writes through a link planted at its work file's name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "crash_fixture.h"
#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "dbf/recordcount.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;

const dbf::Structure kLayout = {{"NR", 'N', 5, 0}, {"NAME", 'C', 20, 0}};

void putCount(const std::string& path, std::uint32_t count) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char b[4] = {char(count & 255), char((count >> 8) & 255), char((count >> 16) & 255), char((count >> 24) & 255)};
    f.write(b, 4);
}

std::uint32_t countOf(const std::string& path) {
    const std::string f = testsupport::readFile(path);
    return std::uint32_t(static_cast<unsigned char>(f[4])) | std::uint32_t(static_cast<unsigned char>(f[5])) << 8 |
           std::uint32_t(static_cast<unsigned char>(f[6])) << 16 | std::uint32_t(static_cast<unsigned char>(f[7])) << 24;
}

// The NR of every record, read by the engine.
std::vector<int> numbers(const std::string& path) {
    auto t = dbf::Table::tryOpen(path, OpenMode::ReadOnly);
    std::vector<int> out;
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        t->readRecord(r, rec.data());
        out.push_back(static_cast<int>(t->getField(rec.data(), 0).number()));
    }
    return out;
}

class RecordCount : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string table = dir.file("KUNDEN.DBF");

    // Customers 5 to 1, entered in that order.
    void SetUp() override {
        dbf::Table::create(table, kLayout);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
        for (int nr = 5; nr >= 1; --nr) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NR", xb::Value(xb::Number{double(nr), 0, 5}));
            a.fieldPut("NAME", xb::Value("Kunde " + std::to_string(nr)));
        }
        a.close();
    }
    // The open's refusal, or empty when the table opened.
    std::string refusal(OpenMode mode) const {
        try {
            auto t = dbf::Table::tryOpen(table, mode);
            return t ? std::string() : "refused by a lock";
        } catch (const dbf::Error& e) {
            return e.what();
        }
    }
    std::string bytes() const { return testsupport::readFile(table); }
    // The next `n` work file names siblingTemp() gives beside the table: "<name>.~<pid>_<k>.DBF"
    // with the counter k going on from the one it gives now.
    std::vector<std::string> nextWorkNames(int n) const {
        const std::string now = dbf::siblingTemp(table);
        const std::size_t at = now.rfind('_') + 1, dot = now.rfind('.');
        const unsigned k = static_cast<unsigned>(std::stoul(now.substr(at, dot - at)));
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(now.substr(0, at) + std::to_string(k + i) + now.substr(dot));
        return out;
    }
};

struct Miscount {
    const char* what;
    std::uint32_t count;
    std::size_t cut;  // bytes cut from the end of the file (the end mark is the last)
    std::uint32_t held;
};

TEST_F(RecordCount, AWrongCountIsRefusedAtTheOpenAndMendedWithEveryWholeRecord) {
    const std::string whole = bytes();
    const std::size_t recLen = 1 + 5 + 20;
    const Miscount cases[] = {
        {"two records uncounted", 3, 0, 5},
        {"one record uncounted", 4, 0, 5},
        {"every record uncounted", 0, 0, 5},
        {"one record too many", 6, 0, 5},
        {"far too many", 5000, 0, 5},
        {"the last record cut in half", 5, 1 + recLen / 2, 4},
    };
    for (const Miscount& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeFile(table, whole.substr(0, whole.size() - c.cut));
        putCount(table, c.count);
        const bool opens = c.cut > 0;  // a cut last record: the others are read, the count kept to them
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive, OpenMode::ReadOnly}) {
            const std::string why = refusal(mode);
            if (opens) EXPECT_EQ(why, "");
            else
                EXPECT_EQ(why, table + ": the header counts " + std::to_string(c.count) + " records but the file holds 5");
        }
        const auto mended = dbf::mendRecordCount(table);
        ASSERT_TRUE(mended.has_value());
        EXPECT_EQ(mended->counted, c.count);
        EXPECT_EQ(mended->held, c.held);
        EXPECT_EQ(mended->keptUncounted(), c.count < c.held);
        EXPECT_EQ(countOf(table), c.held);
        const std::vector<int> entered = {5, 4, 3, 2, 1};
        EXPECT_EQ(numbers(table), std::vector<int>(entered.begin(), entered.begin() + c.held));
        EXPECT_EQ(fs::file_size(table), 32u * 3 + 1 + c.held * recLen + 1) << "every whole record and the end mark";
        EXPECT_FALSE(dbf::mendRecordCount(table).has_value()) << "a count that holds is left alone";
    }
}

TEST_F(RecordCount, AnAppendUnderWayIsNoDamage) {
    // Another workstation's append writes its record, then the count, both under the
    // change lock: between them the file holds a record more than the header counts.
    putCount(table, 4);
    const dbf::FileHandle other = dbf::FileHandle::open(table, true);
    ASSERT_TRUE(other.tryLock(dbf::region::change, 1, true));
    for (OpenMode mode : {OpenMode::Shared, OpenMode::ReadOnly}) {
        auto t = dbf::Table::tryOpen(table, mode);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->recCount(), 4u) << "the count as the header has it until the append ends";
    }
    other.unlock(dbf::region::change, 1);
    EXPECT_NE(refusal(OpenMode::Shared), "") << "no change under way: the uncounted record is damage";
}

TEST_F(RecordCount, TheMendKeepsTheTablesAccessRightsAndIsRefusedWhileTheTableIsOpen) {
    putCount(table, 3);
    ASSERT_EQ(::chmod(table.c_str(), 0640), 0);
    {
        const dbf::OpenClaim user = dbf::OpenClaim::tryClaim(table, false);
        EXPECT_THROW(dbf::mendRecordCount(table), dbf::Error);
        EXPECT_EQ(countOf(table), 3u) << "unchanged while in use";
    }
    ASSERT_TRUE(dbf::mendRecordCount(table).has_value());
    struct stat st{};
    ASSERT_EQ(::lstat(table.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A colleague renames another file of this user's (one only he reads) to the work file's
// name after the work file is written: that file is renamed over the table as it is, and
// never gets the table's rights, which would let everybody read it.
TEST_F(RecordCount, AFileRenamedToTheWorkFilesNameKeepsItsOwnRights) {
    putCount(table, 3);
    ASSERT_EQ(::chmod(table.c_str(), 0664), 0);
    static std::string privateFile;
    privateFile = dir.file("private.txt");
    testsupport::writeFile(privateFile, "only the owner reads this");
    ASSERT_EQ(::chmod(privateFile.c_str(), 0600), 0);
    struct stat own{};
    ASSERT_EQ(::stat(privateFile.c_str(), &own), 0);
    dbf::testing::beforeReplace = [](const std::string& target) {
        for (const auto& e : fs::directory_iterator(fs::path(target).parent_path()))
            if (e.path().filename().string().find(".~") != std::string::npos)
                fs::rename(privateFile, e.path());
    };
    const auto mended = dbf::mendRecordCount(table);
    dbf::testing::beforeReplace = nullptr;
    ASSERT_TRUE(mended.has_value());
    struct stat st{};
    ASSERT_EQ(::stat(table.c_str(), &st), 0);
    ASSERT_EQ(st.st_ino, own.st_ino) << "the colleague's rename came between the write and the rename";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the private file keeps its rights";
}

TEST_F(RecordCount, ALinkPlantedAtTheWorkFilesNameIsNeverWrittenThrough) {
    const std::string colleague = dir.file("colleague.txt");
    const std::string nowhere = dir.file("nowhere.txt");
    struct Planted {
        const char* what;
        std::string target;
    };
    for (const Planted& p : {Planted{"to a colleague's file", colleague}, Planted{"dangling", nowhere}}) {
        SCOPED_TRACE(p.what);
        testsupport::writeFile(colleague, "the colleague's own text");
        fs::remove(nowhere);
        putCount(table, 3);
        // The names this process gives its next work files beside the table (they are
        // counted): the one the mend takes among them.
        const std::vector<std::string> work = nextWorkNames(3);
        for (const std::string& w : work) fs::create_symlink(p.target, w);
        ASSERT_TRUE(dbf::mendRecordCount(table).has_value());
        EXPECT_EQ(testsupport::readFile(colleague), "the colleague's own text");
        EXPECT_FALSE(fs::exists(nowhere)) << "nothing made where the link pointed";
        EXPECT_FALSE(fs::is_symlink(table)) << "the table is no link";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(table)));
        EXPECT_TRUE(std::any_of(work.begin(), work.end(), [](const std::string& w) {
            return !fs::exists(fs::symlink_status(w));
        })) << "the link at the work file's name went, and no work file is left";
        for (const std::string& w : work) fs::remove(w);
        EXPECT_EQ(numbers(table), (std::vector<int>{5, 4, 3, 2, 1}));
    }
}

// A writer killed at each write of one shared append: the mend settles the change its
// journal holds before it counts, so it never counts a record of a change that did not
// happen; table and indexes agree after it.
class RecordCountAfterACrash : public crashtest::CrashFixture {};

TEST_F(RecordCountAfterACrash, TheJournalIsSettledBeforeTheCount) {
    int killedAt = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        make(4);
        const crashtest::WriterRun run = crashtest::runWriter(
            [&](const crashtest::Committed& committed) {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                if (!openIndexed(a, OpenMode::Shared)) throw std::runtime_error("not opened");
                a.appendBlank();
                a.fieldPut("NAME", xb::Value(crashtest::nameOf(5)));
                a.fieldPut("CODE", xb::Value(crashtest::codeOf(5)));
                a.commit();
                committed("5");
            },
            [n] { crashtest::killAtWrite(n); });
        if (!run.killed) break;
        killedAt = n;
        dbf::mendRecordCount(table);
        EXPECT_FALSE(fs::exists(dir.file("T.JNL"))) << "the journal settled";
        const std::vector<crashtest::Record> recs = crashtest::readTable(table);
        EXPECT_TRUE(recs.size() == 4 || recs.size() == 5) << recs.size();
        expectAgreement(recs, "after the mend");
    }
    EXPECT_GT(killedAt, 2) << "the writer was killed within its append";
}

}  // namespace
