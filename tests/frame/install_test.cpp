// A new installation made into an empty folder opens as the start opens it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/install.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "frame/pfadein.h"
#include "frame_support.h"
#include "os/path.h"
#include "state/network.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

TEST(Install, EmptyFolderThenTheMasterSetOpens) {
    FrameInstallation inst;  // made by createInstallation
    // The folders of the path table, as the start reads them.
    g<Network>().plwdf = "C";
    dbf::workspace().select(98);
    ASSERT_TRUE(pfadopen());
    pfadeinlese();
    ui::headless::Script s;
    const DatopenResult r = datopen("S");
    EXPECT_TRUE(r.ok) << r.failed;
    EXPECT_TRUE(s.record().empty()) << s.transcript();
    EXPECT_TRUE(fs::is_regular_file(os::native("C:\\VEQ\\STAMM\\FIKONST1.DBF")));
    EXPECT_TRUE(fs::is_regular_file(os::native("C:\\VEQ\\VEQ\\ARTMATCH.NTX")));
}

// The firm constants editor opens the currency table: without it the first call of
// "~Firmenkonstanten" on a new installation ended the program as a missing table.
TEST(Install, TheCurrencyTableTheFirmEditorNeedsIsThere) {
    FrameInstallation inst;
    dbf::WorkArea& a = dbf::workspace().area(250);
    ASSERT_TRUE(a.open(os::native("C:\\VEQ\\STAMM\\VALUTA.DBF"), "", dbf::OpenMode::ReadOnly));
    a.goTop();
    EXPECT_EQ(a.recCount(), 1u);
    EXPECT_EQ(xb::rtrim(a.fieldGet("VALUTA").text()), "EUR");
    a.close();
}

// The job master list finds its work table and its form in a new installation.
TEST(Install, BringsTheJobListTableAndItsForm) {
    FrameInstallation inst(false);
    const InstallResult r = createInstallation(inst.root().string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "pvdatlis.rrw")));
    EXPECT_TRUE(fs::is_regular_file(os::native(g<Folders>().alpfad + "PVORDAT.DBF")));
}

TEST(Install, RefusesAnExistingInstallation) {
    FrameInstallation inst;
    const InstallResult again = createInstallation(inst.root().string());
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.message.find("bereits"), std::string::npos);
}

TEST(Install, DriveMapOfTheInstallation) {
    FrameInstallation inst(false);
    const fs::path share = inst.root() / "share";
    fs::create_directories(share);
    os::DriveMap plain = installationDrives(inst.root().string());
    EXPECT_EQ(fs::path(plain.folder('F')), inst.root());
    EXPECT_EQ(fs::path(plain.folder('+')), inst.root());
    std::ofstream(inst.root() / kDriveSettingsFile) << "# Laufwerke\nF = " << share.string() << "\n+ = share\n";
    os::DriveMap set = installationDrives(inst.root().string());
    EXPECT_EQ(fs::path(set.folder('F')), share);
    EXPECT_EQ(fs::path(set.folder('+')), share);
    EXPECT_EQ(fs::path(set.folder('C')), inst.root());
}

TEST(Install, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string keep = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(defaultInstallationDir(), "/tmp/xdg-test/veq");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(defaultInstallationDir(), std::string(home) + "/.local/share/veq");
    }
    if (old) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace veq
