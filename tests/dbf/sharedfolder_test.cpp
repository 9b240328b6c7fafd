// A table in a folder other users write too: a pack, reindex or structure change keeps
// the access rights of the files it replaces, writes through no link planted at the name
// of one of its work files, and the journal is never opened through a link at its name.
// A copy of a table (a backup, an export) has the table's rights, never more readers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/restructure.h"
#include "dbf/table.h"
#include "dbf/transfer.h"
#include "dbf/workspace.h"
#include "support/filerights.h"
#include "support/killpoints.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::permissionsOf;

const dbf::Structure kLayout = {{"NAME", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0}};
const std::vector<std::string> kFiles = {"T.DBF", "T.DBT", "NAME.NTX"};

class SharedFolder : public ::testing::Test {
protected:
    testsupport::TempDir dir, home;
    std::string table = dir.file("T.DBF");
    std::string victim = home.file("brief.txt");

    // Ten records, every other one marked deleted, with an index on NAME.
    void SetUp() override {
        testsupport::writeFile(victim, "x");
        fs::permissions(victim, fs::perms(0640));
        dbf::Table::create(table, kLayout);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (int k = 1; k <= 10; ++k) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value("N" + std::to_string(k)));
            a.fieldPut("NOTIZ", xb::Value("Notiz " + std::to_string(k)));
            if (k % 2 == 0) a.deleteRecord();
        }
        a.createIndex(dir.file("NAME.NTX"), "NAME");
    }
    void expectVictimUntouched() const {
        EXPECT_EQ(testsupport::readFile(victim), "x");
        EXPECT_EQ(permissionsOf(victim), 0640u);
    }
    // Links to the colleague's file at the names the next work files of this process
    // for the table, its memo and its index take.
    void plantAtTheNextWorkNames() {
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.is_symlink()) fs::remove(e.path());  // those a change before left unused
        const std::string taken = dbf::siblingTemp(table);  // T.~<pid>_<n>.DBF
        const std::size_t mark = taken.rfind('_');
        const unsigned next = static_cast<unsigned>(std::stoul(taken.substr(mark + 1))) + 1;
        const std::string pid = taken.substr(taken.rfind(".~") + 2, mark - taken.rfind(".~") - 2);
        for (unsigned n = next; n < next + 8; ++n)
            for (const char* name : {"T.~%.DBF", "T.~%.DBT", "NAME.~%.NTX"}) {
                std::string link = name;
                link.replace(link.find('%'), 1, pid + "_" + std::to_string(n));
                testsupport::plantLink(victim, dir.file(link));
            }
    }
    std::uint32_t records() {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        EXPECT_TRUE(a.open(table, "", OpenMode::Shared));
        a.addIndex(dir.file("NAME.NTX"));
        std::uint32_t n = 0;
        for (a.goTop(); !a.eof(); a.skip(1)) ++n;
        return n;
    }
};

TEST_F(SharedFolder, APackReindexAndStructureChangeKeepTheRightsOfTheFilesTheyReplace) {
    const testsupport::ScopedUmask mask(022);
    for (const std::string& f : kFiles) fs::permissions(dir.file(f), fs::perms(0660));
    const struct {
        const char* what;
        void (*run)(dbf::WorkArea&);
    } changes[] = {
        {"pack", [](dbf::WorkArea& a) { a.pack(); }},
        {"reindex", [](dbf::WorkArea& a) { a.reindex(); }},
        {"structure change",
         [](dbf::WorkArea& a) {
             dbf::Structure wider = kLayout;
             wider[0].len = 30;
             ASSERT_TRUE(dbf::changeStructure(a, wider, [](std::uint32_t) { return true; }));
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            a.addIndex(dir.file("NAME.NTX"));
            c.run(a);
        }
        for (const std::string& f : kFiles) EXPECT_EQ(permissionsOf(dir.file(f)), 0660u) << f;
        EXPECT_EQ(records(), 5u);
    }
}

TEST_F(SharedFolder, APackAndAReindexWriteThroughNoLinkPlantedAtAWorkFilesName) {
    for (const bool pack : {true, false}) {
        SCOPED_TRACE(pack ? "pack" : "reindex");
        plantAtTheNextWorkNames();
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            a.addIndex(dir.file("NAME.NTX"));
            if (pack) a.pack();
            else a.reindex();
        }
        expectVictimUntouched();
        for (const std::string& f : kFiles) EXPECT_FALSE(fs::is_symlink(dir.file(f))) << f;
        EXPECT_EQ(records(), 5u);
    }
}

