// Locating the path table, seeding its keys and reading the folder variables.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "frame/pfadein.h"
#include "frame_support.h"
#include "os/drivemap.h"
#include "os/path.h"
#include "os/syncs.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

// A path table `name` in the native folder, with its index and the given rows.
void makePfade(const fs::path& dir, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& rows = {}) {
    std::vector<testsupport::NamedRow> records;
    for (const auto& [k, p] : rows) records.push_back({{"ANWENDUNG", k}, {"PFAD", p}});
    fs::create_directories(dir);
    testsupport::makeTableByName(dir / (name + ".dbf"), pfadestruct(), records, {{name + ".ntx", "anwendung"}});
}

// Drive C: and drive F: in two folders; the program starts on F: in F:\START.
struct TwoDrives {
    FrameInstallation inst{false};
    fs::path c = inst.root() / "c", f = inst.root() / "f";
    TwoDrives() {
        fs::create_directories(c);
        fs::create_directories(f / "START");
        os::DriveMap map(inst.root().string());
        map.mapDrive('C', c.string());
        map.mapDrive('F', f.string());
        map.setCurrentDrive('F');
        os::setDrives(map);
        fs::current_path(f / "START");
        os::forgetListings();
        g<Network>().plwdf = "F";
        xb::setExactSetting(false);
    }
};

