// The saved settings files: name, type and value kept; each file restores only the
// names it is meant to hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/frameactions.h"
#include "common/savedvars.h"
#include "masters/customerfolder.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "frame/vorgaben.h"
#include "frame_support.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/globalnames.h"
#include "state/labeltexts.h"
#include "state/network.h"
#include "support/files.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

// The three values are changed between saving and restoring, so a match afterwards can only come
// from the file. Saving takes a name prefix, here "unc", while restoring takes a name filter; the
// restored names are expected in the order unc, uncs, uncl.
TEST(SavedVariables, RoundTripKeepsNameTypeAndValue) {
    FrameInstallation inst(false);
    g<Network>().unc = false;
    // The tab inside the value is the character that also separates name, type and value in a
    // line, so the reader must not end the value at it.
    g<Network>().uncs = "\\\\SERVER\\VEQ\tmit Tab";
    g<Network>().uncl = "F:";
    ASSERT_TRUE(saveVariables("unc.xbm", "unc"));
    g<Network>().unc = true;
    g<Network>().uncs = g<Network>().uncl = "";
    const RestoreResult r = restoreVariables("unc.xbm", uncName);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.restored, (std::vector<std::string>{"unc", "uncs", "uncl"}));
    EXPECT_FALSE(g<Network>().unc);
    EXPECT_EQ(g<Network>().uncs, "\\\\SERVER\\VEQ\tmit Tab");
    EXPECT_EQ(g<Network>().uncl, "F:");
    // The work name must be gone once the save has returned.
    EXPECT_FALSE(fs::exists(os::sharedWorkName((inst.root() / "unc.xbm").string())));
}

TEST(SavedVariables, SharedFilesRestoreOnlyTheirOwnNames) {
    // Files in the shared data folder reach every workstation: a name outside their
    // own, a foreign type or a damaged line changes nothing.
    FrameInstallation inst(false);
    testsupport::writeFile(inst.root() / "LISTE.XBM",
                           "VEQ saved variables 1\nsliste\tC\t-+\nnetz\tL\tF\nmasktex33a\tC\tFaktura\nwnr1\tC\tX\n"
                           "sliste\tN\t12\nkaputt\n");
    // Only the first sliste line is taken. The five skipped are netz, masktex33a and wnr1 (names
    // outside this file's own), the second sliste line (type N for a text) and "kaputt" (no fields
    // at all). As the numeric sliste line is skipped, the "-+" before it stands.
    const RestoreResult r = restoreVariables("LISTE.XBM", listeName);
    EXPECT_EQ(g<LabelTexts>().sliste, "-+");
    EXPECT_TRUE(g<Network>().netz);
    EXPECT_EQ(g<LabelTexts>().masktex33a, "Rechnung");
    EXPECT_EQ(g<DocumentContext>().wnr1, "H9999  ");
    EXPECT_EQ(r.restored, std::vector<std::string>{"sliste"});
    EXPECT_EQ(r.skipped.size(), 5u);

    // The same rule with the other filter: netdf belongs to this file and takes the 5, while
    // masktex40 keeps its default text.
    testsupport::writeFile(inst.root() / "veqnet.xbm",
                           "VEQ saved variables 1\nnetdf\tN\t5\nmasktex40\tC\tBis:\nstpfad\tC\t\\X\\\n");
    restoreVariables("veqnet.xbm", veqnetName);
    EXPECT_EQ(g<Network>().netdf, 5);
    EXPECT_EQ(g<LabelTexts>().masktex40, "Zahlung bis: ");

    // Without the "VEQ saved variables 1" heading the file counts as not read, so its well-formed
    // sliste line has no effect. A missing file gives the same answer.
    testsupport::writeFile(inst.root() / "other.xbm", "something else\nsliste\tC\tX\n");
    EXPECT_FALSE(restoreVariables("other.xbm", listeName).read);
    EXPECT_FALSE(restoreVariables("missing.xbm", listeName).read);
    EXPECT_EQ(g<LabelTexts>().sliste, "-+");
}