// A change of a table whose journal's name is a link is refused: nothing is written
// through it (a file with bytes, an empty one, one that is not there yet), and the
// table stays as it was.
TEST_F(SharedFolder, AChangeIsRefusedWhereTheJournalsNameIsALink) {
    const std::string before = testsupport::readFile(table);
    const std::string empty = home.file("leer.txt"), absent = home.file("neu.txt");
    testsupport::writeFile(empty, "");
    for (const std::string& target : {victim, empty, absent}) {
        SCOPED_TRACE(target);
        fs::remove(dir.file("T.JNL"));
        testsupport::plantLink(target, dir.file("T.JNL"));
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value("N11"));
            a.commit();
            ADD_FAILURE() << "written";
        } catch (const dbf::Error& e) {
            EXPECT_NE(std::string(e.what()).find("T.JNL"), std::string::npos) << e.what();
        }
        expectVictimUntouched();
        EXPECT_EQ(fs::file_size(empty), 0u);
        EXPECT_FALSE(fs::exists(absent));
        EXPECT_TRUE(fs::is_symlink(dir.file("T.JNL")));
        EXPECT_TRUE(testsupport::readFile(table) == before);
    }
}

// A table, its memo file or its index opened for writing, shared or exclusive, through a
// link another user put at its name is refused, naming it: neither the colleague's file
// it points at is written, nor a file made where a dangling one points, nor the table's
// own files. (His file is a copy of ours, which a write through the link would change.)
TEST_F(SharedFolder, AWritingOpenIsRefusedWhereALinkStandsAtTheFilesName) {
    struct Case {
        std::string file;
        bool dangling;
        OpenMode mode;
    };
    std::vector<Case> cases;
    for (const std::string& f : kFiles)
        for (const bool dangling : {false, true})
            for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) cases.push_back({f, dangling, mode});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.dangling ? " dangling" : " to a colleague's copy") +
                     (c.mode == OpenMode::Shared ? " shared" : " exclusive"));
        const std::string at = dir.file(c.file), kept = home.file("kept"), his = home.file("his" + c.file);
        fs::rename(at, kept);
        if (!c.dangling) fs::copy_file(kept, his);
        testsupport::plantLink(his, at);
        std::vector<std::string> before;
        for (const std::string& f : kFiles)
            before.push_back(f == c.file ? testsupport::readFile(kept) : testsupport::readFile(dir.file(f)));
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", c.mode));
            a.addIndex(dir.file("NAME.NTX"));
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value("N11"));
            a.fieldPut("NOTIZ", xb::Value("Notiz 11"));
            a.commit();
            ADD_FAILURE() << "written through the link";
        } catch (const dbf::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            if (!c.dangling) {
                EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
            }
        }
        if (c.dangling) EXPECT_FALSE(fs::exists(fs::symlink_status(his))) << "made through a dangling link";
        else EXPECT_TRUE(testsupport::readFile(his) == testsupport::readFile(kept)) << "the colleague's file written";
        EXPECT_TRUE(fs::is_symlink(at));
        fs::remove(at);
        fs::rename(kept, at);
        if (!c.dangling) fs::remove(his);
        for (std::size_t i = 0; i < kFiles.size(); ++i)
            EXPECT_TRUE(testsupport::readFile(dir.file(kFiles[i])) == before[i]) << kFiles[i] << " written";
    }
}

// A table's, memo's or index's file with a second name (one made elsewhere by whoever may
// link it, a backup kept by hard links) is neither read nor written, in either mode, and
// the refusal names it: a write through it would reach the other name's file. A second
// name that the program's own placing of a file left behind (its work name beside it, of
// any workstation) is what an ended placing leaves: it goes, and the file opens.
TEST_F(SharedFolder, AFileWithASecondNameIsRefusedUnlessAnEndedPlacingLeftIt) {
    struct Case {
        std::string file;
        std::string secondName;
        bool placingLeft;
        OpenMode mode;
    };
    std::vector<Case> cases;
    for (const std::string& f : kFiles)
        for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            cases.push_back({f, home.file("KOPIE"), false, mode});
            cases.push_back({f, dir.file(f + ".kopie.neu"), false, mode});
            cases.push_back({f, dir.file(f + ".arbeitsplatz2-0123456789abcdef"), false, mode});
            cases.push_back({f, dir.file(f + ".arbeitsplatz2-0123456789ABCDEF.neu"), false, mode});
            cases.push_back({f, dir.file(f + ".arbeitsplatz2-0123456789abcdef.neu"), true, mode});
            cases.push_back({f, dir.file(f + ".arbeitsplatz2-0123456789abcdef.weg"), true, mode});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " named " + c.secondName + (c.mode == OpenMode::Shared ? " shared" : " exclusive"));
        std::vector<std::string> before;
        for (const std::string& f : kFiles) before.push_back(testsupport::readFile(dir.file(f)));
        fs::create_hard_link(dir.file(c.file), c.secondName);
        std::string refusal = "none";
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", c.mode));
            a.addIndex(dir.file("NAME.NTX"));
            a.goTop();
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value("N11"));
            a.fieldPut("NOTIZ", xb::Value("Notiz 11"));
            a.commit();
        } catch (const dbf::Error& e) {
            refusal = e.what();
        }
        if (c.placingLeft) {
            EXPECT_EQ(refusal, "none");
            EXPECT_FALSE(fs::exists(fs::symlink_status(c.secondName))) << "the placing's name stays";
            EXPECT_EQ(fs::hard_link_count(dir.file(c.file)), 1u);
            continue;
        }
        EXPECT_NE(refusal.find(c.file), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("has a second name"), std::string::npos) << refusal;
        EXPECT_TRUE(fs::exists(c.secondName)) << "the second name was removed";
        fs::remove(c.secondName);
        for (std::size_t i = 0; i < kFiles.size(); ++i)
            EXPECT_TRUE(testsupport::readFile(dir.file(kFiles[i])) == before[i]) << kFiles[i] << " written";
    }
}

