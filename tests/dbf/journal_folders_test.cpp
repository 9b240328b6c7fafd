// Tables of one file name in two folders (the memo table of the service folder and of the
// master data, a second firm's tree): a journal a killed change left in one, moved into
// the other, writes nothing into that one and is refused naming both tables; in its own
// table, and in a copy of the table made with it, it rolls the change back. A change of
// any kind killed at any of its writes is its own table's there: never refused, the
// table afterwards as before the change or as after it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/killpoints.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 40;

// A table of kRecords records at `path`, named "<prefix><n>".
void makeTable(const std::string& path, const std::string& prefix) {
    dbf::Table::create(path, {{"NAME", 'C', 10, 0}});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(path, "", dbf::OpenMode::Exclusive));
    const dbf::TableChange change(a);
    for (int k = 1; k <= kRecords; ++k) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NAME", xb::Value(prefix + std::to_string(k)));
    }
}

// The names of the table's records, each followed by a space; or the refusal of its open.
std::string namesIn(const std::string& path) {
    try {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", dbf::OpenMode::Exclusive)) return "not opened";
        std::string out;
        for (a.goTop(); !a.eof(); a.skip(1)) {
            const std::string name = a.fieldGet("NAME").text();
            out += name.substr(0, name.find_last_not_of(' ') + 1) + " ";
        }
        return out;
    } catch (const dbf::Error& e) {
        return e.what();
    }
}

std::string namesOf(const std::string& prefix) {
    std::string out;
    for (int k = 1; k <= kRecords; ++k) out += prefix + std::to_string(k) + " ";
    return out;
}

