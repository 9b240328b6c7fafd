// The saved settings files: name, type and value kept; each file restores only the
// names it is meant to hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/globalnames.h"
#include "frame/globals.h"
#include "frame/savedvars.h"
#include "frame/vorgaben.h"
#include "frame_support.h"
#include "support/files.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

TEST(SavedVariables, RoundTripKeepsNameTypeAndValue) {
    FrameInstallation inst(false);
    Globals& G = g();
    G.unc = false;
    G.uncs = "\\\\SERVER\\VEQ\tmit Tab";
    G.uncl = "F:";
    ASSERT_TRUE(saveVariables("unc.xbm", "unc"));
    G.unc = true;
    G.uncs = G.uncl = "";
    const RestoreResult r = restoreVariables("unc.xbm", uncName);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.restored, (std::vector<std::string>{"unc", "uncs", "uncl"}));
    EXPECT_FALSE(G.unc);
    EXPECT_EQ(G.uncs, "\\\\SERVER\\VEQ\tmit Tab");
    EXPECT_EQ(G.uncl, "F:");
    EXPECT_FALSE(fs::exists(inst.root() / "unc.xbm.new"));
}

TEST(SavedVariables, SharedFilesRestoreOnlyTheirOwnNames) {
    // Files in the shared data folder reach every workstation: a name outside their
    // own, a foreign type or a damaged line changes nothing.
    FrameInstallation inst(false);
    Globals& G = g();
    testsupport::writeFile(inst.root() / "LISTE.XBM",
                           "VEQ saved variables 1\nsliste\tC\t-+\nnetz\tL\tF\nmasktex33a\tC\tFaktura\nwnr1\tC\tX\n"
                           "sliste\tN\t12\nkaputt\n");
    const RestoreResult r = restoreVariables("LISTE.XBM", listeName);
    EXPECT_EQ(G.sliste, "-+");
    EXPECT_TRUE(G.netz);
    EXPECT_EQ(G.masktex33a, "Rechnung");
    EXPECT_EQ(G.wnr1, "H9999  ");
    EXPECT_EQ(r.restored, std::vector<std::string>{"sliste"});
    EXPECT_EQ(r.skipped.size(), 5u);

    testsupport::writeFile(inst.root() / "veqnet.xbm",
                           "VEQ saved variables 1\nnetdf\tN\t5\nmasktex40\tC\tBis:\nstpfad\tC\t\\X\\\n");
    restoreVariables("veqnet.xbm", veqnetName);
    EXPECT_EQ(G.netdf, 5);
    EXPECT_EQ(G.masktex40, "Zahlung bis: ");

    testsupport::writeFile(inst.root() / "other.xbm", "something else\nsliste\tC\tX\n");
    EXPECT_FALSE(restoreVariables("other.xbm", listeName).read);
    EXPECT_FALSE(restoreVariables("missing.xbm", listeName).read);
    EXPECT_EQ(G.sliste, "-+");
}

TEST(SavedVariables, NamesFormedAtRunTime) {
    FrameInstallation inst(false);
    for (int n : {0, 17, 36}) {
        auto ref = globalByName("VWNR" + std::to_string(n));
        ASSERT_TRUE(ref);
        EXPECT_EQ(globalValue(*ref), xb::Value("VWNR"));
        EXPECT_TRUE(setGlobal(*ref, xb::Value("H0" + std::to_string(n))));
    }
    EXPECT_EQ(g().vwnr[17], "H017");
    EXPECT_FALSE(globalByName("vwnr37"));
    EXPECT_FALSE(globalByName("vwnr01"));
    EXPECT_FALSE(globalByName("stpfad"));
    auto w = globalByName("wnr10");
    ASSERT_TRUE(w);
    EXPECT_FALSE(setGlobal(*w, xb::Value(true)));
    EXPECT_EQ(globalNames("masktex").size(), 30u);
}

TEST(LabelTexts, MasktextRestoresOnlyWhatItHolds) {
    FrameInstallation inst;
    inst.startHere();
    Globals& G = g();
    G.stpfad = "\\VEQ\\STAMM\\";
    G.veqpfad = "\\VEQ\\VEQ\\";
    G.plwdf = "C";
    G.masktex31 = "Kostenvoranschlag";
    ASSERT_TRUE(saveVariables(G.stpfad + "MASKTEXT.XBM", "masktex31"));
    const std::string all = testsupport::readFile(os::native(G.stpfad + "MASKTEXT.XBM"));
    EXPECT_NE(all.find("masktex31\tC\tKostenvoranschlag"), std::string::npos);
    EXPECT_NE(all.find("masktex31a\tC\tAngebot"), std::string::npos);

    resetGlobals();
    G.stpfad = "\\VEQ\\STAMM\\";
    G.veqpfad = "\\VEQ\\VEQ\\";
    G.plwdf = "C";
    // Only masktex31 differs from its default in the file written just now.
    start::labelTexts();
    EXPECT_EQ(G.masktex31, "Kostenvoranschlag");
    EXPECT_EQ(G.masktex33a, "Rechnung");
    EXPECT_EQ(G.maskpfad, "\\VEQ\\STAMM\\MASKTEXT.XBM");
    EXPECT_EQ(G.listpfad, "\\VEQ\\VEQ\\LISTE.XBM");
    EXPECT_EQ(G.sliste, " -,.$%&()#");
}

}  // namespace
}  // namespace veq
