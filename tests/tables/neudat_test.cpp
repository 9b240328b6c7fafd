#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "data/workstation.h"
#include "dbf/workspace.h"
#include "layout_expectations.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/neudat.h"
#include "tables/stamsatz.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class Neudat : public ::testing::Test {
protected:
    test::Installation inst;
    fs::path daten = inst.folder("DATEN");
    dbf::Workspace& ws = dbf::workspace();

    dbf::Structure created(const fs::path& file) {
        auto t = dbf::Table::tryOpen(file.string(), dbf::OpenMode::ReadOnly);
        if (!t) throw std::runtime_error("cannot open " + file.string());
        return t->structure();
    }
};

TEST_F(Neudat, EveryLayoutCreatesItsTable) {
    for (const auto& e : test::kLayoutExpectations) {
        SCOPED_TRACE(std::string(e.name));
        ws.select(1);
        ASSERT_TRUE(neudat("T", "F:\\DATEN\\", "", e.name));
        ASSERT_TRUE(g<Network>().netstatus);
        auto s = ws.current().structure();
        ws.current().close();
        EXPECT_EQ(s, *layoutStructure(e.name, 40));
        EXPECT_EQ(static_cast<int>(s.size()), e.fields);
        EXPECT_EQ(s.front().name, e.first);
        EXPECT_EQ(s.back().name, e.last);
    }
    // Nothing of the structure work table is left behind, here or in the current folder.
    EXPECT_FALSE(fs::exists(daten / "tempo.dbf"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "tempo.dbf"));
}

TEST_F(Neudat, KeyGivesTheControllingIndexOfTheTablesName) {
    ws.select(8);
    ASSERT_TRUE(neudat("A1234", "F:\\DATEN\\", "APOS", "SATZAUF"));
    ASSERT_TRUE(g<Network>().netstatus);
    auto& a = ws.area(8);
    EXPECT_TRUE(a.used());
    EXPECT_EQ(a.mode(), dbf::OpenMode::Exclusive);
    EXPECT_EQ(a.order(), 1);
    EXPECT_EQ(a.orderInfo(1).keyExpr, "APOS");
    EXPECT_EQ(a.filterText(), ".not. dele()");
    EXPECT_TRUE(fs::exists(daten / "A1234.NTX"));

    ws.select(9);
    ASSERT_TRUE(neudat("B1", "F:\\DATEN\\", "", "SATZAUF"));
    EXPECT_EQ(ws.area(9).orderCount(), 0);
    EXPECT_FALSE(fs::exists(daten / "B1.NTX"));
}

TEST_F(Neudat, FolderWithAndWithoutDriveAndBlanks) {
    ws.select(1);
    ASSERT_TRUE(neudat("MIT", "  F:\\DATEN\\ ", "APOS", "SATZAUF"));
    EXPECT_TRUE(fs::exists(daten / "MIT.DBF"));
    ws.current().close();
    // No drive: the program drive.
    ASSERT_TRUE(neudat("OHNE", "\\DATEN\\", "APOS", "SATZAUF"));
    EXPECT_TRUE(g<Network>().netstatus);
    EXPECT_TRUE(fs::exists(daten / "OHNE.DBF"));
    EXPECT_TRUE(fs::exists(daten / "OHNE.NTX"));
    ws.current().close();
    // The program drive on the server share.
    g<Network>().plwdf = "+";
    auto share = inst.share("DATEN");
    ASSERT_TRUE(neudat("NETZ", "\\DATEN\\", "", "st1"));
    EXPECT_TRUE(g<Network>().netstatus);
    EXPECT_TRUE(fs::exists(share / "NETZ.DBF"));
}

TEST_F(Neudat, NamesOfAnyCase) {
    ws.select(1);
    ASSERT_TRUE(neudat("persdatx", "F:\\DATEN\\", "persnr", "ST1"));
    auto upper = ws.current().structure();
    ws.current().close();
    ASSERT_TRUE(neudat("persdaty", "F:\\daten\\", "persnr", "st1"));
    EXPECT_EQ(ws.current().structure(), upper);
    EXPECT_FALSE(neudat("X", "F:\\DATEN\\", "", "st15"));
    EXPECT_FALSE(g<Network>().netstatus);
}