// A backup set kept in versions by hard links is read where its reader lets it be
// (dbf::SecondNamesReadBelow over the set's folder): only read, only below that folder,
// only while the allowance stands. A write there, and a read anywhere else, is refused.
TEST_F(SharedFolder, ASecondNameIsReadOnlyBelowAFolderThatAllowsItAndNeverWritten) {
    fs::create_hard_link(dir.file("T.DBF"), home.file("T.DBF"));
    const auto opens = [&](OpenMode mode) -> std::string {
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table, "", mode)) return std::string("refused");
            a.goTop();
            return std::string("opened");
        } catch (const dbf::Error& e) {
            return std::string(e.what()).find("has a second name") != std::string::npos ? "second name" : e.what();
        }
    };
    const std::string before = testsupport::readFile(dir.file("T.DBF"));
    EXPECT_EQ(opens(OpenMode::ReadOnly), "second name") << "no allowance";
    {
        const dbf::SecondNamesReadBelow set(dir.path().string());
        EXPECT_EQ(opens(OpenMode::ReadOnly), "opened");
        EXPECT_EQ(opens(OpenMode::Shared), "second name") << "a write through it";
        EXPECT_EQ(opens(OpenMode::Exclusive), "second name") << "a write through it";
    }
    {
        const dbf::SecondNamesReadBelow elsewhere(home.path().string());
        EXPECT_EQ(opens(OpenMode::ReadOnly), "second name") << "another folder's allowance";
        const dbf::SecondNamesReadBelow prefix(dir.path().string() + "X");
        EXPECT_EQ(opens(OpenMode::ReadOnly), "second name") << "a folder whose name begins as the set's";
    }
    EXPECT_EQ(opens(OpenMode::ReadOnly), "second name") << "the allowance ended";
    EXPECT_TRUE(testsupport::readFile(dir.file("T.DBF")) == before) << "nothing written";
}

// A change killed at each of its writes leaves its journal; a link then put at the name
// of a file the change wrote (to a colleague's copy of what the kill left, which a
// rollback would write its bytes back into) makes the next writing open refuse, naming
// it, where the rollback would write that file: his copy stays as it was.
TEST_F(SharedFolder, ARollbackWritesThroughNoLinkAtTheNameOfAFileItRestores) {
    const auto change = [this] {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(table, "", OpenMode::Shared)) throw std::runtime_error("open refused");
        a.addIndex(dir.file("NAME.NTX"));
        a.goTo(1);
        if (!a.lockRecord()) throw std::runtime_error("lock refused");
        a.fieldPut("NAME", xb::Value(std::string("A GEAENDERT")));
        a.fieldPut("NOTIZ", xb::Value(std::string(700, 'n')));
        a.unlock();
    };
    std::vector<std::string> pristine;
    for (const std::string& f : kFiles) pristine.push_back(testsupport::readFile(dir.file(f)));
    const int writes = testsupport::writesOf(change);
    ASSERT_GT(writes, 2);
    for (std::size_t i = 0; i < kFiles.size(); ++i) testsupport::writeFile(dir.file(kFiles[i]), pristine[i]);
    fs::remove(dir.file("T.JNL"));
    int refused = 0;
    for (const std::string& file : {std::string("T.DBT"), std::string("NAME.NTX")})
        for (int at = 1; at <= writes; ++at) {
            SCOPED_TRACE(file + " killed at write " + std::to_string(at));
            ASSERT_TRUE(testsupport::endedAtWrite(at, change));
            const std::string at_ = dir.file(file), kept = home.file("kept"), his = home.file("his" + file);
            fs::rename(at_, kept);
            fs::copy_file(kept, his);
            testsupport::plantLink(his, at_);
            const std::string hisBefore = testsupport::readFile(his);
            try {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                if (a.open(table, "", OpenMode::Shared)) a.addIndex(dir.file("NAME.NTX"));
            } catch (const dbf::Error& e) {
                EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
                ++refused;
            }
            EXPECT_TRUE(testsupport::readFile(his) == hisBefore) << "the colleague's file written";
            fs::remove(at_);
            fs::remove(his);
            fs::rename(kept, at_);
            for (std::size_t i = 0; i < kFiles.size(); ++i) testsupport::writeFile(dir.file(kFiles[i]), pristine[i]);
            fs::remove(dir.file("T.JNL"));
        }
    EXPECT_GT(refused, 0) << "no kill left a rollback of the linked file";
}

