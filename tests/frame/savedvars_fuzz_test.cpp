// Damaged saved-settings files: a mutated file restores only lines that are whole and
// admitted, takes only values of the variable's own type and range, and never crashes.
// Seeded, so a failure repeats; inputs that once failed are kept as named cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/savedvars.h"
#include "frame_support.h"
#include "state/folders.h"
#include "state/globalnames.h"
#include "state/labeltexts.h"
#include "state/network.h"
#include "support/files.h"

namespace veq {
namespace {

using test::FrameInstallation;

const std::string kGood =
    "VEQ saved variables 1\n"
    "netz\tL\tF\n"
    "netdf\tN\t5\n"
    "locktime\tN\t12\n"
    "sliste\tC\t-+\\t.\\\\\n";

const std::vector<std::string> kPieces{
    "\t", "\n", "\r\n", "\\", "\\x", "\\t", "N", "C", "L", "T", "F", "X", "netdf", "locktime", "netz",
    "stpfad", "1e300", "-1e300", "nan", "inf", "0x10", " 5", "2.5", "-", ".", "", "ü", "\xff",
    "VEQ saved variables 1", "99999999999",
};

std::string mutated(std::mt19937& rng, std::string s) {
    for (int n = std::uniform_int_distribution<int>(1, 5)(rng); n > 0; --n) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, s.size())(rng);
        const std::string& piece = kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(rng)];
        switch (rng() % 4) {
            case 0: s.insert(at, piece); break;
            case 1: if (at < s.size()) s.erase(at, 1 + rng() % 6); break;
            case 2: if (at < s.size()) s[at] = static_cast<char>(rng()); break;
            default: s = s.substr(0, at); break;
        }
    }
    return s;
}

// Only admitted names that stand in the file took a value; nothing else changed.
void expectSane(const RestoreResult& r, const std::string& text) {
    for (const std::string& name : r.restored) {
        EXPECT_TRUE(veqnetName(name) || listeName(name)) << name;
        EXPECT_NE(text.find(name + "\t"), std::string::npos) << name;
    }
    EXPECT_EQ(g<Folders>().stpfad, Folders{}.stpfad);
}

TEST(SavedVariablesFuzz, MutatedFilesRestoreOnlyValidLines) {
    FrameInstallation inst(false);
    std::mt19937 rng(1234);
    auto admit = [](std::string_view n) { return veqnetName(n) || listeName(n); };
    for (int i = 0; i < 1500; ++i) {
        const std::string text = mutated(rng, kGood);
        SCOPED_TRACE(text);
        resetGlobals();
        testsupport::writeFile(inst.root() / "veqnet.xbm", text);
        expectSane(restoreVariables("veqnet.xbm", admit), text);
    }
}

TEST(SavedVariablesFuzz, KeptInputs) {
    // Numbers that are no number of the file, or beyond what the variable holds, are
    // skipped and leave the variable as it was.
    struct Case {
        const char* name;
        std::string line;
    };
    const std::vector<Case> cases{
        {"beyond an int", "netdf\tN\t1e300"},
        {"below an int", "locktime\tN\t-99999999999"},
        {"not a number", "netdf\tN\tnan"},
        {"infinite", "locktime\tN\tinf"},
        {"hexadecimal", "netdf\tN\t0x10"},
        {"leading blank", "netdf\tN\t 7"},
        {"bad escape", "sliste\tC\tab\\x"},
        {"escape at the end", "sliste\tC\tab\\"},
        {"type missing", "netdf\t\t5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameInstallation inst(false);
        const Network before;
        const LabelTexts beforeLists;
        testsupport::writeFile(inst.root() / "veqnet.xbm", "VEQ saved variables 1\n" + c.line + "\n");
        const RestoreResult r = restoreVariables("veqnet.xbm", [](std::string_view n) {
            return veqnetName(n) || listeName(n);
        });
        EXPECT_TRUE(r.read);
        EXPECT_TRUE(r.restored.empty());
        EXPECT_EQ(r.skipped.size(), 1u);
        EXPECT_EQ(g<Network>().netdf, before.netdf);
        EXPECT_EQ(g<Network>().locktime, before.locktime);
        EXPECT_EQ(g<LabelTexts>().sliste, beforeLists.sliste);
    }
}

}  // namespace
}  // namespace veq