TEST(Pfadopen, SearchOrder) {
    struct Case {
        const char* what;
        bool marker, xpfade, firma, kdfirma, cveq, fveq;
        const char* schalter;
        bool exact;
        const char* opened;  // folder of the opened table, relative to the test root; empty: none
        const char* uverz;
    };
    const Case cases[] = {
        {"marker wins over everything", true, true, true, true, true, true, "FIRMA", false, "f/veq", "\\veq\\"},
        {"xpfade wins over the firm switch", false, true, true, true, true, true, "FIRMA", false, "f/veq", "\\veq\\"},
        {"firm switch", false, false, true, true, true, true, "FIRMA", false, "c/firma", "\\START\\"},
        {"firm switch trimmed and upper-cased", false, false, true, false, true, false, "firma ", false, "c/firma",
         "\\START\\"},
        {"FIRMA2 at start begins with FIRMA", false, false, true, false, true, false, "FIRMA2", false, "c/firma",
         "\\START\\"},
        {"FIRMA2 with exact comparison", false, false, true, false, true, false, "FIRMA2", true, "c/veq", "\\START\\"},
        {"KDFIRMA", false, false, true, true, true, true, "KDFIRMA", false, "c/kdfirma", "\\START\\"},
        {"c:\\veq before \\veq", false, false, false, false, true, true, "KEINE", false, "c/veq", "\\START\\"},
        {"\\veq of the current drive", false, false, false, false, false, true, "KEINE", false, "f/veq", "\\veq\\"},
        {"nothing", false, false, false, false, false, false, "KEINE", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoDrives d;
        if (c.marker) std::ofstream(d.f / "START" / "kunden.txt") << "x";
        if (c.xpfade) makePfade(d.f / "veq", "xpfade");
        if (c.marker || c.fveq) makePfade(d.f / "veq", "pfade");
        if (c.firma) makePfade(d.c / "firma", "pfade");
        if (c.kdfirma) makePfade(d.c / "kdfirma", "pfade");
        if (c.cveq) makePfade(d.c / "veq", "pfade");
        g<FrameState>().kundenfirma = c.schalter;
        xb::setExactSetting(c.exact);
        ui::headless::Script s;
        dbf::workspace().select(area::XPFADE);
        if (!*c.opened) {
            s.message("H0000");
            EXPECT_THROW(pfadopen(), ProgramEnd);
            s.verify();
            continue;
        }
        ASSERT_TRUE(pfadopen());
        dbf::WorkArea& a = dbf::workspace().area(area::XPFADE);
        ASSERT_TRUE(a.used());
        const fs::path opened = fs::path(a.path()).parent_path();
        EXPECT_EQ(fs::relative(opened, d.inst.root()).string(), c.opened);
        EXPECT_EQ(a.orderCount(), 1);
        EXPECT_EQ(g<Session>().uverz, c.uverz);
        EXPECT_TRUE(s.record().empty()) << s.transcript();
    }
}

TEST(Pfadeinlese, SeedingAnEmptyTableCreatesEveryKeyOnce) {
    TwoDrives d;
    makePfade(d.f / "veq", "pfade");
    ui::headless::Script s;
    dbf::workspace().select(area::XPFADE);
    ASSERT_TRUE(pfadopen());
    const fs::path before = fs::current_path();
    pfadeinlese();
    EXPECT_TRUE(s.record().empty()) << s.transcript();
    // The seeding creates folders by their full names: the current folder stays.
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(dbf::workspace().area(area::XPFADE).used());

    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open((d.f / "veq" / "pfade.dbf").string(), "P", dbf::OpenMode::Shared);
    std::vector<std::string> keys;
    for (a.goTop(); !a.eof(); a.skip(1)) keys.push_back(xb::rtrim(a.fieldGet("ANWENDUNG").text()));
    a.close();
    std::vector<std::string> expected;
    for (const auto& k : pfadKeys())
        if (std::find(expected.begin(), expected.end(), k.key) == expected.end()) expected.emplace_back(k.key);
    EXPECT_EQ(keys, expected);  // in seeding order, "SERVICE" once
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());

    EXPECT_EQ(g<Folders>().stpfad, "\\VEQ\\STAMM\\");
    EXPECT_EQ(g<Folders>().localpfad, "C:\\VEQ\\");
    EXPECT_EQ(g<Session>().officepfad, "\\VEQ\\OFFICE\\");
    EXPECT_EQ(g<Folders>().adresspfad, g<Folders>().stpfad);  // no row "ADRESSE" with the table in \veq\ .
    EXPECT_EQ(g<Folders>().arrpfad, "\\VEQ\\STICH\\");
    EXPECT_EQ(g<Folders>().lagerpfad, "\\VEQ\\LAGER\\");
    EXPECT_EQ(g<Folders>().buchexpfad, "\\veq\\buchex\\");
    EXPECT_EQ(g<Folders>().briskalpfad, "\\VEQ\\BRISKAL\\");  // a key without a row: its fixed default
    EXPECT_TRUE(xb::exactSetting());
    for (auto folder : {"F:\\VEQ\\STAMM", "F:\\VEQ\\KORVAL", "F:\\VEQ\\OFFICE", "F:\\VEQ\\UGS", "C:\\VEQ\\KORVAL"})
        EXPECT_TRUE(fs::is_directory(os::native(folder))) << folder;
}

// The seeding of a new installation's path table is one change: its syncs stay within
// the bound of a batch action, and a process killed at any of its writes leaves every
// row or none to the next opener.
TEST(Pfadeinlese, SeedingIsOneChangeWholeOrNotAtAll) {
    std::set<std::string> keys;
    for (const auto& k : pfadKeys()) keys.emplace(k.key);
    const std::size_t rows = keys.size();
    auto seeded = [](const fs::path& table) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.area(1);
        a.open(table.string(), "P", dbf::OpenMode::Shared);
        return a.recCount();
    };
    {
        TwoDrives d;
        makePfade(d.f / "veq", "pfade");
        ui::headless::Script s;
        dbf::workspace().select(area::XPFADE);
        ASSERT_TRUE(pfadopen());
        const std::uint64_t before = os::syncCount();
        pfadeinlese();
        const std::uint64_t syncs = os::syncCount() - before;
        EXPECT_LE(syncs, 10u + rows / 500) << "syncs of seeding " << rows << " rows";
        EXPECT_EQ(seeded(d.f / "veq" / "pfade.dbf"), rows);
    }
    for (const int killedAt : {1, 3, 6, 12}) {
        TwoDrives d;
        makePfade(d.f / "veq", "pfade");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            static int writes = 0;
            static int at = killedAt;
            dbf::testing::beforeWrite = [] {
                if (++writes == at) ::_exit(0);
            };
            ui::headless::Script s;
            dbf::workspace().select(area::XPFADE);
            if (pfadopen()) pfadeinlese();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const std::uint32_t found = seeded(d.f / "veq" / "pfade.dbf");
        EXPECT_TRUE(found == 0 || found == rows) << "killed at write " << killedAt << ": " << found << " rows";
    }
}