// An installation whose data folder is reached through a linked folder (the link is
// above the files' names) opens and writes its tables as any other.
TEST_F(SharedFolder, ATableInALinkedFolderOpensAndWrites) {
    const std::string linked = home.file("DATEN");
    fs::create_directory_symlink(dir.path(), linked);
    const std::uint32_t had = records();
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open((fs::path(linked) / "T.DBF").string(), "", mode));
        a.addIndex((fs::path(linked) / "NAME.NTX").string());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NAME", xb::Value("N11"));
        a.fieldPut("NOTIZ", xb::Value("Notiz 11"));
        a.commit();
    }
    EXPECT_EQ(records(), had + 2);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", OpenMode::ReadOnly));
    a.goBottom();
    EXPECT_EQ(a.fieldGet("NOTIZ").text(), "Notiz 11");
}

// A copy of a table only the office's group reads (0660) is read by that group only,
// made new under the usual umask or over an older copy anybody reads, its memo and its
// text copies too; and a link planted at the copy's name is replaced, not written
// through.
TEST_F(SharedFolder, ACopyOfATableHasTheTablesRightsNeverMoreReaders) {
    const testsupport::ScopedUmask mask(022);
    for (const char* f : {"T.DBF", "T.DBT"}) fs::permissions(dir.file(f), fs::perms(0660));
    testsupport::writeFile(dir.file("ALT.DBF"), "x");
    testsupport::writeFile(dir.file("ALT.DBT"), "x");
    for (const char* f : {"ALT.DBF", "ALT.DBT"}) fs::permissions(dir.file(f), fs::perms(0644));
    testsupport::plantLink(victim, dir.file("LINK.DBF"));
    for (const char* copy : {"NEU", "ALT", "LINK"}) {
        SCOPED_TRACE(copy);
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
            a.copyTo(dir.file(std::string(copy) + ".DBF"));
        }
        for (const char* ext : {".DBF", ".DBT"}) {
            const std::string made = dir.file(std::string(copy) + ext);
            EXPECT_FALSE(fs::is_symlink(made)) << ext;
            EXPECT_EQ(permissionsOf(made), 0660u) << ext;
        }
    }
    // The same for its text copies (an export to another program).
    testsupport::writeFile(dir.file("ALT.TXT"), "x");
    fs::permissions(dir.file("ALT.TXT"), fs::perms(0644));
    testsupport::plantLink(victim, dir.file("LINK.TXT"));
    for (const char* copy : {"NEU.TXT", "ALT.TXT", "LINK.TXT"}) {
        SCOPED_TRACE(copy);
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
            dbf::copyToText(a, dir.file(copy), dbf::TextFormat::Delimited);
        }
        EXPECT_FALSE(fs::is_symlink(dir.file(copy)));
        EXPECT_EQ(permissionsOf(dir.file(copy)), 0660u);
    }
    expectVictimUntouched();
}

// A copy of a table of the office's group (a group of this user's other than their own)
// is of that group.
TEST_F(SharedFolder, ACopyOfATableHasTheTablesGroup) {
    const std::optional<gid_t> office = testsupport::secondGroup();
    if (!office) GTEST_SKIP() << "this user belongs to no group but their primary one";
    for (const char* f : {"T.DBF", "T.DBT"}) {
        ASSERT_EQ(::chown(dir.file(f).c_str(), static_cast<uid_t>(-1), *office), 0) << std::strerror(errno);
        fs::permissions(dir.file(f), fs::perms(0660));
    }
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
        a.copyTo(dir.file("NEU.DBF"));
    }
    for (const char* f : {"NEU.DBF", "NEU.DBT"}) {
        EXPECT_EQ(testsupport::groupOf(dir.file(f)), *office) << f;
        EXPECT_EQ(permissionsOf(dir.file(f)), 0660u) << f;
    }
}

}  // namespace
