// What a user outside the office's group plants at the name of a table's file in a
// folder everybody writes (1777): a fifo, or a second name of another table's file. A
// member's open of her own table is refused at once with the file's name and what
// stands there, never waits on the fifo and never reads the other table's file as a
// damaged journal; nothing is written anywhere.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::kStranger;
using testsupport::kUserA;
using testsupport::runAs;

const dbf::Structure kOneName = {{"NAME", 'C', 20, 0}};

// A table of a few records made at `path`.
std::string tableMadeAt(const std::string& path) {
    dbf::Table::create(path, kOneName);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    if (!a.open(path, "", OpenMode::Exclusive)) return "not opened";
    for (int k = 1; k <= 3; ++k) {
        if (!a.appendBlank()) return "not appended";
        a.fieldPut("NAME", xb::Value("N" + std::to_string(k)));
    }
    a.commit();
    return "made";
}

// A record written into the table at `path` as a workstation writes it: "written", or
// the engine's reason. A child that still waits after a while is ended: "no answer".
std::string recordWrittenTo(const std::string& path) {
    ::alarm(30);
    try {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return "not opened";
        if (!a.appendBlank()) return "not appended";
        a.fieldPut("NAME", xb::Value("NEU"));
        a.commit();
        return "written";
    } catch (const dbf::Error& e) {
        return e.what();
    }
}

class PlantedNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testsupport::whyNoOfficeUsers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
        ::chmod(dir_.path().c_str(), 0711);
        fs::create_directories(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }
    testsupport::TempDir dir_;
    const fs::path folder_ = dir_.path() / "VEQ";
};

TEST_F(PlantedNames, AMembersOpenIsRefusedAtOnceNamingWhatStandsThere) {
    const struct {
        const char* what;
        const char* name;      // where the stranger plants
        const char* expected;  // in the reason
        std::function<int(const std::string&)> plant;
    } cases[] = {
        {"a fifo at the journal's name", "T.JNL", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }},
        {"a fifo at the table's name", "T.DBF", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }},
        {"a second name of another table at the journal's name", "T.JNL", "is a second name of another file",
         [this](const std::string& name) { return ::link(at("U.DBF").c_str(), name.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.JNL", "U.DBF"}) fs::remove(at(name));
        // The other table is the stranger's, which his hard link may name.
        ASSERT_EQ(runAs(kStranger, [&] { return tableMadeAt(at("U.DBF")); }), "made");
        if (std::string(c.name) != "T.DBF") ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
        const std::string other = testsupport::readFile(at("U.DBF"));
        ASSERT_EQ(runAs(kStranger, [&] { return std::to_string(c.plant(at(c.name))); }), "0");
        const std::string reason = runAs(kUserA, [&] { return recordWrittenTo(at("T.DBF")); });
        EXPECT_NE(reason.find(c.name), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        EXPECT_EQ(reason.find("damaged"), std::string::npos) << reason;
        EXPECT_TRUE(testsupport::readFile(at("U.DBF")) == other) << "the other table was written";
    }
}

}  // namespace