TEST(SavedVariables, NamesFormedAtRunTime) {
    FrameInstallation inst(false);
    // The first number, one between and the last: vwnr37 below is no longer a name. The upper-case
    // spelling must find the member too.
    for (int n : {0, 17, 36}) {
        auto ref = globalByName("VWNR" + std::to_string(n));
        ASSERT_TRUE(ref);
        EXPECT_EQ(globalValue(*ref), xb::Value("VWNR"));
        EXPECT_TRUE(setGlobal(*ref, xb::Value("H0" + std::to_string(n))));
    }
    EXPECT_EQ(g<DocumentContext>().vwnr[17], "H017");
    EXPECT_FALSE(globalByName("vwnr37"));
    // A leading zero makes another name, not a second spelling of vwnr1.
    EXPECT_FALSE(globalByName("vwnr01"));
    EXPECT_FALSE(globalByName("titelzeile"));
    auto w = globalByName("wnr10");
    ASSERT_TRUE(w);
    // A value of a foreign type is refused: wnr10 holds text, and a logical value can't be put
    // there.
    EXPECT_FALSE(setGlobal(*w, xb::Value(true)));
    EXPECT_EQ(globalNames("masktex").size(), 30u);
}

TEST(SavedVariables, TheCustomerEntryRestoresTheFolderSchemeOnly) {
    FrameInstallation inst(false);
    registerFrameActions(actionTable());
    Folders& f = g<Folders>();
    f.kfeldhverz = "\\KUNDEN\\";
    f.kfelduverz = "BONN\\";
    f.kfeld1 = "kurzname";
    f.kfeld2 = f.kfeld3 = f.kfeld4 = "";
    ASSERT_TRUE(saveVariables("kverzeichnis.xbm", "kfeld"));
    // The reset wipes the folder scheme, so the values checked below must come from the file. unc
    // is set only afterwards, to show that reading the scheme leaves the network settings alone.
    resetGlobals();
    g<Network>().unc = true;
    ASSERT_TRUE(folderSchemeReader());
    EXPECT_TRUE(folderSchemeReader()("kverzeichnis.xbm"));
    EXPECT_EQ(g<Folders>().kfeldhverz, "\\KUNDEN\\");
    EXPECT_EQ(g<Folders>().kfelduverz, "BONN\\");
    EXPECT_EQ(g<Folders>().kfeld1, "kurzname");
    EXPECT_EQ(g<Folders>().kfeld2, "");
    EXPECT_TRUE(g<Network>().unc);
    EXPECT_FALSE(folderSchemeReader()("fehlt.xbm"));
}

TEST(LabelTexts, MasktextRestoresOnlyWhatItHolds) {
    FrameInstallation inst;
    inst.startHere();
    g<Folders>().stpfad = "\\VEQ\\STAMM\\";
    g<Folders>().veqpfad = "\\VEQ\\VEQ\\";
    g<Network>().plwdf = "C";
    g<LabelTexts>().masktex31 = "Kostenvoranschlag";
    // The name is a prefix here as well: "masktex31" also saves masktex31a, which still has its
    // default "Angebot".
    ASSERT_TRUE(saveVariables(g<Folders>().stpfad + "MASKTEXT.XBM", "masktex31"));
    const std::string all = testsupport::readFile(os::native(g<Folders>().stpfad + "MASKTEXT.XBM"));
    EXPECT_NE(all.find("masktex31\tC\tKostenvoranschlag"), std::string::npos);
    EXPECT_NE(all.find("masktex31a\tC\tAngebot"), std::string::npos);

    // The folders have to be set again after the reset, because labelTexts() forms maskpfad from
    // stpfad and listpfad from veqpfad.
    resetGlobals();
    g<Folders>().stpfad = "\\VEQ\\STAMM\\";
    g<Folders>().veqpfad = "\\VEQ\\VEQ\\";
    g<Network>().plwdf = "C";
    // Only masktex31 differs from its default in the file written just now.
    start::labelTexts();
    EXPECT_EQ(g<LabelTexts>().masktex31, "Kostenvoranschlag");
    // This text isn't in the saved file, so it must keep its default.
    EXPECT_EQ(g<LabelTexts>().masktex33a, "Rechnung");
    EXPECT_EQ(g<LabelTexts>().maskpfad, "\\VEQ\\STAMM\\MASKTEXT.XBM");
    EXPECT_EQ(g<LabelTexts>().listpfad, "\\VEQ\\VEQ\\LISTE.XBM");
    EXPECT_EQ(g<LabelTexts>().sliste, " -,.$%&()#");
}

}  // namespace
}  // namespace veq
