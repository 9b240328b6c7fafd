/*
 * Tests the launcher twice over: through a recorder that takes the place of the current launcher
 * and notes each call, and through SpawnLauncher with real programs. os::launcher() yields
 * whichever launcher is current, so the recorder must exist before the calls under test. A table
 * then checks how a command line is cut into arguments.
 */
#include <gtest/gtest.h>

#include "os/launcher.h"
#include "temp_install.h"

namespace {

using Call = os::RecordingLauncher::Call;

class LauncherTest : public TempInstall {};

TEST_F(LauncherTest, RecordsEveryCallWithItsArguments) {
    // Must exist before openFile below: the Windows path, in another case, is recorded as this
    // file's real path.
    touch("veq/hilfen/Mein Ordner/H0520.pdf");
    os::ScopedRecordingLauncher rec;
    os::launcher().start("evince", {"/x/mit Blank.pdf"});
    os::launcher().openUrl("https://maps.example/?q=Haupt straße 1&x=\"y\"");
    os::launcher().openFile("C:\\VEQ\\HILFEN\\MEIN ORDNER\\h0520.PDF");
    os::launcher().start("soffice", {"--writer", "a;b", "$(rm -rf x)"}, true);
    std::vector<Call> expected{
        {"evince", {"/x/mit Blank.pdf"}, false},
        {"xdg-open", {"https://maps.example/?q=Haupt straße 1&x=\"y\""}, false},
        {"xdg-open", {at("veq/hilfen/Mein Ordner/H0520.pdf")}, false},
        {"soffice", {"--writer", "a;b", "$(rm -rf x)"}, true},
    };
    EXPECT_EQ(rec->calls(), expected);
    rec->setResult(-1);
    EXPECT_EQ(os::launcher().openUrl("x"), -1);
}

TEST_F(LauncherTest, ScopedRecorderPutsThePreviousLauncherBack) {
    os::Launcher* before = &os::launcher();
    {
        os::ScopedRecordingLauncher rec;
        EXPECT_NE(&os::launcher(), before);
        // Compares addresses, so the current launcher must be this very recorder, not a copy.
        EXPECT_EQ(&os::launcher(), &*rec);
    }
    EXPECT_EQ(&os::launcher(), before);
}

// A real start: `test` compares its arguments, so a blank inside an argument
// that split it would change the answer. No shell is involved.
TEST_F(LauncherTest, SpawnPassesArgumentsUnsplit) {
    os::SpawnLauncher spawn;
    EXPECT_EQ(spawn.start("test", {"a b", "=", "a b"}, true), 0);
    // The 1 is `test`'s own exit status for unequal strings; a program that can't be started gives
    // -1 instead.
    EXPECT_EQ(spawn.start("test", {"a b", "=", "a"}, true), 1);
    EXPECT_EQ(spawn.start("test", {"$(false)", "=", "$(false)"}, true), 0);
    EXPECT_EQ(spawn.start("true", {}, false), 0);
    EXPECT_EQ(spawn.start("no-such-program-veq", {}, true), -1);
    EXPECT_EQ(spawn.start("C:\\NICHT\\DA.EXE", {}, true), -1);
    EXPECT_EQ(spawn.start("", {}, true), -1);
}

// Blanks outside quotes separate and add no empty arguments, while a quoted nothing counts: `prog
// ""` gives two. Backslashes and `;` stay as ordinary characters.
TEST(SplitArguments, QuotesKeepBlanks) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"  soffice  ", {"soffice"}},
        {"\"C:\\Program Files\\Office\\soffice.exe\" -writer", {"C:\\Program Files\\Office\\soffice.exe", "-writer"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog \"\"", {"prog", ""}},
        {"prog a;rm", {"prog", "a;rm"}},
    };
    for (const auto& c : cases) EXPECT_EQ(os::splitArguments(c.text), c.args) << c.text;
}

}  // namespace