TEST_F(Neudat, TextWidthAtTheMomentOfCreation) {
    ws.select(1);
    g<Network>().artlaenge = 40;
    ASSERT_TRUE(neudat("A40", "F:\\DATEN\\", "APOS", "SATZAUF"));
    g<Network>().artlaenge = 60;
    ws.current().close();
    ASSERT_TRUE(neudat("A60", "F:\\DATEN\\", "APOS", "SATZAUF"));
    ws.current().close();
    auto width = [](const dbf::Structure& s, std::string_view name) {
        for (const auto& f : s) {
            if (f.name == name) return f.len;
        }
        return -1;
    };
    // The older table keeps its width.
    EXPECT_EQ(width(created(daten / "A40.DBF"), "ARTTEXT1"), 40);
    EXPECT_EQ(width(created(daten / "A60.DBF"), "ARTTEXT1"), 60);
    EXPECT_EQ(width(created(daten / "A60.DBF"), "ARTTEXT2"), 60);
}

TEST_F(Neudat, ReplacesAnExistingTableWithAnEmptyOne) {
    ws.select(1);
    ASSERT_TRUE(neudat("A7", "F:\\DATEN\\", "APOS", "SATZAUF"));
    auto& a = ws.current();
    ASSERT_TRUE(a.appendBlank());
    a.fieldPut("APOS", xb::Value(100, 0));
    a.close();
    ASSERT_TRUE(neudat("A7", "F:\\DATEN\\", "APOS", "SATZAUF"));
    EXPECT_EQ(ws.current().recCount(), 0u);
    EXPECT_EQ(ws.current().structure(), SATZAUF(40));
}

// Two workstations creating tables in the same folder at the same moment share no work
// file: each gets exactly its own structure.
TEST_F(Neudat, TwoWorkstationsCreatingAtOnceDoNotMeet) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = true;
        for (int i = 0; i < 20 && ok; ++i) {
            dbf::workspace().select(1);
            ok = neudat("PERS" + std::to_string(i), "F:\\DATEN\\", "persnr", "st1") && g<Network>().netstatus;
            dbf::workspace().current().close();
        }
        ::_exit(ok ? 0 : 1);
    }
    for (int i = 0; i < 20; ++i) {
        ws.select(1);
        ASSERT_TRUE(neudat("VORG" + std::to_string(i), "F:\\DATEN\\", "vorgang", "st3"));
        ASSERT_TRUE(g<Network>().netstatus);
        ws.current().close();
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(created(daten / ("PERS" + std::to_string(i) + ".DBF")), st1());
        EXPECT_EQ(created(daten / ("VORG" + std::to_string(i) + ".DBF")), st3());
    }
}

// Every key of the catalogue builds over the table its layout creates, in every variant.
TEST_F(Neudat, CatalogueKeysBuildOverTheirLayouts) {
    for (const auto& t : catalogue()) {
        if (t.layout.empty() || t.indexes.empty()) continue;
        SCOPED_TRACE(std::string(t.name));
        ws.select(1);
        ASSERT_TRUE(neudat("K", "F:\\DATEN\\", "", t.layout));
        auto& a = ws.current();
        a.appendBlank();
        for (const auto& ix : t.indexes) {
            for (auto key : {ix.key, ix.altKey}) {
                if (key.empty()) continue;
                EXPECT_NO_THROW(a.createIndex((daten / "K.NTX").string(), key, false, ix.descending))
                    << ix.file << ": " << key;
                a.clearIndexes();
            }
        }
        a.close();
    }
}

TEST_F(Neudat, RefusedExclusiveOpenLeavesTheTableAlone) {
    ws.select(1);
    ASSERT_TRUE(neudat("A8", "F:\\DATEN\\", "", "SATZAUF"));
    ASSERT_TRUE(ws.current().appendBlank());
    ws.current().close();
    test::OtherWorkstation other(
        test::OtherWorkstation::opens((daten / "A8.DBF").string(), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 0;  // one silent try
    EXPECT_TRUE(neudat("A8", "F:\\DATEN\\", "APOS", "SATZAUF"));
    EXPECT_FALSE(g<Network>().netstatus);
    EXPECT_FALSE(ws.current().used());
    EXPECT_FALSE(fs::exists(daten / "A8.NTX"));
    other.release();
    // The other workstation's table kept its record.
    auto t = dbf::Table::tryOpen((daten / "A8.DBF").string(), dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), 1u);
}

}  // namespace
}  // namespace veq