TEST(Pfadeinlese, StoredFoldersAndCorrections) {
    TwoDrives d;
    makePfade(d.f / "veq", "pfade",
              {{"STAMM", "D:\\DATEN\\STAMM"}, {"VEQ", "\\VEQ\\VEQ"}, {"SICHPFAD", "\\veq\\veq\\"},
               {"KORVAL", "VEQ\\LISTEN"}, {"GAEB", "  "}, {"RRW", "\\VEQ\\VEQ"}});
    ui::headless::Script s;
    dbf::workspace().select(area::XPFADE);
    ASSERT_TRUE(pfadopen());
    pfadeinlese();
    EXPECT_EQ(g<Folders>().stpfad, "D:\\DATEN\\STAMM\\");
    EXPECT_EQ(g<Folders>().korvalpfad, "\\VEQ\\LISTEN\\");
    EXPECT_EQ(g<Folders>().alpfad, "\\VEQ\\LISTEN\\AP01\\");
    EXPECT_EQ(g<Folders>().sichpfad, "\\VEQ\\SICH\\");  // never the main data folder
    EXPECT_EQ(g<PrintOptions>().rrwpfad, "\\VEQ\\VEQ\\");
    EXPECT_EQ(g<Folders>().gaebpfad, "\\VEQ\\GAEB\\");  // a blank folder took its default

    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open((d.f / "veq" / "pfade.dbf").string(), "P", dbf::OpenMode::Shared);
    a.addIndex((d.f / "veq" / "pfade.ntx").string());
    ASSERT_TRUE(a.seek(xb::Value("SICHPFAD")));
    EXPECT_EQ(xb::rtrim(a.fieldGet("PFAD").text()), "\\VEQ\\SICH\\");
    ASSERT_TRUE(a.seek(xb::Value("GAEB    ")));
    EXPECT_EQ(xb::rtrim(a.fieldGet("PFAD").text()), "\\VEQ\\GAEB");
    long gaeb = 0;
    for (a.goTop(); !a.eof(); a.skip(1)) gaeb += xb::rtrim(a.fieldGet("ANWENDUNG").text()) == "GAEB";
    EXPECT_EQ(gaeb, 1);
    a.close();

    // Reading again gives the same folders.
    const std::string stpfad = g<Folders>().stpfad, alpfad = g<Folders>().alpfad;
    dbf::workspace().select(area::XPFADE);
    ASSERT_TRUE(pfadopen());
    pfadeinlese();
    EXPECT_EQ(g<Folders>().stpfad, stpfad);
    EXPECT_EQ(g<Folders>().alpfad, alpfad);
}

TEST(Pfadsuch, FolderFormedForTheShare) {
    TwoDrives d;
    g<Network>().plwdf = "+";
    g<Network>().unc = true;
    g<Network>().uncs = "\\\\SERVER\\VEQ";
    EXPECT_EQ(pfadpruef("\\VEQ\\STAMM"), "\\\\SERVER\\VEQ\\VEQ\\STAMM");
    g<Network>().unc = false;
    g<Network>().plwdf = "";
    EXPECT_EQ(pfadpruef("\\VEQ\\STAMM"), "\\VEQ\\STAMM");
    g<Network>().plwdf = "F";
    EXPECT_EQ(pfadpruef("VEQ\\OFFICE"), "F:\\VEQ\\OFFICE");
    EXPECT_EQ(pfadpruef("C:\\VEQ"), "C:\\VEQ");
}

}  // namespace
}  // namespace veq
