// The names a journal holds are names of files in its own folder: a journal whose entry
// names a file elsewhere ("../X", "a/b", "..") is refused, and nothing is written there.
// The journals are written here from the layout journal.cpp describes, with checks of
// the test's own, so that a journal the engine would never write can be made.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The journal's check: 64-bit words mixed in, the rest with the length last.
std::uint64_t check(std::uint64_t seed, const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ seed;
    auto mix = [&](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        for (int b = 7; b >= 0; --b) w = w << 8 | static_cast<unsigned char>(bytes[i + std::size_t(b)]);
        mix(w);
    }
    std::uint64_t last = bytes.size();
    for (; i < bytes.size(); ++i) last = last << 8 | static_cast<unsigned char>(bytes[i]);
    mix(last);
    return h;
}

// A journal of one counted frame holding the original bytes "ORIG" of `name` at `at`.
std::string journalNaming(const std::string& name, std::uint64_t at = 0) {
    constexpr std::uint64_t kNonce = 0x1234567890ABCDEFULL;
    constexpr std::uint32_t kPage = 4096;
    std::string entries = "P";
    entries.push_back(static_cast<char>(name.size()));
    entries += name;
    put64(entries, at);
    put32(entries, 4);
    entries += "ORIG";
    auto slot = [&](std::uint32_t frames) {
        std::string s;
        put64(s, kNonce);
        put32(s, frames);
        put32(s, 1);  // the first frame's page
        put64(s, check(0x4A524E4CULL, s));
        return s;
    };
    std::string j = "VEQJRNL4" + slot(0) + slot(1);
    j.resize(kPage, '\0');
    const auto len = static_cast<std::uint32_t>(entries.size());
    put32(j, 0);
    put32(j, len);
    put64(j, check(kNonce ^ ((std::uint64_t(0) << 32 | len) * 0xD6E8FEB86659FD93ULL), entries));
    j += entries;
    j.resize(64 * 1024, '\0');
    return j;
}

TEST(JournalNames, AJournalNamingAFileOutsideItsFolderIsRefusedAndNothingWrittenThere) {
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "STAMM");
    const std::string table = (dir.path() / "STAMM" / "T.DBF").string();
    dbf::Table::create(table, {{"NAME", 'C', 10, 0}});
    {
        dbf::Workspace ws;
        ASSERT_TRUE(ws.select(1).open(table, "", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(ws.select(1).appendBlank());
    }
    const std::string outside = dir.file("OUT.DBF");
    testsupport::writeFile(outside, "outside file");
    const std::string before = testsupport::readFile(table);
    for (const std::string& name : {std::string("../OUT.DBF"), std::string("STAMM/../../OUT.DBF"), std::string("..")}) {
        SCOPED_TRACE(name);
        testsupport::writeFile(dir.path() / "STAMM" / "T.JNL", journalNaming(name));
        for (const dbf::OpenMode mode : {dbf::OpenMode::Exclusive, dbf::OpenMode::Shared}) {
            try {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                a.open(table, "", mode);
                if (a.appendBlank()) a.commit();
                ADD_FAILURE() << "the journal was taken";
            } catch (const dbf::Error& e) {
                EXPECT_NE(std::string(e.what()).find("unknown kind or file"), std::string::npos) << e.what();
            }
            EXPECT_EQ(testsupport::readFile(outside), "outside file");
            EXPECT_TRUE(testsupport::readFile(table) == before);
        }
    }
    // The same journal naming the table itself is read: its bytes go back, into the
    // first record's field.
    const std::uint64_t field = static_cast<unsigned char>(before[8]) + 256u * static_cast<unsigned char>(before[9]) + 1;
    testsupport::writeFile(dir.path() / "STAMM" / "T.JNL", journalNaming("T.DBF", field));
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", dbf::OpenMode::Exclusive));
        a.goTop();
        EXPECT_EQ(a.fieldGet("NAME").text().substr(0, 4), "ORIG");
    }
}

// A table erased while a fifo stands at its journal's name: the fifo is neither waited on
// nor read as a journal (which refused the erase), it goes with the table.
TEST(JournalNames, ATableBesideAFifoAtItsJournalsNameIsErasedWithoutWaitingOnIt) {
    testsupport::TempDir dir;
    const std::string table = dir.file("T.DBF");
    dbf::Table::create(table, {{"NAME", 'C', 10, 0}});
    ASSERT_EQ(::mkfifo(dir.file("T.JNL").c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // still waiting then: ended by the signal
        try {
            dbf::eraseFile(table);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the erase waited on the fifo";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the erase was refused";
    EXPECT_FALSE(fs::exists(fs::symlink_status(table)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("T.JNL"))));
}

}  // namespace
