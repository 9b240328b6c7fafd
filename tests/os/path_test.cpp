#include <gtest/gtest.h>

#include "os/drivemap.h"
#include "os/error.h"
#include "os/path.h"
#include "temp_install.h"

namespace {

// An installation: C (unset) is the root, F a folder of its own, the share
// another one reached as "+" and under \\SERVER\VEQ.
class PathTest : public TempInstall {
protected:
    void SetUp() override {
        TempInstall::SetUp();
        touch("veq/daten/persdat.dbf");
        touch("veq/daten/Artikel.NTX");
        touch("veq/daten/Müller.txt");
        touch("fdrive/Daten/persdat.dbf");
        touch("share/daten/persdat.dbf");
        os::DriveMap map(root());
        map.mapDrive('f', "fdrive");
        map.mapNetwork(at("share"), "\\\\SERVER\\VEQ");
        os::setDrives(map);
    }
};

struct Case {
    const char* name;
    const char* expected;  // below the root; a trailing "/" is kept
};

TEST_F(PathTest, MapsTheSystemsNames) {
    const Case cases[] = {
        // drive letters, without regard to case, existing parts found
        {"C:\\VEQ\\DATEN\\PERSDAT.DBF", "veq/daten/persdat.dbf"},
        {"c:\\veq\\daten\\persdat.dbf", "veq/daten/persdat.dbf"},
        {"C:\\VEQ\\DATEN\\ARTIKEL.ntx", "veq/daten/Artikel.NTX"},
        {"C:\\VEQ\\DATEN\\MÜLLER.TXT", "veq/daten/Müller.txt"},
        {"C:\\VEQ\\DATEN\\", "veq/daten/"},
        {"C:\\", ""},
        {"C:/VEQ/DATEN/PERSDAT.DBF", "veq/daten/persdat.dbf"},
        {"  C:\\VEQ\\DATEN\\PERSDAT.DBF   ", "veq/daten/persdat.dbf"},
        {"D:\\VEQ\\DATEN\\PERSDAT.DBF", "veq/daten/persdat.dbf"},  // an unset letter is the root
        // missing tails keep the case the system gave
        {"C:\\VEQ\\DATEN\\NEU.DBF", "veq/daten/NEU.DBF"},
        {"C:\\VEQ\\NeuOrdner\\X.DBF", "veq/NeuOrdner/X.DBF"},
        {"C:\\VEQ\\DATEN\\PERSDAT.DBF\\X", "veq/daten/persdat.dbf/X"},
        // a set letter
        {"F:\\DATEN\\persdat.dbf", "fdrive/Daten/persdat.dbf"},
        {"f:\\daten\\", "fdrive/Daten/"},
        // the share: "+", its UNC prefix in either case
        {"+:\\DATEN\\PERSDAT.DBF", "share/daten/persdat.dbf"},
        {"+\\DATEN\\", "share/daten/"},
        {"\\\\SERVER\\VEQ\\DATEN\\PERSDAT.DBF", "share/daten/persdat.dbf"},
        {"\\\\server\\veq\\Daten\\persdat.dbf", "share/daten/persdat.dbf"},
        {"\\\\SERVER\\VEQ\\", "share/"},
        // a name without drive is on the current drive (C)
        {"\\VEQ\\DATEN\\PERSDAT.DBF", "veq/daten/persdat.dbf"},
        // ".." stays on the drive
        {"C:\\VEQ\\..\\..\\..\\etc\\passwd", "etc/passwd"},
        {"F:\\..\\veq", "fdrive/veq"},
        {"C:\\VEQ\\.\\DATEN\\..\\DATEN\\PERSDAT.DBF", "veq/daten/persdat.dbf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::native(c.name), root() + "/" + c.expected) << c.name;
    }
}

// The names that the table opener forms for the table persdat in its folder.
TEST_F(PathTest, TableOpenerNames) {
    // F:\DATEN\ and \DATEN\ with program drive F give the same file.
    EXPECT_EQ(os::native("F:\\DATEN\\persdat.dbf"), at("fdrive/Daten/persdat.dbf"));
    os::drives().setCurrentDrive('F');
    EXPECT_EQ(os::native("\\DATEN\\persdat.dbf"), at("fdrive/Daten/persdat.dbf"));
    // +:\DATEN\ gives \DATEN\persdat, with the UNC prefix in front: the share.
    EXPECT_EQ(os::native("\\\\SERVER\\VEQ\\DATEN\\persdat.dbf"), at("share/daten/persdat.dbf"));
    // Program drive "+" without a prefix: \DATEN\persdat on the current drive, the share.
    os::drives().setCurrentDrive('+');
    EXPECT_EQ(os::native("\\DATEN\\persdat.dbf"), at("share/daten/persdat.dbf"));
    // Long names are never cut.
    std::string longName = "+:\\DATEN\\EIN_SEHR_LANGER_ORDNERNAME_UEBER_DREISSIG_ZEICHEN\\persdat.dbf";
    EXPECT_EQ(os::native(longName), at("share/daten/EIN_SEHR_LANGER_ORDNERNAME_UEBER_DREISSIG_ZEICHEN/persdat.dbf"));
}

TEST_F(PathTest, UncNameOutsideTheShareIsRefused) {
    EXPECT_THROW(os::native("\\\\OTHER\\SHARE\\DATEN\\X.DBF"), os::Error);
    EXPECT_THROW(os::native("\\\\SERVER"), os::Error);
    // Without a prefix every share is the one share.
    os::DriveMap map(root());
    map.mapNetwork(at("share"));
    os::setDrives(map);
    EXPECT_EQ(os::native("\\\\ANY\\WHERE\\DATEN\\PERSDAT.DBF"), at("share/daten/persdat.dbf"));
}

TEST_F(PathTest, RelativeNamesAndNativePaths) {
    fs::current_path(at("veq"));
    EXPECT_EQ(os::native("DATEN\\PERSDAT.DBF"), at("veq/daten/persdat.dbf"));
    EXPECT_EQ(os::native("..\\VEQ\\DATEN\\PERSDAT.DBF"), at("veq/daten/persdat.dbf"));
    EXPECT_EQ(os::native("C:DATEN\\PERSDAT.DBF"), at("veq/daten/persdat.dbf"));  // C is current
    EXPECT_EQ(os::native("F:DATEN"), at("fdrive/Daten"));                         // F is not
    EXPECT_EQ(os::native(""), at("veq"));
    // A native path keeps its own beginning, and its parts are found too.
    EXPECT_EQ(os::native(at("VEQ/DATEN/PERSDAT.DBF")), at("veq/daten/persdat.dbf"));
}

TEST_F(PathTest, ListingsFollowChangesOfTheFolder) {
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\NEU.DBF"), at("veq/daten/NEU.DBF"));
    touch("veq/daten/neu.dbf");
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\NEU.DBF"), at("veq/daten/neu.dbf"));
    fs::rename(at("veq/daten/neu.dbf"), at("veq/daten/Neu.Dbf"));
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\NEU.DBF"), at("veq/daten/Neu.Dbf"));
    fs::remove(at("veq/daten/Neu.Dbf"));
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\NEU.DBF"), at("veq/daten/NEU.DBF"));
}

TEST_F(PathTest, ExactCaseWinsAndAmbiguityIsStable) {
    touch("veq/daten/PERSDAT.DBF");  // now persdat.dbf and PERSDAT.DBF both exist
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\PERSDAT.DBF"), at("veq/daten/PERSDAT.DBF"));
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\persdat.dbf"), at("veq/daten/persdat.dbf"));
    EXPECT_EQ(os::native("C:\\VEQ\\DATEN\\Persdat.Dbf"), at("veq/daten/PERSDAT.DBF"));
}

TEST_F(PathTest, SystemNamesOfNativePaths) {
    const Case cases[] = {
        {"C:\\veq\\daten\\persdat.dbf", "veq/daten/persdat.dbf"},
        {"C:\\veq\\daten\\", "veq/daten/"},
        {"C:\\", ""},
        {"F:\\Daten\\persdat.dbf", "fdrive/Daten/persdat.dbf"},
        {"\\\\SERVER\\VEQ\\daten\\persdat.dbf", "share/daten/persdat.dbf"},
    };
    for (const auto& c : cases) {
        std::string p = root() + "/" + c.expected;
        EXPECT_EQ(os::systemName(p), c.name) << p;
        EXPECT_EQ(os::native(os::systemName(p)), p) << p;
    }
    // The share without prefix, and the current drive among equal folders.
    os::DriveMap map(root());
    map.mapNetwork(at("share"));
    map.mapDrive('G', root());
    map.setCurrentDrive('G');
    os::setDrives(map);
    EXPECT_EQ(os::systemName(at("share/daten")), "+:\\daten");
    EXPECT_EQ(os::systemName(at("veq")), "G:\\veq");
    // Outside the installation's root: unchanged.
    os::setDrives(os::DriveMap(at("veq")));
    EXPECT_EQ(os::systemName(at("share/daten")), at("share/daten"));
}

TEST(DriveMapTest, ReadsSettings) {
    os::DriveMap map = os::DriveMap::parse(
        "# drive map of the office\n"
        "F = /srv/veq\n"
        "g: = local/g\n"
        "\n"
        "+ = /mnt/server/\n"
        "unc = \\\\SERVER\\VEQ\n",
        "/inst");
    EXPECT_EQ(map.folder('F'), "/srv/veq");
    EXPECT_EQ(map.folder('f'), "/srv/veq");
    EXPECT_EQ(map.folder('G'), "/inst/local/g");
    EXPECT_EQ(map.folder('+'), "/mnt/server");
    EXPECT_EQ(map.folder('C'), "/inst");
    EXPECT_EQ(map.uncPrefix(), "\\\\SERVER\\VEQ");

    for (const char* bad : {"F /srv\n", "FF = /srv\n", "1 = /srv\n", "F =\n"})
        EXPECT_THROW(os::DriveMap::parse(bad, "/inst"), os::Error) << bad;
    EXPECT_THROW(os::DriveMap("relative"), os::Error);
    EXPECT_THROW(map.folder('1'), os::Error);
    EXPECT_EQ(os::DriveMap::load("/nonexistent/drives.cfg", "/inst").folder('F'), "/inst");
}

}  // namespace