// Every record of `path` renamed in one change, each written as it is renamed, by a
// process killed at its `killAt`th write: whether it was killed.
int writesLeft = 0;
bool killedRenaming(const std::string& path, int killAt) {
    const pid_t child = ::fork();
    if (child == 0) {
        writesLeft = killAt;
        dbf::testing::heldLimit = 1;  // each record written as it is changed
        dbf::testing::beforeWrite = [] {
            if (--writesLeft == 0) ::kill(::getpid(), SIGKILL);
        };
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", dbf::OpenMode::Exclusive)) ::_exit(1);
        {
            const dbf::TableChange change(a);
            for (std::uint32_t r = 1; r <= kRecords; ++r) {
                a.goTo(r);
                a.fieldPut("NAME", xb::Value("X" + std::to_string(r)));
            }
        }
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

TEST(JournalFolders, AJournalMovedFromATableOfTheSameNameInAnotherFolderIsRefusedNamingBoth) {
    testsupport::TempDir dir;
    for (const char* folder : {"A", "B", "C"}) fs::create_directories(dir.path() / folder);
    const auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
    makeTable(at("A/T.DBF"), "A");
    makeTable(at("B/T.DBF"), "B");
    const std::string untouched = testsupport::readFile(at("A/T.DBF")), others = testsupport::readFile(at("B/T.DBF"));
    // Killed in the middle of its overwrites: the journal holds what they took, the table
    // is half renamed.
    int killAt = 1;
    for (;; ++killAt) {
        ASSERT_LT(killAt, 400) << "no write of the change left the table half written";
        testsupport::writeFile(at("A/T.DBF"), untouched);
        fs::remove(at("A/T.JNL"));
        if (!killedRenaming(at("A/T.DBF"), killAt)) continue;
        const std::string half = testsupport::readFile(at("A/T.DBF"));
        if (half != untouched && half.find("A40") != std::string::npos) break;
    }
    const std::string table = testsupport::readFile(at("A/T.DBF")), journal = testsupport::readFile(at("A/T.JNL"));
    // Moved to the other folder's table of the name: refused, naming both, and nothing
    // written into that table or the journal.
    fs::rename(at("A/T.JNL"), at("B/T.JNL"));
    const std::string refused = namesIn(at("B/T.DBF"));
    EXPECT_NE(refused.find("is the journal of the table " + at("A/T.DBF")), std::string::npos) << refused;
    EXPECT_NE(refused.find(at("B/T.JNL")), std::string::npos) << refused;
    EXPECT_TRUE(testsupport::readFile(at("B/T.DBF")) == others) << "the other folder's table was written";
    EXPECT_TRUE(testsupport::readFile(at("B/T.JNL")) == journal) << "the journal was written";
    // A copy of the table made with its journal (a backup put back elsewhere) is the table
    // it was made on: rolled back.
    testsupport::writeFile(at("C/T.DBF"), table);
    testsupport::writeFile(at("C/T.JNL"), journal);
    EXPECT_EQ(namesIn(at("C/T.DBF")), namesOf("A"));
    // Back at its own table's name, beside another file put there since (the other
    // folder's table copied over it): refused, nothing written.
    fs::rename(at("B/T.JNL"), at("A/T.JNL"));
    testsupport::writeFile(at("A/T.DBF"), others);
    const std::string replaced = namesIn(at("A/T.DBF"));
    EXPECT_NE(replaced.find("is the journal of a change made on another file"), std::string::npos) << replaced;
    EXPECT_TRUE(testsupport::readFile(at("A/T.DBF")) == others);
    EXPECT_TRUE(testsupport::readFile(at("A/T.JNL")) == journal) << "the journal was written";
    // Beside the table it was made on, it rolls the change back there; and the other
    // table is as it was, its journal gone with its close.
    testsupport::writeFile(at("A/T.DBF"), table);
    EXPECT_EQ(namesIn(at("A/T.DBF")), namesOf("A"));
    EXPECT_EQ(namesIn(at("B/T.DBF")), namesOf("B"));
}

// What a reader finds in the table: its records' names and the code page its header's
// language driver byte names; or the refusal of its open.
std::string stateOf(const std::string& path) {
    const std::string names = namesIn(path);
    return names + "| language driver " + std::to_string(static_cast<unsigned char>(testsupport::readFile(path).at(29)));
}

// The changes a table's own journal is met beside after a kill.
struct KilledChange {
    const char* what;
    std::size_t heldLimit;  // how much a change holds before it puts out a frame
    std::function<void(dbf::WorkArea&)> change;
    bool emptiedFirst = false;  // the table emptied as a change of its own, before the rest
};

void renameEvery(dbf::WorkArea& a) {
    for (std::uint32_t r = 1; r <= kRecords; ++r) {
        a.goTo(r);
        a.fieldPut("NAME", xb::Value("X" + std::to_string(r)));
    }
}

void appendMore(dbf::WorkArea& a) {
    for (int k = 1; k <= kRecords; ++k) {
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NAME", xb::Value("N" + std::to_string(k)));
    }
}

const KilledChange kKilledChanges[] = {
    {"every record renamed, in one frame", SIZE_MAX, renameEvery},
    {"every record renamed, a frame each", 1, renameEvery},
    {"every record renamed and the code page marked", SIZE_MAX,
     [](dbf::WorkArea& a) {
         renameEvery(a);
         a.table().setLanguageDriver(0x57);
     }},
    {"records appended, a frame each", 1, appendMore},
    {"the table emptied and filled anew", SIZE_MAX,
     [](dbf::WorkArea& a) {
         a.zap();
         appendMore(a);
     },
     true},
};

TEST(JournalFolders, AChangeKilledAtAnyWriteIsItsOwnTablesChangeThere) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "T.DBF").string();
    makeTable(path, "A");
    const std::string untouched = testsupport::readFile(path), before = stateOf(path);
    for (const KilledChange& c : kKilledChanges) {
        SCOPED_TRACE(c.what);
        const auto work = [&] {
            const std::size_t limit = dbf::testing::heldLimit;
            dbf::testing::heldLimit = c.heldLimit;
            {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                ASSERT_TRUE(a.open(path, "", dbf::OpenMode::Exclusive));
                const dbf::TableChange change(a);
                c.change(a);
            }
            dbf::testing::heldLimit = limit;
        };
        work();
        const std::string after = stateOf(path);
        ASSERT_NE(after, before) << "the change changed nothing";
        int killedAt = 1;
        for (;; ++killedAt) {
            ASSERT_LT(killedAt, 400) << "the change never ended";
            testsupport::writeFile(path, untouched);
            fs::remove(dir.path() / "T.JNL");
            if (!testsupport::endedAtWrite(killedAt, work)) break;
            const std::string found = stateOf(path);
            const bool emptied = c.emptiedFirst && found.starts_with("| ");
            EXPECT_TRUE(found == before || found == after || emptied) << "killed at write " << killedAt << ": " << found;
        }
        EXPECT_GT(killedAt, 3) << "the change was never killed within its writes";
    }
}

}  // namespace
